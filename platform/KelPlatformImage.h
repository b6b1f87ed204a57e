#pragma once
// A control that shows a picture, such as a message icon. A press of the
// left mouse button on it runs OnClick.

#include "platform/KelPlatformControl.h"

class QPixmap;

class TklPlatformImage : public TklPlatformControl {
 public:
  explicit TklPlatformImage(TklPlatformComponent* owner);
  ~TklPlatformImage() override;
  void SetPicture(const QPixmap& picture);
  bool HasPicture() const;
  // The picture's own size in pixels; 0 x 0 without one.
  int PictureWidth() const;
  int PictureHeight() const;
  // Stretched to fill the control, or shown at its own size in the middle.
  bool Stretch() const;
  void SetStretch(bool stretch);
  // Runs OnClick; an exception reaches the caller.
  void Click() { FireEvent("OnClick"); }
};
