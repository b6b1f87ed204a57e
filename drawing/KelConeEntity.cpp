/*
 * Models a frustum as a placement, a height, two radii and an angular range, and draws it as two
 * arcs joined by generator lines. Points on either end are built on a circle in the local YZ plane
 * and carried out by FrameOf, so an override of the drawing frames moves arcs, generators and
 * normals together. Draw takes its positions from GeneratorCount and GeneratorAngle, then lets the
 * draw flags and the viewing direction decide which lines appear. The setup methods must leave
 * placement and height matching, since the end frame is derived from both.
 */
#include "drawing/KelConeEntity.h"

#include "drawing/KelArcEntity.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelView.h"
#include "foundation/KelArc.h"
#include "foundation/KelMath.h"
#include "foundation/KelUtility.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

// X stays 0 because it is the cone's axis. Angle 0 lies on +Z and a quarter turn on -Y: radius 2
// at pi/2 gives (0, -2, 0).
TqmPointRec LocalCirclePoint(double radius, double angle) {
  return TqmPointRec().Make(0, -radius * std::sin(angle), radius * std::cos(angle));
}

}  // namespace

TklConeEntity::TklConeEntity()
    : placement_(IdentityMatrix),
      startAngle_(0),
      endAngle_(kFullTurn),
      generatorStep_(DegreesToRadians(DefaultGeneratorDegrees)),
      endArc_(std::make_unique<TklArcEntity>()),
      auxiliaryLine_(std::make_unique<TklLineEntity>()) {}

// Defined here, where the arc and line classes are complete; the header only declares them, and
// unique_ptr needs the full type to delete.
TklConeEntity::~TklConeEntity() = default;

TklOwnedEntity<TklConeEntity> TklConeEntity::CreateBetween(const TqmPointRec& startCentre, const TqmPointRec& endCentre,
                                                           double roll, double startAngle, double endAngle,
                                                           double startRadius, double endRadius) {
  TklOwnedEntity<TklConeEntity> cone(new TklConeEntity);
  cone->InitialiseBetween(startCentre, endCentre, roll, startAngle, endAngle, startRadius, endRadius);
  return cone;
}

void TklConeEntity::InitialiseBetween(const TqmPointRec& startCentre, const TqmPointRec& endCentre, double roll,
                                      double startAngle, double endAngle, double startRadius, double endRadius) {
  height_ = startCentre.DistanceTo(endCentre);
  // The arc is only a means to compute the frame; its placement is kept and the rest discarded.
  placement_ =
      TqmArcRec()
          .MakeFromRolledAxis(startCentre, startCentre.VectorTo(endCentre), roll, startAngle, endAngle, startRadius)
          .Placement;
  startAngle_ = startAngle;
  endAngle_ = endAngle;
  startRadius_ = startRadius;
  endRadius_ = endRadius;
  stride_ = 1;
  drawFlags_ = 0;
  generatorStep_ = DegreesToRadians(DefaultGeneratorDegrees);
}

void TklConeEntity::CreateAt(const TqmPointRec& centre, const TqmVectorRec& axis, double height, double startRadius,
                             double endRadius) {
  startAngle_ = 0;
  endAngle_ = kFullTurn;
  stride_ = 1;
  drawFlags_ = 0;
  generatorStep_ = DegreesToRadians(DefaultGeneratorDegrees);
  height_ = height;
  startRadius_ = startRadius;
  endRadius_ = endRadius;
  // Uses the angles assigned above, so those assignments have to come first.
  placement_ = TqmArcRec()
                   .MakeFromDirection(centre, axis, TqmVectorRec().Make(0, 0, 1), startAngle_, endAngle_, startRadius)
                   .Placement;
}

void TklConeEntity::SetAngles(double startAngle, double endAngle) {
  startAngle_ = startAngle;
  endAngle_ = endAngle;
}

TqmLineRec TklConeEntity::Generator(double angle) const {
  return TqmLineRec().MakeFromPoints(PointOnEndCircle(0, angle), PointOnEndCircle(1, angle));
}

double TklConeEntity::Radius(int end) const { return end == 0 ? startRadius_ : endRadius_; }

TqmPointRec TklConeEntity::PointOnEnd(int end, double radius, double angle) const {
  return FrameOf(end).TransformPoint(LocalCirclePoint(radius, angle));
}

TqmPointRec TklConeEntity::PointOnEndCircle(int end, double angle) const { return PointOnEnd(end, Radius(end), angle); }

// Uses radius 1 rather than the end's own, so a direction exists even at an apex, where the radius
// is 0.
TqmVectorRec TklConeEntity::RadialDirection(int end, double angle) const {
  return CentreOf(end).VectorTo(PointOnEnd(end, 1.0, angle));
}

// Crosses the generator with the radial direction a quarter turn back, which is a tangent of the
// start circle. With identity placement, equal radii and angle 0, the generator runs along +X and
// the tangent along +Y, so the normal points to +Z, straight outwards.
bool TklConeEntity::SurfaceNormal(double angle, TqmVectorRec& normal) const {
  const TqmVectorRec generator = PointOnEndCircle(0, angle).VectorTo(PointOnEndCircle(1, angle));
  return generator.TryCross(RadialDirection(0, angle - std::numbers::pi / 2), normal);
}

TqmPointRec TklConeEntity::CentreOf(int end) const { return FrameOf(end).TransformPoint(TqmPointRec()); }

TqmVectorRec TklConeEntity::AxisVector() const {
  return placement_.TransformPoint(TqmPointRec()).VectorTo(placement_.TransformPoint(TqmPointRec().Make(1, 0, 0)));
}

double TklConeEntity::RollAngle() const { return placement_.RollAngle(); }

