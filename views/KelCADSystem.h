#pragma once
// The engine behind one CAD view of a design window. It keeps the entity
// lists its design manager pushes (displayed, selectable, extra, selected),
// decides which dimensions are drawn and picked (the display mode), hands the
// hide groups of the displayed entities to the hidden-line threads and shows
// their results in place of the groups, owns the mouse actions (its own set,
// into which the current command's set is put), picks entities, points and
// dimensions through its pick packets, and holds the view, the cursor plane,
// the view manipulator mode and the dimension grips. It draws nothing by
// itself: the panel systems add the drawing surface and the paint order.
//
// Every reference to an object owned elsewhere is watched and forgotten when
// the object goes; every getter falls back to the system's own object when
// nothing is set (the extra list alone stays none).
//
// Main thread only; the hidden-line workers read the hide groups prepared
// before they start, and their results are taken over on the main thread.

#include "commands/KelAction.h"
#include "commands/KelCADSystemInterface.h"
#include "drawing/KelDrawPacket.h"
#include "drawing/KelEntities.h"
#include "drawing/KelEntitySource.h"
#include "drawing/KelExtentsBox.h"
#include "drawing/KelHiddenLines.h"
#include "drawing/KelTransform.h"
#include "drawing/KelViewport.h"
#include "foundation/KelAttribute.h"
#include "foundation/KelPrimitive.h"
#include "views/KelCombinedList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TklCADIcon;
class TklCADIconManager;
class TklCADIconManagerEntitiesSource;
class TklCADOverlay;
class TklCADScale;
class TklCADSelectOptions;
class TklCADSystem;
class TklDimensionEntity;
class TklDimensionGripsManager;
class TklDrawColorPacket;
class TklObjectFilter;
class TklPlatformPopupMenu;
class TklPrimitiveEntitySnapAction;
class TklSelectDimensionEntityPacket;
class TklSelectGripAction;
class TklStream;
class TklView;

// The pan or rotate mode chosen in the view-manipulation frame.
class TklViewManipulator {
 public:
  enum Mode : std::uint8_t { kNone = 0, kPan = 1, kRotate = 2 };
  using ChangeMethod = std::function<void(TklViewManipulator* manipulator)>;

  virtual ~TklViewManipulator() = default;

  std::uint8_t GetMode() const { return mode_; }
  // Stores the mode, then calls the change method when one is set.
  virtual void SetMode(std::uint8_t mode);
  // Shift turns pan into rotate and rotate into pan; anything else is none.
  virtual std::uint8_t ModeWithShift() const;
  void SetChangeMethod(ChangeMethod method) { change_ = std::move(method); }

 private:
  std::uint8_t mode_ = kNone;
  ChangeMethod change_;
};

// One list slot of the CAD system: the list set from outside (watched, not
// owned) or, while none is set, an own empty list.
class TklCADEntityContainer : public TklEventObject {
 public:
  TklCADEntityContainer();
  ~TklCADEntityContainer() override;

  TklEntities* GetList() const { return list_ ? list_ : own_.get(); }
  TklEntities* ExternalList() const { return list_; }
  void SetList(TklEntities* list);
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklEntities* list_ = nullptr;
  TklOwnedEntity<TklEntities> own_;
};

// An entity source over a choice of the CAD system's lists: bit 1 displayed,
// 2 selectable, 4 extra, 8 selected, gathered in that order.
class TklCADSystemEntitySource : public TklEntitySource {
 public:
  TklCADSystemEntitySource(TklCADSystem* system, std::uint8_t mask);
  ~TklCADSystemEntitySource() override;

  // The result group is refilled on every call; it owns nothing.
  TklEntities* Entities() override;

 private:
  TklCADSystem* system_;
  std::uint8_t mask_;
  TklOwnedEntity<TklEntities> result_;
};

// A point transform that reads the view's user coordinates, or the identity.
class TklCADSystemTransform : public TqtTransform {
 public:
  TklCADSystemTransform(TklCADSystem* system, bool identity) : system_(system), identity_(identity) {}
  void GetMatrix(TqmMatrixRec& matrix) const override;

