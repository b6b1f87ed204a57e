#pragma once
// The panel CAD system of every design window: it draws on a paint box that
// fills its CAD panel, looks through a freely turned 3D view, and routes the
// mouse through a small state machine of activities: normal picking,
// panning, rotating (with the spin that a drag begun with Ctrl asks for),
// moving the user coordinates by the icon's coordinate grips, dragging a
// dimension grip, and an entity-selection mode.
//
// The spin runs on a 100 ms timer of the CAD panel; forcing another activity
// stops it. While the view turns, its matrix is stored without the change
// signal and hidden lines are off; the one signal at the end recomputes them.
//
// Main thread only.

#include "views/KelISOView.h"
#include "views/KelPanelCADSystem.h"

#include <cstdint>
#include <functional>
#include <memory>

class TklISOPanelCADSystem;
class TklPaintBoxCanvas;
class TklPlatformTimer;
class TklSelectEntityAction;
class TklUCSLocateAction;
class TklIntegerGlobalVariable;

// The cursor drawn while a view turns (KelPlatformCursors.h: a registered
// cursor of our own drawing).
constexpr int CursorOrbit = 15;
// The cursor of the selection mode.
constexpr int CursorMultiDrag = -16;

class TklCADActivity : public TklEventObject {
 public:
  enum Kind : int { kNormal = 1, kPanning = 2, kRotate = 3, kDimension = 4, kUCSLocate = 5, kSelect = 6 };

  explicit TklCADActivity(TklISOPanelCADSystem* system) : system_(system) {}

  TklISOPanelCADSystem* System() const { return system_; }
  TklCADPanel* Panel() const;
  bool IsCurrent() const;
  virtual bool AllowsHiddenLines() const { return true; }
  virtual void Start() {}
  virtual void Finish() {}
  virtual void AfterSwitch() {}
  // CanStart; when it agrees, the button, shift state and point are kept.
  virtual bool TryStart(TklMouseButton button, TklShiftState shift, int x, int y);
  virtual bool CanStart(TklMouseButton button, TklShiftState shift, int x, int y);
  virtual void MouseDown(TklMouseButton button, TklShiftState shift, int x, int y);
  virtual void MouseUp(TklMouseButton button, TklShiftState shift, int x, int y);
  virtual void MouseMove(TklShiftState shift, int x, int y);

  TqmPointRec StartPoint() const { return start_; }

 protected:
  bool NormalIsCurrent() const;
  // The left button with no modifier held.
  static bool PlainLeft(TklMouseButton button, TklShiftState shift);

 private:
  TklISOPanelCADSystem* system_;
  TqmPointRec start_ = TqmPointRec().Make(0, 0, 0);
  TklMouseButton startButton_ = TklMouseButton::Left;
  TklShiftState startShift_ = 0;
};

