#pragma once
// The wireframe of a duct transition between two radius-rectangle sections:
// a quarter of an oblique frustum at each corner joining the corner arcs of
// both sections, the straight edges of both sections, and one seam line. A
// transition between two circles is one whole oblique cone with its seam.
//
// The main cone carries the frame of the transition and is never drawn; the
// corner cone and the edge line are scratch entities re-initialised at each
// use, so drawing one extrusion is not re-entrant.

#include "drawing/KelEntity.h"
#include "model/KelSkewConeEntity.h"

#include <array>
#include <memory>

class RadiusRectangleSectionPartyp;
class TklLineEntity;

class TklSectionExtrudeEntity : public TklEntity {
 public:
  TklSectionExtrudeEntity();
  ~TklSectionExtrudeEntity() override;
  ARCLUME_ENTITY_CLASS(TklSectionExtrudeEntity)

  // Takes both sections over.
  static TklOwnedEntity<TklSectionExtrudeEntity> Create(const TqmPointRec& startCentre, const TqmPointRec& axisPoint,
                                                        const TqmPointRec& endCentre, double roll,
                                                        std::unique_ptr<RadiusRectangleSectionPartyp> startSection,
                                                        std::unique_ptr<RadiusRectangleSectionPartyp> endSection);
  // A new entity of the class T (this class or one derived from it) made
  // as Create makes it.
  template <class T>
  static TklOwnedEntity<T> CreateAs(const TqmPointRec& startCentre, const TqmPointRec& axisPoint,
                                    const TqmPointRec& endCentre, double roll,
                                    std::unique_ptr<RadiusRectangleSectionPartyp> startSection,
                                    std::unique_ptr<RadiusRectangleSectionPartyp> endSection) {
    TklOwnedEntity<T> entity(new T);
    entity->Initialise(startCentre, axisPoint, endCentre, roll, std::move(startSection), std::move(endSection));
    return entity;
  }
  // The same in place; sections held before are freed.
  void Initialise(const TqmPointRec& startCentre, const TqmPointRec& axisPoint, const TqmPointRec& endCentre,
                  double roll, std::unique_ptr<RadiusRectangleSectionPartyp> startSection,
                  std::unique_ptr<RadiusRectangleSectionPartyp> endSection);

  // Index 0 the start section, 1 the end section.
  RadiusRectangleSectionPartyp* Section(int index) const;
  // The generator step of every corner cone; 15 degrees after construction.
  double AngleStep() const { return angleStep_; }
  void SetAngleStep(double step) { angleStep_ = step; }

  // Made on first use.
  virtual TklSkewConeEntity& MainCone();
  virtual TklSkewConeEntity& CornerConeEntity();
  virtual TklLineEntity& EdgeLineEntity();
  // The corner cone made for corner 1 .. 4 over the sweep.
  virtual TklSkewConeEntity& CornerCone(int corner, double sweep);
  // Edge 1 .. 4 of section 0 or 1, placed by the main cone's start or
  // skewed end frame.
  virtual TqmLineRec WorldEdge(int section, int edge);
  virtual TklLineEntity& WorldEdgeEntity(int section, int edge);
  virtual double RollAngle();
  virtual bool IsCircular() const;
  virtual void DrawRectangular(TklCADStream& stream);
  virtual void DrawCircular(TklCADStream& stream);

  void Draw(TklCADStream& stream) override;
  // Clones of the other's sections and cones, and its angle step.
  void Assign(const TklEntity& source) override;

 private:
  // A new seam line in the seam colours, handed to the stream.
  void DrawSeam(TklCADStream& stream, const TqmPointRec& start, const TqmPointRec& end);

  std::array<std::unique_ptr<RadiusRectangleSectionPartyp>, 2> sections_;
  double angleStep_;
  TklOwnedEntity<TklSkewConeEntity> mainCone_;
  TklOwnedEntity<TklSkewConeEntity> cornerCone_;
  TklOwnedEntity<TklLineEntity> edgeLine_;
};
