/*
 * Collects the creators registered between two points of start-up and puts them, with a few extra
 * commands, into the Special menu. BeginModule records how many commands the registry holds, the
 * creators then register, and StartModule lists what was added from that count on, so the three
 * steps must run in that order. The extra commands call straight into creators found in that list.
 * Both groups live in one static state, which the filler handed to the duct frame reads when it is
 * called.
 */
#include "special/KelSpecialCommands.h"
#include "special/KelSpecialWindowModules.h"

#include "duct/KelDuctToolBarFrame.h"
#include "foundation/KelText.h"
#include "shell/KelCreator.h"
#include "special/KelLobsterCreator.h"
#include "special/KelShapeCreators.h"

#include <utility>

namespace {

struct TklSpecialCommandsState {
  int FirstCreator = 0;
  TklCommandGroup Creators;
  TklCommandGroup OtherEntries;
};

TklSpecialCommandsState& SpecialCommandsState() {
  static TklSpecialCommandsState state;
  return state;
}

// The listed creator of the class; nil when none.
template <class Creator>
Creator* ListedCreator() {
  const TklCommandGroup& creators = SpecialCommandsState().Creators;
  // The search goes by type and takes the first match, so with two creators of one class the one
  // registered earlier wins.
  for (int i = 0; i < creators.Count(); ++i)
    if (auto* creator = dynamic_cast<Creator*>(creators.At(i))) return creator;
  return nullptr;
}

void AddOtherEntry(TklMethodCommand::Method method, const char* key, const char* wording) {
  new TklMethodCommand(&SpecialCommandsState().OtherEntries, std::move(method),
                       CurrentTextClass::CreateText(key, wording));
}

}  // namespace

void TklSpecialCommands::BeginModule() { SpecialCommandsState().FirstCreator = TklCommandGroup::Registry().Count(); }

void TklSpecialCommands::StartModule() {
  TklSpecialCommandsState& state = SpecialCommandsState();
  const TklCommandGroup& registry = TklCommandGroup::Registry();
  // If 12 commands were registered before BeginModule and 9 after it, FirstCreator is 12 and
  // entries 12 to 20 are listed.
  for (int i = state.FirstCreator; i < registry.Count(); ++i) state.Creators.List(registry.At(i));
  // The other entries share their creators' captions and texts.
  if (auto* lobster = ListedCreator<TklLobsterCreator>())
    AddOtherEntry([lobster](TklPlatformComponent*) { (void)lobster->CreateWithWizard(); },
                  "SEGMENTED_BEND_DESIGN_WIZARD_STR", "Segmented Bend Design Wizard");
  // When the creator is not listed, its entry is left out. The lambda holds a plain pointer, so
  // the creator must outlive the entry.
  if (auto* ellipse = ListedCreator<TklEllipseCreator>())
    AddOtherEntry([ellipse](TklPlatformComponent*) { (void)ellipse->RunWizard(); }, "ELLIPSE_WIZARD_STR",
                  "Ellipse Wizard");
  if (auto* oval = ListedCreator<TklAsymmetricOvalCreator>())
    AddOtherEntry([oval](TklPlatformComponent*) { (void)oval->CreateArcPolygonInWindow(); },
                  "CREATE_ARC_POLYGON_OVAL_STR", "Create Arc Polygon Oval");
  TDuctToolBarFrame::SetSpecialMenuFiller(&TklSpecialCommands::FillMenu);
}

void TklSpecialCommands::StopModule() {
  // The filler is withdrawn before the groups it reads are emptied.
  TDuctToolBarFrame::SetSpecialMenuFiller(nullptr);
  TklSpecialCommandsState& state = SpecialCommandsState();
  state.Creators.Clear();
  state.OtherEntries.Clear();
  state.FirstCreator = 0;
}

const TklCommandGroup& TklSpecialCommands::Creators() { return SpecialCommandsState().Creators; }
const TklCommandGroup& TklSpecialCommands::OtherEntries() { return SpecialCommandsState().OtherEntries; }

void TklSpecialCommands::FillMenu(TklPlatformMenuItem* special) {
  if (!special) return;
  TklCommandMenuItem::AddGroupToMenu(Creators(), special);
  TklCommandMenuItem::AddGroupToMenu(OtherEntries(), special);
}

void BeginSpecialCommandsModule() { TklSpecialCommands::BeginModule(); }
void StartSpecialCommandsModule() { TklSpecialCommands::StartModule(); }
void StopSpecialCommandsModule() { TklSpecialCommands::StopModule(); }
