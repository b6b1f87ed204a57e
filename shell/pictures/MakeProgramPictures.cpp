// Paints the program's own pictures: the splash picture (a drafting sheet
// with the parallel-line development of an obliquely cut pipe) and the
// program icon (a developed pattern on a steel-blue tile). The PNG files it
// writes are checked in beside it and compiled into the program's resources;
// run it again only to change them:
//
//   cmake --build build/release --target make_program_pictures
//   QT_QPA_PLATFORM=offscreen build/release/shell/make_program_pictures shell/pictures

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// One pipe of radius R cut by a plane: the height of the cut above the base
// at the angle t round the pipe.
struct CutPipe {
  double Radius;
  double Height;  // at the sides (t = 90 and 270 degrees)
  double Slope;   // rise of the cut per unit of x across the pipe
  double CutHeight(double t) const { return Height + Slope * Radius * std::cos(t); }
};

void PaintGrid(QPainter& painter, const QRect& area, int step, const QColor& fine, const QColor& coarse) {
  for (int x = area.left(); x <= area.right(); x += step) {
    painter.setPen(QPen((x - area.left()) % (5 * step) == 0 ? coarse : fine, 1));
    painter.drawLine(x, area.top(), x, area.bottom());
  }
  for (int y = area.top(); y <= area.bottom(); y += step) {
    painter.setPen(QPen((y - area.top()) % (5 * step) == 0 ? coarse : fine, 1));
    painter.drawLine(area.left(), y, area.right(), y);
  }
}

// The elevation of the pipe, its plan circle below, and the development to
// the right with the heights carried across, as drawn on a sheet.
void PaintDevelopment(QPainter& painter, const CutPipe& pipe, double centreX, double baseY, double patternLeft,
                      int divisions) {
  const QColor line(232, 242, 255);
  const QColor construction(150, 200, 255, 150);
  const QColor accent(255, 176, 72);
  const double r = pipe.Radius;
  const double stretch = 2 * kPi * r;

  // The developed sheet, filled, under everything else.
  QPainterPath pattern;
  pattern.moveTo(patternLeft, baseY);
  const int steps = 96;
  for (int i = 0; i <= steps; ++i) {
    const double t = 2 * kPi * i / steps;
    pattern.lineTo(patternLeft + stretch * i / steps, baseY - pipe.CutHeight(t));
  }
  pattern.lineTo(patternLeft + stretch, baseY);
  pattern.closeSubpath();
  QLinearGradient sheet(patternLeft, baseY - pipe.Height, patternLeft + stretch, baseY);
  sheet.setColorAt(0, QColor(170, 205, 240, 120));
  sheet.setColorAt(0.5, QColor(220, 235, 250, 70));
  sheet.setColorAt(1, QColor(140, 180, 225, 120));
  painter.setBrush(sheet);
  painter.setPen(Qt::NoPen);
  painter.drawPath(pattern);

  // Generators: in the plan, the elevation and the development, with the
  // cut heights carried across to the development by dashed lines.
  const double planY = baseY + r + 12;
  for (int i = 0; i <= divisions; ++i) {
    const double t = 2 * kPi * i / divisions;
    const double x = centreX + r * std::cos(t);
    const double top = baseY - pipe.CutHeight(t);
    const double px = patternLeft + stretch * i / divisions;
    painter.setPen(QPen(construction, 1, Qt::DashLine));
    if (i < divisions) painter.drawLine(QPointF(x, planY + r * std::sin(t)), QPointF(x, top));
    painter.drawLine(QPointF(x, top), QPointF(px, top));
    painter.setPen(QPen(line, 1));
    painter.drawLine(QPointF(px, baseY), QPointF(px, top));
    painter.setBrush(accent);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(px, top), 2.2, 2.2);
  }

  // Outlines: the development, the elevation and the plan.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(line, 2));
  painter.drawPath(pattern);
  QPainterPath elevation;
  elevation.moveTo(centreX - r, baseY);
  elevation.lineTo(centreX - r, baseY - pipe.CutHeight(kPi));
  elevation.lineTo(centreX + r, baseY - pipe.CutHeight(0));
  elevation.lineTo(centreX + r, baseY);
  elevation.closeSubpath();
  painter.drawPath(elevation);
  painter.drawEllipse(QPointF(centreX, planY), r, r);
  painter.setPen(QPen(construction, 1));
  for (int i = 0; i < divisions / 2; ++i) {
    const double t = 2 * kPi * i / divisions;
    painter.drawLine(QPointF(centreX - r * std::cos(t), planY - r * std::sin(t)),
                     QPointF(centreX + r * std::cos(t), planY + r * std::sin(t)));
  }
  // The cut, marked in the accent colour.
  painter.setPen(QPen(accent, 2.5));
  painter.drawLine(QPointF(centreX - r, baseY - pipe.CutHeight(kPi)), QPointF(centreX + r, baseY - pipe.CutHeight(0)));
  // The stretch-out as a dimension line below the development.
  const double dimY = baseY + 14;
  painter.setPen(QPen(construction, 1));
  painter.drawLine(QPointF(patternLeft, dimY), QPointF(patternLeft + stretch, dimY));
  for (double end : {patternLeft, patternLeft + stretch}) {
    painter.drawLine(QPointF(end, baseY + 4), QPointF(end, dimY + 4));
    const double dir = end == patternLeft ? 1 : -1;
    QPainterPath arrow;
    arrow.moveTo(end, dimY);
    arrow.lineTo(end + dir * 7, dimY - 3);
    arrow.lineTo(end + dir * 7, dimY + 3);
    arrow.closeSubpath();
    painter.fillPath(arrow, construction);
  }
}

