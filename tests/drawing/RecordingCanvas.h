#pragma once
// A canvas that implements only the pen moves and text of a device and
// records them, so tests can see what a view or a base operation sends.

#include "drawing/KelCanvas.h"
#include "drawing/KelPolygon.h"

#include <string>
#include <vector>

struct CanvasCall {
  std::string Kind;  // "move", "line", "text"
  double X = 0;
  double Y = 0;
  std::string Text;
};

class RecordingCanvas : public TklCanvas {
 public:
  explicit RecordingCanvas(TklDeviceRectRec extents = {0, 0, 1, 1}) : extents_(extents) {}

  void GetClipExtents(TklDeviceRectRec& rect) const override { rect = extents_; }
  void MoveTo(double x, double y) override { Calls.push_back({"move", x, y, {}}); }
  void LineTo(double x, double y) override { Calls.push_back({"line", x, y, {}}); }
  void DrawText(const std::string& text, TklAlignment, double x, double y, double, TklAlignment) override {
    Calls.push_back({"text", x, y, text});
  }
  void DrawPolygon(const TklPolygon& polygon) override { Polygons.push_back(polygon.Count()); }

  std::vector<CanvasCall> Calls;
  std::vector<int> Polygons;

 private:
  TklDeviceRectRec extents_;
};
