#pragma once
// The main window: the multiple-document frame of the program. It holds the
// parameter editor on the left, a dock panel for command dialogs and a
// toolbar panel at the top, the document area with the design windows and
// the transcript, and a status bar with a progress bar at the bottom. It
// owns no design: while a design window is active it shows that window's
// toolbar frame, command dialog, docked control and parameters. Other
// modules reach it only through TklMainUtility.
//
// Not built yet, so hidden: the Help menu and the about box.

#include "shell/KelMainUtility.h"
#include "shell/KelMessengerOperationForm.h"

#include <memory>
#include <vector>

class TMDICADChild;
class TSelectDimensionForm;
class TSelectObjectsForm;
class TTranscriptChildForm;
class TTranscriptWindowForm;
class TProgressForm;
class TklBarProgress;
class TklCollection;
class TklComponentFrame;
class TklDialogForm;
class TklDimensionEditor;
class TklPlatformImage;
class TklPlatformLabel;
class TklPlatformMDIArea;
class TklPlatformPanel;
class TklPlatformProgressBar;
class TklPlatformSaveDialog;
class TklPlatformSplitBar;
class TklPlatformStatusBar;
class TklPlatformToolBar;
class TklPlatformToolButton;
class TklStatusBarCommandDisplayer;
class TklText;
class TklViewManipulationFrame;

class TMainForm : public TklMessengerOperationForm {
 public:
  static constexpr int kToolbarHeight = 54;
  static constexpr int kSmallestDockHeight = 26;

  explicit TMainForm(TklPlatformComponent* owner);
  ~TMainForm() override;

  // The window in force; none before it is made and after it closed.
  static TMainForm* Instance();

  virtual TklPlatformPanel* GetViewManipulator() const { return ViewManipulatorPanel; }
  virtual TklDialogForm* GetDockedDialog() const { return dockedDialog_; }
  virtual void SetDockedDialog(TklDialogForm* dialog);
  virtual TklDialogForm* GetDockedControl() const { return dockedControl_; }
  virtual void SetDockedControl(TklDialogForm* dialog);
  virtual TMDICADChild* GetActiveChild() const { return activeChild_; }
  virtual void SetActiveChild(TMDICADChild* child);
  virtual TSelectObjectsForm* GetSelectObjectsForm() const { return selectObjectsForm_; }
  virtual TSelectDimensionForm* GetSelectDimensionForm() const { return selectDimensionForm_; }
  virtual void ShowToolbarFrame(TklComponentFrame* frame);
  virtual bool IsEditorVisible() const;
  virtual void SetEditorVisible(bool visible);
  virtual bool GetKeepViewOnResize() const { return keepViewOnResize_; }
  virtual void SetKeepViewOnResize(bool keep);
  virtual void SubstituteInMenus(const std::string& placeholder, const std::string& value);
  virtual bool AllChildrenClosing() const;
  virtual void UpdateCaption();
  virtual void ClearWhenNoDesignWindow();
  virtual void UndockDialog(TklEventObject* sender = nullptr, TklSIGArgs* args = nullptr);
  virtual void UndockControl(TklEventObject* sender = nullptr, TklSIGArgs* args = nullptr);
  virtual void SaveAll();
  // Asks every child its close question once, each design's added views
  // just before it, and only then closes them all; false when one answer
  // keeps its window, and then every child stays open.
  virtual bool CloseAllChildren();
  // The open children in the order closing asks them: from the last to the
  // first, each window's added views (last first) just before it.
  std::vector<TklPlatformForm*> ClosingOrder() const;
  virtual void CloseActiveChild();
  virtual void RefreshDesignWindows();
  virtual bool CanClearDimensionSelection() const;
  virtual void ClearDimensionSelection();
  // Children of the document area in window order.
  virtual int ChildCount() const;
  virtual TklPlatformForm* ChildAt(int index) const;
  virtual int CADChildCount() const;
  virtual TMDICADChild* CADChildAt(int index) const;
  virtual void UpdateDefaultToolBar();
  virtual void AddToolbarFrame(TklComponentFrame* frame);
  virtual int ToolbarFrameCount() const;
  virtual TklComponentFrame* ToolbarFrameAt(int index) const;
  TklComponentFrame* ShownToolbarFrame() const { return shownFrame_; }

