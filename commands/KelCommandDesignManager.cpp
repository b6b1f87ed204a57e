/*
 * Joins a design manager to the command manager it owns, so that callers can run, complete and
 * cancel commands through one object. Most calls go through GetCommandManager, which builds a
 * manager when there is none; the const queries, the change signal and Regenerate read the pointer
 * directly and cope with none. Two connections tie the pair: entity picks go down to the command
 * manager, and its change of current command comes back up to be fired again from here.
 */
#include "commands/KelCommandDesignManager.h"

#include <utility>

TklCommandDesignManager::TklCommandDesignManager(std::uint32_t options, TklMillisecondClock clock)
    : TklDesignManager(options, std::move(clock)) {
  SetCommandManager(std::make_unique<TklCommandManager>(this));
}

TklCommandDesignManager::~TklCommandDesignManager() {
  // The commands may free what they show here; a manager being freed hears
  // no destroyed signals any more, so it lets go of them first.
  SetCommandAction(nullptr);
  SetSecondObject(nullptr);
  SetDialogForm(nullptr);
  SetPopupMenu(nullptr);
  // Left to the member's own destructor, the current command would be suspended after this class's
  // part of the object had already gone.
  SetCommandManager(nullptr);
}

std::unique_ptr<TklCommandDesignManager> TklCommandDesignManager::CreateFor(Assemblytyp* design,
                                                                            std::uint32_t options,
                                                                            TklMillisecondClock clock) {
  // Attaching waits until Create has returned, so the virtual AttachDesign runs on a fully built
  // object.
  auto manager = TklOperationsObject::Create<TklCommandDesignManager>(options, std::move(clock));
  manager->AttachDesign(design);
  return manager;
}

void TklCommandDesignManager::ConnectCommandManager(bool connect) {
  TklCommandManager* manager = commandManager_.get();
  // SetCommandManager calls this on both sides of a swap, so either call may find no manager.
  if (!manager) return;
  const TklSignalKey picked(this, TKL_OPERATION(TklDesignManager, SignalEntityPicked));
  const TklHandler pass(manager, TKL_OPERATION(TklCommandManager, HandleEntityPickSignal));
  const TklSignalKey changed(manager, TKL_OPERATION(TklCommandManager, SignalCurrentChanged));
  const TklHandler heard(this, TKL_OPERATION(TklCommandDesignManager, HandleCurrentCommandChanged));
  if (connect) {
    ConnectHandler(manager, picked, pass);
    manager->ConnectHandler(this, changed, heard);
  } else {
    // Uses the same key and handler pairs as the connecting branch; a pair changed in one branch
    // only would leave a stale connection.
    DisconnectHandler(manager, picked, pass);
    manager->DisconnectHandler(this, changed, heard);
  }
}

TklCommandManager* TklCommandDesignManager::GetCommandManager() {
  if (!commandManager_) SetCommandManager(std::make_unique<TklCommandManager>(this));
  return commandManager_.get();
}

void TklCommandDesignManager::SetCommandManager(std::unique_ptr<TklCommandManager> manager) {
  // Must come before the reset, because the keys are built from the old manager's address.
  ConnectCommandManager(false);
  commandManager_.reset();
  commandManager_ = std::move(manager);
  // A manager passed in may have been built for another design manager or for none.
  if (commandManager_) commandManager_->SetDesignManager(this);
  ConnectCommandManager(true);
}

TklCommand* TklCommandDesignManager::GetCurrentCommand() { return GetCommandManager()->GetCurrentCommand(); }

// Adding announces the child, which runs Update, so the command may already have started when this
// returns. The tree owns it; the returned pointer is only a view.
TklCommand* TklCommandDesignManager::AddCommand(std::unique_ptr<TklCommand> command) {
  return GetCommandManager()->AddCommand(std::move(command));
}

std::unique_ptr<TklCommand> TklCommandDesignManager::PopLastCommand() {
  return GetCommandManager()->PopLastCommand();
}

void TklCommandDesignManager::ClearCommandsNote() { GetCommandManager()->ClearCommandsNote(); }

TklCommand* TklCommandDesignManager::RunCommand(std::unique_ptr<TklCommand> command) {
  return GetCommandManager()->RunCommand(std::move(command));
}

bool TklCommandDesignManager::IsCurrentCommand(const TklCommand* command) const {
  return commandManager_ && commandManager_->IsCurrent(command);
}

void TklCommandDesignManager::CompleteCommand(TklCommand* command) { GetCommandManager()->CompleteCommand(command); }

bool TklCommandDesignManager::Escape() { return GetCommandManager()->Escape(); }

void TklCommandDesignManager::DumpCommands() { GetCommandManager()->DumpCommands(); }

bool TklCommandDesignManager::GetPathText(const TklCommand* command, std::string& text) {
  return GetCommandManager()->GetPathText(command, text);
}

// Without a current command this returns false and leaves the flag as the caller set it.
bool TklCommandDesignManager::QueryOperationEnabled(const std::string& key, bool& enabled) {
  return GetCommandManager()->QueryOperationEnabled(key, enabled);
}

bool TklCommandDesignManager::QueryOperationChecked(const std::string& key, bool& checked) {
  return GetCommandManager()->QueryOperationChecked(key, checked);
}

bool TklCommandDesignManager::UpdateCommands() { return GetCommandManager()->Update(); }

// Not to be called from a handler of a finished command, which may itself be waiting on that list.
void TklCommandDesignManager::FreeCommandGarbage() { GetCommandManager()->FreeGarbage(); }

void TklCommandDesignManager::HandleCurrentCommandChanged(TklEventObject*, TklSIGArgs*) {
  SignalCurrentCommandChanged();
}

void TklCommandDesignManager::SignalCurrentCommandChanged(TklSIGArgs* callerArgs) {
  TklCommand* current = commandManager_ ? commandManager_->GetCurrentCommand() : nullptr;
  FireOneArg(current, callerArgs,
             TklSignalKey(this, TKL_OPERATION(TklCommandDesignManager, SignalCurrentCommandChanged)));
}

void TklCommandDesignManager::AttachDesign(Assemblytyp* design) {
  // The base class attaches first, so whoever reacts to the notification meets the new design.
  TklDesignManager::AttachDesign(design);
  NotifyOperationsChanged();
}

std::string TklCommandDesignManager::FindCaption() const {
  std::string hint = commandManager_ ? commandManager_->GetHint() : std::string();
  return hint.empty() ? GetCaption() : hint;
}

// Without a manager the text stays untouched, whereas a failed search in the manager empties it.
bool TklCommandDesignManager::FindCommandPath(const TklCommand* command, std::string& text) const {
  return commandManager_ && commandManager_->GetPathText(command, text);
}

void TklCommandDesignManager::EscapeIfRequested() { GetCommandManager()->EscapeIfRequested(); }

void TklCommandDesignManager::RefreshStatusText() { GetCommandManager()->RefreshStatusText(); }

void TklCommandDesignManager::TryEscape(bool& escaped) {
  // Sets the flag but never clears it: a caller arriving with true keeps true even when nothing
  // was cancelled here.
  if (Escape()) escaped = true;
}

void TklCommandDesignManager::UpdateCursor() { GetCommandManager()->UpdateCursor(); }

void TklCommandDesignManager::RefreshCurrentCommand() { GetCommandManager()->RefreshCurrentParent(); }

void TklCommandDesignManager::Regenerate() {
  if (TklCommand* current = commandManager_ ? commandManager_->GetCurrentCommand() : nullptr) {
    current->Redisplay();
  } else {
    RegenerateDisplay();
  }
}
