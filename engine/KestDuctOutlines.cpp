/*
 * Turns a duct part's geometry into drawing calls on a stream; each Draw does nothing when it has
 * no part. The Draw methods read the conduit's three axis points afresh into an OutlineAxis, so
 * nothing is kept between calls. The section outline builds an extrusion entity from that axis and
 * the two end sections and hands it to the stream, while the centre line and centre link draw
 * their lines and markers directly.
 */
#include "engine/KestDuctOutlines.h"

#include "drawing/KelCADStream.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestCriterion.h"
#include "model/KestPart.h"

#include <cmath>

namespace {

constexpr double kOutlineTwoPi = 2.0 * 3.14159265358979323846;

struct OutlineAxis {
  TqmPointRec Start, AxisPoint, End;
};

OutlineAxis OutlineAxisOf(const CritereonTyp& part) {
  const TklMDLMultiConduit& conduit = part.GetConduit();
  OutlineAxis axis;
  axis.Start.MakeFromArray(conduit.GetAxisPoint(0));
  axis.AxisPoint.MakeFromArray(conduit.GetAxisPoint(1));
  axis.End.MakeFromArray(conduit.GetAxisPoint(2));
  return axis;
}

}  // namespace

void TklDuctSectionExtrudeEntity::Assign(const TklEntity& source) {
  // Serves only as the type check, so it has to precede the base copy.
  SourceAs<TklDuctSectionExtrudeEntity>(source);
  TklSectionExtrudeEntity::Assign(source);
}

std::unique_ptr<RadiusRectangleSectionPartyp> TklDuctSectionOutline::SectionAtEnd(int end, const CritereonTyp& part) {
  return part.SectionAtEnd(end);
}

void TklDuctSectionOutline::Draw(TklCADStream& stream) {
  if (part_ == nullptr) return;
  const OutlineAxis axis = OutlineAxisOf(*part_);
  auto entity = TklSectionExtrudeEntity::CreateAs<TklDuctSectionExtrudeEntity>(
      axis.Start, axis.AxisPoint, axis.End, part_->GetConduit().AngleOffset(), SectionAtEnd(0, *part_),
      SectionAtEnd(1, *part_));
  const int radials = TklDuctConstants::Radials();
  // A full turn shared among the radials: 8 radials give a step of about 0.785 radians. A count of
  // 0 or less skips the division and leaves the entity's own step.
  if (radials > 0) entity->SetAngleStep(kOutlineTwoPi / radials);
  stream.AddEntity(entity.release(), false);
}

void DuctCLine::Draw(TklCADStream& stream) {
  if (part_ == nullptr) return;
  const OutlineAxis axis = OutlineAxisOf(*part_);
  stream.DrawLine(axis.Start, axis.End);
  if (axis.AxisPoint.DistanceTo(axis.End) > 1e-9) {
    stream.DrawLine(axis.End, axis.AxisPoint);
    stream.DrawLine(axis.AxisPoint, axis.Start);
  }
}

void DuctCLink::Draw(TklCADStream& stream) {
  if (Part() == nullptr) return;
  const OutlineAxis axis = OutlineAxisOf(*Part());
  stream.DrawLine(axis.Start, axis.End);
  stream.DrawMarker(axis.Start, Partyp::kNodeMarkerSize);
  stream.DrawMarker(axis.End, Partyp::kNodeMarkerSize);
}
