// Paints the pictures of the tool buttons: one line picture per operation,
// on a 24-unit grid, written at the tool bars' size (24 pixels) and at twice
// that for dense screens. One hand throughout: dark ink outlines, the
// subject of the operation in steel blue, what is new or selected in
// orange. The PNG files it writes are checked in under buttons/ and
// compiled into the program's resources; run it again only to change them:
//
//   cmake --build build/release --target make_button_pictures
//   QT_QPA_PLATFORM=offscreen build/release/shell/make_button_pictures shell/pictures/buttons

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Full turns for the wave curves and degrees to radians for the turning arrows are worked out from
// this.
constexpr double kPi = 3.14159265358979323846;

// The shared palette, so that one change recolours the whole set. Red, green and kAxisBlue also
// mark the x, y and z axes; the axis blue is kept apart from kBlue, which marks the subject of an
// operation.
const QColor kInk(44, 58, 74);
const QColor kBlue(47, 127, 208);
const QColor kPale(214, 230, 246);
const QColor kOrange(232, 137, 28);
const QColor kRed(214, 56, 46);
const QColor kGreen(54, 156, 72);
const QColor kAxisBlue(40, 90, 220);

// Drawing on the 24-unit grid.
class Pen {
 public:
  // Keeps a reference only, so the painter must outlive the Pen. Pen and brush settings stay in
  // the painter from one call to the next, and the drawing order decides what covers what.
  explicit Pen(QPainter& painter) : p_(painter) {}
  QPainter& P() { return p_; }

  void Stroke(const QColor& color, double width = 1.5, Qt::PenStyle style = Qt::SolidLine) {
    // The width is in grid units and grows with the painter's scale: 1.5 gives 1.5 pixels in the
    // 24-pixel picture and 3 in the 48-pixel one.
    p_.setPen(QPen(color, width, style, Qt::RoundCap, Qt::RoundJoin));
  }
  void Fill(const QColor& color) { p_.setBrush(color); }
  void NoFill() { p_.setBrush(Qt::NoBrush); }

  void Line(double x1, double y1, double x2, double y2) { p_.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }
  void Rect(double x, double y, double w, double h) { p_.drawRect(QRectF(x, y, w, h)); }
  void Ellipse(double cx, double cy, double rx, double ry) { p_.drawEllipse(QPointF(cx, cy), rx, ry); }
  void Poly(std::vector<QPointF> points, bool closed = true) {
    // A closed shape is filled with the current brush and joined back to its first point; an open
    // one is only stroked.
    if (closed) p_.drawPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    else p_.drawPolyline(QPolygonF(QList<QPointF>(points.begin(), points.end())));
  }
  // An arrow from one point to another with its head at the second.
  void Arrow(double x1, double y1, double x2, double y2, const QColor& color, double head = 3.2) {
    Stroke(color, 1.6);
    Line(x1, y1, x2, y2);
    // The head is a filled triangle with its tip at the end point. Its other corners lie head
    // units back along the shaft's direction, turned 0.45 radians (about 26 degrees) to either
    // side. With head 3.2 it is about 2.9 long and 2.8 wide.
    const double a = std::atan2(y2 - y1, x2 - x1);
    Fill(color);
    Stroke(color, 1);
    Poly({{x2, y2},
          {x2 - head * std::cos(a - 0.45), y2 - head * std::sin(a - 0.45)},
          {x2 - head * std::cos(a + 0.45), y2 - head * std::sin(a + 0.45)}});
    NoFill();
  }