QImage PaintSplash() {
  const int width = 585, height = 356;
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient ground(0, 0, width * 0.35, height);
  ground.setColorAt(0, QColor(12, 34, 62));
  ground.setColorAt(0.6, QColor(22, 62, 104));
  ground.setColorAt(1, QColor(30, 84, 132));
  painter.fillRect(image.rect(), ground);
  PaintGrid(painter, image.rect(), 13, QColor(120, 170, 230, 22), QColor(120, 170, 230, 48));
  // A soft light behind the drawing.
  QRadialGradient glow(QPointF(455, 150), 210);
  glow.setColorAt(0, QColor(120, 180, 255, 70));
  glow.setColorAt(1, QColor(120, 180, 255, 0));
  painter.fillRect(image.rect(), glow);
  PaintDevelopment(painter, CutPipe{29, 128, 0.75}, 346, 214, 390, 12);
  // A band along the foot for the notices.
  painter.fillRect(QRect(0, height - 62, width, 62), QColor(6, 18, 34, 120));
  painter.setPen(QPen(QColor(255, 176, 72), 2));
  painter.drawLine(0, height - 62, width, height - 62);
  painter.end();
  return image;
}

QImage PaintIcon() {
  const int size = 256;
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient tile(0, 0, size, size);
  tile.setColorAt(0, QColor(34, 92, 150));
  tile.setColorAt(1, QColor(10, 36, 70));
  painter.setPen(Qt::NoPen);
  painter.setBrush(tile);
  painter.drawRoundedRect(QRectF(8, 8, size - 16, size - 16), 44, 44);
  // The developed sheet of a cut pipe: a sine-topped strip with its generators.
  const double left = 40, right = 216, base = 200, height = 96, swing = 44;
  QPainterPath sheet;
  sheet.moveTo(left, base);
  const int steps = 64;
  std::vector<QPointF> top;
  for (int i = 0; i <= steps; ++i) {
    const double t = 2 * kPi * i / steps;
    top.emplace_back(left + (right - left) * i / steps, base - height - swing * std::cos(t));
    sheet.lineTo(top.back());
  }
  sheet.lineTo(right, base);
  sheet.closeSubpath();
  QLinearGradient metal(left, 60, right, base);
  metal.setColorAt(0, QColor(250, 252, 255));
  metal.setColorAt(0.5, QColor(200, 220, 240));
  metal.setColorAt(1, QColor(240, 246, 252));
  painter.setBrush(metal);
  painter.setPen(QPen(QColor(255, 255, 255), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(sheet);
  painter.setPen(QPen(QColor(40, 100, 170), 5, Qt::SolidLine, Qt::RoundCap));
  for (int i = 1; i < 6; ++i) {
    const QPointF& point = top[static_cast<std::size_t>(i * steps / 6)];
    painter.drawLine(QPointF(point.x(), base - 6), QPointF(point.x(), point.y() + 8));
  }
  // The cut edge in the accent colour.
  QPainterPath edge;
  edge.moveTo(top.front());
  for (const QPointF& point : top) edge.lineTo(point);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 168, 52), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(edge);
  painter.end();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  const bool splash = PaintSplash().save(folder + "/splash.png", "PNG");
  const bool icon = PaintIcon().save(folder + "/icon.png", "PNG");
  if (!splash || !icon) {
    std::fprintf(stderr, "could not write the pictures into %s\n", qPrintable(folder));
    return 1;
  }
  return 0;
}
