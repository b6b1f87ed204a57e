/*
 * Draws the wireframe of a transition between two corner-rounded sections, or a single cone when
 * both are circles. Initialise takes the sections over and sets up the main cone, whose placement,
 * skew and axis length then position everything else. Draw picks the rectangular or circular path,
 * and both get their cones from CornerCone, which maps section corner centres into world space
 * through the main cone. The corner cone and edge line are shared scratch objects, so a result
 * must be used before the next call overwrites it.
 */
#include "model/KelSectionExtrudeEntity.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelWrapperEntity.h"
#include "foundation/KelMath.h"
#include "model/KestSection.h"

#include <numbers>

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

}  // namespace

TklSectionExtrudeEntity::TklSectionExtrudeEntity() : angleStep_(DegreesToRadians(15)) {}

// Defined here because the header only forward-declares the section and line classes, and the
// owning pointers need the complete types to delete them.
TklSectionExtrudeEntity::~TklSectionExtrudeEntity() = default;

TklOwnedEntity<TklSectionExtrudeEntity> TklSectionExtrudeEntity::Create(
    const TqmPointRec& startCentre, const TqmPointRec& axisPoint, const TqmPointRec& endCentre, double roll,
    std::unique_ptr<RadiusRectangleSectionPartyp> startSection,
    std::unique_ptr<RadiusRectangleSectionPartyp> endSection) {
  return CreateAs<TklSectionExtrudeEntity>(startCentre, axisPoint, endCentre, roll, std::move(startSection),
                                           std::move(endSection));
}

void TklSectionExtrudeEntity::Initialise(const TqmPointRec& startCentre, const TqmPointRec& axisPoint,
                                         const TqmPointRec& endCentre, double roll,
                                         std::unique_ptr<RadiusRectangleSectionPartyp> startSection,
                                         std::unique_ptr<RadiusRectangleSectionPartyp> endSection) {
  // The old sections are freed here as the new ones move in; a null section is accepted and later
  // makes Draw do nothing.
  sections_[0] = std::move(startSection);
  sections_[1] = std::move(endSection);
  angleStep_ = DegreesToRadians(15);
  // The radii of 1 are placeholders: CornerCone reads the main cone's placement, skew, axis length
  // and roll, and takes the real radii from the sections.
  MainCone().Initialise(startCentre, axisPoint, endCentre, roll, 0, kFullTurn, 1, 1);
  CornerConeEntity().Initialise(startCentre, axisPoint, endCentre, roll, 0, kFullTurn, 1, 1);
  // Called for its side effect, so the edge line exists from here on as the two cones do.
  EdgeLineEntity();
}

// The pointer is borrowed and stays valid until Initialise or Assign replaces the section. The
// range test comes before the cast, so a negative index gives null instead of a huge array index.
RadiusRectangleSectionPartyp* TklSectionExtrudeEntity::Section(int index) const {
  return index == 0 || index == 1 ? sections_[static_cast<std::size_t>(index)].get() : nullptr;
}

TklSkewConeEntity& TklSectionExtrudeEntity::MainCone() {
  if (!mainCone_) mainCone_.reset(new TklSkewConeEntity);
  return *mainCone_;
}

TklSkewConeEntity& TklSectionExtrudeEntity::CornerConeEntity() {
  if (!cornerCone_) cornerCone_.reset(new TklSkewConeEntity);
  return *cornerCone_;
}

TklLineEntity& TklSectionExtrudeEntity::EdgeLineEntity() {
  if (!edgeLine_) edgeLine_.reset(new TklLineEntity);
  return *edgeLine_;
}

// Re-initialises the shared corner cone and returns it, so a second call changes the cone a caller
// still holds from the first. With a section missing the cone is returned as it was last set.
TklSkewConeEntity& TklSectionExtrudeEntity::CornerCone(int corner, double sweep) {
  TklSkewConeEntity& main = MainCone();
  TklSkewConeEntity& cone = CornerConeEntity();
  if (!sections_[0] || !sections_[1]) return cone;
  const TqmMatrixRec placement = main.GetPlacement();
  const TqmMatrixRec skew = main.GetSkew();
  const TqmVectorRec along = TqmVectorRec().Make(main.AxisLength(), 0, 0);
  const TqmPointRec a0 = sections_[0]->CornerCentre(corner);
  const TqmPointRec a1 = sections_[1]->CornerCentre(corner);
  // Corner centres are given in the section's own plane, with the axis along local X. c0 is the
  // start corner in world space, and x0 is the same corner moved along the axis, so the corner
  // cone's axis runs parallel to the main one.
  const TqmPointRec c0 = placement.TransformPoint(a0);
  const TqmPointRec x0 = placement.TransformPoint(a0.Plus(along));
  // The end corner is skewed before it is moved along the axis, which puts it in the main cone's
  // displaced end plane. Using a1 without the skew would centre the far arc as if the transition
  // were straight.
  const TqmPointRec c1 = placement.TransformPoint(skew.TransformPoint(a1).Plus(along));
  // Each corner turns the cone a further quarter: corner 1 adds 0 degrees to the main roll, corner
  // 2 adds 90 and corner 4 adds 270. The sweep then starts at 0 in that turned frame.
  cone.Initialise(c0, x0, c1, DegreesToRadians(90) * (corner - 1) + main.RollAngle(), 0, sweep,
                  sections_[0]->Radius(corner), sections_[1]->Radius(corner));
  // Passed on at each call, so a step changed through SetAngleStep reaches the next cone made.
  cone.SetGeneratorStep(angleStep_);
  return cone;
}