 private:
  TklCADSystem* system_;
  bool identity_;
};

// The bridge to the hidden-line threads: hands the displayed tree to the
// sequential manager and answers each hide group's result when drawing.
class TklCADEntityReplacer : public TklEntityReplacer {
 public:
  explicit TklCADEntityReplacer(TklCADSystem* system);
  ~TklCADEntityReplacer() override;

  // The group's hidden-line result while hidden lines are on, else itself.
  TklEntity* ReplaceEntity(TklEntity* entity) override;
  // Hidden lines are wanted and the draw options' mode is not 0.
  virtual bool IsActive() const;
  virtual TklHLRDrawOptions* GetDrawOptions() const;
  // The list last handed over, else the own empty group.
  virtual TklEntities* GetHandedEntities() const;
  // Stops a run and regroups; starts again when some group is new.
  virtual void HandEntities(TklEntities* list);
  virtual void Start();
  virtual void Stop();
  virtual void Restart();
  // The last group finished.
  void AllDone(TklEventObject* sender, TklSIGArgs* args);
  void ObjectDestroyed(TklEventObject* object) override;

  TklSequentialHLRThreadManager& Manager() const { return *manager_; }

 private:
  TklCADSystem* system_;
  TqmFunctionBoolean wanted_;
  std::unique_ptr<TklSequentialHLRThreadManager> manager_;
  TklEntities* handed_ = nullptr;
  TklOwnedEntity<TklEntities> own_;
};

class TklCADSystem : public TklAttributeObject, public TklCADSystemInterface {
 public:
  // Display modes: which list's dimensions are drawn and picked.
  enum DisplayMode : std::uint8_t {
    kDisplayedList = 0,
    kSelectableList = 1,
    kExtraList = 2,
    kSelectedList = 3,
    kCombinedList = 4
  };
  using MouseDownHook = std::function<void(TklCADSystem* system, int button, int shift, int x, int y)>;

  TklCADSystem();
  ~TklCADSystem() override;

  // The program-wide class filters "Dimensions" and its inversion
  // "No Dimensions", alive while the views library runs.
  static TklObjectFilter* DimensionsFilter();
  static TklObjectFilter* NoDimensionsFilter();
  static void CreateFilters();
  static void FreeFilters();
  // A group whose drawing and collecting are its children's (a plain or a
  // hide group), so that the view may walk it itself.
  static bool IsPlainGroup(const TklEntity* entity);

