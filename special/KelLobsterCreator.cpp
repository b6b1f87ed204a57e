/*
 * Opens a new lobster bend in a special design window, either straight from the defaults or after
 * a run of the special design wizard. StartModule creates the texts and registers the creator
 * whose start entry leads through Execute to CreateInWindow; CreateWithWizard is a second way in,
 * not used by that entry. Both need the special tool bar frame and answer null without it. The
 * direct way shows the bend part itself, while the wizard's shows a copy of the design generated
 * from it.
 */
#include "special/KelLobsterCreator.h"
#include "special/KelSpecialWindowModules.h"

#include "commands/managers/KelDesignManager.h"
#include "duct/KelSpecialForm.h"
#include "foundation/KelText.h"
#include "model/KestSpecial.h"
#include "shapes/KelLobsterDesignPart.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelStartLog.h"
#include "special/KelSpecialToolBarFrame.h"
#include "ui/KelMessengerForm.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"

#include <memory>

namespace {

struct TklLobsterCreatorTexts {
  TklText* LobsterDesign = nullptr;
  TklText* Wizard = nullptr;
};

// Holds just the two texts needed after start-up. Both are null before StartModule and after
// StopModule, which is why their users carry a default wording.
TklLobsterCreatorTexts& LobsterCreatorTexts() {
  static TklLobsterCreatorTexts texts;
  return texts;
}

}  // namespace

// Caption and description are handed on at once, so only the design's name and the wizard's
// caption are kept for later.
void TklLobsterCreator::StartModule() {
  auto text = [](const char* key, const char* wording) { return CurrentTextClass::CreateText(key, wording); };
  TklText* caption = text("CREATE_SWEPT_BEND_STR", "Create Swept (Lobster) Bend");
  TklText* description = text("SWEPT_BEND_DESCRIPTION_STR",
                              "Create a swept (lobster back) bend with any taper and any number of segments.");
  LobsterCreatorTexts().LobsterDesign = text("LOBSTER_DESIGN_STR", "Lobster Design");
  LobsterCreatorTexts().Wizard = text("SEGMENTED_BEND_DESIGN_WIZARD_STR", "Segmented Bend Design Wizard");
  auto* creator = new TklLobsterCreator(&TklCommandGroup::Registry(), caption);
  TklNewLog::Create(caption, description, [creator](TklPlatformComponent* sender) { creator->Execute(sender); },
                    TklStartCategory::Special());
}

void TklLobsterCreator::StopModule() { LobsterCreatorTexts() = {}; }

void StartLobsterCreatorModule() { TklLobsterCreator::StartModule(); }
void StopLobsterCreatorModule() { TklLobsterCreator::StopModule(); }

void TklLobsterCreator::Execute(TklPlatformComponent*) { (void)CreateInWindow(); }

TMDICADChild* TklLobsterCreator::CreateInWindow() {
  TSpecialToolBarFrame* frame = TSpecialToolBarFrame::Instance();
  // Checked before anything is built, so the design released to the frame further down always has
  // a taker.
  if (!frame) return nullptr;
  auto design = std::make_unique<SpecialAssemblytyp>();
  const TklText* name = LobsterCreatorTexts().LobsterDesign;
  design->SetDescription(name ? name->GetText() : "Lobster Design");
  const int index = design->AddPartAndSignal(std::make_unique<LobsterDesignPartyp>());
  // The design took the part over, so the part is reached again by the index it was given, and
  // regenerated before a window shows it.
  dynamic_cast<SpecialPartyp*>(design->GetPart(index))->Regenerate();
  TMDICADChild* window = frame->CreateDesignWindow(design.release());
  window->SetHelpKeyword("SpecialSweptBend");
  TklDesignCADPanel* panel = window->GetDesignPanel();
  // The design and its parameters' dimensions shown together.
  panel->GetCADSystem()->SetDisplayMode(TklCADSystem::kCombinedList);
  panel->ShowXYView(false);
  // Zooming follows the choice of display mode and view, so that it fits what will be on show; the
  // refresh comes last to pick up all of it.
  window->ZoomExtents();
  if (TklDesignManager* manager = window->GetDesignManager()) manager->RefreshDisplay();
  return window;
}

TMDICADChild* TklLobsterCreator::CreateWithWizard() {
  TSpecialToolBarFrame* frame = TSpecialToolBarFrame::Instance();
  if (!frame) return nullptr;
  auto* form = TklMessengerForm::Create<TSpecialForm>(nullptr);
  // The form goes however the run ends.
  struct Release {
    TSpecialForm* Form;
    // Runs at every return below, whether after Cancel, without a generated design or with a
    // window opened.
    ~Release() { TklMessengerForm::ReleaseForm(Form); }
  } release{form};
  const TklText* caption = LobsterCreatorTexts().Wizard;
  form->SetCaption(caption ? caption->GetText() : "Segmented Bend Design Wizard");
  form->SetSpecialPart(std::make_unique<LobsterDesignPartyp>());
  // Only 1 counts as OK; any other answer ends the run without a window.
  if (form->ExecuteWizard() != 1) return nullptr;
  const Assemblytyp* generated = form->GetGeneratedDesign();
  if (!generated) return nullptr;
  // The generated design is obtained from the form, which is released on return, so the window
  // gets a clone of its own to keep.
  TMDICADChild* window = frame->CreateDesignWindow(generated->CreateClone().release());
  window->SetHelpKeyword("SpecialSweptBend");
  return window;
}
