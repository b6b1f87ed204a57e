#pragma once
// An off-screen raster image of 32-bit pixels that a canvas draws on.

#include "drawing/KelColor.h"

#include <cstdint>
#include <memory>
#include <vector>

class QImage;

class TklPlatformBitmap {
 public:
  // Filled with white.
  TklPlatformBitmap(int width, int height);
  ~TklPlatformBitmap();
  TklPlatformBitmap(const TklPlatformBitmap& other);
  TklPlatformBitmap& operator=(const TklPlatformBitmap& other);

  int Width() const;
  int Height() const;
  // 0x00BBGGRR; black outside the image.
  TklColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TklColor color);
  void Fill(TklColor color);
  // Every pixel's bytes, row by row.
  std::vector<std::uint8_t> Bytes() const;

  QImage& Image() { return *image_; }
  const QImage& Image() const { return *image_; }

 private:
  std::unique_ptr<QImage> image_;
};
