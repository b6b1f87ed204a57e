#pragma once
// A stream that writes down the lines and arcs drawn into it.

#include "tests/drawing/DrawingTestSupport.h"
#include "tests/drawing/StreamSpy.h"

#include <cmath>
#include <string>

class LineSpy : public StreamSpy {
 public:
  void DrawLine(const TqmPointRec& a, const TqmPointRec& b) override { Calls.push_back("line" + Text(a) + Text(b)); }
  void DrawArc(const TqmPointRec& centre, const TqmVectorRec&, const TqmPointRec& a, const TqmPointRec& b,
               double radius) override {
    Calls.push_back("arc" + Text(centre) + Text(a) + Text(b) + " r" + std::to_string(std::lround(radius)));
  }
};
