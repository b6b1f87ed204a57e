#pragma once
// What the main window needs of a design's child window: its file name and
// save, the toolbar frame, command dialog and docked control it brings, the
// parameter editor and view manipulator it borrows while active, and the
// signals that tell the main window when those change. A child tells the
// main window when it is activated and when it goes.
//
// A child built with a panel (WithPanel) hosts one design panel, paged while
// "Multi Page Children" is on, which holds the design manager and is served
// by the toolbar frame of its design type. It keeps the added view windows
// of the same design, and closes in order: the dependent views first (asked
// once), then the frame's save question. A child without a panel brings
// nothing.

#include "foundation/KelVector.h"
#include "ui/KelMDIChild.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Assemblytyp;
class TklBooleanGlobalVariable;
class TklCADComponentFrame;
class TklComponentFrame;
class TklDesignCADPanel;
class TklDesignManager;
class TklDialogForm;
class TklDimensionEditor;
class TklPagedCADPanel;
class TklPlatformPopupMenu;
class TklViewManipulator;

class TMDICADChild : public TMDIChild {
 public:
  explicit TMDICADChild(TklPlatformComponent* owner);
  struct WithPanel {};
  TMDICADChild(TklPlatformComponent* owner, WithPanel);
  // A plain design panel whatever "Multi Page Children" says.
  struct WithSinglePanel {};
  TMDICADChild(TklPlatformComponent* owner, WithSinglePanel);
  ~TMDICADChild() override;
  // "Multi Page Children" and the keyed texts.
  static void StartModule();
  static void StopModule();
  static TklBooleanGlobalVariable* MultiPageChildren();

  // The hosted panel; nil without one.
  TklDesignCADPanel* GetDesignPanel() const { return panel_; }
  TklPagedCADPanel* GetPagedPanel() const;
  // The design panel of the active added page; nil while the window's own
  // page (or no page) is active.
  TklDesignCADPanel* GetActivePagePanel() const;
  // The panel takes the manager over.
  virtual void SetDesignManager(std::unique_ptr<TklDesignManager> manager);
  Assemblytyp* GetDesign() const;
  std::string GetDesignName() const;
  TklCADComponentFrame* GetComponentFrame() const;
  virtual void SetComponentFrame(TklCADComponentFrame* frame);
  // The window's caption: the type caption, ": " and the panel's caption;
  // without one (no file name, no description) the untitled name and a
  // number of the window's own ("Design: NONAME2").
  const std::string& GetTypeCaption() const { return typeCaption_; }
  void SetTypeCaption(const std::string& caption);
  virtual std::string BuildCaption() const;
  // This window's caption and every added window's.
  virtual void UpdateCaption();
  // Lends the panel the manipulator of the view-manipulation frame.
  virtual void LendViewManipulator(TklViewManipulator* manipulator);
  void ZoomExtents();
  // The view's home corner (the corner of the design space) and a zoom to it.
  void SetHomeCorner(const TqmPointRec& corner);
  TqmPointRec GetHomeCorner() const;

  // Added view windows of the same design (not owned).
  TMDICADChild* GetOwnerWindow() const { return ownerWindow_; }
  void SetOwnerWindow(TMDICADChild* window);
  void AddWindow(TMDICADChild* window);
  void RemoveWindow(TMDICADChild* window);
  int AddedWindowCount() const { return static_cast<int>(added_.size()); }
  TMDICADChild* AddedWindowAt(int index) const { return added_.at(static_cast<std::size_t>(index)); }
  int IndexOfAddedWindow(const TMDICADChild* window) const;
  // From the last to the first.
  void CloseAddedWindows();
  // The added windows not closed yet.
  std::vector<TMDICADChild*> OpenAddedWindows() const;
  // True without open added windows; else asks whether to close them all.
  bool ConfirmCloseAddedWindows();
  // The frame's close question: 0 close, 1 close unsaved, 2 keep open.
  virtual int QueryCloseDesign();
  // The dependent views, then the save question; Cancel leaves state 1. A
  // window whose question was answered ahead closes without either.
  void HandleClose(TklPlatformComponent* sender, TklPlatformEventArgs& args) override;
  // Save forwarded to the toolbar frame; false without frame or manager.
  // Without a file name it is Save As.
  virtual bool SaveDesign();
  virtual bool SaveAs();
  virtual bool SaveDesignToFile(const std::string& fileName);

