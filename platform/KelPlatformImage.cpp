/*
 * Implements the picture control on a QLabel, which holds the pixmap and the scaling flag itself;
 * the control keeps no copy and reads both back from the label. Left presses travel from the label
 * to Click through a back pointer.
 */
#include "platform/KelPlatformImage.h"

#include "platform/KelPlatformGuard.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// Tells its image of a left press.
class TklImageWidget : public QLabel {
 public:
  explicit TklImageWidget(TklPlatformImage* image) : image_(image) {}
  void Unhost() { image_ = nullptr; }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QLabel::mousePressEvent(event);
    if (image_ && event->button() == Qt::LeftButton) RunFromEventLoop([this] { image_->Click(); });
  }

 private:
  TklPlatformImage* image_;
};

}  // namespace

TklPlatformImage::TklPlatformImage(TklPlatformComponent* owner) : TklPlatformControl(owner, new TklImageWidget(this)) {
  DeclareEvent("OnClick");
}

// The label is still there while the base class is torn down, so its back pointer is cleared
// first; a later press then finds null and runs nothing.
TklPlatformImage::~TklPlatformImage() { static_cast<TklImageWidget*>(Widget())->Unhost(); }

void TklPlatformImage::SetPicture(const QPixmap& picture) { static_cast<QLabel*>(Widget())->setPixmap(picture); }

bool TklPlatformImage::HasPicture() const { return !static_cast<QLabel*>(Widget())->pixmap().isNull(); }

// A null pixmap has width 0, which gives the answer for no picture.
int TklPlatformImage::PictureWidth() const { return static_cast<QLabel*>(Widget())->pixmap().width(); }

int TklPlatformImage::PictureHeight() const { return static_cast<QLabel*>(Widget())->pixmap().height(); }

bool TklPlatformImage::Stretch() const { return static_cast<QLabel*>(Widget())->hasScaledContents(); }

void TklPlatformImage::SetStretch(bool stretch) {
  auto* label = static_cast<QLabel*>(Widget());
  label->setScaledContents(stretch);
  // The alignment shows only while scaling is off; scaled contents fill the label.
  label->setAlignment(Qt::AlignCenter);
}