  // The view: the external one when set, else the own view (no canvas).
  TklView* GetView() const override;
  // Nil returns to the own view.
  virtual void SetView(TklView* view);
  // The command's action set when one is installed, else the own set.
  virtual TklAction* GetActionSet() const;
  TklActionSet* OwnActionSet() const { return ownActions_.get(); }
  TklAction* GetCommandAction() const { return commandAction_; }
  void SetCommandAction(TklAction* action) override;
  TklEventObject* GetSecondObject() const { return secondObject_; }
  // The second object as an overlay; none when it is not one, and then it
  // is kept but neither reset, drawn nor counted in the extents.
  TklCADOverlay* GetOverlay() const;
  void SetSecondObject(TklEventObject* object) override;
  int GetFirstDisplayFlag() const { return firstDisplayFlag_; }
  void SetFirstDisplayFlag(int flag) override;
  int GetSecondDisplayFlag() const { return secondDisplayFlag_; }
  void SetSecondDisplayFlag(int flag) override { secondDisplayFlag_ = static_cast<std::uint8_t>(flag); }
  TklMoveSelectActionEntityPacket* GetMoveSelectPacket() const { return movePacket_.get(); }
  TklEntitySelectActionEntityPacket* GetEntitySelectPacket() const { return entityPacket_.get(); }
  TklPointSelectActionEntityPacket* GetPointSelectPacket() const { return pointPacket_.get(); }
  TklSelectDimensionEntityPacket* GetDimensionSelectPacket() const { return dimensionPacket_.get(); }
  const MouseDownHook& GetMouseDownHook() const { return mouseDownHook_; }
  void SetMouseDownHook(MouseDownHook hook) { mouseDownHook_ = std::move(hook); }
  // A system on the screen answers its surface's menu and colour.
  virtual TklPlatformPopupMenu* GetPopupMenu() const { return popupMenu_; }
  virtual void SetPopupMenu(TklPlatformPopupMenu* menu) { popupMenu_ = menu; }
  // The list of the display mode; none for an unknown mode.
  virtual TklEntities* GetDisplayList();
  TklDrawColorPacket* GetColorPacket();
  void SetColorPacket(TklDrawColorPacket* packet);
  virtual TklColor GetBackgroundColor() const { return backgroundColor_; }
  virtual void SetBackgroundColor(TklColor color) { backgroundColor_ = color; }
  bool GetShowIcons() const { return showIcons_; }
  void SetShowIcons(bool show) { showIcons_ = show; }
  bool GetIncludeIcons() const { return includeIcons_; }
  void SetIncludeIcons(bool include) { includeIcons_ = include; }
  bool IsSelectionEnabled() const { return selectionEnabled_; }
  void SetSelectionEnabled(bool enabled) { selectionEnabled_ = enabled; }
  virtual bool DimensionGripsAllowed() const { return true; }
  TklCursorPlane* GetCursorPlane() const { return cursorPlane_.get(); }
  // Copies kind and value, then announces the cursor-plane attribute.
  virtual void AssignCursorPlane(TklObject* plane);
  std::uint8_t GetCursorPlaneKind() const { return cursorPlane_->PlaneKind; }
  void SetCursorPlaneKind(std::uint8_t kind);
  TklAttributeSpec* CursorPlaneAttribute() const { return cursorPlaneAttribute_; }
  std::uint8_t GetDisplayMode() const { return displayMode_; }
  void SetDisplayMode(std::uint8_t mode);
  std::uint8_t GetHiddenLineMode() const { return drawOptions_->Mode(); }
  void SetHiddenLineMode(std::uint8_t mode) { drawOptions_->SetMode(mode); }
  TklHLRDrawOptions* GetDrawOptions() const { return drawOptions_.get(); }
  virtual bool HiddenLinesWanted() const;
  // The select options of the action set, else the external ones, else the own.
  virtual TklCADSelectOptions* GetSelectOptions() const;
  virtual void SetSelectOptions(TklCADSelectOptions* options);
  virtual TklCADSelectOptions* GetActionSelectOptions() const;
  TklViewManipulator* GetViewManipulator() const;
  void SetViewManipulator(TklViewManipulator* manipulator) { externalManipulator_ = manipulator; }
  std::uint8_t GetManipulatorMode(int shift) const;

