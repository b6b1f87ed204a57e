#pragma once
// A split bar: a thin control aligned to the left of its parent between a
// left-aligned control and the rest. Dragging it widens or narrows that
// control (never below the minimum size) and runs OnMoved; with live
// resizing the control follows while the bar is dragged, else on release.

#include "platform/KelPlatformControl.h"

class TklPlatformSplitBar : public TklPlatformControl {
 public:
  explicit TklPlatformSplitBar(TklPlatformComponent* owner);
  ~TklPlatformSplitBar() override;

  int MinSize() const { return minSize_; }
  void SetMinSize(int size) { minSize_ = size; }
  bool ResizeLive() const { return live_; }
  void SetResizeLive(bool live) { live_ = live; }
  // The control the bar resizes: the left-aligned sibling that ends where
  // the bar begins; none when there is none.
  TklPlatformControl* ResizedControl() const;
  // Moves the bar by that many pixels, as a drag does; answers the distance
  // it moved.
  int MoveBy(int delta);

  // Reached from the bar's mouse events.
  void HandleDrag(int delta, bool released);

 private:
  int minSize_ = 30;
  bool live_ = false;
  int pending_ = 0;
};
