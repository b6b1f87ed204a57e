#pragma once
// A design frame that serves no design panel: the main window's own frame
// and the web window's. With no panel to hold its tables it keeps its own
// operations manager, builds the tables once the frame is whole and, each
// time the manager signals a refresh, gives every bound control its
// operation's state. After the design frame's conditions it adds its own
// "Always" ("Always execute.") and "Never" ("Never execute."); its Test menu
// is hidden, and its items "PrinterSetup1", "SaveConfiguration1",
// "ShowTranscript1" and "Options" run the main window's commands of those
// names.
//
// Windowed: a frame. Main thread only.

#include "shell/KelDesignToolBarFrame.h"

#include <memory>

class TklOperationsManager;

class TklOwnTablesToolBarFrame : public TDesignToolBarFrame {
 public:
  explicit TklOwnTablesToolBarFrame(TklPlatformComponent* owner);
  // The manager goes first: its bindings let go of the frame's controls.
  ~TklOwnTablesToolBarFrame() override;

  TklOperationsManager* GetOperationsManager() const override { return operations_.get(); }
  void DefineConditions() override;
  // Asks the conditions again; the manager then signals its refresh.
  void UpdateOperations();
  // Handler of the manager's refreshed signal.
  void OperationsRefreshed(TklEventObject* sender, TklSIGArgs* args);
  // The identities of the frame's own "Always" and "Never".
  static const void* OwnAlwaysKey();
  static const void* OwnNeverKey();

 protected:
  // The menus are built by now: the items are wired, the Test menu hidden,
  // the manager heard and the tables built.
  void Constructed() override;

 private:
  std::unique_ptr<TklOperationsManager> operations_;
};
