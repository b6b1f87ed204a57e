#pragma once
// A layout part whose pattern is one closed rectangle on "Profile": width
// along X, height along Y, its corner placed at (x, y).

#include "drawing/KelCADStream.h"
#include "drawing/KelCADStreamScopes.h"
#include "drawing/KelPolygon.h"
#include "engine/KestPattern.h"

#include <memory>
#include <utility>

class LayoutRectangle : public LayoutPartyp {
 public:
  LayoutRectangle(double x, double y, double width, double height) : width_(width), height_(height) {
    TqmMatrixRec at;
    SetMatrix(at.MakeTranslationXYZ(x, y, 0));
  }
  void DrawContent(TklCADStream& stream) override {
    TklLayerScope profile(stream, "Profile");
    auto outline = std::make_unique<TklPolygon>();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {width_, 0.0}, {width_, height_}, {0.0, height_}})
      outline->AddPoint(TqmPointRec{x, y, 0, 1});
    stream.DrawPolygon(outline.release(), false);
  }

 private:
  double width_;
  double height_;
};
