#pragma once
// The command manager of a design window: holds the root of the command
// tree, keeps the innermost executable command current (searched from the
// command added last), switches commands when the tree changes, completes
// and cancels them, answers Escape, shows the active chain's path in the
// status bar and sets the screen cursor. Finished commands are freed at the
// next start of a command, never inside their own handlers.
//
// Non-visual except UpdateCursor, which lives in the windowed
// KelCommandForm.cpp.

#include "commands/KelCommand.h"
#include "foundation/KelObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TklDesignManager;
class TklCommandManager;
class TklSelectEntityPacket;

// The status-bar sink: one program-wide displayer at a time. Every command
// manager writes to it, a dialog's own panels too: a manager clears only the
// text it wrote last, so a dialog closing after its window's command started
// does not blank what that command says it waits for.
class TklCommandDisplayer : public TklEventObject {
 public:
  ~TklCommandDisplayer() override;

  virtual void BeginDisplay() {}
  // Empty here; the status-bar displayer writes the text into the status bar.
  virtual void ShowText(const std::string& text) { (void)text; }

  // None unregisters; a displayer destroyed while registered is forgotten.
  static void RegisterDisplayer(TklCommandDisplayer* displayer);
  static TklCommandDisplayer* RegisteredDisplayer();
  // Nothing without a registered displayer. The writer is remembered.
  static void DisplayText(const std::string& text, const TklCommandManager* writer = nullptr);
  // Empties the text when the writer wrote it last.
  static void ClearText(const TklCommandManager* writer);
  // A writer that goes is forgotten, so that no later one is taken for it.
  static void ForgetWriter(const TklCommandManager* writer);
};

class TklCommandManager : public TklEventObject {
 public:
  explicit TklCommandManager(TklDesignManager* designManager);
  // Leaves the current command, frees the garbage and the whole tree.
  ~TklCommandManager() override;

  TklDesignManager* GetDesignManager() const { return designManager_; }
  virtual void SetDesignManager(TklDesignManager* designManager);
  TklCommands& Root() const { return *root_; }
  TklCommand* GetCurrentCommand() const { return current_; }
  virtual void SetCurrentCommand(TklCommand* command);
  virtual void ListenToCommand(TklCommand* command);
  virtual void StopListeningToCommand(TklCommand* command);
  // The current command's hint, else the first hint of the top-level
  // commands from the last; empty otherwise.
  virtual std::string GetHint() const;
  // Clean-up hook of the design types; empty here.
  virtual void ClearCommandsNote() {}

  TklCommand* FindExecutableCommand() const { return root_->FindExecutableCommand(); }
  bool IsCurrent(const TklCommand* command) const { return command && command == current_; }
  // Adds a top-level command; the tree's announcement runs Update.
  virtual TklCommand* AddCommand(std::unique_ptr<TklCommand> command);
  virtual std::unique_ptr<TklCommand> PopLastCommand() { return root_->PopLastChild(); }
  TklCommand* RunCommand(std::unique_ptr<TklCommand> command) { return AddCommand(std::move(command)); }

  virtual void StartCommand(TklCommand* command);
  // The next command may be none.
  virtual void LeaveCommand(TklCommand* command, TklCommand* next);
  // Every composite between the root and the command hears of the
  // hand-over, the innermost first.
  virtual void NotifyHandOver(TklCommand* command, TklCommand* newCommand);
  virtual void HandOverFromCurrent(TklCommand* newCommand);
  // Makes the executable command current; true when the current command
  // changed.
  virtual bool Update();
  virtual void HandleRootChildAdded(TklEventObject* sender, TklSIGArgs* args);
  // Completes the command and every ancestor it leaves with nothing to do,
  // switches, and puts the finished top-level commands on the garbage list.
  virtual void CompleteCommand(TklCommand* command);
  // The command leaves the tree at once and is freed at the next start.
  virtual void CancelCommand(TklCommand* command);
  // Cancels the outermost escapable command of the active chain; false,
  // changing nothing, when there is none.
  virtual bool Escape();
  virtual void RefreshStatusText();
  bool GetPathText(const TklCommand* command, std::string& text) const;

  virtual bool IsOperationAvailable(const std::string& key);
  virtual bool QueryOperationEnabled(const std::string& key, bool& enabled);
  virtual bool QueryOperationChecked(const std::string& key, bool& checked);
  // The first command of the active chain, from the current command up,
  // that the test accepts.
  TklCommand* FindInChainByClassTest(bool (*isOfClass)(const TklCommand*)) const;
  template <class T>
  T* FindInChainByClass() const {
    return static_cast<T*>(
        FindInChainByClassTest([](const TklCommand* command) { return dynamic_cast<const T*>(command) != nullptr; }));
  }
  template <class T>
  bool ChainHasClass() const {
    return FindInChainByClass<T>() != nullptr;
  }

  virtual void RedisplayCurrent();
  // Sets the screen cursor to CurrentCursor (0: the default cursor).
  virtual void UpdateCursor();
  // The cursor of the outermost command of the active chain that has one.
  virtual std::uint16_t CurrentCursor() const;
  virtual void RefreshCurrentParent();
  virtual void EscapeIfRequested();
  virtual void AddGarbage(std::unique_ptr<TklCommand> command);
  virtual void FreeGarbage();
  int GarbageCount() const { return static_cast<int>(garbage_.size()); }
  virtual void DumpCommands() const;
  // The last top-level command neither is nor holds the current command.
  virtual bool HasFinishedTopCommand() const;
  virtual void PassEntityPick(TklCommand* command, TklSelectEntityPacket* packet);

  virtual void SignalCurrentChanged(TklSIGArgs* callerArgs = nullptr);
  // The design manager's pick signal: the packet goes to the executable
  // command.
  virtual void HandleEntityPickSignal(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleCommandNameChanged(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleCommandStateChanged(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleCommandDestroyed(TklEventObject* sender, TklSIGArgs* args);

 private:
  TklDesignManager* designManager_ = nullptr;
  std::unique_ptr<TklCommands> root_;
  TklCommand* current_ = nullptr;
  std::vector<std::unique_ptr<TklCommand>> garbage_;
  bool updating_ = false;
};
