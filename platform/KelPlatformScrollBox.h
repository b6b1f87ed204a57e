#pragma once
// A scroll box: its child controls sit on an area that grows downwards to
// hold them all, and the box scrolls that area when it is taller than the
// box. Children aligned to the top take the box's width.

#include "platform/KelPlatformControl.h"

class QScrollArea;

class TklPlatformScrollBox : public TklPlatformControl {
 public:
  explicit TklPlatformScrollBox(TklPlatformComponent* owner);
  ~TklPlatformScrollBox() override;

  QWidget* ClientWidget() const override;
  // Without a border the area starts at the box's edge.
  bool Bordered() const;
  void SetBordered(bool bordered);
  // Whether the area follows the vertical scroll bar while it is dragged.
  bool VertTracking() const;
  void SetVertTracking(bool tracking);
  int VertPosition() const;
  void SetVertPosition(int position);
  // Scrolls as little as needed to show the child control whole.
  void ScrollInView(TklPlatformControl* control);

 private:
  QScrollArea* Area() const;

  QWidget* client_;
};
