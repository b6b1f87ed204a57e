#pragma once
// A stream that writes down the points of the lines drawn into it, and a
// representation that draws one line.

#include "drawing/KelCADStream.h"
#include "model/KestRepresent.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

class LineSpy : public TklCADStream {
 public:
  static std::string Text(const TqmPointRec& p) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%g,%g,%g)", Clean(p.X), Clean(p.Y), Clean(p.Z));
    return buffer;
  }
  void DrawLine(const TqmPointRec& a, const TqmPointRec& b) override { Calls.push_back("line" + Text(a) + Text(b)); }
  void DrawArc(const TqmPointRec& centre, const TqmVectorRec&, const TqmPointRec& a, const TqmPointRec& b,
               double radius) override {
    Calls.push_back("arc" + Text(centre) + Text(a) + Text(b) + " r" + std::to_string(std::lround(radius)));
  }
  std::vector<std::string> Calls;

 private:
  static double Clean(double x) {
    const double rounded = std::round(x * 1e6) / 1e6;
    return rounded == 0 ? 0.0 : rounded;
  }
};

class LineRepresentation : public Representyp {
 public:
  LineRepresentation(const TqmPointRec& a, const TqmPointRec& b) : Representyp(0), a_(a), b_(b) {}
  void Draw(TklCADStream& stream) override { stream.DrawLine(a_, b_); }

 private:
  TqmPointRec a_;
  TqmPointRec b_;
};