// An index other than 0 or 1, or an unset section, gives the default line instead of failing,
// because Section returns null for both.
TqmLineRec TklSectionExtrudeEntity::WorldEdge(int section, int edge) {
  RadiusRectangleSectionPartyp* held = Section(section);
  if (!held) return TqmLineRec().SetDefault();
  return held->EdgeLine(edge).TransformedCopy(MainCone().FrameOf(section));
}

TklLineEntity& TklSectionExtrudeEntity::WorldEdgeEntity(int section, int edge) {
  const TqmLineRec line = WorldEdge(section, edge);
  TklLineEntity& entity = EdgeLineEntity();
  entity.SetLine(TqmLineRec().MakeFromPoints(line.StartPoint(), line.EndPoint()));
  return entity;
}

double TklSectionExtrudeEntity::RollAngle() { return MainCone().RollAngle(); }

// Both ends must be circles; a circle joined to a rectangle goes through DrawRectangular, corner
// by corner.
bool TklSectionExtrudeEntity::IsCircular() const {
  return sections_[0] && sections_[1] && sections_[0]->IsCircle() && sections_[1]->IsCircle();
}

void TklSectionExtrudeEntity::DrawSeam(TklCADStream& stream, const TqmPointRec& start, const TqmPointRec& end) {
  if (!TklSkewConeEntity::ShowSeams()) return;
  auto* seam =
      new TklColorPacketWrapperEntity(new TklLineEntity(start, end), false, TklSkewConeEntity::SeamColorPacket());
  stream.AddEntity(seam, false);
}

// Draws twelve pieces, for each corner one quarter cone and the edge of the same number on both
// sections. The cone is drawn at once because the next pass reuses it.
void TklSectionExtrudeEntity::DrawRectangular(TklCADStream& stream) {
  for (int corner = 1; corner <= 4; ++corner) {
    CornerCone(corner, DegreesToRadians(90)).Draw(stream);
    for (int section = 0; section <= 1; ++section) {
      const TqmLineRec edge = WorldEdge(section, corner);
      stream.DrawLine(edge.StartPoint(), edge.EndPoint());
    }
  }
  // The seam joins the midpoints of edge 1 on both sections, clear of the corner arcs.
  DrawSeam(stream, WorldEdge(0, 1).MidPoint(), WorldEdge(1, 1).MidPoint());
}

void TklSectionExtrudeEntity::DrawCircular(TklCADStream& stream) {
  // For circles one corner cone swept through a full turn is enough; corner 1 adds no quarter
  // turn, so its roll is the main cone's.
  TklSkewConeEntity& cone = CornerCone(1, kFullTurn);
  // Keeps the closed cone from drawing a seam of its own, as DrawSeam below adds one in the seam
  // colours and only if seams are shown.
  cone.SetDrawFlags(TklConeEntity::NoSeamWhenClosed);
  cone.Draw(stream);
  const TqmLineRec seam = cone.Generator(0);
  DrawSeam(stream, seam.StartPoint(), seam.EndPoint());
}

void TklSectionExtrudeEntity::Draw(TklCADStream& stream) {
  if (!sections_[0] || !sections_[1]) return;
  if (IsCircular()) {
    DrawCircular(stream);
  } else {
    DrawRectangular(stream);
  }
}

void TklSectionExtrudeEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklSectionExtrudeEntity>(source);
  // Without this test, assigning an entity to itself would free its sections in the loop below
  // before they could be cloned.
  if (&other == this) return;
  TklEntity::Assign(source);
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    sections_[i].reset();
    if (other.sections_[i]) {
      std::unique_ptr<Partyp> clone = other.sections_[i]->Clone();
      // Clone hands back a base-class pointer, so ownership is released and taken up again under
      // the section type.
      sections_[i].reset(static_cast<RadiusRectangleSectionPartyp*>(clone.release()));
    }
  }
  // A cone the source has not made yet stays null here, and the accessors make it on first use.
  auto cloneCone = [](const TklOwnedEntity<TklSkewConeEntity>& cone) {
    return TklOwnedEntity<TklSkewConeEntity>(cone ? static_cast<TklSkewConeEntity*>(cone->Clone().release()) : nullptr);
  };
  mainCone_ = cloneCone(other.mainCone_);
  cornerCone_ = cloneCone(other.cornerCone_);
  edgeLine_.reset(other.edgeLine_ ? static_cast<TklLineEntity*>(other.edgeLine_->Clone().release()) : nullptr);
  angleStep_ = other.angleStep_;
}
