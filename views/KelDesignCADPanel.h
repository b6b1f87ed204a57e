#pragma once
// The panel that shows one design in an interactive CAD view. It owns the
// view engine (an ISO panel CAD system whose drawing panel fills it) and the
// design manager that feeds it, ties their signals together, carries the
// view-level conditions and operations (zoom, pan, standard views, cursor
// planes, dimensions, undo and redo, hidden-line modes) and prints the
// current view on one page. The toolbar frame of the window's design type
// adds its own conditions and operations to the same tables each time they
// are built, and follows the panel whose operations changed last.
//
// Windowed: a panel. Main thread only.

#include "commands/dialogs/KelMessengerOperationPanel.h"
#include "drawing/KelExtentsBox.h"
#include "drawing/KelViewport.h"
#include "foundation/KelResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class TklCADComponentFrame;
class TklCADSystem;
class TklDesignManager;
class TklDimensionEditor;
class TklISOPanelCADSystem;
class TklPanelCADSystem;
class TklPlatformPopupMenu;
class TklViewManipulator;
class Assemblytyp;

class TklDesignCADPanel : public TklMessengerOperationPanel {
 public:
  explicit TklDesignCADPanel(TklPlatformComponent* owner);
  ~TklDesignCADPanel() override;

  // Builds the view, connects the system and declares the tables once the
  // object is whole.
  template <class Panel = TklDesignCADPanel, class... Args>
  static Panel* Create(TklPlatformComponent* owner, Args&&... args) {
    auto* panel = new Panel(owner, std::forward<Args>(args)...);
    try {
      panel->Initialize();
    } catch (...) {
      delete panel;
      throw;
    }
    return panel;
  }
  // Every live panel; RepaintAll repaints them after display options change.
  static int PanelCount();
  static TklDesignCADPanel* PanelAt(int index);
  static void RepaintAll();
  // Keyed texts.
  static void StartModule();
  static void StopModule();

  virtual void BuildView();
  TklPanelCADSystem* GetCADSystem() const { return system_.get(); }
  TklDesignManager* GetDesignManager() const { return manager_.get(); }
  // The panel takes the manager over; the old one is freed.
  virtual void SetDesignManager(std::unique_ptr<TklDesignManager> manager);
  bool HasDesignManager() const { return manager_ != nullptr; }
  Assemblytyp* GetDesign() const;
  void SetDesign(Assemblytyp* design);
  bool OwnsDesign() const { return ownsDesign_; }
  void SetOwnsDesign(bool owns) { ownsDesign_ = owns; }
  TklCADComponentFrame* GetToolbarFrame() const { return frame_; }
  virtual void SetToolbarFrame(TklCADComponentFrame* frame);
  TklDimensionEditor* GetDimensionEditor() const { return editor_; }
  virtual void SetDimensionEditor(TklDimensionEditor* editor);
  // The panel the view operations act on: itself here.
  virtual TklDesignCADPanel* GetActiveViewPanel() { return this; }
  // The toolbar frame's close question for this panel; 0 without a frame.
  virtual int AskCloseQuestion();
  // By caption mode: 1, 2 and 5 up the manager's name (2: without the
  // folder); 0, 3 and 4 the design's description, else the name (3: without
  // the folder). Empty without a manager.
  virtual std::string GetCaption() const;
  std::uint8_t GetCaptionMode() const { return captionMode_; }
  void SetCaptionMode(std::uint8_t mode);
  // Reads the design file into the manager's design and takes its name; on
  // failure the design and name stay as they were and the reason comes
  // back for the caller to show.
  virtual TklResult<> LoadDesignFile(const std::string& fileName);
  // Prints a copy of the view on one page of the program's printer, zoomed
  // to the design with the box; false when no document could be opened.
  virtual bool PrintView(const TqmExtentsBoxRec& box);
  bool PrintCurrentView() { return PrintView(TqmExtentsBoxRec()); }

  // Forwarders to the CAD system.
  TklColor GetBackgroundColor() const;
  void SetBackgroundColor(TklColor color);
  std::uint8_t GetCursorPlaneKind() const;
  void SetCursorPlaneKind(std::uint8_t kind);
  void GetViewTransform(TqmMatrixRec& matrix) const;
  void SetViewTransform(const TqmMatrixRec& matrix);
  // Zooming to the design leaves the margin factor round it when zoom with
  // margin is on (else the program's zoom margin), inside the view less the
  // viewport's border: pixels kept clear at the left, top, right and bottom.
  bool GetZoomWithMargin() const;
  void SetZoomWithMargin(bool on);
  double GetZoomMargin() const;
  void SetZoomMargin(double factor);
  TklDeviceRectRec GetViewport() const;
  void SetViewport(const TklDeviceRectRec& border);
  // A preview shows its whole design, centred, at whatever size the panel
  // takes: each resize zooms to the extents again. A view zoomed before its
  // panel was laid out would otherwise keep the scale of that first size.
  bool GetZoomExtentsOnResize() const { return zoomOnResize_; }
  void SetZoomExtentsOnResize(bool on);
  virtual void SetViewManipulator(TklViewManipulator* manipulator);
  void Redraw();

