/*
 * Brings the commands library up in one call: Start first starts the model and platform libraries,
 * then passes the module table to TklModuleStartup. A table row pairs a module name with a start
 * function and a stop function. Most rows point straight at static methods of a command or
 * manager, while a start or stop that takes several calls goes through a small wrapper in the
 * unnamed namespace. Where a wrapper exists for both sides, the stop wrapper undoes the start
 * steps in reverse order.
 */
#include "commands/KelCommandsLibrary.h"

#include "commands/modifiers/Kel3DLineModifier.h"
#include "commands/modifiers/Kel3DNodeLineModifier.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/KelOperationsObject.h"
#include "commands/managers/KelPartDesignManager.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/moves/KelPartMovePointSelect.h"
#include "commands/selection/KelNodeSelectCommand.h"
#include "commands/moves/KelPartActivatePoints.h"
#include "commands/moves/KelPartOffsetPointSelect.h"
#include "commands/moves/KelPartsRotateCommand.h"
#include "commands/selection/KelSelect3DPoint.h"
#include "commands/selection/KelSelectMultipleObjects.h"
#include "commands/moves/KelSpinDesignCommand.h"
#include "commands/KelViewCommandTexts.h"
#include "foundation/KelStartup.h"
#include "model/KelModelLibrary.h"
#include "platform/KelPlatformLibrary.h"

#include <array>

namespace {

// The node line settings are registered ahead of the two modifiers, and StopModifiers forgets them
// last, so both modifiers are registered only while the settings are.
void StartModifiers() {
  Tkl3DNodeLineModifier::RegisterSettings();
  Tkl3DLineModifier::RegisterAsLineModifier();
  Tkl3DNodeLineModifier::RegisterAsNodeLineModifier();
}

// The colour packet is created before the grip actions are registered. StopDimensionActions relies
// on the same nesting, so keep the two functions mirrored when a step is added.
void StartDimensionActions() {
  TklDimensionAction::CreateColorPacket();
  RegisterDimensionGripActions();
}

// Unregistering comes first, so that no grip action is still registered once the colour packet has
// been freed.
void StopDimensionActions() {
  UnregisterDimensionGripActions();
  TklDimensionAction::FreeColorPacket();
}

void StartSelectCommand() {
  TklSelectMultipleObjectsCommand::RegisterTexts();
  TklSelectMultipleObjectsCommand::RegisterForms();
}

void StartSpinDesign() {
  TklSpinDesignCommand::RegisterSettings();
  RegisterSpinFormClass();
}

// The dialogs join the translation manager when the user interface started
// first, as the program starts it.
void StartPointSelection() {
  TklPointSelectionTexts::Register();
  TklPointSelectionTexts::RegisterDialogs();
}

// Exact reverse of StartModifiers; a registration added there needs its counterpart at the
// mirrored place here.
void StopModifiers() {
  Tkl3DNodeLineModifier::UnregisterAsNodeLineModifier();
  Tkl3DLineModifier::UnregisterAsLineModifier();
  Tkl3DNodeLineModifier::ForgetSettings();
}

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 15> kModules{{
    {"KelModify", &StartModifiers, &StopModifiers},
    {"KelOperationsObject", &TklGarbageManager::StartInstance, &TklGarbageManager::StopInstance},
    {"KelDimensionActions", &StartDimensionActions, &StopDimensionActions},
    {"KelDesignManager", &TklDesignManager::RegisterSettings, &TklDesignManager::ForgetSettings},
    {"KelSelectMultipleObjects", &StartSelectCommand, &TklSelectMultipleObjectsCommand::ForgetTexts},
    {"KelViewCommandTexts", &TklViewCommandTexts::Register, &TklViewCommandTexts::Forget},
    {"KelSpinDesignCommand", &StartSpinDesign, &TklSpinDesignCommand::ForgetSettings},
    {"KelPointSelection", &StartPointSelection, &TklPointSelectionTexts::Forget},
    {"PartDesignManager", &TklPartDesignManager::RegisterModule, &TklPartDesignManager::ForgetModule},
    {"KelRotateDesignForm", &TklPartsRotateCommand::StartModule, &TklPartsRotateCommand::StopModule},
    {"PartMoveCommand", &TklPartMoveCommand::RegisterTexts, &TklPartMoveCommand::ForgetTexts},
    {"PartMovePointSelectCommand", &TklPartMovePointSelectCommand::RegisterTexts,
     &TklPartMovePointSelectCommand::ForgetTexts},
    {"PartOffsetPointSelectCommand", &TklPartOffsetPointSelectCommand::StartModule,
     &TklPartOffsetPointSelectCommand::StopModule},
    {"PartActivatePointsSelectCommand", &TklPartActivatePointsSelectCommand::StartModule,
     &TklPartActivatePointsSelectCommand::StopModule},
    {"DesignNodeSelectCommand", &TklNodeSelectCommand::RegisterTexts, &TklNodeSelectCommand::ForgetTexts},
}};

}  // namespace

// The two libraries below must be up before the table is handed over, because the start functions
// in it belong to code built on them.
void TklCommandsLibrary::Start() {
  TklModelLibrary::Start();
  TklPlatformLibrary::Start();
  // The table has static storage, so references to its rows stay valid for the whole run. Its size
  // is written out as 15: an extra row does not compile, but removing a row without lowering the
  // number leaves a blank entry at the end.
  TklModuleStartup::StartLibrary("commands", kModules);
}