  // A duct pipe seen from the side, lying along x, its ends ellipses.
  void Pipe(double x, double y, double length, double height, const QColor& fill) {
    // The ends bulge by e, a fifth of the height, beyond the given length. Pipe(2, 7, 8, 9) has e
    // = 1.8 and so reaches from 0.2 to 11.8; allow for this when placing one near the edge of the
    // grid.
    const double r = height / 2, e = height / 5;
    QPainterPath body;
    body.moveTo(x, y);
    body.lineTo(x + length, y);
    // Qt measures angles counter-clockwise from three o'clock, so a sweep of -180 from 90 runs
    // from the top over the right side to the bottom. The second arc starts at 270 and returns
    // over the left side to the top, which closes the body.
    body.arcTo(QRectF(x + length - e, y, 2 * e, height), 90, -180);
    body.lineTo(x, y + height);
    body.arcTo(QRectF(x - e, y, 2 * e, height), 270, -180);
    Stroke(kInk);
    Fill(fill);
    p_.drawPath(body);
    NoFill();
    // The whole ellipse goes on last, because its right half lies inside the body and would be
    // painted over by the fill.
    Ellipse(x, y + r, e, r);
  }
  // A sheet of paper with a folded corner.
  void Sheet(double x, double y, double w, double h, const QColor& fill = Qt::white) {
    // The fold takes 30 percent of the shorter side, so it keeps its proportion on small sheets:
    // 3.9 on a 13 by 18 sheet.
    const double f = std::min(w, h) * 0.3;
    Stroke(kInk);
    Fill(fill);
    Poly({{x, y}, {x + w - f, y}, {x + w, y + f}, {x + w, y + h}, {x, y + h}});
    NoFill();
    // Left open because the slanting edge of the fold is already part of the outline above.
    Poly({{x + w - f, y}, {x + w - f, y + f}, {x + w, y + f}}, false);
  }
  // A developed pattern: a flat sheet whose top is the unrolled cut.
  void Pattern(double x, double y, double w, double h, const QColor& fill) {
    QPainterPath path;
    path.moveTo(x, y + h);
    const int steps = 24;
    // One cosine period in 24 steps gives 25 points along the top. The edge is at y on both sides
    // and dips to y + 0.6 h in the middle: Pattern(12, 6, 10, 13) runs from 6 down to 13.8 and
    // back to 6, above a base at 19.
    for (int i = 0; i <= steps; ++i) {
      const double t = 2 * kPi * i / steps;
      path.lineTo(x + w * i / steps, y + h * 0.3 - h * 0.3 * std::cos(t));
    }
    path.lineTo(x + w, y + h);
    path.closeSubpath();
    Stroke(kInk);
    Fill(fill);
    p_.drawPath(path);
    NoFill();
  }
  // A cube drawn by its edges, or with shaded faces.
  void Cube(double x, double y, double s, bool solid) {
    // The back face is shifted right and up by 0.4 of the side, so the cube takes up 1.4 s each
    // way: a side of 11 needs 15.4 units.
    const double d = s * 0.4;
    const QPointF a(x, y + d), b(x + s, y + d), c(x + s, y + d + s), e(x, y + d + s);
    const QPointF a2(x + d, y), b2(x + s + d, y), c2(x + s + d, y + s);
    if (solid) {
      // The faces are filled without a pen first, so that the edges stroked afterwards lie on top
      // and are not drawn twice.
      p_.setPen(Qt::NoPen);
      Fill(kBlue);
      Poly({a, b, c, e});
      Fill(kPale);
      Poly({a, a2, b2, b});
      Fill(QColor(120, 170, 225));
      Poly({b, b2, c2, c});
    }
    Stroke(kInk, 1.3);
    NoFill();
    Poly({a, b, c, e});
    Poly({a, a2, b2, b}, false);
    Poly({b2, c2, c}, false);
    if (!solid) {
      Stroke(kInk, 1, Qt::DotLine);
      // The hidden back corner. The three edges that meet there are dotted, and drawn only for the
      // wire form since the shaded faces would cover them.
      const QPointF e2(x + d, y + s);
      Line(a2.x(), a2.y(), e2.x(), e2.y());
      Line(e2.x(), e2.y(), c2.x(), c2.y());
      Line(e2.x(), e2.y(), e.x(), e.y());
    }
  }
  // A small screen: the CAD program a design goes to.
  void Screen(double x, double y) {
    Stroke(kInk, 1.3);
    Fill(Qt::white);
    Rect(x, y, 9, 7);
    NoFill();
    Line(x + 4.5, y + 7, x + 4.5, y + 9);
    Line(x + 2, y + 9.5, x + 7, y + 9.5);
  }
  // A magnifying glass with its lens centred at (cx, cy).
  void Lens(double cx, double cy, double r = 5.5) {
    Stroke(kInk, 2.2);
    // The handle starts on the rim at 45 degrees (0.7 of the radius each way) and is drawn before
    // the lens, which covers its round end.
    Line(cx + r * 0.7, cy + r * 0.7, cx + r * 0.7 + 5, cy + r * 0.7 + 5);
    Stroke(kInk, 1.5);
    // The glass is slightly transparent, so what was drawn beneath shows through faintly. Marks
    // that belong on the glass must be drawn after this call.
    Fill(QColor(255, 255, 255, 220));
    Ellipse(cx, cy, r, r);
    NoFill();
  }
  // A window of the program: a frame with its title strip.
  void Window(double x, double y, double w, double h) {
    Stroke(kInk, 1.3);
    Fill(Qt::white);
    Rect(x, y, w, h);
    Fill(kBlue);
    // The strip is drawn over the top 3 units of the frame, so a window must be higher than that
    // to show a body.
    Rect(x, y, w, 3);
    NoFill();
  }
  // A point marked as a snap target.
  void Target(double x, double y, const QColor& color = kOrange) {
    Stroke(color, 1.5);
    // Unfilled, so that the line or point being marked stays visible inside the square.
    NoFill();
    Rect(x - 2.5, y - 2.5, 5, 5);
  }
  // The two axes a view or plane shows, in their colours (x red, y green,
  // z blue).
  void Axes(double x, double y, double len, const QColor& across, const QColor& up) {
    Arrow(x, y, x + len, y, across, 3);
    // Grid y grows downwards, so the upward axis subtracts its length.
    Arrow(x, y, x, y - len, up, 3);
  }
  // A badge in the lower right: a plus (new) or a dot (selected).
  void Plus(double cx, double cy, const QColor& color = kOrange) {
    Stroke(color, 2.2);
    Line(cx - 3, cy, cx + 3, cy);
    Line(cx, cy - 3, cx, cy + 3);
  }
  void Dot(double cx, double cy, double r = 2.5, const QColor& color = kOrange) {
    // Without a pen the dot has exactly the radius given. The pen stays off afterwards, so lines
    // drawn next show nothing until Stroke is called.
    p_.setPen(Qt::NoPen);
    Fill(color);
    Ellipse(cx, cy, r, r);
    NoFill();
  }
  // A circular arrow round (cx, cy).
  void TurnArrow(double cx, double cy, double r, double from, double span, const QColor& color) {
    Stroke(color, 1.7);
    QPainterPath arc;
    // Moving to the start of the arc first avoids a straight line from the path's origin to the
    // arc.
    arc.arcMoveTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), from);
    arc.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), from, span);
    p_.drawPath(arc);
    const double end = (from + span) * kPi / 180;
    // The sine is subtracted because angles run counter-clockwise while y grows downwards. From
    // 120 with span -290 the arc ends at -170 degrees; with centre (12, 12) and radius 8 the tip
    // is near (4.1, 13.4).
    const QPointF tip(cx + r * std::cos(end), cy - r * std::sin(end));
    const double dir = span > 0 ? 1 : -1;
    // The tangent at the end, in the direction of travel.
    const QPointF t(-std::sin(end) * dir, -std::cos(end) * dir);
    // A right angle to the tangent. The head reaches 3 units ahead of the arc's end and 2.2 to
    // each side, so the arrow covers a little more than its span.
    const QPointF n(t.y(), -t.x());
    Fill(color);
    Stroke(color, 1);
    Poly({tip + 3 * t, tip - 2.2 * n, tip + 2.2 * n});
    NoFill();
  }

 private:
  QPainter& p_;
};

