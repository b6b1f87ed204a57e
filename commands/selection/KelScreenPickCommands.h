#pragma once
// Commands that pick points on the screen rather than in the model: one
// device-point pick, a window spanned by two picks with a rubber-band
// rectangle, a zoom to that window, and a pan that moves the view's origin
// live from a picked point to the mouse. While a screen pick runs the view
// reports clicks as points and selects nothing (first display flag 0).
//
// Non-visual: no Qt header may be reached from here.

#include "commands/KelManagedCommands.h"
#include "foundation/KelVector.h"

#include <memory>

class Tkl2DPointAction;
class TklView;
class TklWindowAction;

class TklSelect2DPointCommand : public TklManagedCommand {
 public:
  // Without an action it makes a plain one; either way the command owns it.
  explicit TklSelect2DPointCommand(std::unique_ptr<Tkl2DPointAction> action = nullptr);

  Tkl2DPointAction* PointAction() const { return pointAction_; }
  // The device point picked.
  Tqm2DPointRec GetPoint() const { return point_; }

  // Also listens to the action's point-picked signal.
  void AttachAction(TklAction* action) override;
  void DetachAction(TklAction* action) override;
  // Clicks report points: the first display flag goes to 0 and the view
  // gets the pick's action.
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void OnComplete() override;
  void HandleReferenceDestroyed(TklEventObject* sender, TklSIGArgs* args) override;
  // An entity under the click is neither selected nor taken as the point.
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;

  // Fired with (command, view of the pick).
  virtual void SignalPointPicked2D(TklSIGArgs* callerArgs = nullptr);
  // The view of the pick while it is signalled; none otherwise.
  TklView* PickedView() const { return pickedView_; }
  // The action's point-picked signal (action, view): keeps the point,
  // signals it and finishes.
  virtual void PointPicked(TklEventObject* sender, TklSIGArgs* args);

 private:
  void CopyActionPoint();
  Tkl2DPointAction* pointAction_ = nullptr;
  Tqm2DPointRec point_;
  TklView* pickedView_ = nullptr;
};

class TklWindowCommand : public TklManagedCommands {
 public:
  TklWindowCommand();

  Tqm2DPointRec FirstCorner() const { return first_; }
  Tqm2DPointRec SecondCorner() const { return second_; }
  TklSelect2DPointCommand* FirstPick() const { return firstPick_; }
  TklSelect2DPointCommand* SecondPick() const { return secondPick_; }
  Tkl2DPointAction* FirstAction() const;
  TklWindowAction* WindowAction() const { return windowAction_; }

  // Run once both corners are known; nothing here.
  virtual void WindowPicked() {}
  virtual void FirstPickStarted(TklEventObject* sender, TklSIGArgs* args);
  // The rubber band starts at the first corner.
  virtual void SecondPickStarted(TklEventObject* sender, TklSIGArgs* args);
  void OnComplete() override;

 private:
  TklSelect2DPointCommand* firstPick_ = nullptr;
  TklSelect2DPointCommand* secondPick_ = nullptr;
  TklWindowAction* windowAction_ = nullptr;
  Tqm2DPointRec first_;
  Tqm2DPointRec second_;
};

// Hands the window to the design manager's window signal as a viewport,
// also when it has no size.
class TklZoomCommand : public TklWindowCommand {
 public:
  void WindowPicked() override;
};

class TklPanCommand : public TklManagedCommands {
 public:
  // The four-arrow move cursor.
  static constexpr std::int16_t kMoveCursor = -22;

  TklPanCommand();
  ~TklPanCommand() override;

  Tqm2DPointRec FromPoint() const { return from_; }
  Tqm2DPointRec ToPoint() const { return to_; }
  TklSelect2DPointCommand* FromPick() const { return fromPick_; }
  TklSelect2DPointCommand* ToPick() const { return toPick_; }
  // The view being panned and its origin when the from point was picked.
  TklView* PannedView() const { return view_; }
  TqmPointRec SavedOrigin() const { return savedOrigin_; }

  // Run on completion; nothing here. The panned origin stays.
  virtual void PanDone() {}
  virtual void FromPickStarted(TklEventObject* sender, TklSIGArgs* args);
  // (action, view): remembers the view and its origin.
  virtual void FromPicked(TklEventObject* sender, TklSIGArgs* args);
  virtual void ToPickStarted(TklEventObject* sender, TklSIGArgs* args);
  // The view's origin follows the mouse from the from point.
  virtual void PanHover(TklEventObject* sender, TklSIGArgs* args);
  // Puts the saved origin back (the mouse left the view).
  virtual void RestoreOrigin(TklEventObject* sender, TklSIGArgs* args);
  // Escape: the saved origin comes back.
  void HandleCancel() override;
  void OnComplete() override;
  // A view closed during the pan is forgotten.
  virtual void HandleViewDestroyed(TklEventObject* sender, TklSIGArgs* args);

 private:
  void SetPannedView(TklView* view);
  void PutBackOrigin();

  TklView* view_ = nullptr;
  TqmPointRec savedOrigin_ = TqmPointRec().Make(0, 0, 0);
  TklSelect2DPointCommand* fromPick_ = nullptr;
  TklSelect2DPointCommand* toPick_ = nullptr;
  Tkl2DPointAction* fromAction_ = nullptr;
  Tkl2DPointAction* toAction_ = nullptr;
  Tqm2DPointRec from_;
  Tqm2DPointRec to_;
};
