/*
 * Registers the spiral chute creator with its start entry, and opens a new chute design in a
 * special window when it runs. StartModule makes the texts before the entry that shows them. The
 * entry's callback calls Execute, which leaves the work to CreateInWindow and drops the returned
 * window.
 */
#include "special/SpiralChuteCreator.h"
#include "special/KelSpecialWindowModules.h"

#include "commands/managers/KelDesignManager.h"
#include "foundation/KelText.h"
#include "shapes/KelSpiralChutePart.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelStartLog.h"
#include "special/KelShapeCreators.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"

#include <memory>

namespace {

// Returns the static pointer by reference, so that StartModule and StopModule can assign through
// it.
TklText*& SpiralChuteDesignText() {
  static TklText* text = nullptr;
  return text;
}

}  // namespace

void TklSpiralChuteCreator::StartModule() {
  auto text = [](const char* key, const char* wording) { return CurrentTextClass::CreateText(key, wording); };
  TklText* caption = text("CREATE_SPIRALCHUTE_STR", "Create Graded Spiral Chute");
  TklText* description =
      text("SPIRALCHUTE_DESCRIPTION_STR",
           "Create a special parametric spiral chute with any angle of turn, number of segments and drop distance.");
  SpiralChuteDesignText() = text("SPIRALCHUTE_DESIGN_STR", "Spiral Chute Design");
  // The start entry's callback captures this raw pointer, so the creator must live as long as the
  // entry can be chosen.
  auto* creator = new TklSpiralChuteCreator(&TklCommandGroup::Registry(), caption);
  TklNewLog::Create(caption, description, [creator](TklPlatformComponent* sender) { creator->Execute(sender); },
                    TklStartCategory::Special());
}

void TklSpiralChuteCreator::StopModule() { SpiralChuteDesignText() = nullptr; }

void StartSpiralChuteCreatorModule() { TklSpiralChuteCreator::StartModule(); }
void StopSpiralChuteCreatorModule() { TklSpiralChuteCreator::StopModule(); }

void TklSpiralChuteCreator::Execute(TklPlatformComponent*) { (void)CreateInWindow(); }

TMDICADChild* TklSpiralChuteCreator::CreateInWindow() {
  auto design = std::make_unique<SpiralChuteAssemblytyp>();
  const TklText* name = SpiralChuteDesignText();
  // The text is null before StartModule and after StopModule; the fixed wording then serves.
  design->SetDescription(name ? name->GetText() : "Spiral Chute Design");
  // The design is handed over here, so the local pointer is empty afterwards.
  TMDICADChild* window = TklShapeCreators::OpenInWindow(std::move(design), "SpecialSpiralChute");
  if (!window) return nullptr;
  // The chain and the parameters' dimensions shown together.
  window->GetDesignPanel()->GetCADSystem()->SetDisplayMode(TklCADSystem::kCombinedList);
  if (TklDesignManager* manager = window->GetDesignManager()) manager->RefreshDisplay();
  return window;
}