// A small tree of match links: a source above two dependents, and a part
// linked to nothing; the picked nodes are orange.
void MatchTree(Pen& pen, bool source, bool dependents, bool independent) {
  pen.Stroke(kInk, 1.3);
  // The links come before the nodes so that the filled squares hide the line ends.
  pen.Line(8, 6, 4, 17);
  pen.Line(8, 6, 13, 17);
  auto node = [&](double x, double y, bool picked) {
    pen.Stroke(kInk, 1.3);
    pen.Fill(picked ? kOrange : Qt::white);
    pen.Rect(x - 3, y - 3, 6, 6);
    pen.NoFill();
  };
  node(8, 6, source);
  node(4, 17, dependents);
  node(13, 17, dependents);
  node(20, 9, independent);
}

void Weld(Pen& pen, const QColor& fill) {
  // The bulging ends overlap between x = 11.2 and 11.8; the seam at 11.5 is drawn afterwards and
  // covers the place.
  pen.Pipe(2, 7, 8, 9, fill);
  pen.Pipe(13, 7, 8, 9, fill);
  // The seam.
  pen.Stroke(kOrange, 2.2);
  pen.Line(11.5, 5, 11.5, 18);
  pen.Stroke(kInk, 1.2);
  for (double y : {6.5, 9.5, 12.5, 15.5}) pen.Line(10, y, 13, y + 1.5);
}

void Unfold(Pen& pen, const QColor& fill) {
  pen.Pipe(2, 4, 5, 9, fill);
  pen.Arrow(6, 16, 11, 19, kInk, 2.6);
  pen.Pattern(12, 6, 10, 13, fill);
}

