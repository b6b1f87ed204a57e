/*
 * Keeps one command of a tree current and moves between commands as the tree changes. Adding,
 * completing and cancelling all lead to Update, which compares the command the root finds
 * executable with the current one and leaves, hands over and starts until the two agree. Finished
 * and cancelled commands wait on a garbage list, because the call that ended them may still be
 * running inside them. Status text goes through one shared displayer that remembers which manager
 * wrote last.
 */
#include "commands/KelCommandManager.h"

#include "commands/managers/KelDesignManager.h"
#include "drawing/KelSelectEntityPacket.h"
#include "foundation/KelTranscript.h"

#include <utility>

namespace {

TklCommandDisplayer*& RegisteredCommandDisplayer() {
  static TklCommandDisplayer* displayer = nullptr;
  return displayer;
}

// The command manager whose text the status bar shows; none once it went.
const TklCommandManager*& LastStatusWriter() {
  // Compared by address only and never dereferenced.
  static const TklCommandManager* writer = nullptr;
  return writer;
}

}  // namespace

TklCommandDisplayer::~TklCommandDisplayer() {
  // A displayer that was replaced earlier must not unregister its successor.
  if (RegisteredCommandDisplayer() == this) RegisteredCommandDisplayer() = nullptr;
}

// Takes no ownership; a second registration simply replaces the first.
void TklCommandDisplayer::RegisterDisplayer(TklCommandDisplayer* displayer) { RegisteredCommandDisplayer() = displayer; }

TklCommandDisplayer* TklCommandDisplayer::RegisteredDisplayer() { return RegisteredCommandDisplayer(); }

void TklCommandDisplayer::DisplayText(const std::string& text, const TklCommandManager* writer) {
  LastStatusWriter() = writer;
  if (TklCommandDisplayer* displayer = RegisteredCommandDisplayer()) displayer->ShowText(text);
}

void TklCommandDisplayer::ClearText(const TklCommandManager* writer) {
  if (writer == LastStatusWriter()) DisplayText("", writer);
}

void TklCommandDisplayer::ForgetWriter(const TklCommandManager* writer) {
  if (writer == LastStatusWriter()) LastStatusWriter() = nullptr;
}

TklCommandManager::TklCommandManager(TklDesignManager* designManager)
    : root_(std::make_unique<TklCommands>()) {
  // Connected before any command can be added, since this signal is what makes AddCommand start
  // anything.
  root_->ConnectHandler(this, TklSignalKey(root_.get(), TKL_OPERATION(TklCommand, SignalChildAdded)),
                        TklHandler(this, TKL_OPERATION(TklCommandManager, HandleRootChildAdded)));
  SetDesignManager(designManager);
}

TklCommandManager::~TklCommandManager() {
  if (current_) {
    TklCommand* leaving = current_;
    // Listening stops and the pointer is emptied before the command is suspended, so its last
    // signals do not reach a manager that is half gone.
    StopListeningToCommand(leaving);
    current_ = nullptr;
    LeaveCommand(leaving, nullptr);
  }
  FreeGarbage();
  root_->DisconnectTarget(this);
  root_.reset();
  // Comes last, because clearing the text in LeaveCommand keeps this manager recorded as the
  // writer.
  TklCommandDisplayer::ForgetWriter(this);
}

void TklCommandManager::SetDesignManager(TklDesignManager* designManager) {
  designManager_ = designManager;
  // Commands already in the tree get the new owner at the latest in StartCommand, which sets it
  // again.
  root_->SetOwner(designManager);
}

void TklCommandManager::ListenToCommand(TklCommand* command) {
  if (!command) return;
  command->ConnectHandler(this, TklSignalKey(command, TKL_OPERATION(TklCommand, SignalNameChanged)),
                          TklHandler(this, TKL_OPERATION(TklCommandManager, HandleCommandNameChanged)));
  command->ConnectHandler(this, TklSignalKey(command, TKL_OPERATION(TklCommand, SignalStateChanged)),
                          TklHandler(this, TKL_OPERATION(TklCommandManager, HandleCommandStateChanged)));
  command->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklCommandManager, HandleCommandDestroyed)));
}