  void SetEntities(TklEntities* entities) override;
  TklEntities* GetEntities() const override;
  void SetDisplayedEntities(TklEntities* entities) override;
  TklEntities* GetDisplayedEntities() const { return displayed_->GetList(); }
  void SetSelectableEntities(TklEntities* entities) override;
  TklEntities* GetSelectableEntities() const { return selectable_ ? selectable_ : ownSelectable_.get(); }
  void SetExtraEntities(TklEntities* entities) override;
  // None until an extra list is handed over.
  TklEntities* GetExtraEntities() const { return extra_; }
  void SetSelectedEntities(TklEntities* entities) override;
  TklEntities* GetSelectedEntities() const { return selected_->GetList(); }
  bool IsDisplayListStale() const { return displayStale_; }
  TklEntity* GetActiveGrip() const { return activeGrip_; }
  virtual void SetActiveGrip(TklEntity* grip);
  TklEventObject* GetReferenceObject() const { return referenceObject_; }
  void SetReferenceObject(TklEventObject* object);
  virtual TklEntities* GetPickCandidates();
  // The lists the options' third byte names, each once, into the group.
  void CollectPickCandidates(const TklCADSelectOptions* options, TklEntities& into) const;
  // The primitive-snap action's entity while that action is in the own set.
  virtual TklEntity* GetSnapEntity();
  virtual void SelectDimension(TklDimensionEntity* dimension);
  TklDimensionEntity* GetSelectedDimension() const;
  TklEventObject* GetSelectedDimensionOwner() const;
  // The owner recorded at the last pick; kept while its dimension is absent.
  TklEventObject* RecordedDimensionOwner() const { return dimensionOwner_; }
  TklAttributeSpec* SelectedDimensionAttribute() const { return selectedDimensionAttribute_; }
  TklDimensionGripsManager* GetDimensionGripsManager() const { return gripsManager_.get(); }
  TklEntitySources* GetGripSources() const { return gripSources_; }
  TklSelectGripAction* GetGripSelectAction() const { return gripAction_; }
  TklPrimitiveEntitySnapAction* GetSnapAction() const { return snapAction_.get(); }
  // The icon: the manager owns it; nil removes it.
  TklCADIconManager* GetIconManager() const { return iconManager_.get(); }
  virtual void AddIcon(TklCADIcon* icon);
  TklCADIcon* GetIcon() const;
  TklEntities* GetIconPickEntities() const;
  bool IconGripsShown() const;
  virtual void ShowIconGrips(bool shown);
  virtual void ResetIcons();
  virtual TklEntityDrawPacket* GetDrawPacket();
  void SetDrawPacket(TklEntityDrawPacket* packet);
  virtual TklEntities* GetCombinedEntities();
  void GetViewTransform(TqmMatrixRec& matrix) const;
  void SetViewTransform(const TqmMatrixRec& matrix);
  int GetViewKind() const;
  void SetViewKind(int index);
  void GetUCSMatrix(TqmMatrixRec& matrix) const;
  void SetUCSMatrix(const TqmMatrixRec& matrix);
  virtual TqmPointRec GetHomeCorner() const { return TqmPointRec().Make(1, 1, 1); }
  virtual void SetHomeCorner(const TqmPointRec& corner) { (void)corner; }
  TqmVectorRec GetViewDirection() const;
  TklCADScale* GetCADScale() const { return cadScale_.get(); }
  void SetCADScale(std::unique_ptr<TklCADScale> scale);
  virtual void AddAction(TklAction* action);
  virtual void RemoveAction(TklAction* action);
  virtual bool ContainsAction(const TklAction* action) const;
  virtual void ClearActiveGrips();
  // Callback of the "Not Selected" filter, which inverts the answer:
  // whether the selected list contains the entity at any depth.
  bool IsNotSelected(TklObject* object) const;
  // While a layer asks the filter of many entities: the selected list's
  // entities in a hash set, made once, and the few entities below which
  // another may hide (groups other than plain ones, wrappers).
  void IndexSelected();
  void ForgetSelectedIndex();
  // Callback of the "Dimension" filter: dimensions and groups, but not the
  // selected dimension.
  bool IsDimensionFilter(TklObject* object) const;
  TklObjectFilter* DimensionFilter() const { return dimensionFilter_.get(); }
  TklObjectFilter* HighSelectableFilter() const { return highSelectableFilter_.get(); }
  virtual void HandleClick(int button, int shift, bool& handled, int x, int y);
  // The click and point methods installed in the own action set.
  virtual void SelectPointClick(TklAction* action, std::uint8_t button, bool& handled, const TqmPointRec& point,
                                double x, double y);
  virtual void TrackPoint(TklAction* action, std::uint8_t flag, const TqmPointRec& point, double x, double y);
  virtual void PickClick(TklAction* action, std::uint8_t button, bool& handled, const TqmPointRec& point, double x,
                         double y);
  virtual bool PickDimension(TklAction* action, std::uint8_t button, const TqmPointRec& point, double x, double y);
  virtual bool PickHook(TklAction* action, std::uint8_t button, const TqmPointRec& point, double x, double y);
  virtual void DoubleClicked();
  virtual void RebindActionMethods();
  virtual void SelectableEntitiesChanged() {}
  virtual void ReselectDimension(TklDimensionEntity* dimension);
  virtual void RestartHiddenLines();
  TklCADEntityReplacer* GetEntityReplacer() const { return replacer_.get(); }