class TklCADNormalActivity : public TklCADActivity {
 public:
  using TklCADActivity::TklCADActivity;
  ~TklCADNormalActivity() override;
  void Start() override;
  void Finish() override;
  void MouseDown(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void MouseUp(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void MouseMove(TklShiftState shift, int x, int y) override;
  TklAction* SavedAction() const { return saved_; }
  void SetSavedAction(TklAction* action);
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklAction* saved_ = nullptr;
};

class TklCADPanningActivity : public TklCADActivity {
 public:
  using TklCADActivity::TklCADActivity;
  bool CanStart(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void Start() override;
  void Finish() override;
  void MouseDown(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void MouseUp(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void MouseMove(TklShiftState shift, int x, int y) override;

 private:
  TqmPointRec origin_ = TqmPointRec().Make(0, 0, 0);
  Tqm2DPointRec down_;
};

class TklCADRotateActivity : public TklCADActivity {
 public:
  explicit TklCADRotateActivity(TklISOPanelCADSystem* system);
  ~TklCADRotateActivity() override;

  bool AllowsHiddenLines() const override { return false; }
  bool CanStart(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void Start() override;
  void Finish() override;
  void MouseDown(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void MouseUp(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void MouseMove(TklShiftState shift, int x, int y) override;
  void BeginSpinTracking();
  void StartSpin();
  void SpinStep();
  void SpinTimer(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // The rotate button and the rotate mode; notes whether Ctrl asks for spin.
  bool RotateCondition(TklMouseButton button, TklShiftState shift, int x, int y);

  // Owned by the CAD panel.
  TklPlatformTimer* Timer() const { return timer_; }
  bool IsSpinning() const { return spinning_; }
  bool SpinRequested() const { return spinRequested_; }
  const TqmMatrixRec& SpinIncrement() const { return increment_; }
  const TqmMatrixRec& ResultMatrix() const { return result_; }

 private:
  void BeginDrag(int x, int y);
  void StopSpin();

  TklPlatformTimer* timer_ = nullptr;
  Tqm2DPointRec down_;
  Tqm2DPointRec drag_;
  TqmMatrixRec startMatrix_ = TqmMatrixRec().SetIdentity();
  TqmMatrixRec rotation_ = TqmMatrixRec().SetIdentity();
  TqmMatrixRec result_ = TqmMatrixRec().SetIdentity();
  bool spinRequested_ = true;
  bool spinning_ = false;
  TqmMatrixRec ctrlMatrix_ = TqmMatrixRec().SetIdentity();
  TqmMatrixRec releaseMatrix_ = TqmMatrixRec().SetIdentity();
  TqmMatrixRec increment_ = TqmMatrixRec().SetIdentity();
};

class TklCADUCSLocateActivity : public TklCADActivity {
 public:
  explicit TklCADUCSLocateActivity(TklISOPanelCADSystem* system);
  ~TklCADUCSLocateActivity() override;
  bool CanStart(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void Start() override;
  void Finish() override;
  void AfterSwitch() override;
  void MouseUp(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void MouseMove(TklShiftState shift, int x, int y) override;
  TklUCSLocateAction* Action() const { return action_.get(); }

 private:
  std::unique_ptr<TklUCSLocateAction> action_;
};

class TklCADDimensionActivity : public TklCADActivity {
 public:
  using TklCADActivity::TklCADActivity;
  ~TklCADDimensionActivity() override;
  bool CanStart(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void Start() override;
  void Finish() override;
  void AfterSwitch() override;
  void MouseUp(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void MouseMove(TklShiftState shift, int x, int y) override;
  bool IsNotCurrent() const { return !IsCurrent(); }
  TklEventObject* GripAction() const { return gripAction_.get(); }

 private:
  std::unique_ptr<TklEventObject> gripAction_;
};

class TklCADSelectActivity : public TklCADActivity {
 public:
  explicit TklCADSelectActivity(TklISOPanelCADSystem* system);
  ~TklCADSelectActivity() override;
  void Start() override;
  void MouseDown(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void MouseUp(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void MouseMove(TklShiftState shift, int x, int y) override;
  TklCADSelectOptions* Options() const { return options_; }
  void SetSelectOptions(TklCADSelectOptions* options);
  TklEntities* CollectCandidates();
  bool IsPrimary(TklObject* object) const;
  void UpdateActivation();
  TklSelectEntityAction* Action() const { return action_.get(); }
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklCADSelectOptions* options_ = nullptr;
  TklOwnedEntity<TklEntities> candidates_;
  std::unique_ptr<TklSelectEntityAction> action_;
};

class TklISOPanelCADSystem : public TklPanelCADSystem {
 public:
  // (system, handled): called first on every normal mouse-down.
  using PressHook = std::function<void(TklCADSystem* system, bool& handled)>;

  explicit TklISOPanelCADSystem(TklPlatformComponent* owner);
  ~TklISOPanelCADSystem() override;

  // "Default Activity Mouse Button", "Icon View Factor", "Icon Screen
  // Factor", and the drawn rotate cursor.
  static void RegisterSettings();
  static void ForgetSettings();
  static int DefaultActivityButton();
  static TklIntegerGlobalVariable* DefaultActivityButtonSetting();

  TklPaintBoxCanvas* PaintBoxCanvas() const { return canvas_.get(); }
  Tkl3DView* View3D() const { return view3D_.get(); }
  TklView* FlatView() const { return flatView_.get(); }
  TklCADScale* IconScale() const { return iconScale_.get(); }

  int GetActivityKind() const;
  // Switches only when the kind differs from the current one.
  void SetActivityKind(int kind);
  TklCADActivity* CurrentActivity() const { return current_; }
  TklCADActivity* Activity(int kind) const;
  TklCADNormalActivity* Normal() const { return normal_.get(); }
  TklCADPanningActivity* Panning() const { return panning_.get(); }
  TklCADRotateActivity* Rotate() const { return rotate_.get(); }
  TklCADUCSLocateActivity* UCSLocate() const { return ucsLocate_.get(); }
  TklCADDimensionActivity* Dimension() const { return dimension_.get(); }
  TklCADSelectActivity* Select() const { return select_.get(); }
  virtual void SwitchActivity(TklCADActivity* activity);
  const PressHook& GetPressHook() const { return pressHook_; }
  void SetPressHook(PressHook hook) { pressHook_ = std::move(hook); }

  // The panel holds the mouse capture.
  bool HoldsCapture() const { return captured_; }
  void SetCapture(bool captured) { captured_ = captured; }
  // The cursor over the paint box.
  void ShowCursor(int id);
  int ShownCursor() const;

  virtual bool PickEntity(TklAction* action, std::uint8_t button, const TqmPointRec& point, double x, double y);
  virtual bool PickPoint(TklAction* action, std::uint8_t button, const TqmPointRec& point, double x, double y);
  virtual bool PickIcon(TklAction* action, std::uint8_t button, const TqmPointRec& point, double x, double y);
  virtual void NormalMouseDown(TklMouseButton button, TklShiftState shift, int x, int y);
  virtual void NormalMouseUp(TklMouseButton button, TklShiftState shift, int x, int y) {
    (void)button, (void)shift, (void)x, (void)y;
  }
  virtual void NormalMouseMove(TklShiftState shift, int x, int y);
  // True when the press may go on: a shown form that is not active is
  // activated instead.
  virtual bool ActivateOwningForm();
  void PaintBoxMouseMove(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void PaintBoxMouseDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void PaintBoxMouseUp(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void PaintBoxDblClick(TklPlatformComponent* sender, TklPlatformEventArgs& args) { (void)sender, (void)args; }
  void PaintBoxPaint(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void InstallPlainAction();
  virtual void InstallWindowAction();
  // A copy of the current view; the caller owns it.
  std::unique_ptr<TklView> GetDrawView() const;

  // The CAD panel's colour and the paint box's menu.
  TklColor GetBackgroundColor() const override;
  void SetBackgroundColor(TklColor color) override;
  TklPlatformPopupMenu* GetPopupMenu() const override;
  void SetPopupMenu(TklPlatformPopupMenu* menu) override;
  void AssignCursorPlane(TklObject* plane) override;
  void SetSecondDisplayFlag(int flag) override;
  bool HiddenLinesWanted() const override;
  bool DimensionGripsAllowed() const override;
  TqmPointRec GetHomeCorner() const override;
  void SetHomeCorner(const TqmPointRec& corner) override;
  bool PickHook(TklAction*, std::uint8_t, const TqmPointRec&, double, double) override { return false; }
  void PickClick(TklAction* action, std::uint8_t button, bool& handled, const TqmPointRec& point, double x,
                 double y) override;
  // The panel drawn again: the paint box draws the picture again from its
  // background on its next paint.
  void PanelPainted() override { InvalidateSurface(); }
  void InvalidateSurface() override;
  void ZoomToDeviceRectangle(double x1, double y1, double x2, double y2) override;
  void ZoomHomeAndRedraw() override;
  void ZoomHome() override;
  bool IsOutside(int x, int y) const override;
  void Resize() override;
  void ZoomToBox(const TqmPointRec& a, const TqmPointRec& b) override;
  void ZoomByFactor(double factor) override;
  void ZoomAtPoint(int x, int y, double factor) override;
  void PanBy(double fx, double fy) override;
  void ShowISOView() override;
  void ShowXYView() override;
  void ShowXZView() override;
  void ShowYZView() override;
  void PanelMouseDown(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void PanelMouseUp(TklMouseButton button, TklShiftState shift, int x, int y) override;
  void PanelMouseMove(TklShiftState shift, int x, int y) override;
  void PanelDoubleClick() override { SignalDoubleClick(); }
  void DumpSystem(TklStream& stream) override;
  void ViewChangedReceived(TklEventObject* sender, TklSIGArgs* args);
  bool FirstResizeDone() const { return firstResize_ != 0; }
  const TklDeviceRectRec& ResizeRect() const { return resizeRect_; }

 private:
  void ShowDirection(int index);

  std::unique_ptr<TklPaintBoxCanvas> canvas_;
  std::unique_ptr<Tkl3DView> view3D_;
  std::unique_ptr<TklView> flatView_;
  std::unique_ptr<TklView> windowView_;
  PressHook pressHook_;
  std::uint8_t firstResize_ = 0;
  TklDeviceRectRec resizeRect_;
  std::unique_ptr<TklCADNormalActivity> normal_;
  std::unique_ptr<TklCADPanningActivity> panning_;
  std::unique_ptr<TklCADRotateActivity> rotate_;
  std::unique_ptr<TklCADDimensionActivity> dimension_;
  std::unique_ptr<TklCADUCSLocateActivity> ucsLocate_;
  std::unique_ptr<TklCADSelectActivity> select_;
  TklCADActivity* current_ = nullptr;
  std::unique_ptr<TklViewCADScale> iconScale_;
  std::unique_ptr<TklAction> ownCommandAction_;
  bool captured_ = false;
};
