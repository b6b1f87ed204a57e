#pragma once
// A straight line: what every LineTo records, and the base of the engine's
// pattern and wire lines. Picking relies on every change of the line being
// announced through GeometryChanged.

#include "drawing/KelEntity.h"

#include <array>
#include <cstdint>

class TklLineEntity : public TklEntity {
 public:
  // From the origin along +X, length 1.
  TklLineEntity();
  TklLineEntity(const TqmPointRec& start, const TqmPointRec& end);
  // A copy of the line record.
  explicit TklLineEntity(const TqmLineRec& line) : line_(line) {}
  static TklOwnedEntity<TklLineEntity> CreateBetween3(const std::array<double, 3>& start,
                                                      const std::array<double, 3>& end);
  ARCLUME_ENTITY_CLASS(TklLineEntity)

  virtual const TqmLineRec& GetLine() const { return line_; }
  virtual void SetLine(const TqmLineRec& line) {
    line_ = line;
    GeometryChanged();
  }
  virtual std::uint8_t LineType() const { return lineType_; }
  virtual void SetLineType(std::uint8_t lineType) { lineType_ = lineType; }
  // LineTo the end point, for outlines drawn as one pen path.
  virtual void ContinueTo(TklCADStream& stream);
  virtual TqmPointRec StartPoint() const { return line_.StartPoint(); }
  virtual TqmPointRec EndPoint() const { return line_.EndPoint(); }
  virtual TqmVectorRec SpanVector() const { return line_.SpanVector(); }
  virtual double Length() const { return line_.Length; }

  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;
  void AddGrips(TklEntities& group) override;
  void Transform(const TqmMatrixRec& matrix) override;
  void Scale(const TqmPointRec& centre, double factor) override;
  bool HasReferencePoint() const override { return true; }
  TqmPointRec GetReferencePoint() const override { return StartPoint(); }
  bool HasFrame() const override { return true; }
  TqmLineRec GetFrame() const override { return line_; }
  // A modifier that moves input onto the segment, both ends clamped; nil
  // while no command layer has registered its line modifier.
  TklModifierPtr CreateModifier() const override;

 private:
  TqmLineRec line_;
  std::uint8_t lineType_ = 0;
};