  virtual bool IsVisible() const { return true; }
  // Resets the actions' drawn flags and the overlay, then PaintAll.
  virtual void Paint();
  virtual void InvalidateSurface() {}
  void Redraw() override { PaintAll(); }
  virtual void RedrawAll() { Redraw(); }
  virtual void ZoomToDeviceRectangle(double x1, double y1, double x2, double y2);
  virtual void ZoomHomeAndRedraw() { Redraw(); }
  virtual bool IsOutside(int x, int y) const;
  virtual void Resize();
  virtual void ZoomToBox(const TqmPointRec& a, const TqmPointRec& b);
  virtual void ZoomByFactor(double factor) { (void)factor; }
  virtual void ZoomAtPoint(int x, int y, double factor);
  virtual void ZoomHome() {}
  virtual void PanBy(double fx, double fy);
  virtual void EraseRubberBands() {}
  virtual void DrawRubberBands() {}
  virtual void DrawOverlay() {}
  virtual void EraseOverlay() {}
  virtual void PaintInto(TklEntityDrawPacket* packet) { (void)packet; }
  // The snap action is a member of the own set exactly while the select
  // options' third byte is not 0.
  virtual void RefreshSnapAction();
  // Grows the box by the displayed and selectable lists and the overlay.
  virtual void AddViewExtents(TqmExtentsBoxRec& box);
  // When the display list is stale: re-finds the selected dimension by its
  // recorded owner and fires SignalDisplayChanged.
  virtual void RebuildCombinedList();
  virtual void ShowISOView() { Redraw(); }
  virtual void ShowXYView() { Redraw(); }
  virtual void ShowXZView() { Redraw(); }
  virtual void ShowYZView() { Redraw(); }
  // "TklCADSystem", "Entity", "Select", "Selected", "Actor", then the
  // action set's dump, one level in.
  virtual void DumpSystem(TklStream& stream);

