#pragma once
// A split bar: a thin control aligned to the left (or top) of its parent
// between a control aligned the same way and the rest. Dragging it widens or
// narrows (heightens or lowers) that control, never below the minimum size,
// and runs OnMoved; OnCanResize may refuse the new size first. With live
// resizing the control follows while the bar is dragged, else on release.

#include "platform/KelPlatformControl.h"

class TklPlatformSplitBar : public TklPlatformControl {
 public:
  explicit TklPlatformSplitBar(TklPlatformComponent* owner);
  ~TklPlatformSplitBar() override;

  // Left (the default) or top; a top bar is 3 pixels high.
  void SetAlign(TklAlign align);
  int MinSize() const { return minSize_; }
  void SetMinSize(int size) { minSize_ = size; }
  bool ResizeLive() const { return live_; }
  void SetResizeLive(bool live) { live_ = live; }
  // The control the bar resizes: the last visible sibling before it aligned
  // as the bar is (left, or top for a top-aligned bar); none when none.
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
