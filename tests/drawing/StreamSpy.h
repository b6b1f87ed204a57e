#pragma once
// A geometry sink that writes down what is drawn into it, one readable line
// per call, with an optional view, size factor and draw state.

#include "drawing/KelCADStream.h"
#include "drawing/KelPointList.h"
#include "drawing/KelPolygon.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

class StreamSpy : public TklCADStream {
 public:
  static std::string Text(const TqmPointRec& p) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%g,%g,%g)", Clean(p.X), Clean(p.Y), Clean(p.Z));
    return buffer;
  }

  void MoveTo(const TqmPointRec& p) override { Calls.push_back("move" + Text(p)); }
  void LineTo(const TqmPointRec& p) override { Calls.push_back("line" + Text(p)); }
  void DrawLine(const TqmPointRec& a, const TqmPointRec& b) override {
    Calls.push_back("draw" + Text(a) + Text(b));
    ++DrawLines;
  }
  void DrawMarker(const TqmPointRec& p, double size) override {
    Calls.push_back("marker" + Text(p) + " " + std::to_string(static_cast<int>(size)));
  }
  void DrawPointBox(const TqmPointRec& p, int a, int b, int c, int d) override {
    Calls.push_back("box" + Text(p) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) +
                    " " + std::to_string(d));
  }
  void DrawText(const std::string& text, const TqmPointRec& anchor, int x, int y, double margin, TklAlignment h,
                TklAlignment v) override {
    Calls.push_back("text " + text + Text(anchor) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(static_cast<int>(margin)) + " " + std::to_string(h) + " " + std::to_string(v));
  }
  void DrawFace(const TqmPointListRec& points) override {
    std::string call = "face";
    for (int i = 1; i <= points.PointListCount(); ++i) call += Text(points.GetPointListPoint(i));
    Calls.push_back(call);
  }
  void DrawPolyline(TklPolygon* polygon, bool keep) override { Record("polyline", polygon, keep); }
  void DrawPolygon(TklPolygon* polygon, bool keep) override { Record("polygon", polygon, keep); }
  TklView* View() const override { return ViewUsed; }
  double SizeFactor() const override { return Factor; }
  bool HasDrawState(int bit) const override { return bit == 0 && Stopped; }

  // The calls whose text starts with the prefix.
  int CountCalls(const std::string& prefix) const {
    int count = 0;
    for (const std::string& call : Calls) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }

  std::vector<std::string> Calls;
  // The points of every polygon and polyline drawn, in order.
  std::vector<std::vector<TqmPointRec>> Shapes;
  int DrawLines = 0;
  TklView* ViewUsed = nullptr;
  double Factor = 1.0;
  bool Stopped = false;

 private:
  // Prints -0 as 0 and rounds off the last bits; numbers beyond the range of
  // the rounding print as they are.
  static double Clean(double x) {
    if (!(std::abs(x) < 1e12)) return x;
    const double rounded = static_cast<double>(static_cast<long long>(x * 1e6 + (x < 0 ? -0.5 : 0.5))) / 1e6;
    return rounded == 0 ? 0.0 : rounded;
  }

  void Record(const char* kind, TklPolygon* polygon, bool keep) {
    std::vector<TqmPointRec> points;
    for (int i = 0; i < polygon->Count(); ++i) points.push_back(polygon->PointPtr(i));
    Shapes.push_back(points);
    Calls.push_back(std::string(kind) + " " + std::to_string(polygon->Count()));
    if (!keep) TklEventObject::FreeIfAssigned(polygon);
  }
};