  // Window commands.
  void Cascade();
  void TileHorizontally();
  void TileVertically();
  void MinimizeAll();
  void ArrangeAll();
  // Saves the settings and says so.
  void SaveConfiguration();
  void ShowTranscript();
  void ToggleEditorVisibility();
  // The dock splitter's checks.
  void DockPanelSplitterCanResize(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DockPanelSplitterMoved(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // A dialog dragged onto the dock panel.
  void DockPanelDockDrop(TklDialogForm* dialog);
  int RememberedDockHeight() const { return dockHeight_; }

  // Conditions.
  bool Always(TklCondition*) { return true; }
  bool Never(TklCondition*) { return false; }
  bool CanNew(TklCondition*);
  bool CanOpen(TklCondition*);
  bool IsEditorVisibleCondition(TklCondition*) { return IsEditorVisible(); }
  bool AnyOpen(TklCondition*) { return ChildCount() > 0; }
  bool AnyCADOpen(TklCondition*) { return CADChildCount() > 0; }
  // Operations.
  void ExecuteNew(TklOperation*);
  void ExecuteOpen(TklOperation*);
  void ExecuteToggleEditorVisibility(TklOperation*) { ToggleEditorVisibility(); }
  void ExecuteCascade(TklOperation*) { Cascade(); }
  void ExecuteTileHorizontally(TklOperation*) { TileHorizontally(); }
  void ExecuteTileVertically(TklOperation*) { TileVertically(); }
  void ExecuteMinimizeAll(TklOperation*) { MinimizeAll(); }
  void ExecuteArrangeAll(TklOperation*) { ArrangeAll(); }
  void ExecuteSaveAll(TklOperation*) { SaveAll(); }
  void ExecuteClose(TklOperation*) { CloseActiveChild(); }
  void ExecuteCloseAll(TklOperation*) { (void)CloseAllChildren(); }
  void ExecuteExit(TklOperation*) { Close(); }

  // Menu handlers.
  void FileExit1Execute(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // The page set-up; once confirmed with a design window open, Yes to the
  // question resets and arranges the printer pages.
  void PrinterSetup1Click(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SaveConfiguration1Click(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OptionsClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ShowTranscript1Click(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ViewShowEditorClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void PropertyCrossImageClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void WindowCascadeClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void WindowTileHorizontalClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void WindowTileVerticalClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void WindowMinimizeAllClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void WindowArrangeClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormActivate(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormClose(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  // Signal handlers.
  void DockedDialogClosed(TklEventObject* sender, TklSIGArgs* args);
  void DockedControlClosed(TklEventObject* sender, TklSIGArgs* args);
  void ActiveChildDestroyed(TklEventObject* sender, TklSIGArgs* args);
  void DockedDialogDestroyed(TklEventObject* sender, TklSIGArgs* args);
  void DockedControlDestroyed(TklEventObject* sender, TklSIGArgs* args);
  void ToolbarFrameDestroyed(TklEventObject* sender, TklSIGArgs* args);
  void WatchToolbarFrame(TklMessenger* messenger, bool connect);
  void OnDimensionSelectionChanged(TklEventObject* sender, TklSIGArgs* args);
  void OnDimensionsAppeared(TklEventObject* sender, TklSIGArgs* args);
  void OnComponentFrameAvailable(TklEventObject* sender, TklSIGArgs* args);
  void OnChildFrameChanged(TklEventObject* sender, TklSIGArgs* args);
  void OnChildCommandDialogChanged(TklEventObject* sender, TklSIGArgs* args);
  void OnChildDockedControlChanged(TklEventObject* sender, TklSIGArgs* args);

  TklDimensionEditor* ParameterEditor() const { return editor_; }
  TTranscriptWindowForm* TranscriptWindow() const { return transcriptWindow_; }
  TTranscriptChildForm* TranscriptChild() const { return transcriptChild_; }
  TProgressForm* ProgressForm() const { return progressForm_; }
  TklStatusBarCommandDisplayer* CommandDisplayer() const { return displayer_.get(); }
  TklViewManipulationFrame* ViewManipulationFrame() const { return viewManipulationFrame_; }
  // The program's progress indicator, on the status bar's progress bar.
  TklBarProgress* MainBarProgress() const { return barProgress_.get(); }
  // The second indicator: the bar of the processing form, shown while it runs.
  TklBarProgress* ProcessingProgress() const { return processingProgress_.get(); }

  // Hints of the menu items and tool buttons show in the status bar while
  // the mouse rests on them; the items of the main window's operations
  // take the operations' captions as their hints.
  void ShowHintsInStatusBar();

  // The help keyword for F1: the active design window's, else the form's.
  std::string HelpKeywordCurrent() const;
  std::string GetHelpKeywordCurrent() const override { return HelpKeywordCurrent(); }

  // Keyed texts of the main module.
  static const TklText* ConfigSavedText();
  static const TklText* ConfigOptionEnabledText();
  static void StartModule();
  static void StopModule();

  // Designed controls.
  TklPlatformPanel* ToolbarPanel;
  TklPlatformPanel* DockPanel;
  TklPlatformToolBar* DefaultToolBar;
  TklPlatformToolButton* NewToolButton1;
  TklPlatformToolButton* OpenToolButton1;
  TklPlatformPanel* ViewManipulatorPanel;
  TklPlatformSplitBar* DockPanelSplitter;
  TklPlatformPanel* BottomPanel;
  TklPlatformStatusBar* StatusBar;
  TklPlatformPanel* ProgressPanel;
  TklPlatformProgressBar* ProgressBar;
  TklPlatformPanel* BottomRightCornerPanel;
  TklPlatformPanel* ParameterPanel;
  TklPlatformPanel* Panel2;
  TklPlatformLabel* PropertyLabel;
  TklPlatformImage* PropertyCrossImage;
  TklPlatformSplitBar* Splitter1;
  TklPlatformMDIArea* ClientArea;
  TklPlatformMainMenu* DesignMainMenu;
  TklPlatformMenuItem* File1;
  TklPlatformMenuItem* New1;
  TklPlatformMenuItem* Open1;
  TklPlatformMenuItem* N1;
  TklPlatformMenuItem* PrinterSetup1;
  TklPlatformMenuItem* N2;
  TklPlatformMenuItem* FileExit;
  TklPlatformMenuItem* View1;
  TklPlatformMenuItem* ViewShowEditor;
  TklPlatformMenuItem* Options1;
  TklPlatformMenuItem* Options;
  TklPlatformMenuItem* SaveConfiguration1;
  TklPlatformMenuItem* Window1;
  TklPlatformMenuItem* ShowTranscript1;
  TklPlatformMenuItem* WindowCascade1;
  TklPlatformMenuItem* WindowTileHorizontal1;
  TklPlatformMenuItem* WindowTileVertical1;
  TklPlatformMenuItem* WindowMinimizeAll1;
  TklPlatformMenuItem* WindowArrangeAll1;
  TklPlatformMenuItem* Help1;
  TklPlatformMenuItem* HelpAbout1;
  TklPlatformMenuItem* Test1;
  // Used by the toolbar frames' DXF exports.
  TklPlatformSaveDialog* DXFSaveDialog;

 protected:
  void Constructed() override;
  // The active design window is offered a wheel turn first.
  bool DoMouseWheel(TklShiftState shift, int delta, int x, int y) override;
  void DefineConditions() override;
  void DefineOperations() override;
  void BindOperationControls() override;

 private:
  void WatchDockedDialog(TklDialogForm* dialog, bool connect, bool control);

  std::unique_ptr<TklStatusBarCommandDisplayer> displayer_;
  TklDimensionEditor* editor_ = nullptr;               // owned as a component
  TklDialogForm* dockedDialog_ = nullptr;              // not owned
  TklDialogForm* dockedControl_ = nullptr;             // not owned
  TTranscriptChildForm* transcriptChild_ = nullptr;    // owned as a component
  TTranscriptWindowForm* transcriptWindow_ = nullptr;  // owned as a component
  TMDICADChild* activeChild_ = nullptr;                // not owned
  int dockHeight_ = kSmallestDockHeight;
  TSelectObjectsForm* selectObjectsForm_ = nullptr;      // owned as a component
  TSelectDimensionForm* selectDimensionForm_ = nullptr;  // owned as a component
  TklComponentFrame* shownFrame_ = nullptr;              // not owned
  TProgressForm* progressForm_ = nullptr;                // owned as a component
  bool keepViewOnResize_ = false;
  // Toolbar frames and the messengers whose destroyed signal is watched
  // for them, index by index.
  std::vector<TklComponentFrame*> toolbarFrames_;  // not owned
  std::vector<TklMessenger*> toolbarMessengers_;   // not owned
  bool activatedOnce_ = false;
  TklViewManipulationFrame* viewManipulationFrame_ = nullptr;  // owned as a component
  std::unique_ptr<TklBarProgress> barProgress_;
  std::unique_ptr<TklBarProgress> processingProgress_;
};

// Forwards the services to the main window.
class TklMainFormUtility : public TklMainUtility {
 public:
  void SaveConfiguration() override;
  void SaveAll() override;
  void Cascade() override;
  void TileHorizontally() override;
  void TileVertically() override;
  void MinimizeAll() override;
  void ArrangeAll() override;
  void ExitProgram() override;
  void CloseWindow() override;
  void CloseAllWindows() override;
  void RefreshDesignWindows() override;
  void ShowTranscript() override;
  void ToggleEditorVisibility() override;
  void SetEditorVisible(bool visible) override;
  void SetActiveChild(TMDICADChild* child) override;
  void ClearWhenNoDesignWindow() override;
  void UpdateOperations() override;
  void ClearDimensionSelection() override;
  void UpdateCaption() override;
  void AddDesignWindow(TMDICADChild* child) override;
  TklPlatformComponent* DesignWindowOwner() const override;
  TklProgress* BarProgress() const override;
  TSelectObjectsForm* SelectObjectsForm() const override;
  TklPlatformFileDialog* DXFSaveDialog() const override;
  int ChildWindowCount() const override;
  int CADChildWindowCount() const override;
  void PrinterSetup() override;
  void ShowStatusText(const std::string& text) override;
  void OpenWebPage(const std::string& address) override;
  void OpenWebPageTitled(const std::string& title, const std::string& address) override;
};

// The help contexts of the main menu.
class TklMainFormHelp {
 public:
  static void Apply(TMainForm* form);
};