void Outline(Pen& pen, const QColor& color) {
  QPainterPath path;
  path.moveTo(3, 20);
  for (int i = 0; i <= 24; ++i) {
    const double t = 2 * kPi * i / 24;
    // The same wave as Pen::Pattern, here from 4.5 at the sides to 13.5 in the middle. The factor
    // is 18.0 and not 18 because whole-number division would turn the even steps of 0.75 into
    // jumps.
    path.lineTo(3 + 18.0 * i / 24, 9 - 4.5 * std::cos(t));
  }
  path.lineTo(21, 20);
  path.closeSubpath();
  pen.Stroke(color, 2.2);
  pen.NoFill();
  pen.P().drawPath(path);
  // These are the corners of the path above, written out by hand, so they have to be changed
  // together with it.
  for (QPointF p : {QPointF(3, 20), QPointF(21, 20), QPointF(3, 4.5), QPointF(21, 4.5)}) pen.Dot(p.x(), p.y(), 1.6, kInk);
}

void Export(Pen& pen, const std::function<void()>& subject, bool toFile) {
  // The subject is called at once and not kept, so callers may capture their pen by reference. It
  // should stay in the left half, since the sheet or screen starts at x = 14 and covers the
  // arrow's tip at 15.
  subject();
  pen.Arrow(10, 13, 15, 13, kOrange, 3);
  if (toFile) pen.Sheet(14, 11, 8, 11);
  else pen.Screen(14, 12);
}

void ViewOf(Pen& pen, const QColor& across, const QColor& up) {
  pen.Stroke(kInk, 1.3);
  pen.Fill(kPale);
  pen.Rect(3, 3, 18, 18);
  pen.NoFill();
  // Both arrows start at (6, 18) and end at (18, 18) and (6, 6), inside the frame.
  pen.Axes(6, 18, 12, across, up);
}

void PlaneOf(Pen& pen, const QColor& across, const QColor& up) {
  pen.Stroke(kInk, 1.3);
  pen.Fill(kPale);
  pen.Poly({{2, 19}, {16, 19}, {22, 7}, {8, 7}});
  pen.NoFill();
  pen.Stroke(across, 1.8);
  pen.Line(5, 16, 15, 16);
  pen.Stroke(up, 1.8);
  // The second axis leans like the sides of the plane, so that both appear to lie in it.
  pen.Line(5, 16, 10, 9);
  // The cursor in the plane.
  pen.Stroke(kInk, 1.2);
  pen.Line(15, 10, 15, 14);
  pen.Line(13, 12, 17, 12);
}

// The view's frame and one arrow from its middle the way the view slides
// (dx, dy of -1, 0 or 1).
void PanOneWay(Pen& pen, int dx, int dy) {
  pen.Stroke(kInk, 1.3);
  pen.Rect(2, 3, 20, 18);
  // The arrow runs from 6 units behind the middle to 8 units beyond it. For dx = 1 that is from
  // (6, 12) to (20, 12); up is dy = -1 because y grows downwards.
  pen.Arrow(12 - 6 * dx, 12 - 6 * dy, 12 + 8 * dx, 12 + 8 * dy, kBlue, 3.2);
}

struct Picture {
  // The base of the file name, without folder or extension. It must be unique, as a second picture
  // of the same name would overwrite the first.
  const char* Name;
  std::function<void(Pen&)> Paint;
};

