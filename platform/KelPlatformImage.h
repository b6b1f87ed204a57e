#pragma once
// A control that shows a picture, such as a message icon.

#include "platform/KelPlatformControl.h"

class QPixmap;

class TklPlatformImage : public TklPlatformControl {
 public:
  explicit TklPlatformImage(TklPlatformComponent* owner);
  void SetPicture(const QPixmap& picture);
  bool HasPicture() const;
};
