/*
 * Keeps a toolbar frame's command states current through a manager of its own. Constructed lets
 * the base frame finish, wires menu items by name, subscribes to the manager and then asks for the
 * first update. Later rounds start in UpdateOperations, come back through the manager's signal to
 * OperationsRefreshed, and end at the bound components.
 */
#include "shell/KelOwnTablesToolBarFrame.h"

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "platform/KelPlatformMenu.h"

namespace {
// Only the addresses matter: both hold zero, but two objects have two addresses, and these are the
// condition keys.
const char kOwnTablesAlways = 0, kOwnTablesNever = 0;
}  // namespace

TklOwnTablesToolBarFrame::TklOwnTablesToolBarFrame(TklPlatformComponent* owner)
    : TDesignToolBarFrame(owner), operations_(std::make_unique<TklOperationsManager>()) {}

TklOwnTablesToolBarFrame::~TklOwnTablesToolBarFrame() { operations_.reset(); }

const void* TklOwnTablesToolBarFrame::OwnAlwaysKey() { return &kOwnTablesAlways; }
const void* TklOwnTablesToolBarFrame::OwnNeverKey() { return &kOwnTablesNever; }

void TklOwnTablesToolBarFrame::Constructed() {
  TDesignToolBarFrame::Constructed();
  auto wire = [this](const char* name, TklPlatformEvent click) {
    // A name that is not found, or belongs to something other than a menu item, is skipped.
    if (auto* item = dynamic_cast<TklPlatformMenuItem*>(FindComponent(name))) item->SetOnClick(click);
  };
  wire("PrinterSetup1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, PrinterSetupClick)));
  wire("SaveConfiguration1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, SaveConfigurationClick)));
  wire("ShowTranscript1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, ShowTranscriptClick)));
  wire("Options", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, OptionsClick)));
  if (TklPlatformComponent* test = FindComponent("Test1")) test->SetVisible(false);
  // Connected before UpdateOperations below, otherwise the first refresh signal would go unheard.
  operations_->ConnectHandler(
      GetMessenger(), TklSignalKey(operations_.get(), TKL_OPERATION(TklOperationsManager, SignalRefreshed)),
      TklHandler(this, TKL_OPERATION(TklOwnTablesToolBarFrame, OperationsRefreshed)));
  RefreshFrame();
  UpdateOperations();
}

void TklOwnTablesToolBarFrame::UpdateOperations() { operations_->RefreshComponents(); }

void TklOwnTablesToolBarFrame::OperationsRefreshed(TklEventObject*, TklSIGArgs*) {
  operations_->Components().RefreshAll();
}

void TklOwnTablesToolBarFrame::DefineConditions() {
  TDesignToolBarFrame::DefineConditions();
  TklConditions* conditions = GetConditions();
  auto add = [&](const char* key, const char* name, const char* description, auto predicate) {
    conditions->AddCondition(new TklCondition(key, name, description, TklConditionPredicate(this, predicate)));
  };
  // The predicates are the design frame's Always and Never; the separate keys give these two
  // conditions their own identity.
  add(&kOwnTablesAlways, "Always", "Always execute.", TKL_OPERATION(TDesignToolBarFrame, Always));
  add(&kOwnTablesNever, "Never", "Never execute.", TKL_OPERATION(TDesignToolBarFrame, Never));
}
