#pragma once
// The design manager that runs interactive commands: it owns a command
// manager, lets the current command answer for the display and the caption,
// offers every pick of a display entity to the executable command first and
// refreshes its operations whenever the command chain changes.
//
// Non-visual: no Qt header may be reached from here.

#include "commands/KelCommandManager.h"
#include "commands/KelDesignManager.h"

#include <memory>
#include <string>

class TklCommandDesignManager : public TklDesignManager {
 public:
  explicit TklCommandDesignManager(std::uint32_t options = 0, TklMillisecondClock clock = {});
  // The command manager goes first, while the design manager is whole.
  ~TklCommandDesignManager() override;
  // Declares the tables, then attaches the design (which may be none).
  static std::unique_ptr<TklCommandDesignManager> CreateFor(Assemblytyp* design, std::uint32_t options = 0,
                                                            TklMillisecondClock clock = {});

  // Made anew when it has been removed.
  TklCommandManager* GetCommandManager();
  // Frees the previous manager; none removes it.
  void SetCommandManager(std::unique_ptr<TklCommandManager> manager);

  TklCommand* GetCurrentCommand();
  TklCommand* AddCommand(std::unique_ptr<TklCommand> command);
  std::unique_ptr<TklCommand> PopLastCommand();
  // Runs the clean-up hook of the command manager.
  virtual void ClearCommandsNote();
  // Adds the command on top; it starts when it is the newest executable one.
  TklCommand* RunCommand(std::unique_ptr<TklCommand> command);
  bool IsCurrentCommand(const TklCommand* command) const;
  void CompleteCommand(TklCommand* command);
  // True when a command was cancelled.
  bool Escape();
  void DumpCommands();
  bool GetPathText(const TklCommand* command, std::string& text);
  template <class T>
  bool ChainHasClass() {
    return GetCommandManager()->ChainHasClass<T>();
  }
  bool QueryOperationEnabled(const std::string& key, bool& enabled);
  bool QueryOperationChecked(const std::string& key, bool& checked);
  bool UpdateCommands();
  void FreeCommandGarbage();
  // The command manager's current command changed: SignalCurrentCommandChanged.
  virtual void HandleCurrentCommandChanged(TklEventObject* sender, TklSIGArgs* args);
  // Fired with the new current command.
  virtual void SignalCurrentCommandChanged(TklSIGArgs* callerArgs = nullptr);

  void AttachDesign(Assemblytyp* design) override;
  // The command manager's hint, else the stored caption.
  std::string FindCaption() const override;
  bool FindCommandPath(const TklCommand* command, std::string& text) const override;
  void EscapeIfRequested() override;
  void RefreshStatusText() override;
  void TryEscape(bool& escaped) override;
  void UpdateCursor() override;
  void RefreshCurrentCommand() override;
  // A current command only shows itself again; without one the whole
  // display is regenerated.
  void Regenerate() override;

 private:
  void ConnectCommandManager(bool connect);

  std::unique_ptr<TklCommandManager> commandManager_;
};