  // Signals.
  virtual void SignalDisplayChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalMouseEntered(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalMouseLeft(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalCADEvent(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalViewEvent(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDoubleClick(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDimensionPicked(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalViewChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSelectOptionsChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalIconPicked(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalIconChanged(TklSIGArgs* callerArgs = nullptr);

  // Handlers.
  void SecondObjectErase(TklEventObject* sender, TklSIGArgs* args);
  void SecondObjectDraw(TklEventObject* sender, TklSIGArgs* args);
  void ActionPickStarting(TklEventObject* sender, TklSIGArgs* args);
  void PointAccepted(TklEventObject* sender, TklSIGArgs* args);
  void VectorAccepted(TklEventObject* sender, TklSIGArgs* args);
  void ActionEraseRequested(TklEventObject* sender, TklSIGArgs* args);
  void ActionDrawRequested(TklEventObject* sender, TklSIGArgs* args);
  void ViewEventReceived(TklEventObject* sender, TklSIGArgs* args);
  void ViewMatrixChanged(TklEventObject* sender, TklSIGArgs* args);
  void HiddenLinesDone();
  void DimensionGripsChanged(TklEventObject* sender, TklSIGArgs* args);
  void IconGripsChanged(TklEventObject* sender, TklSIGArgs* args);
  void IconChanged(TklEventObject* sender, TklSIGArgs* args);
  // The grip-select action's grip becomes the active grip.
  void GripActivated(TklEventObject* sender, TklSIGArgs* args);
  void SelectOptionsChanged(TklEventObject* sender, TklSIGArgs* args);
  void ObjectDestroyed(TklEventObject* object) override;
  // The attributes' getters and setter.
  TklObject* CursorPlaneValue() { return cursorPlane_.get(); }
  TklObject* SelectedDimensionValue();
  void SelectDimensionValue(TklObject* value);

 protected:
  // Keeps one destroy observation per object however many fields hold it.
  void Rewatch(TklEventObject* old, TklEventObject* object);

 private:
  void MarkStaleFor(std::uint8_t modeA, std::uint8_t modeB);
  void CollectCombined();
  void ConnectViewSignals(TklView* view, bool connect);

  std::uint8_t firstDisplayFlag_ = 1;
  std::unique_ptr<TklFUNCEntitySource> snapSource_;
  std::unique_ptr<TklMoveSelectActionEntityPacket> movePacket_;
  std::unique_ptr<TklEntitySelectActionEntityPacket> entityPacket_;
  std::unique_ptr<TklPointSelectActionEntityPacket> pointPacket_;
  std::unique_ptr<TklSelectDimensionEntityPacket> dimensionPacket_;
  std::uint8_t secondDisplayFlag_ = 0;
  MouseDownHook mouseDownHook_;

 public:
  // Read and written directly by the design CAD panel.
  std::uint8_t KeepView = 0;
  // Zooming to a box leaves MarginFactor round it when FixedMargin is set,
  // else the program's zoom margin; either way inside the view less the
  // border Viewport gives (pixels kept clear at the left, top, right and
  // bottom).
  std::uint8_t FixedMargin = 0;
  double MarginFactor = 1.3;
  TklDeviceRectRec Viewport;

 private:
  TklColor backgroundColor_ = 0;
  std::unique_ptr<TklCursorPlane> cursorPlane_;
  TklAttributeSpec* cursorPlaneAttribute_ = nullptr;
  TklPlatformPopupMenu* popupMenu_ = nullptr;
  std::unique_ptr<TklViewManipulator> ownManipulator_;
  TklViewManipulator* externalManipulator_ = nullptr;
  TklView* externalView_ = nullptr;
  bool includeIcons_ = false;
  bool showIcons_ = true;
  bool selectionEnabled_ = true;
  std::uint8_t displayMode_ = kSelectedList;
  bool displayStale_ = false;
  // Owned by the grip-select action, whose entity source they are.
  TklEntitySources* gripSources_ = nullptr;
  TklEntity* activeGrip_ = nullptr;
  TklEntities* selectable_ = nullptr;
  TklEntities* extra_ = nullptr;
  TklOwnedEntity<TklEntities> combined_;
  // The combined list's content as last gathered, compared with the next.
  TklCombinedListContent combinedContent_;
  std::unique_ptr<TklActionSet> ownActions_;
  TklAction* commandAction_ = nullptr;
  TklEventObject* secondObject_ = nullptr;
  TklEntityDrawPacket* externalDrawPacket_ = nullptr;
  std::unique_ptr<TklHLRDrawOptions> drawOptions_;
  std::unique_ptr<TklCADEntityReplacer> replacer_;
  std::unique_ptr<TklCADEntityContainer> displayed_;
  std::unique_ptr<TklCADEntityContainer> selected_;
  std::unique_ptr<TklCADScale> cadScale_;
  TklCADSelectOptions* externalSelectOptions_ = nullptr;
  std::unique_ptr<TklCADSelectOptions> ownSelectOptions_;
  TklOwnedEntity<TklEntities> pickCandidates_;
  TklEventObject* referenceObject_ = nullptr;
  std::unique_ptr<TklDimensionGripsManager> gripsManager_;
  TklEventObject* dimensionOwner_ = nullptr;
  TklAttributeSpec* selectedDimensionAttribute_ = nullptr;
  std::unique_ptr<TklView> ownView_;
  TklOwnedEntity<TklEntities> ownSelectable_;
  std::unique_ptr<TklEntityDrawPacket> ownDrawPacket_;
  std::unique_ptr<TklObjectFilter> dimensionFilter_;
  std::unique_ptr<TklObjectFilter> highSelectableFilter_;
  std::unordered_map<TklEventObject*, int> watched_;
  bool selectedIndexed_ = false;
  std::unordered_set<const TklEntity*> selectedSet_;
  std::vector<const TklEntity*> selectedContainers_;
  std::unique_ptr<TklCADIconManager> iconManager_;
  std::unique_ptr<TklCADIconManagerEntitiesSource> iconGripSource_;
  // A member of the own set, which owns it.
  TklSelectGripAction* gripAction_ = nullptr;
  std::unique_ptr<TklPrimitiveEntitySnapAction> snapAction_;
};
