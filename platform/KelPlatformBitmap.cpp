/*
 * Holds an off-screen QImage of its own and gives access to it by pixel, by fill or as raw bytes.
 * Colours are converted between TklColor and Qt's on the way in and out.
 */
#include "platform/KelPlatformBitmap.h"

#include "platform/KelPlatformQt.h"

#include <QImage>

// A negative size counts as 0, which gives Qt's null image: it has no valid pixel. Qt leaves new
// pixels uninitialised, hence the Fill.
TklPlatformBitmap::TklPlatformBitmap(int width, int height)
    : image_(std::make_unique<QImage>(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)) {
  Fill(ColorWhite);
}

TklPlatformBitmap::~TklPlatformBitmap() = default;

TklPlatformBitmap::TklPlatformBitmap(const TklPlatformBitmap& other)
    : image_(std::make_unique<QImage>(other.image_->copy())) {}

// The pixels are copied into the existing QImage object, so a reference taken earlier from Image()
// stays valid.
TklPlatformBitmap& TklPlatformBitmap::operator=(const TklPlatformBitmap& other) {
  if (this != &other) *image_ = other.image_->copy();
  return *this;
}

int TklPlatformBitmap::Width() const { return image_->width(); }

int TklPlatformBitmap::Height() const { return image_->height(); }

TklColor TklPlatformBitmap::Pixel(int x, int y) const {
  if (!image_->valid(x, y)) return ColorBlack;
  return FromQColor(QColor(image_->pixel(x, y)));
}

void TklPlatformBitmap::SetPixel(int x, int y, TklColor color) {
  if (image_->valid(x, y)) image_->setPixel(x, y, ToQColor(color).rgb());
}

void TklPlatformBitmap::Fill(TklColor color) { image_->fill(ToQColor(color)); }

std::vector<std::uint8_t> TklPlatformBitmap::Bytes() const {
  std::vector<std::uint8_t> bytes;
  // Four bytes a pixel leave no padding between scan lines: a width of 3 gives rows of 12 bytes.
  const auto rowBytes = static_cast<std::size_t>(image_->width()) * 4;
  bytes.reserve(rowBytes * static_cast<std::size_t>(image_->height()));
  for (int y = 0; y < image_->height(); ++y) {
    const uchar* row = image_->constScanLine(y);
    bytes.insert(bytes.end(), row, row + rowBytes);
  }
  return bytes;
}