// Must mirror ListenToCommand connection for connection, or a former current command would go on
// refreshing the status text.
void TklCommandManager::StopListeningToCommand(TklCommand* command) {
  if (!command) return;
  command->DisconnectHandler(this, TklSignalKey(command, TKL_OPERATION(TklCommand, SignalNameChanged)),
                             TklHandler(this, TKL_OPERATION(TklCommandManager, HandleCommandNameChanged)));
  command->DisconnectHandler(this, TklSignalKey(command, TKL_OPERATION(TklCommand, SignalStateChanged)),
                             TklHandler(this, TKL_OPERATION(TklCommandManager, HandleCommandStateChanged)));
  command->DisconnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklCommandManager, HandleCommandDestroyed)));
}

// Only moves the pointer and tells others; suspending and starting are Update's work. The pointer
// changes before the notifications, so operations queried in response are answered for the new
// command, and the signal goes out last, when the cursor is set too.
void TklCommandManager::SetCurrentCommand(TklCommand* command) {
  StopListeningToCommand(current_);
  current_ = command;
  ListenToCommand(command);
  if (designManager_) designManager_->NotifyOperationsChanged();
  UpdateCursor();
  SignalCurrentChanged();
}

// Empties the pointer directly, since SetCurrentCommand would disconnect from an object already
// being destroyed.
void TklCommandManager::HandleCommandDestroyed(TklEventObject* sender, TklSIGArgs*) {
  // A current command freed elsewhere is no longer current.
  if (sender == current_) current_ = nullptr;
}

std::string TklCommandManager::GetHint() const {
  std::string hint = current_ ? current_->FindHint() : std::string();
  for (int i = root_->ChildCount() - 1; hint.empty() && i >= 0; --i) hint = root_->GetChild(i)->FindHint();
  return hint;
}

TklCommand* TklCommandManager::AddCommand(std::unique_ptr<TklCommand> command) {
  if (!command) return nullptr;
  // Set before AddChild, which may start the command before it returns.
  command->SetOwner(designManager_);
  return root_->AddChild(std::move(command));
}

void TklCommandManager::StartCommand(TklCommand* command) {
  FreeGarbage();
  command->SetOwner(designManager_);
  // The current command is still the previous one here, because Update calls SetCurrentCommand
  // after this. Its shared action is released before the new command is handed one.
  if (current_) root_->ReleaseSharedAction(current_);
  root_->HandDownAction(command);
  command->Start();
  command->SignalStarted();
  command->ShowDialogForm();
  command->ApplyPopupMenu();
  std::string text;
  (void)command->GetStatusText(text);
  TklCommandDisplayer::DisplayText(text, this);
}

void TklCommandManager::LeaveCommand(TklCommand* command, TklCommand* next) {
  TklCommandDisplayer::ClearText(this);
  command->Suspend();
  command->SignalSuspended();
  // A form used by both commands stays open across the switch; with no next command it is hidden.
  if (!next || next->GetDialogForm() != command->GetDialogForm()) command->HideDialogForm();
  if (!next || next->GetPopupMenu() != command->GetPopupMenu()) command->ClearPopupMenu();
}

void TklCommandManager::NotifyHandOver(TklCommand* command, TklCommand* newCommand) {
  // Only a command still in the tree has composites between it and the root.
  std::vector<TklCommands*> path;
  TklCommands* top = nullptr;
  for (TklCommands* ancestor = command->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    top = ancestor;
    if (ancestor != root_.get()) path.push_back(ancestor);
  }
  // A cancelled command has left the tree, so its chain ends elsewhere and nobody is told. For
  // root > A > B > command the path is B, A.
  if (top != root_.get()) return;
  for (TklCommands* composite : path) composite->ChildHandedOver(command, newCommand);
}