// The whole set in one table: an entry added here is painted and saved without any change
// elsewhere. Within an entry, later calls cover earlier ones.
std::vector<Picture> Pictures() {
  return {
      {"new",
       [](Pen& p) {
         p.Sheet(4, 2, 13, 18);
         p.Plus(18, 18);
       }},
      {"open",
       [](Pen& p) {
         p.Stroke(kInk);
         p.Fill(QColor(240, 200, 110));
         p.Poly({{2, 6}, {8, 6}, {10, 8}, {19, 8}, {19, 19}, {2, 19}});
         // The lighter front flap is painted over the back of the folder, leaving only the tab and
         // the upper edge of the back in view.
         p.Fill(QColor(250, 222, 150));
         p.Poly({{2, 19}, {6, 11}, {22, 11}, {19, 19}});
         p.NoFill();
       }},
      {"save",
       [](Pen& p) {
         p.Stroke(kInk);
         p.Fill(kBlue);
         p.Poly({{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}});
         p.Fill(Qt::white);
         p.Rect(7, 3, 9, 6);
         p.Rect(6, 13, 12, 8);
         p.NoFill();
       }},
      {"print",
       [](Pen& p) {
         // The sheet goes first so that the printer's body hides its lower edge; the page coming
         // out is painted over the body in turn.
         p.Sheet(7, 2, 10, 8);
         p.Stroke(kInk);
         p.Fill(QColor(150, 160, 172));
         p.Rect(3, 9, 18, 8);
         p.Fill(Qt::white);
         p.Rect(7, 14, 10, 8);
         p.NoFill();
         p.Dot(18, 11.5, 1, kGreen);
       }},
      {"print-layout",
       [](Pen& p) {
         p.Stroke(kInk);
         p.Fill(QColor(150, 160, 172));
         p.Rect(2, 11, 13, 7);
         p.NoFill();
         p.Sheet(12, 2, 10, 13);
         p.Pattern(13.5, 7, 7, 6, kBlue);
       }},
      {"print-pages",
       [](Pen& p) {
         for (int r = 0; r < 2; ++r)
           for (int c = 0; c < 2; ++c) p.Sheet(3 + c * 9, 3 + r * 9, 8, 8);
         p.Stroke(kOrange, 1.4, Qt::DashLine);
         p.Rect(2, 2, 19, 19);
       }},
      {"export-wire-cad", [](Pen& p) { Export(p, [&p] { p.Cube(2, 3, 8, false); }, false); }},
      {"dxf-wire", [](Pen& p) { Export(p, [&p] { p.Cube(2, 3, 8, false); }, true); }},
      {"export-solid-cad", [](Pen& p) { Export(p, [&p] { p.Cube(2, 3, 8, true); }, false); }},
      {"dxf-solid", [](Pen& p) { Export(p, [&p] { p.Cube(2, 3, 8, true); }, true); }},
      {"export-patterns-cad", [](Pen& p) { Export(p, [&p] { p.Pattern(2, 5, 9, 12, kBlue); }, false); }},
      {"dxf-patterns", [](Pen& p) { Export(p, [&p] { p.Pattern(2, 5, 9, 12, kBlue); }, true); }},
      {"dxf-patterns-selected", [](Pen& p) { Export(p, [&p] { p.Pattern(2, 5, 9, 12, kOrange); }, true); }},
      {"submit",
       [](Pen& p) {
         p.Stroke(kInk);
         p.Fill(Qt::white);
         p.Poly({{2, 11}, {22, 3}, {17, 21}, {11, 15}});
         p.NoFill();
         p.Line(11, 15, 22, 3);
         p.Fill(kBlue);
         p.Poly({{11, 15}, {11, 21}, {14, 17.5}});
         p.NoFill();
       }},
      {"create-part",
       [](Pen& p) {
         p.Pipe(3, 4, 13, 9, kBlue);
         p.Plus(18, 18);
       }},
      {"construction-line",
       [](Pen& p) {
         p.Stroke(kBlue, 1.6, Qt::DashDotLine);
         p.Line(2, 20, 22, 4);
         // Both dots lie on the line, which falls 0.8 in y for each unit of x: at x = 6 that is 20
         // - 0.8 * 4 = 16.8, and at x = 18 it is 7.2.
         p.Dot(6, 16.8, 2, kInk);
         p.Dot(18, 7.2, 2, kInk);
       }},
      {"edit-part",
       [](Pen& p) {
         p.Pipe(2, 3, 12, 8, kBlue);
         p.Stroke(kInk, 1.2);
         p.Fill(kOrange);
         p.Poly({{9, 21}, {10, 17}, {19, 8}, {22, 11}, {13, 20}});
         p.NoFill();
       }},
      {"delete",
       [](Pen& p) {
         p.Pipe(3, 6, 14, 9, kBlue);
         p.Stroke(kRed, 2.6);
         p.Line(13, 13, 21, 21);
         p.Line(21, 13, 13, 21);
       }},
      {"move",
       [](Pen& p) {
         p.Arrow(12, 12, 12, 2, kInk);
         p.Arrow(12, 12, 12, 22, kInk);
         p.Arrow(12, 12, 2, 12, kInk);
         p.Arrow(12, 12, 22, 12, kInk);
         // The dot comes last to cover the place where the four shafts meet.
         p.Dot(12, 12, 2.5, kBlue);
       }},
      {"offset",
       [](Pen& p) {
         p.Stroke(kBlue, 2);
         p.Line(3, 18, 13, 4);
         p.Stroke(kInk, 1.5, Qt::DashLine);
         // The first line moved by (8, 3), so the two stay parallel; the arrow leaves the middle
         // of the first at a right angle.
         p.Line(11, 21, 21, 7);
         p.Arrow(8, 11, 15, 16, kOrange, 2.6);
       }},
      {"duplicate",
       [](Pen& p) {
         p.Pipe(2, 3, 12, 8, kPale);
         p.Pipe(8, 12, 12, 8, kBlue);
       }},
      {"unlink",
       [](Pen& p) {
         p.Stroke(kInk, 2);
         p.NoFill();
         // The two links stand 2 units apart, at 2 to 11 and 13 to 22; in "select-linked" they
         // overlap instead.
         p.P().drawRoundedRect(QRectF(2, 8, 9, 6), 3, 3);
         p.P().drawRoundedRect(QRectF(13, 10, 9, 6), 3, 3);
         p.Stroke(kRed, 1.6);
         p.Line(12, 3, 12, 7);
         p.Line(12, 17, 12, 21);
         p.Line(8, 4, 10, 7);
         p.Line(16, 20, 14, 17);
       }},
      {"activate-normal",
       [](Pen& p) {
         p.Pipe(2, 7, 11, 10, kPale);
         p.Stroke(kOrange, 2.2);
         // Traces the pipe's right end exactly: x = 2 + 11, the middle at 7 + 10 / 2, and radii of
         // 10 / 5 and 10 / 2. A change to the pipe must be repeated here.
         p.Ellipse(13, 12, 2, 5);
         p.Arrow(15, 12, 22, 12, kOrange);
       }},
      {"activate-oblique",
       [](Pen& p) {
         p.Stroke(kInk);
         p.Fill(kPale);
         p.Poly({{2, 7}, {15, 7}, {11, 17}, {2, 17}});
         p.NoFill();
         p.Stroke(kOrange, 2.2);
         p.Line(15, 7, 11, 17);
         // The arrow starts at (13, 12), the middle of the slanted end.
         p.Arrow(13, 12, 21, 16, kOrange);
       }},
      {"rotate",
       [](Pen& p) {
         p.TurnArrow(12, 12, 8, 120, -290, kInk);
         p.Dot(12, 12, 2.2, kBlue);
       }},
      {"weld-all", [](Pen& p) { Weld(p, kBlue); }},
      {"weld-selected", [](Pen& p) { Weld(p, kOrange); }},
      {"unfold-all", [](Pen& p) { Unfold(p, kBlue); }},
      {"unfold-selected", [](Pen& p) { Unfold(p, kOrange); }},
      {"outline-all", [](Pen& p) { Outline(p, kBlue); }},
      {"outline-selected", [](Pen& p) { Outline(p, kOrange); }},
      {"match",
       [](Pen& p) {
         p.Pipe(2, 4, 7, 7, kBlue);
         p.Pipe(15, 13, 7, 7, kBlue);
         p.Arrow(10, 8, 14, 12, kOrange, 2.6);
         p.Arrow(14, 16, 10, 12, kOrange, 2.6);
       }},
      {"match-from",
       [](Pen& p) {
         p.Pipe(2, 4, 7, 7, kOrange);
         p.Pipe(15, 13, 7, 7, kBlue);
         p.Arrow(10, 8, 15, 14, kInk, 3);
       }},
      {"rematch",
       [](Pen& p) {
         // Two arcs of 150 degrees, starting at 30 and 210, leave gaps of 30 degrees for the arrow
         // heads.
         p.TurnArrow(12, 12, 8, 30, 150, kInk);
         p.TurnArrow(12, 12, 8, 210, 150, kInk);
         p.Pipe(7, 9, 10, 6, kBlue);
       }},
      {"select-independents", [](Pen& p) { MatchTree(p, false, false, true); }},
      {"select-dependents", [](Pen& p) { MatchTree(p, false, true, false); }},
      {"select-sources", [](Pen& p) { MatchTree(p, true, false, false); }},
      {"select-all",
       [](Pen& p) {
         p.Stroke(kInk, 1.3, Qt::DashLine);
         p.Rect(2, 2, 20, 20);
         p.Pipe(5, 5, 8, 5, kOrange);
         p.Pipe(10, 14, 8, 5, kOrange);
       }},
      {"unselect-all",
       [](Pen& p) {
         p.Stroke(kInk, 1.3, Qt::DashLine);
         p.Rect(2, 2, 20, 20);
         // The same layout as "select-all", so the two buttons differ only in the fill of the
         // parts.
         p.Pipe(5, 5, 8, 5, Qt::white);
         p.Pipe(10, 14, 8, 5, Qt::white);
       }},
      {"select-linked",
       [](Pen& p) {
         p.Pipe(2, 4, 8, 6, kOrange);
         p.Pipe(13, 14, 8, 6, kOrange);
         p.Stroke(kInk, 1.8);
         p.NoFill();
         p.P().drawRoundedRect(QRectF(8, 9, 5, 4), 2, 2);
         p.P().drawRoundedRect(QRectF(11, 11, 5, 4), 2, 2);
       }},
      {"view-iso",
       [](Pen& p) {
         p.Cube(4, 5, 11, true);
       }},
      // The mouse modes of a view: the pointer that picks, the view
      // slid in its frame, the view turned about its centre.
      {"select",
       [](Pen& p) {
         p.Stroke(kInk, 1.4);
         p.Fill(Qt::white);
         p.Poly({{7, 2}, {7, 19}, {11, 15}, {14, 22}, {17, 21}, {14, 14}, {19, 14}});
         p.NoFill();
       }},
      {"pan-view",
       [](Pen& p) {
         p.Stroke(kInk, 1.3);
         p.Rect(2, 3, 20, 18);
         p.Arrow(12, 12, 12, 5, kBlue, 2.6);
         p.Arrow(12, 12, 12, 19, kBlue, 2.6);
         p.Arrow(12, 12, 4, 12, kBlue, 2.6);
         p.Arrow(12, 12, 20, 12, kBlue, 2.6);
       }},
      // The view slid one way in its frame.
      {"pan-left", [](Pen& p) { PanOneWay(p, -1, 0); }},
      {"pan-right", [](Pen& p) { PanOneWay(p, 1, 0); }},
      {"pan-up", [](Pen& p) { PanOneWay(p, 0, -1); }},
      {"pan-down", [](Pen& p) { PanOneWay(p, 0, 1); }},
      {"rotate-view",
       [](Pen& p) {
         p.Cube(6, 7, 8, false);
         // From 200 degrees the arrow runs clockwise over the top to -20. Its radius of 10 carries
         // it round the cube.
         p.TurnArrow(12, 12, 10, 200, -220, kOrange);
       }},
      {"view-xy", [](Pen& p) { ViewOf(p, kRed, kGreen); }},
      {"view-xz", [](Pen& p) { ViewOf(p, kRed, kAxisBlue); }},
      {"view-yz", [](Pen& p) { ViewOf(p, kGreen, kAxisBlue); }},
      {"plane-xy", [](Pen& p) { PlaneOf(p, kRed, kGreen); }},
      {"plane-xz", [](Pen& p) { PlaneOf(p, kRed, kAxisBlue); }},
      {"plane-yz", [](Pen& p) { PlaneOf(p, kGreen, kAxisBlue); }},
      {"zoom-extents",
       [](Pen& p) {
         p.Lens(9, 9, 7);
         p.Stroke(kBlue, 1.5);
         // Open brackets in two opposite corners, drawn after the lens so that they stand on the
         // glass.
         p.Poly({{5, 8}, {5, 5}, {8, 5}}, false);
         p.Poly({{10, 13}, {13, 13}, {13, 10}}, false);
       }},
      {"zoom-window",
       [](Pen& p) {
         p.Stroke(kBlue, 1.4, Qt::DashLine);
         p.Rect(2, 2, 13, 10);
         // The lens is drawn over the corner of the dashed window, which stays faintly visible
         // through the glass.
         p.Lens(13, 13, 5);
       }},
      {"zoom-in",
       [](Pen& p) {
         p.Lens(9, 9, 7);
         p.Stroke(kInk, 1.8);
         p.Line(5.5, 9, 12.5, 9);
         p.Line(9, 5.5, 9, 12.5);
       }},
      {"zoom-out",
       [](Pen& p) {
         p.Lens(9, 9, 7);
         p.Stroke(kInk, 1.8);
         p.Line(5.5, 9, 12.5, 9);
       }},
      {"zoom-selected",
       [](Pen& p) {
         p.Lens(9, 9, 7);
         p.Dot(9, 9, 3);
       }},
      {"zoom-pages",
       [](Pen& p) {
         p.Stroke(kInk, 1.2);
         p.Fill(Qt::white);
         // Three pages of a two by two block; the lens takes the place of the fourth.
         p.Rect(2, 2, 7, 7);
         p.Rect(9, 2, 7, 7);
         p.Rect(2, 9, 7, 7);
         p.NoFill();
         p.Lens(14, 14, 5);
       }},
      {"cascade",
       [](Pen& p) {
         // Windows are drawn from back to front, each hiding part of the one before.
         p.Window(2, 2, 13, 10);
         p.Window(5, 6, 13, 10);
         p.Window(9, 11, 13, 10);
       }},
      {"tile-horizontal",
       [](Pen& p) {
         p.Window(2, 2, 20, 9);
         p.Window(2, 13, 20, 9);
       }},
      {"tile-vertical",
       [](Pen& p) {
         p.Window(2, 2, 9, 20);
         p.Window(13, 2, 9, 20);
       }},
      {"cut",
       [](Pen& p) {
         p.Stroke(kInk, 1.7);
         p.Line(7, 2, 15, 15);
         p.Line(17, 2, 9, 15);
         p.Stroke(kRed, 1.8);
         p.Ellipse(7, 18, 3.2, 3.2);
         p.Ellipse(17, 18, 3.2, 3.2);
       }},
      {"copy-design",
       [](Pen& p) {
         p.Sheet(2, 2, 12, 15);
         p.Sheet(9, 7, 12, 15);
         p.Pipe(11, 12, 7, 5, kBlue);
       }},
      {"copy-parts",
       [](Pen& p) {
         p.Sheet(2, 2, 12, 15);
         p.Sheet(9, 7, 12, 15);
         p.Pipe(11, 12, 7, 5, kOrange);
       }},
      {"paste",
       [](Pen& p) {
         p.Stroke(kInk);
         p.Fill(QColor(190, 150, 100));
         p.Rect(3, 4, 15, 18);
         p.Fill(QColor(150, 160, 172));
         p.Rect(7, 2, 7, 4);
         p.NoFill();
         p.Sheet(10, 9, 11, 13);
       }},
      {"snap-centre-line",
       [](Pen& p) {
         p.Pipe(3, 6, 15, 12, kPale);
         p.Stroke(kBlue, 1.3, Qt::DashDotLine);
         // The pipe's own axis: y = 6 + 12 / 2.
         p.Line(1, 12, 23, 12);
         p.Target(12, 12);
       }},
      {"snap-node",
       [](Pen& p) {
         p.Stroke(kBlue, 2);
         p.Poly({{2, 20}, {12, 8}, {22, 14}}, false);
         p.Target(12, 8);
       }},
      {"snap-align",
       [](Pen& p) {
         p.Dot(5, 6, 2, kBlue);
         p.Stroke(kInk, 1.2, Qt::DotLine);
         p.Line(5, 6, 19, 6);
         p.Line(19, 6, 19, 19);
         p.Dot(5, 19, 2, kBlue);
         p.Line(5, 19, 19, 19);
         p.Target(19, 6);
       }},
      {"snap-angle",
       [](Pen& p) {
         p.Stroke(kBlue, 2);
         p.Line(3, 20, 21, 20);
         p.Line(3, 20, 17, 6);
         p.Stroke(kOrange, 1.6);
         p.NoFill();
         // drawArc takes the box of the whole circle and angles in sixteenths of a degree. The box
         // is centred on the corner (3, 20) with radius 9, and 45 * 16 spans the angle up to the
         // line, which rises 14 units over 14.
         p.P().drawArc(QRectF(-6, 11, 18, 18), 0, 45 * 16);
       }},
      {"snap-perpendicular",
       [](Pen& p) {
         p.Stroke(kBlue, 2);
         p.Line(2, 20, 22, 20);
         p.Line(12, 20, 12, 3);
         p.Stroke(kOrange, 1.4);
         // Left open, since the two blue lines already form the other sides of the right-angle
         // mark.
         p.Poly({{12, 15}, {17, 15}, {17, 20}}, false);
       }},
      {"snap-axis",
       [](Pen& p) {
         p.Arrow(3, 21, 21, 3, kInk);
         p.Target(12, 12);
       }},
      {"snap-point",
       [](Pen& p) {
         p.Stroke(kInk, 1.3);
         p.Line(12, 2, 12, 22);
         p.Line(2, 12, 22, 12);
         p.Target(12, 12);
         p.Dot(12, 12, 1.4, kBlue);
       }},
  };
}