  // Zoom, pan and views; flags bit 0 adds the icons, bit 1 the shown entities.
  virtual void ZoomExtents(int flags) { ZoomToExtents(TqmExtentsBoxRec(), flags); }
  virtual void ZoomToExtents(const TqmExtentsBoxRec& extra, int flags);
  // Beeps without a selected part.
  virtual void ZoomSelected();
  virtual void ZoomByFactor(double factor);
  void ZoomIn();
  void ZoomOut();
  virtual void PanBy(double dx, double dy);
  void PanLeft();
  void PanRight();
  void PanUp();
  void PanDown();
  virtual void ShowISOView(bool zoom);
  virtual void ShowXYView(bool zoom);
  virtual void ShowXZView(bool zoom);
  virtual void ShowYZView(bool zoom);

  // Becoming active: the operations refresh, the manager shows its cursor,
  // and Escape goes to the manager's current command.
  void Activated() override;
  void EscapePressed(bool& handled);

  // The panel's own operations manager refreshes, in the window in front
  // only; the manager snapshots a modified design first.
  void UpdateOperations() override;
  // The panel's window is the one in front of the document area, or in
  // none: only then do the panel's operations reach the shared controls.
  bool IsInFrontWindow() const;
  void BuildOperations() override;

  // Conditions (the active view panel's state).
  bool Always(TklCondition*) { return true; }
  bool Never(TklCondition*) { return false; }
  bool NotISOView(TklCondition*);
  bool NotXYView(TklCondition*);
  bool NotXZView(TklCondition*);
  bool NotYZView(TklCondition*);
  bool NotXYCursorPlane(TklCondition*);
  bool NotXZCursorPlane(TklCondition*);
  bool NotYZCursorPlane(TklCondition*);
  bool HasSelectedDimensions(TklCondition*);
  virtual bool CanCloseActiveTabPage(TklCondition*) { return false; }
  virtual bool HasAddedTabPages(TklCondition*) { return false; }
  bool CanUndo(TklCondition*);
  bool CanRedo(TklCondition*);
  virtual bool CanDeleteDimensions(TklCondition*);
  bool IsNoneHide(TklCondition*);
  bool IsIndividualHide(TklCondition*);
  bool IsCombinedHide(TklCondition*);
  bool IsShowNoneHideEnabled(TklCondition*);
  bool IsShowIndividualHideEnabled(TklCondition*);
  bool IsShowCombinedHideEnabled(TklCondition*);
  bool IsShowNoneHide(TklCondition*);
  bool IsShowIndividualHide(TklCondition*);
  bool IsShowCombinedHide(TklCondition*);
  bool CanZoomSelected(TklCondition*);
  // Operations.
  void ExecuteZoomExtents(TklOperation*);
  void ExecuteZoomWindow(TklOperation*);
  void ExecutePan(TklOperation*) {}
  void ExecuteZoomIn(TklOperation*);
  void ExecuteZoomOut(TklOperation*);
  void ExecuteZoomSelected(TklOperation*);
  void ExecutePanLeft(TklOperation*);
  void ExecutePanRight(TklOperation*);
  void ExecutePanUp(TklOperation*);
  void ExecutePanDown(TklOperation*);
  void ExecuteISOView(TklOperation*);
  void ExecuteXYView(TklOperation*);
  void ExecuteXZView(TklOperation*);
  void ExecuteYZView(TklOperation*);
  void ExecuteXYCursorPlane(TklOperation*);
  void ExecuteXZCursorPlane(TklOperation*);
  void ExecuteYZCursorPlane(TklOperation*);
  void ExecuteDeleteDimensions(TklOperation*);
  void ExecuteExpandAllDimensions(TklOperation*);
  void ExecuteCollapseAllDimensions(TklOperation*);
  virtual void ExecuteCloseActiveTabPage(TklOperation*) {}
  virtual void ExecuteCloseAllAddedTabPages(TklOperation*) {}
  void ExecuteUndo(TklOperation*);
  void ExecuteRedo(TklOperation*);
  void ExecuteNoneHide(TklOperation*);
  void ExecuteIndividualHide(TklOperation*);
  void ExecuteCombinedHide(TklOperation*);
  void ExecuteShowNoneHide(TklOperation*);
  void ExecuteShowIndividualHide(TklOperation*);
  void ExecuteShowCombinedHide(TklOperation*);

