#include "commands/KelCommandsLibrary.h"

#include "commands/Kel3DLineModifier.h"
#include "commands/Kel3DNodeLineModifier.h"
#include "commands/KelDesignManager.h"
#include "commands/KelMarkerActions.h"
#include "commands/KelOperationsObject.h"
#include "commands/KelPartDesignManager.h"
#include "commands/KelPartMoveCommand.h"
#include "commands/KelPartMovePointSelect.h"
#include "commands/KelNodeSelectCommand.h"
#include "commands/KelPartActivatePoints.h"
#include "commands/KelPartOffsetPointSelect.h"
#include "commands/KelPartsRotateCommand.h"
#include "commands/KelSelect3DPoint.h"
#include "commands/KelSelectMultipleObjects.h"
#include "commands/KelSpinDesignCommand.h"
#include "commands/KelViewCommandTexts.h"
#include "foundation/KelStartup.h"
#include "model/KelModelLibrary.h"
#include "platform/KelPlatformLibrary.h"

#include <array>

namespace {

void StartModifiers() {
  Tkl3DNodeLineModifier::RegisterSettings();
  Tkl3DLineModifier::RegisterAsLineModifier();
  Tkl3DNodeLineModifier::RegisterAsNodeLineModifier();
}

void StartDimensionActions() {
  TklDimensionAction::CreateColorPacket();
  RegisterDimensionGripActions();
}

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

void TklCommandsLibrary::Start() {
  TklModelLibrary::Start();
  TklPlatformLibrary::Start();
  TklModuleStartup::StartLibrary("commands", kModules);
}
