/*
 * Creates ellipses, ovals and helix chutes from their defaults and opens them in special design
 * windows. StartModule fills the shared state with the keyed texts and a wizard runner, then the
 * creators' CreateInWindow methods wrap their parts in a design and pass it to OpenInWindow, the
 * common last step that hands it to the special tool bar frame. RunWizard goes the same way, but
 * sends the ellipse through the runner first. StopModule resets the state, after which texts fall
 * back to their default wordings and no wizard is run.
 */
#include "special/KelShapeCreators.h"

#include "commands/managers/KelDesignManager.h"
#include "duct/KelSpecialForm.h"
#include "foundation/KelText.h"
#include "model/KestDimensionPart.h"
#include "model/KestTransformedPart.h"
#include "shapes/KelEllipsePart.h"
#include "shapes/KelHelix.h"
#include "shapes/KelOvalPart.h"
#include "shapes/KelShapeTexts.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelStartLog.h"
#include "special/KelSpecialToolBarFrame.h"
#include "special/KelSpecialWindowModules.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

// Rows are found by Key, and a row's position is also the position of its text object in
// TklShapeCreatorState::Texts, so both arrays keep the same order and size.
struct ShapeCreatorText {
  const char* Key;
  const char* Wording;
};

// The creators' captions and descriptions, the wizard's caption and the
// helix window's.
constexpr std::array<ShapeCreatorText, 10> kShapeCreatorTexts{{
    {"CREATE_ELLIPSE_STR", "Create Ellipse"},
    {"ELLIPSE_DESCRIPTION_STR", "Create a parametric ellipse that is parallel ended, but can skewed/oblique"},
    {"ELLIPSE_WIZARD_STR", "Ellipse Wizard"},
    {"CREATE_ASYMMTRIC_OVAL_STR", "Create Asymmetric Oval"},
    {"ASSYMETRIC_OVAL_DESCRIPTION_STR", "Create a parametric oval with opposite ends and sides of differing radius."},
    {"CREATE_SYMMETRIC_OVAL_STR", "Create Symmetric Oval"},
    {"SYMMETRIC_OVAL_DESCRIPTION_STR", "Create a parametric oval with opposite ends and sides of equal radius."},
    {"CREATE_HELIX_STR", "Create Helix Chute"},
    {"HELIX_DESCRIPTION_STR", "Create a helix spiral chute"},
    {"HELIX_CHUTE_DESIGN_STR", "Helix Chute Design"},
}};

struct TklShapeCreatorState {
  std::array<TklText*, kShapeCreatorTexts.size()> Texts{};
  TklShapeCreators::WizardRunner Wizard;
};

// Built on first use, so Text and SetWizardRunner can be called before StartModule; until then the
// text slots are null and the runner is empty.
TklShapeCreatorState& ShapeCreatorState() {
  static TklShapeCreatorState state;
  return state;
}

// Answers the table size when nothing matches: "HELIX_CHUTE_DESIGN_STR" gives 9, the last row, and
// an unknown key gives 10, which must not be used as an index.
std::size_t TextIndex(const char* key) {
  for (std::size_t i = 0; i < kShapeCreatorTexts.size(); ++i)
    if (std::strcmp(kShapeCreatorTexts[i].Key, key) == 0) return i;
  return kShapeCreatorTexts.size();
}

// The range check keeps an unknown key from reading past Texts. A known key still gives null while
// the module is not started.
TklText* TextOf(const char* key) {
  const std::size_t i = TextIndex(key);
  return i < kShapeCreatorTexts.size() ? ShapeCreatorState().Texts[i] : nullptr;
}

// A design of the one part, named by the shape's text.
std::unique_ptr<Assemblytyp> NamedDesignOf(TklShapeTexts::Key name, std::unique_ptr<Partyp> part) {
  auto design = std::make_unique<DimensionAssemblytyp>();
  design->SetDescription(TklShapeTexts::Wording(name));
  design->AddPartAndSignal(std::move(part));
  return design;
}

// The creator is made with new and captured as a bare pointer by the entry's handler, so it has to
// outlive the entry. Caption and description are looked up here, which requires the texts to exist
// already.
template <class Creator>
void RegisterCreator(const char* captionKey, const char* descriptionKey) {
  TklText* caption = TextOf(captionKey);
  auto* creator = new Creator(&TklCommandGroup::Registry(), caption);
  TklNewLog::Create(caption, TextOf(descriptionKey),
                    [creator](TklPlatformComponent* sender) { creator->Execute(sender); },
                    TklStartCategory::Special());
}

}  // namespace

// Order matters: texts first, then the creators that look them up.
void TklShapeCreators::StartModule() {
  TklShapeCreatorState& state = ShapeCreatorState();
  for (std::size_t i = 0; i < kShapeCreatorTexts.size(); ++i)
    state.Texts[i] = CurrentTextClass::CreateText(kShapeCreatorTexts[i].Key, kShapeCreatorTexts[i].Wording);
  RegisterCreator<TklEllipseCreator>("CREATE_ELLIPSE_STR", "ELLIPSE_DESCRIPTION_STR");
  // These keys must match the table letter for letter, spelling included; with a mismatch the
  // lookup finds nothing and the entry is made with a null text.
  RegisterCreator<TklAsymmetricOvalCreator>("CREATE_ASYMMTRIC_OVAL_STR", "ASSYMETRIC_OVAL_DESCRIPTION_STR");
  RegisterCreator<TklSymmetricOvalCreator>("CREATE_SYMMETRIC_OVAL_STR", "SYMMETRIC_OVAL_DESCRIPTION_STR");
  RegisterCreator<TklHelixCreator>("CREATE_HELIX_STR", "HELIX_DESCRIPTION_STR");
  // The special design wizard edits the part; OK gives it back.
  state.Wizard = [](const std::string& caption, const std::string& helpKeyword, std::unique_ptr<SpecialPartyp> part) {
    // The runner takes the help keyword before the part and Edit takes it after, so the lambda
    // reorders them as well as moving the part on.
    return TSpecialForm::Edit(caption, std::move(part), helpKeyword);
  };
}

