/*
 * Puts four kinds of special design on the Start dialog and opens a default design in a new window
 * when one is chosen. StartModule first creates the keyed texts in a shared array, then registers
 * the creators, which look their captions up there. A chosen entry calls the creator's Execute,
 * which leads to CreateInWindow; the design built there goes to TklShapeCreators::OpenInWindow,
 * which needs the special tool bar frame. StopModule empties the array, and Text then falls back
 * to the wording in the constant table.
 */
#include "special/KelGeneratedShapeCreators.h"

#include "foundation/KelText.h"
#include "shapes/KelDome.h"
#include "shapes/KelFeeder.h"
#include "shapes/KelPressureVessel.h"
#include "shapes/KelShapeTexts.h"
#include "shapes/KelSlotPart.h"
#include "shapes/KelSpiral.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelStartLog.h"
#include "special/KelShapeCreators.h"
#include "special/KelSpecialToolBarFrame.h"
#include "special/KelSpecialWindowModules.h"
#include "views/KelDesignCADPanel.h"

#include <array>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// Key is what callers look a text up by; Wording is both what the text is created with and the
// fallback while no text object exists.
struct GeneratedCreatorText {
  const char* Key;
  const char* Wording;
};

// The creators' captions and descriptions and the dome window's caption.
constexpr std::array<GeneratedCreatorText, 9> kGeneratedCreatorTexts{{
    {"CREATE_DOME_STR", "Create Dome"},
    {"DOME_DESCRIPTION_STR", "Create a dome"},
    {"DOME_DESIGN_STR", "Dome Design"},
    {"CREATE_SPIRAL_STR", "Create Spiral Chute"},
    {"SPIRAL_DESCRIPTION_STR",
     "Create a vertical, helical spiral with an angle of turn, taper and number of segments"},
    {"CREATE_PRESSURE_VESSEL_STR", "Create Pressure Vessel"},
    {"PRESSURE_VESSEL_DESCRIPTION_STR",
     "Create a pressure vessel cylinder with an number of intersecting offset tee pipes."},
    {"CREATE_FEEDER_STR", "Create Feeder"},
    {"FEEDER_DESCRIPTION_STR",
     "Create a special parametric feeder configuration with a central downpipe and any number of angle end "
     "intersecting cones."},
}};

// Runs parallel to kGeneratedCreatorTexts: slot i holds the text object of row i. The static is
// built on first use with null slots, so lookups made before StartModule are valid and simply find
// no text.
std::array<TklText*, kGeneratedCreatorTexts.size()>& GeneratedCreatorTexts() {
  static std::array<TklText*, kGeneratedCreatorTexts.size()> texts{};
  return texts;
}

// Compares the key's characters, not its address. The table size stands for "not found":
// "DOME_DESIGN_STR" gives 2, an unknown key gives 9, so callers must check the result before
// indexing.
std::size_t GeneratedTextIndex(const char* key) {
  for (std::size_t i = 0; i < kGeneratedCreatorTexts.size(); ++i)
    if (std::strcmp(kGeneratedCreatorTexts[i].Key, key) == 0) return i;
  return kGeneratedCreatorTexts.size();
}

// Null has two causes: the key is not in the table, or its slot is not filled because the module
// is not running.
TklText* GeneratedTextOf(const char* key) {
  const std::size_t i = GeneratedTextIndex(key);
  return i < kGeneratedCreatorTexts.size() ? GeneratedCreatorTexts()[i] : nullptr;
}

// The start entry's handler keeps the bare creator pointer, so the creator must live for as long
// as the entry can be chosen.
template <class Creator>
void RegisterGeneratedCreator(const char* captionKey, const char* descriptionKey) {
  TklText* caption = GeneratedTextOf(captionKey);
  auto* creator = new Creator(&TklCommandGroup::Registry(), caption);
  TklNewLog::Create(caption, GeneratedTextOf(descriptionKey),
                    [creator](TklPlatformComponent* sender) { creator->Execute(sender); },
                    TklStartCategory::Special());
}

}  // namespace

// The texts must be filled before the first registration: RegisterGeneratedCreator reads them by
// key and would otherwise pass on null captions and descriptions.
void TklGeneratedShapeCreators::StartModule() {
  auto& texts = GeneratedCreatorTexts();
  for (std::size_t i = 0; i < kGeneratedCreatorTexts.size(); ++i)
    texts[i] = CurrentTextClass::CreateText(kGeneratedCreatorTexts[i].Key, kGeneratedCreatorTexts[i].Wording);
  RegisterGeneratedCreator<TklDOMDomeCreator>("CREATE_DOME_STR", "DOME_DESCRIPTION_STR");
  RegisterGeneratedCreator<TklSpiralCreator>("CREATE_SPIRAL_STR", "SPIRAL_DESCRIPTION_STR");
  RegisterGeneratedCreator<TklPressureVesselCreator>("CREATE_PRESSURE_VESSEL_STR",
                                                     "PRESSURE_VESSEL_DESCRIPTION_STR");
  RegisterGeneratedCreator<TklFeederCreator>("CREATE_FEEDER_STR", "FEEDER_DESCRIPTION_STR");
}

// Drops the pointers, not the objects behind them; from here on Text answers with the default
// wordings again.
void TklGeneratedShapeCreators::StopModule() { GeneratedCreatorTexts() = {}; }

void StartGeneratedShapeCreatorsModule() { TklGeneratedShapeCreators::StartModule(); }
void StopGeneratedShapeCreatorsModule() { TklGeneratedShapeCreators::StopModule(); }

// Tries the created text first, then the table's wording, and last hands an unknown key back
// unchanged, so the caller gets something to show in each case.
std::string TklGeneratedShapeCreators::Text(const char* key) {
  if (const TklText* text = GeneratedTextOf(key)) return text->GetText();
  const std::size_t i = GeneratedTextIndex(key);
  return i < kGeneratedCreatorTexts.size() ? kGeneratedCreatorTexts[i].Wording : key;
}

TMDICADChild* TklDOMDomeCreator::CreateInWindow() {
  // OpenInWindow answers null without the frame, and the caption is set on its result below, so
  // the frame is checked first; this also avoids building a design for nothing.
  if (!TSpecialToolBarFrame::Instance()) return nullptr;
  TMDICADChild* window =
      TklShapeCreators::OpenInWindow(std::make_unique<SlotAssemblytyp>(TklDOMDomeDesigner::CreateDefault()), "");
  window->SetCaption(TklGeneratedShapeCreators::Text("DOME_DESIGN_STR"));
  return window;
}

TMDICADChild* TklSpiralCreator::CreateInWindow() {
  if (!TSpecialToolBarFrame::Instance()) return nullptr;
  auto spiral = std::make_unique<SpiralAssemblytyp>();
  spiral->SetDescription(TklShapeTexts::Wording(TklShapeTexts::Spiral));
  TMDICADChild* window = TklShapeCreators::OpenInWindow(std::move(spiral), "");
  // The view can be chosen only now, since the panel belongs to the window that was just opened.
  if (TklDesignCADPanel* panel = window->GetDesignPanel()) panel->ShowYZView(true);
  return window;
}

// No frame check is needed here: the window is passed on untouched, and without the frame
// OpenInWindow frees the design and answers null.
TMDICADChild* TklPressureVesselCreator::CreateInWindow() {
  return TklShapeCreators::OpenInWindow(PressureVesselAssemblytyp::CreateDefault(), "SpecialPressureVessel");
}

TMDICADChild* TklFeederCreator::CreateInWindow() {
  return TklShapeCreators::OpenInWindow(FeederAssemblytyp::CreateDefault(), "SpecialFeeder");
}
