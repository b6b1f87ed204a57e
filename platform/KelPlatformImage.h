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
  // Runs OnClick; an exception reaches the caller.
  void Click() { FireEvent("OnClick"); }
};