void TklCommandManager::HandOverFromCurrent(TklCommand* newCommand) {
  // Needs a current command; Update checks that. The local copy keeps both calls on the same
  // command should HandOver change the current one.
  TklCommand* from = current_;
  from->HandOver(newCommand);
  NotifyHandOver(from, newCommand);
}

bool TklCommandManager::Update() {
  // A command that adds, completes or cancels commands while it starts
  // comes back here; the running update searches again after each start.
  if (updating_) return false;
  // With A current and a newer executable B added, the first pass leaves A and starts B; the
  // second finds B already current and stops, and the result is true.
  updating_ = true;
  bool changed = false;
  try {
    for (;;) {
      TklCommand* target = FindExecutableCommand();
      if (target == current_) break;
      changed = true;
      if (current_) {
        LeaveCommand(current_, target);
        // Suspending may have destroyed the command, and HandleCommandDestroyed then emptied the
        // pointer. A finished command hands nothing over.
        if (current_ && !current_->IsFinished()) HandOverFromCurrent(target);
      }
      if (!target) {
        SetCurrentCommand(nullptr);
        break;
      }
      StartCommand(target);
      SetCurrentCommand(target);
      // Runs with the target already current; commands it adds are picked up by the next pass.
      target->AfterSwitch();
    }
  } catch (...) {
    // Left set, the flag would make each later Update return at once.
    updating_ = false;
    throw;
  }
  updating_ = false;
  return changed;
}

void TklCommandManager::HandleRootChildAdded(TklEventObject*, TklSIGArgs*) { Update(); }

void TklCommandManager::CompleteCommand(TklCommand* command) {
  if (!command) return;
  // Marked before the walk up, so that AllChildrenDone can count it.
  command->SetComplete(true);
  command->OnComplete();
  // The root is the tree itself, never completed.
  TklCommand* child = command;
  for (TklCommands* ancestor = command->GetParent(); ancestor && ancestor != root_.get();
       ancestor = ancestor->GetParent()) {
    // Each ancestor gets the completed command and its own child on the way to it. Completing C in
    // root > A > B > C tells B of C twice, and A of C and then of B.
    ancestor->ChildCompleted(command);
    ancestor->ChildCompletedVia(child);
    if (ancestor->AllChildrenDone() && !ancestor->IsComplete()) {
      ancestor->SetComplete(true);
      ancestor->OnComplete();
    }
    child = ancestor;
  }
  // Update comes first for two reasons: HasFinishedTopCommand compares with the current command,
  // and a start in Update frees the garbage, which must not yet hold the command being completed.
  Update();
  while (HasFinishedTopCommand()) AddGarbage(PopLastCommand());
}

void TklCommandManager::CancelCommand(TklCommand* command) {
  if (!command || command == root_.get()) return;
  command->HandleCancel();
  command->SetCancelled(true);
  TklCommands* parent = command->GetParent();
  // The local pointer keeps the command alive through Update, which may still have to suspend it,
  // and it joins the garbage only afterwards.
  std::unique_ptr<TklCommand> removed = parent ? parent->RemoveChild(command) : nullptr;
  Update();
  if (removed) AddGarbage(std::move(removed));
}

bool TklCommandManager::Escape() {
  if (!current_) return false;
  TklCommand* escapable = current_->FindEscapableAncestor();
  // Without an escapable command the chain keeps its actions as they are.
  if (!escapable || escapable == root_.get()) return false;
  // Done while the current command is still in the tree, as cancelling takes it out.
  root_->ReleaseSharedAction(current_);
  CancelCommand(escapable);
  return true;
}

void TklCommandManager::RefreshStatusText() {
  if (!current_) return;
  std::string text;
  (void)current_->GetStatusText(text);
  TklCommandDisplayer::DisplayText(text, this);
}

