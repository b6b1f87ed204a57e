#include "platform/KelPlatformImage.h"

#include <QLabel>
#include <QPixmap>

TklPlatformImage::TklPlatformImage(TklPlatformComponent* owner) : TklPlatformControl(owner, new QLabel) {}

void TklPlatformImage::SetPicture(const QPixmap& picture) { static_cast<QLabel*>(Widget())->setPixmap(picture); }

bool TklPlatformImage::HasPicture() const { return !static_cast<QLabel*>(Widget())->pixmap().isNull(); }