  // Handlers.
  void OnOperationsUpdated(TklEventObject* sender, TklSIGArgs* args);
  // A control's operation ran: a modified design is recorded for Undo.
  void OnOperationExecuted(TklEventObject* sender, TklSIGArgs* args);
  void OnManagerDestroyed(TklEventObject* sender, TklSIGArgs* args);
  void OnFirstDisplayFlag(TklEventObject* sender, TklSIGArgs* args);
  void OnSecondDisplayFlag(TklEventObject* sender, TklSIGArgs* args);
  void OnCommandAction(TklEventObject* sender, TklSIGArgs* args);
  void OnZoomWindow(TklEventObject* sender, TklSIGArgs* args);
  void OnDialogFormChanged(TklEventObject* sender, TklSIGArgs* args);
  // The manager's context menu becomes the view's; a view keeps a menu it
  // was given otherwise until the manager offers one.
  void OnPopupMenuChanged(TklEventObject* sender, TklSIGArgs* args);
  void OnDesignModified(TklEventObject* sender, TklSIGArgs* args);
  void OnOperationsRebuilt(TklEventObject* sender, TklSIGArgs* args);
  void OnDesignAttached(TklEventObject* sender, TklSIGArgs* args);
  void OnOperationsChanged(TklEventObject* sender, TklSIGArgs* args);
  void OnNameChanged(TklEventObject* sender, TklSIGArgs* args);
  void OnCADEvent(TklEventObject* sender, TklSIGArgs* args);
  void OnViewEvent(TklEventObject* sender, TklSIGArgs* args);
  void OnDoubleClick(TklEventObject* sender, TklSIGArgs* args);
  void OnMouseEntered(TklEventObject* sender, TklSIGArgs* args);
  void OnMouseLeft(TklEventObject* sender, TklSIGArgs* args);
  void OnDisplayChanged(TklEventObject* sender, TklSIGArgs* args);
  void OnDimensionPicked(TklEventObject* sender, TklSIGArgs* args);
  void OnEditorPropertyEdited(TklEventObject* sender, TklSIGArgs* args);
  void OnEditorDimensionsAppeared(TklEventObject* sender, TklSIGArgs* args);
  void OnEditorEvent(TklEventObject* sender, TklSIGArgs* args);
  void OnWatchedDestroyed(TklEventObject* sender, TklSIGArgs* args);

  // Signals, each with the panel as sender, through the messenger.
  virtual void SignalViewChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalViewKindChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDesignAttached(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDimensionsAppeared(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalToolbarFrameChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalCommandDialogChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDockedControlChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalNameChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalCaptionChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalCommandRefreshed(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDimensionPicked(TklSIGArgs* callerArgs = nullptr);

 protected:
  void Initialize();
  void DefineConditions() override;
  void DefineOperations() override;
  // The system the panel shows; the paged panel puts it on its first page.
  void SetCADSystem(std::unique_ptr<TklPanelCADSystem> system);

 private:
  void ConnectDesignManager(TklDesignManager* manager, bool connect);
  void ConnectCADSystem(bool connect);
  void WatchEditor(bool connect);
  // Keeps the frame and watches its end, without rebuilding.
  void SetToolbarFrameQuietly(TklCADComponentFrame* frame);
  void Fire(const TklSignalKey& signal, TklSIGArgs* callerArgs, TklObject* argument = nullptr);
  bool ViewIsNot(int standardView);
  // The icons (with the flag or the include-icons setting), the design (or
  // the shown entities without one), the shown entities again with flags
  // bit 1, and the extra box.
  TqmExtentsBoxRec CollectExtents(const TqmExtentsBoxRec& extra, int flags) const;

  std::unique_ptr<TklPanelCADSystem> system_;
  TklPlatformPopupMenu* managerPopup_ = nullptr;  // the view's menu taken from the manager; compared only
  std::unique_ptr<TklDesignManager> manager_;
  TklCADComponentFrame* frame_ = nullptr;  // not owned, watched
  TklDimensionEditor* editor_ = nullptr;   // not owned, watched
  // The messengers watched for them: a going window has let go of its own
  // messenger by the time the messenger reports its end.
  TklMessenger* frameMessenger_ = nullptr;
  TklMessenger* editorMessenger_ = nullptr;
  TklCondition* deleteDimensions_ = nullptr;
  bool ownsDesign_ = true;
  bool zoomOnResize_ = false;
  std::uint8_t captionMode_ = 4;
};
