/*
 * Draws on a Qt paint device through one QPainter that stays open as long as the canvas lives.
 * Pen, brush, font and clip are kept in fields as well, and each setter passes its change on to
 * the painter, so the two stay in step. Figures take two corners in either order and turn them
 * into Qt's position and size; lines start from a pen position that the canvas keeps itself.
 */
#include "platform/KelPlatformCanvas.h"

#include "platform/KelPlatformBitmap.h"
#include "platform/KelPlatformFontMetrics.h"
#include "platform/KelPlatformPenModes.h"
#include "platform/KelPlatformQt.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

// The painter works directly on the bitmap's image, so the bitmap must outlive the canvas.
TklPlatformCanvas::TklPlatformCanvas(TklPlatformBitmap& bitmap) : TklPlatformCanvas(static_cast<QPaintDevice&>(bitmap.Image())) {}

TklPlatformCanvas::TklPlatformCanvas(QPaintDevice& device) : painter_(std::make_unique<QPainter>(&device)) {
  // Smoothing would blend edge pixels with what lies beneath, and the raster modes would no longer
  // give exact results.
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, false);
  font_ = TklPlatformFontMetrics::MessageFont();
  SetFont(font_);
  ApplyPen();
  ApplyBrush();
  SetPenMode(penMode_);
}

TklPlatformCanvas::~TklPlatformCanvas() { painter_->end(); }

bool TklPlatformCanvas::IsActive() const { return painter_->isActive(); }

void TklPlatformCanvas::SetPenMode(TklPenMode mode) {
  penMode_ = mode;
  painter_->setCompositionMode(TklPlatformPenModes::Composition(mode));
}

void TklPlatformCanvas::SetPenColor(TklColor color) {
  penColor_ = color;
  ApplyPen();
}

void TklPlatformCanvas::SetPenStyle(TklPenStyle style) {
  penStyle_ = style;
  ApplyPen();
}

void TklPlatformCanvas::SetPenWidth(int width) {
  // A width of 0 or less counts as 1, which ApplyPen relies on when it picks the one-pixel pen.
  penWidth_ = std::max(width, 1);
  ApplyPen();
}

void TklPlatformCanvas::SetBrushColor(TklColor color) {
  brushColor_ = color;
  ApplyBrush();
}

void TklPlatformCanvas::SetBrushStyle(TklBrushStyle style) {
  brushStyle_ = style;
  ApplyBrush();
}

void TklPlatformCanvas::SetFont(const TklFont& font) {
  font_ = font;
  QFont qfont = TklPlatformFontMetrics::ToQFont(font);
  // Set again for each font, because the strategy belongs to the QFont and every call builds a new
  // one.
  qfont.setStyleStrategy(QFont::NoAntialias);
  painter_->setFont(qfont);
}

void TklPlatformCanvas::ApplyPen() {
  // The order is that of the pen style numbers, so style 3 gives the dash-dot line. ApplyPen draws
  // a number past the end of the table as solid.
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                             Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
  QPen pen(ToQColor(penColor_));
  pen.setStyle(penStyle_ < std::size(kStyles) ? kStyles[penStyle_] : Qt::SolidLine);
  // Width 1 draws single pixels; a flat cap leaves out a line's last pixel.
  pen.setWidth(penWidth_ == 1 ? 0 : penWidth_);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter_->setPen(pen);
}

void TklPlatformCanvas::ApplyBrush() {
  painter_->setBrush(brushStyle_ == BrushStyleClear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brushColor_)));
}

void TklPlatformCanvas::SetClipRect(int x1, int y1, int x2, int y2) {
  // Sorting the corners keeps the size from going negative. Corners (10, 8) and (2, 3) give low
  // (2, 3) and high (10, 8), a clip of 8 by 5 pixels: columns 2 to 9, rows 3 to 7.
  clipLow_ = {std::min(x1, x2), std::min(y1, y2)};
  clipHigh_ = {std::max(x1, x2), std::max(y1, y2)};
  clipped_ = true;
  painter_->setClipRect(QRect(clipLow_.X, clipLow_.Y, clipHigh_.X - clipLow_.X, clipHigh_.Y - clipLow_.Y));
}

void TklPlatformCanvas::ClearClip() {
  clipped_ = false;
  painter_->setClipping(false);
}

bool TklPlatformCanvas::ClipRect(int& x1, int& y1, int& x2, int& y2) const {
  // The four arguments keep their values when there is no clip.
  if (!clipped_) return false;
  x1 = clipLow_.X, y1 = clipLow_.Y, x2 = clipHigh_.X, y2 = clipHigh_.Y;
  return true;
}

void TklPlatformCanvas::MoveTo(int x, int y) { position_ = {x, y}; }

void TklPlatformCanvas::LineTo(int x, int y) {
  painter_->drawLine(position_.X, position_.Y, x, y);
  // The position moves to the end point although that pixel is left out, so a following LineTo
  // begins with it. From (0, 0) to (5, 0) and on to (9, 0), pixel 5 is drawn once, which matters
  // in the XOR mode.
  position_ = {x, y};
}

// Qt's outline reaches one pixel beyond the width and height it is given, hence the minus 1.
// Corners (2, 3) and (10, 8) pass a size of 7 by 4, and a one-pixel pen covers columns 2 to 9 and
// rows 3 to 7.
void TklPlatformCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  // The outline runs along the last row and column inside the rectangle.
  painter_->drawRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) - 1, std::abs(y2 - y1) - 1);
}

// Takes the same minus 1 as Rectangle, so both figures fill the same box for the same corners.
void TklPlatformCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  painter_->drawEllipse(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) - 1, std::abs(y2 - y1) - 1);
}

namespace {
QPolygon ToPolygon(const std::vector<TklPixelPoint>& points) {
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TklPixelPoint& point : points) polygon << QPoint(point.X, point.Y);
  return polygon;
}
}  // namespace

void TklPlatformCanvas::Polygon(const std::vector<TklPixelPoint>& points) {
  // Unlike Polyline, this leaves the pen position where it was.
  if (!points.empty()) painter_->drawPolygon(ToPolygon(points));
}

void TklPlatformCanvas::Polyline(const std::vector<TklPixelPoint>& points) {
  if (points.empty()) return;
  painter_->drawPolyline(ToPolygon(points));
  // A LineTo after this goes on from the last point; the return above ensures that there is one.
  position_ = points.back();
}

void TklPlatformCanvas::TextOut(int x, int y, const std::string& text) {
  const QString qtext = ToQt(text);
  const QFontMetrics metrics = painter_->fontMetrics();
  const QRect box(x, y, metrics.horizontalAdvance(qtext), metrics.height());
  if (brushStyle_ != BrushStyleClear) painter_->fillRect(box, ToQColor(brushColor_));
  // Qt draws text with the pen, so the pen is lent to the font colour and put back; otherwise the
  // next line would come out in the text's colour.
  const QPen pen = painter_->pen();
  painter_->setPen(ToQColor(font_.Color));
  painter_->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, qtext);
  painter_->setPen(pen);
}

int TklPlatformCanvas::TextWidth(const std::string& text) const { return painter_->fontMetrics().horizontalAdvance(ToQt(text)); }

// The height is the font's line height whatever the text, so an empty string measures the same as
// a full one.
int TklPlatformCanvas::TextHeight(const std::string&) const { return painter_->fontMetrics().height(); }