bool TklCommandManager::GetPathText(const TklCommand* command, std::string& text) const {
  text.clear();
  if (root_->GetPathTo(command, text)) return true;
  // Drops whatever the failed search had already written.
  text.clear();
  return false;
}

bool TklCommandManager::IsOperationAvailable(const std::string& key) {
  // The current command only decides whether to ask; the question itself goes to the root.
  return current_ && root_->IsOperationAvailable(key);
}

bool TklCommandManager::QueryOperationEnabled(const std::string& key, bool& enabled) {
  return current_ && root_->QueryOperationEnabled(key, enabled);
}

bool TklCommandManager::QueryOperationChecked(const std::string& key, bool& checked) {
  return current_ && root_->QueryOperationChecked(key, checked);
}

TklCommand* TklCommandManager::FindInChainByClassTest(bool (*isOfClass)(const TklCommand*)) const {
  for (TklCommand* command = current_; command; command = command->GetParent()) {
    if (isOfClass(command)) return command;
  }
  return nullptr;
}

void TklCommandManager::RedisplayCurrent() {
  if (current_) current_->Redisplay();
}

std::uint16_t TklCommandManager::CurrentCursor() const {
  std::uint16_t cursor = 0;
  for (const TklCommand* command = current_; command; command = command->GetParent()) {
    // Later finds overwrite earlier ones, so the outermost wins: 5 on the current command, 0 on
    // its parent and 7 above give 7.
    if (command->GetCursor() != 0) cursor = command->GetCursor();
  }
  return cursor;
}

void TklCommandManager::RefreshCurrentParent() {
  if (current_) current_->ParentRefresh();
}

void TklCommandManager::EscapeIfRequested() {
  if (current_ && current_->IsEscapeOnRequest()) Escape();
}

void TklCommandManager::AddGarbage(std::unique_ptr<TklCommand> command) {
  if (command) garbage_.push_back(std::move(command));
}

void TklCommandManager::FreeGarbage() {
  // Freeing may end in handlers that put more on the list.
  while (!garbage_.empty()) {
    // Moved to a local list first, so that a handler adding garbage does not grow the vector being
    // emptied.
    std::vector<std::unique_ptr<TklCommand>> freed = std::move(garbage_);
    garbage_.clear();
    freed.clear();
  }
}

void TklCommandManager::DumpCommands() const {
  TqnTranscript* debug = DebugTranscript();
  if (debug) debug->NewLine();
  root_->DumpTree("");
  if (debug) debug->NewLine();
}

bool TklCommandManager::HasFinishedTopCommand() const {
  TklCommand* last = root_->LastChild();
  // Judges by position in the tree, not by IsFinished, so it relies on Update having settled the
  // current command.
  return last && last != current_ && !last->Contains(current_);
}

void TklCommandManager::PassEntityPick(TklCommand* command, TklSelectEntityPacket* packet) {
  command->HandleEntityPicked(packet);
}

void TklCommandManager::SignalCurrentChanged(TklSIGArgs* callerArgs) {
  FireOneArg(current_, callerArgs, TklSignalKey(this, TKL_OPERATION(TklCommandManager, SignalCurrentChanged)));
}

void TklCommandManager::HandleEntityPickSignal(TklEventObject* sender, TklSIGArgs* args) {
  TklSelectEntityPacket* packet = UnpackPickPacket(sender, args);
  // Searched afresh, since the tree may have changed without an Update and the current command may
  // lag behind.
  TklCommand* executable = FindExecutableCommand();
  if (packet && executable) PassEntityPick(executable, packet);
}

void TklCommandManager::HandleCommandNameChanged(TklEventObject*, TklSIGArgs*) { RefreshStatusText(); }

void TklCommandManager::HandleCommandStateChanged(TklEventObject*, TklSIGArgs*) {
  // Refreshes operations without running Update, so a state change alone does not switch commands.
  if (designManager_) designManager_->NotifyOperationsChanged();
}