  virtual bool HasFileName() const;
  // Counted among the main window's design windows; the web window holds
  // no design and is not.
  virtual bool IsDesignWindow() const { return true; }
  void Save() override { (void)SaveDesign(); }
  void SaveToFile(const std::string& fileName) override { (void)SaveDesignToFile(fileName); }
  // The design's file name; empty opens the design as new.
  virtual void SetDesignFileName(const std::string& fileName);
  // The frame the main window shows: the active added page's when it has
  // one, else the panel's.
  virtual TklComponentFrame* GetToolbarFrame() const;
  virtual TklDialogForm* GetCommandDialog() const;
  virtual TklDialogForm* GetDockedControl() const { return nullptr; }
  virtual TklDesignManager* GetDesignManager() const;
  // The window's help keyword, which the creator of its design gives it;
  // empty without.
  virtual std::string HelpKeyword() const { return helpKeyword_; }
  void SetHelpKeyword(std::string keyword) { helpKeyword_ = std::move(keyword); }
  // The current command's keyword, else the window's own.
  std::string GetHelpKeywordCurrent() const override {
    std::string keyword = HelpKeyword();
    return keyword.empty() ? TMDIChild::GetHelpKeywordCurrent() : keyword;
  }

  // Lent by the main window while the child is active; none takes it back.
  virtual TklDimensionEditor* DimensionEditor() const { return editor_; }
  // The window's design panel shows its dimensions in the editor; the
  // window's context menu goes with it.
  virtual void SetDimensionEditor(TklDimensionEditor* editor);
  // Shown by a right click in the dimension editor while the window holds
  // the editor; none by default.
  TklPlatformPopupMenu* GetPopupMenu() const { return popup_; }
  void SetPopupMenu(TklPlatformPopupMenu* menu);
  virtual TklPlatformControl* ViewManipulator() const { return manipulator_; }
  virtual void SetViewManipulator(TklPlatformControl* manipulator) { manipulator_ = manipulator; }
  // The views keep their scale while the panels around them change size.
  virtual void SetKeepViewOnResize(bool keep) { keepViewOnResize_ = keep; }
  bool KeepViewOnResize() const { return keepViewOnResize_; }
  // Another child becomes active.
  virtual void Deactivating() {}
  // The design panel refreshes its operations, and so does the active added
  // page's.
  virtual void UpdatePanelOperations();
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
  // The frame's close question, asked ahead of a close of every window.
  bool ConfirmClose() override;
  // Tells the main window it is the active child.
  void Activate() override;
  // Joins the panel's signals and becomes the active child.
  void Constructed() override;

 private:
  void ConnectPanel();
  void RelayFrameChanged(TklEventObject*, TklSIGArgs*) { SignalToolbarFrameChanged(); }
  void RelayCommandDialogChanged(TklEventObject*, TklSIGArgs*) { SignalCommandDialogChanged(); }
  void RelayDockedControlChanged(TklEventObject*, TklSIGArgs*) { SignalDockedControlChanged(); }
  void OnCaptionChanged(TklEventObject*, TklSIGArgs*) { UpdateCaption(); }

  TklDesignCADPanel* panel_ = nullptr;  // owned as a component
  std::string typeCaption_;
  std::string helpKeyword_;
  std::vector<TMDICADChild*> added_;      // not owned
  TMDICADChild* ownerWindow_ = nullptr;   // not owned
  TklDimensionEditor* editor_ = nullptr;       // not owned
  TklPlatformPopupMenu* popup_ = nullptr;      // not owned
  TklPlatformControl* manipulator_ = nullptr;  // not owned
  bool keepViewOnResize_ = false;
  bool editorWindow_ = false;
  bool going_ = false;
  mutable int untitled_ = 0;  // the number of the untitled name; 0 for none
  // Gives the number back for the next untitled window.
  void ReleaseUntitledNumber() const;
};
