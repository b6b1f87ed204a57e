#pragma once
// What the tests of the generated shapes share: a count of beeps, the
// length unit held for a test, a stream that keeps every point drawn, and
// the dimension entities a part draws, found by name and edited.

#include "drawing/KelCADStream.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelDimensionEntities.h"
#include "drawing/KelDimensionEntity.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelPointList.h"
#include "drawing/KelValueDimensionEntities.h"
#include "foundation/KelGlobals.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"
#include "foundation/KelUtility.h"
#include "model/KestDimensionPart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

inline int& ShapeBeeps() {
  static int beeps = 0;
  return beeps;
}
inline void CountShapeBeep() { ++ShapeBeeps(); }

// Counts the beeps from its making to its end.
class ShapeBeepScope {
 public:
  ShapeBeepScope() {
    ShapeBeeps() = 0;
    TklUtility::SetBeepHook(&CountShapeBeep);
  }
  ~ShapeBeepScope() { TklUtility::SetBeepHook(nullptr); }
  ShapeBeepScope(const ShapeBeepScope&) = delete;
  ShapeBeepScope& operator=(const ShapeBeepScope&) = delete;
  int Beeps() const { return ShapeBeeps(); }
};

// Lengths are in inches while it lives.
class InchDesignScope {
 public:
  InchDesignScope() { TklUnits::GlobalLengthUnit()->SetValue(TklUnits::InchUnit()); }
  ~InchDesignScope() {
    TklUnits::GlobalLengthUnit()->SetValue(TklUnits::MillimetreUnit());
    TklGlobalVariableManager::Current()->SetModified(false);
  }
  InchDesignScope(const InchDesignScope&) = delete;
  InchDesignScope& operator=(const InchDesignScope&) = delete;
};

// Every point drawn, in order, and the count of faces and lines.
class ShapePointStream : public TklCADStream {
 public:
  void MoveTo(const TqmPointRec& p) override { Points.push_back(p); }
  void LineTo(const TqmPointRec& p) override { Points.push_back(p); }
  void DrawLine(const TqmPointRec& a, const TqmPointRec& b) override {
    Points.push_back(a);
    Points.push_back(b);
    ++Lines;
  }
  void DrawFace(const TqmPointListRec& points) override {
    for (int i = 1; i <= points.PointListCount(); ++i) Points.push_back(points.GetPointListPoint(i));
    ++Faces;
  }
  bool AllFinite() const {
    for (const TqmPointRec& p : Points)
      if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) return false;
    return true;
  }
  std::vector<TqmPointRec> Points;
  int Lines = 0;
  int Faces = 0;
};

// The point is (X, Y, Z) within 1e-9.
inline void ExpectShapePoint(const TqmPointRec& p, double x, double y, double z) {
  EXPECT_NEAR(p.X, x, 1e-9);
  EXPECT_NEAR(p.Y, y, 1e-9);
  EXPECT_NEAR(p.Z, z, 1e-9);
}

// The dimension entities of a part's representation, groups opened; the
// group names with a "/" before the entity's.
class ShapeDimensions {
 public:
  explicit ShapeDimensions(DimensionPartyp& part)
      : ShapeDimensions([&part](TklCADStream& s) { part.DrawDimensions(s); }) {}
  // What the drawing adds.
  explicit ShapeDimensions(const std::function<void(TklCADStream&)>& draw)
      : recorded_(TklDesignCADStream::RecordEntities(draw)) {
    Collect(*recorded_, "");
  }
  // The dimensions among entities shown elsewhere (a parameter editor's).
  explicit ShapeDimensions(TklEntities& shown) { Collect(shown, ""); }
  TklDimensionEntity* Find(const std::string& path) const {
    for (std::size_t i = 0; i < paths_.size(); ++i)
      if (paths_[i] == path) return entities_[i];
    ADD_FAILURE() << "no dimension " << path;
    return nullptr;
  }
  const std::vector<std::string>& Paths() const { return paths_; }
  // Edits the float dimension as the parameter editor would.
  void Edit(const std::string& path, double value) const {
    TklDimensionEntity* entity = Find(path);
    if (auto* number = dynamic_cast<TklFloatDimensionEntity*>(entity)) number->SetValue(value);
    if (auto* integer = dynamic_cast<TklIntegerDimensionEntity*>(entity)) {
      integer->SetValue(static_cast<std::int32_t>(value));
    }
  }

 private:
  void Collect(TklEntities& group, const std::string& prefix) {
    for (int i = 0; i < group.Count(); ++i) {
      TklEntity* item = group.Items(i);
      if (auto* named = dynamic_cast<TklDimensionEntities*>(item)) {
        if (named->Members()) Collect(*named->Members(), prefix + named->GetName() + "/");
      } else if (auto* dimension = dynamic_cast<TklDimensionEntity*>(item)) {
        paths_.push_back(prefix + dimension->GetName());
        entities_.push_back(dimension);
      } else if (TklEntities* inner = item->AsGroup()) {
        Collect(*inner, prefix);
      }
    }
  }
  TklOwnedEntity<TklEntities> recorded_;
  std::vector<std::string> paths_;
  std::vector<TklDimensionEntity*> entities_;
};