// Clears the wizard runner along with the texts, so a later RunWizard answers 0.
void TklShapeCreators::StopModule() { ShapeCreatorState() = {}; }

void StartShapeCreatorsModule() { TklShapeCreators::StartModule(); }
void StopShapeCreatorsModule() { TklShapeCreators::StopModule(); }

// Falls from the created text to the table's wording, and for an unknown key to the key itself.
std::string TklShapeCreators::Text(const char* key) {
  if (const TklText* text = TextOf(key)) return text->GetText();
  const std::size_t i = TextIndex(key);
  return i < kShapeCreatorTexts.size() ? kShapeCreatorTexts[i].Wording : key;
}

// StartModule assigns its own runner, so one set here lasts only if it is set after the module has
// started. An empty runner turns the wizard off.
void TklShapeCreators::SetWizardRunner(WizardRunner runner) { ShapeCreatorState().Wizard = std::move(runner); }

// Refers to the shared state itself, not to a copy, so a later SetWizardRunner or StopModule
// changes what the caller holds.
const TklShapeCreators::WizardRunner& TklShapeCreators::GetWizardRunner() { return ShapeCreatorState().Wizard; }

TMDICADChild* TklShapeCreators::OpenInWindow(std::unique_ptr<Assemblytyp> design, const std::string& helpKeyword) {
  TSpecialToolBarFrame* frame = TSpecialToolBarFrame::Instance();
  if (!frame) return nullptr;
  // Ownership is given up only once the frame is known to exist; on the early return above, the
  // unique pointer still holds the design and frees it.
  TMDICADChild* window = frame->CreateDesignWindow(design.release());
  window->SetHelpKeyword(helpKeyword);
  window->ZoomExtents();
  if (TklDesignManager* manager = window->GetDesignManager()) manager->RefreshDisplay();
  return window;
}

TMDICADChild* TklEllipseCreator::CreateInWindow() {
  return TklShapeCreators::OpenInWindow(NamedDesignOf(TklShapeTexts::Ellipse, EllipsePartyp::CreateDefault()),
                                        "SpecialEllipse");
}

// The wizard works on its own default ellipse, not on the one CreateInWindow opens. A missing
// runner and a null part from it both give 0, and no window is opened.
int TklEllipseCreator::RunWizard() {
  const TklShapeCreators::WizardRunner& wizard = TklShapeCreators::GetWizardRunner();
  if (!wizard) return 0;
  std::unique_ptr<SpecialPartyp> edited =
      wizard(TklShapeCreators::Text("ELLIPSE_WIZARD_STR"), "SpecialEllipse", EllipsePartyp::CreateWizardDefault());
  if (!edited) return 0;
  (void)TklShapeCreators::OpenInWindow(NamedDesignOf(TklShapeTexts::Ellipse, std::move(edited)), "SpecialEllipse");
  // Reports the wizard's outcome, not the window's: the result of OpenInWindow is not looked at.
  return 1;
}

TMDICADChild* TklAsymmetricOvalCreator::CreateInWindow() {
  return TklShapeCreators::OpenInWindow(NamedDesignOf(TklShapeTexts::Oval, OvalPartyp::CreateAsymmetricDefault()),
                                        "SpecialOval");
}

// Shares the design name and help keyword with the plain oval; only the part differs.
TMDICADChild* TklAsymmetricOvalCreator::CreateArcPolygonInWindow() {
  return TklShapeCreators::OpenInWindow(NamedDesignOf(TklShapeTexts::Oval, OvalPartyp::CreateArcPolygonPart()),
                                        "SpecialOval");
}

TMDICADChild* TklSymmetricOvalCreator::CreateInWindow() {
  return TklShapeCreators::OpenInWindow(NamedDesignOf(TklShapeTexts::Oval, OvalPartyp::CreateSymmetricDefault()),
                                        "SpecialOval");
}

TMDICADChild* TklHelixCreator::CreateInWindow() {
  // Guards the caption call at the end, as OpenInWindow gives null without the frame, and stops
  // before a designer is made.
  if (!TSpecialToolBarFrame::Instance()) return nullptr;
  auto design = std::make_unique<Assemblytyp>();
  // Taken out of its unique pointer because the base and both sides are all given the same
  // designer, so no single owner can hold it.
  TklHelixDesigner* designer = TklHelixDesigner::CreateDefault().release();
  // The parts share the designer; the last of them to go frees it.
  design->AddPartAndSignal(std::make_unique<HelixBasePartyp>(designer));
  design->AddPartAndSignal(std::make_unique<HelixSidePartyp>(designer, TklHelixDesigner::kInnerSide));
  design->AddPartAndSignal(std::make_unique<HelixSidePartyp>(designer, TklHelixDesigner::kOuterSide));
  TMDICADChild* window = TklShapeCreators::OpenInWindow(std::move(design), "");
  // Set after opening, since the caption belongs to the window; the design itself gets no
  // description here.
  window->SetCaption(TklShapeCreators::Text("HELIX_CHUTE_DESIGN_STR"));
  return window;
}