TqmMatrixRec TklConeEntity::EndFrame() const {
  // The shift comes first, along the local axis, and the placement after it; swapped, the end
  // would move along the outer X axis instead.
  return TqmMatrixRec().MakeTranslationXYZ(height_, 0, 0).Multiply(placement_);
}

TqmMatrixRec TklConeEntity::FrameOf(int end) const { return end == 0 ? DrawStartFrame() : DrawEndFrame(); }

bool TklConeEntity::IsClosed() const { return SameFloat(endAngle_ - startAngle_, kFullTurn); }

bool TklConeEntity::FacesViewer(TklCADStream& stream, double angle) const {
  TklView* view = stream.View();
  TqmVectorRec normal;
  // Where no normal can be found the generator counts as facing, so it is drawn rather than lost.
  if (!view || !SurfaceNormal(angle, normal)) return true;
  return normal.IsWithinRightAngleOf(view->GetViewDirection());
}

bool TklConeEntity::ShowFirstGenerator(TklCADStream& stream, double angle) const {
  if (drawFlags_ & (NoFirstGenerator | NoEndGenerators)) return false;
  // On a closed cone the first and last generators coincide. This one is dropped and the last
  // stands for the seam, so the line is not drawn twice.
  if (IsClosed()) return false;
  return !(drawFlags_ & EndGeneratorsFacingOnly) || FacesViewer(stream, angle);
}

bool TklConeEntity::ShowLastGenerator(TklCADStream& stream, double angle) const {
  if (drawFlags_ & (NoLastGenerator | NoEndGenerators)) return false;
  if (IsClosed() && (drawFlags_ & NoSeamWhenClosed)) return false;
  return !(drawFlags_ & EndGeneratorsFacingOnly) || FacesViewer(stream, angle);
}

void TklConeEntity::DrawGenerator(TklCADStream& stream, double angle) const {
  const TqmLineRec line = Generator(angle);
  stream.DrawLine(line.StartPoint(), line.EndPoint());
}

// The range divided into whole generator steps (halves to the even
// neighbour), one position more than steps. A range of less than half a
// step still has its two ends; a range of no size has one position.
int TklConeEntity::GeneratorCount() const {
  const double u = endAngle_ - startAngle_;
  if (TklUtility::IsZero(u)) return 1;
  const double step = std::fabs(generatorStep_);
  // 50 degrees at a step of 15 gives 3.33, so 3 steps and 4 positions; a full turn gives 24 steps
  // and 25 positions. A zero step counts as one step, which avoids the division.
  const double n = TklUtility::IsZero(step) ? 1.0 : std::fabs(std::nearbyint(u / step));
  return static_cast<int>(std::max(n, 1.0)) + 1;
}

double TklConeEntity::GeneratorAngle(int k) const {
  const int count = GeneratorCount();
  // A single position has no spacing; going on would divide by zero.
  if (count < 2) return startAngle_;
  const double u = endAngle_ - startAngle_;
  // Spacing is the range shared out evenly, not the nominal step, so the last position meets the
  // end angle: 50 degrees over 3 steps gives 16.67 each. The sign of the range is put back below,
  // letting a range run backwards.
  const double spacing = std::fabs(u / (count - 1));
  return startAngle_ + (k - 1) * spacing * FloatSign(u);
}

void TklConeEntity::Draw(TklCADStream& stream) {
  // One arc object serves both ends, so each SetArc must be followed by its Draw before the next;
  // afterwards it holds the end circle.
  endArc_->SetArc(TqmArcRec().MakeFromPlacement(DrawStartFrame(), startAngle_, endAngle_, startRadius_));
  endArc_->Draw(stream);
  endArc_->SetArc(TqmArcRec().MakeFromPlacement(DrawEndFrame(), startAngle_, endAngle_, endRadius_));
  endArc_->Draw(stream);

  const int count = GeneratorCount();
  // Keeps the remainder below from dividing by zero when the stride was set to 0.
  const int stride = std::max(stride_, 1);
  for (int k = 1; k <= count; ++k) {
    // Positions count from 1, so stride 2 over 25 positions keeps 2, 4 and so on to 24, and
    // neither end position is reached.
    if (k % stride != 0) continue;
    const double angle = GeneratorAngle(k);
    bool show;
    // Tested before the last position, so a range of no size, with its single position, follows
    // the rules of the first generator.
    if (k == 1) {
      show = ShowFirstGenerator(stream, angle);
    } else if (k == count) {
      show = ShowLastGenerator(stream, angle);
    } else {
      show = FacesViewer(stream, angle);
    }
    if (show) DrawGenerator(stream, angle);
  }
}

void TklConeEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklConeEntity>(source);
  TklEntity::Assign(source);
  placement_ = other.placement_;
  height_ = other.height_;
  startRadius_ = other.startRadius_;
  endRadius_ = other.endRadius_;
  startAngle_ = other.startAngle_;
  endAngle_ = other.endAngle_;
  option1_ = other.option1_;
  option2_ = other.option2_;
  stride_ = other.stride_;
  drawFlags_ = other.drawFlags_;
  generatorStep_ = other.generatorStep_;
  // Copies into the arc and line this cone already owns; the two cones never share them.
  endArc_->Assign(*other.endArc_);
  auxiliaryLine_->Assign(*other.auxiliaryLine_);
}

// Multiplied after the placement, so the matrix acts in outer coordinates, not along the cone's
// own axes.
void TklConeEntity::Transform(const TqmMatrixRec& matrix) { placement_ = placement_.Multiply(matrix); }

void TklConeEntity::Scale(const TqmPointRec& centre, double factor) {
  placement_ = placement_.TranslateByOriginOffset(centre, factor);
  height_ *= factor;
}