QImage Paint(const Picture& picture, int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it has to be cleared before painting; clear pixels
  // also let the tool bar show through.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Maps the 24-unit grid to the image. At 48 pixels the factor is 2 and the picture is drawn
  // anew, not enlarged, so its edges stay sharp.
  painter.scale(size / 24.0, size / 24.0);
  Pen pen(painter);
  picture.Paint(pen);
  // Painting must be finished before the image is handed out.
  painter.end();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  // Without an argument the pictures go to the current folder. The folder must already exist,
  // because saving an image does not create it.
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  int failed = 0;
  for (const Picture& picture : Pictures()) {
    const QString name = folder + '/' + QString::fromLatin1(picture.Name);
    if (!Paint(picture, 24).save(name + ".png", "PNG")) ++failed;
    // Qt looks for the "@2x" suffix when it needs the dense-screen version of a picture, so the
    // two names must differ in nothing else.
    if (!Paint(picture, 48).save(name + "@2x.png", "PNG")) ++failed;
  }
  // A failed file does not stop the others. The count is of files, two for each picture, and the
  // exit code 1 tells a calling script that the set is incomplete.
  if (failed) {
    std::fprintf(stderr, "could not write %d pictures into %s\n", failed, qPrintable(folder));
    return 1;
  }
  return 0;
}
