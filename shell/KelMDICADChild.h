#pragma once
// What the main window needs of a design's child window: its file name and
// save, the toolbar frame, command dialog and docked control it brings, the
// parameter editor and view manipulator it borrows while active, and the
// signals that tell the main window when those change. A child tells the
// main window when it is activated and when it goes. The design windows
// fill these in; the base brings nothing.

#include "ui/KelMDIChild.h"

class TklComponentFrame;
class TklDesignManager;
class TklDialogForm;
class TklDimensionEditor;

class TMDICADChild : public TMDIChild {
 public:
  explicit TMDICADChild(TklPlatformComponent* owner);
  ~TMDICADChild() override;

  virtual bool HasFileName() const { return false; }
  // The design's file name; empty opens the design as new.
  virtual void SetDesignFileName(const std::string& fileName) { (void)fileName; }
  virtual TklComponentFrame* GetToolbarFrame() const { return nullptr; }
  virtual TklDialogForm* GetCommandDialog() const { return nullptr; }
  virtual TklDialogForm* GetDockedControl() const { return nullptr; }
  virtual TklDesignManager* GetDesignManager() const { return nullptr; }
  // The help keyword of the window's current command; empty without.
  virtual std::string HelpKeyword() const { return std::string(); }

  // Lent by the main window while the child is active; none takes it back.
  virtual TklDimensionEditor* DimensionEditor() const { return editor_; }
  virtual void SetDimensionEditor(TklDimensionEditor* editor) { editor_ = editor; }
  virtual TklPlatformControl* ViewManipulator() const { return manipulator_; }
  virtual void SetViewManipulator(TklPlatformControl* manipulator) { manipulator_ = manipulator; }
  // The views keep their scale while the panels around them change size.
  virtual void SetKeepViewOnResize(bool keep) { keepViewOnResize_ = keep; }
  bool KeepViewOnResize() const { return keepViewOnResize_; }
  // Another child becomes active.
  virtual void Deactivating() {}
  // The design panel refreshes its operations.
  virtual void UpdatePanelOperations() {}
  // Marked by the toolbar frames whose windows edit parameters.
  bool IsEditorWindow() const { return editorWindow_; }
  // Set while the child is being freed: it no longer counts as open.
  bool IsGoing() const { return going_; }
  void SetEditorWindow(bool value) { editorWindow_ = value; }

  // Signals [child], through the messenger.
  virtual void SignalToolbarFrameChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalCommandDialogChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDockedControlChanged(TklSIGArgs* callerArgs = nullptr);

 protected:
  // Tells the main window it is the active child.
  void Activate() override;

 private:
  TklDimensionEditor* editor_ = nullptr;       // not owned
  TklPlatformControl* manipulator_ = nullptr;  // not owned
  bool keepViewOnResize_ = false;
  bool editorWindow_ = false;
  bool going_ = false;
};
