#pragma once
// The mark at the ends of dimension lines: a small flat kite with its sharp
// end at the tip, as long as the stream's size factor and turned to face
// the viewer.

#include "drawing/KelEntity.h"

#include <cstdint>

class TklPolygonEntity;

class TklArrowHeadEntity : public TklEntity {
 public:
  TklArrowHeadEntity() = default;
  // The size does not affect drawing: the stream's size factor does.
  TklArrowHeadEntity(const TqmPointRec& tip, const TqmVectorRec& direction, double size, std::uint8_t reversed);
  ARCLUME_ENTITY_CLASS(TklArrowHeadEntity)

  // The unit direction, negated when reversed.
  virtual TqmVectorRec Direction() const;
  // Nothing without a view; the shape itself is left unchanged.
  virtual void DrawShape(TklCADStream& stream, const TklEntity& shape);
  const TqmPointRec& Tip() const { return tip_; }

  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;

  // The shared kite; built at module start and freed at module stop.
  static void CreatePrototypes();
  static void FreePrototypes();
  static TklPolygonEntity* Shape();
  // "Arrow View Factor" and "Arrow Screen Factor".
  static void RegisterSettings();

 private:
  TqmPointRec tip_;
  TqmVectorRec direction_;
  std::uint8_t reversed_ = 0;
};
