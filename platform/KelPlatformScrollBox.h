#pragma once
// A scroll box: its child controls sit on an area that grows downwards to
// hold them all, and the box scrolls that area when it is taller than the
// box. Children aligned to the top take the area's width: the box's, or a
// wider one set with SetAreaMinWidth, which then scrolls sideways.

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
  // The width the area has without a width of its own: the box's, less
  // its border and the vertical scroll bar the area's height calls for.
  int ViewWidth() const;
  // The area is at least this wide (0: as wide as the box).
  void SetAreaMinWidth(int width);
  // Scrolls as little as needed to show the child control whole.
  void ScrollInView(TklPlatformControl* control);

 private:
  QScrollArea* Area() const;

  QWidget* client_;
};
