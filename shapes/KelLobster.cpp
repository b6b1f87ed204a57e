/*
 * Replaces the corner between two joined parts of a design with a mitred chain of segments. Build
 * first runs CanCreate, which stores the facing ends and clamps Radius; GenerateSegments then
 * reads those members and computes the whole bend as plain data, and BuildIntoDesign edits the
 * design from that data. A bend that cannot be computed thus fails before the design is touched.
 * ReadCorner supplies the geometry to both the radius limit and the generation, so the facing ends
 * must be known before either runs.
 */
#include "shapes/KelLobster.h"

#include "engine/KestConduit.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestDuct.h"
#include "engine/KestEndRelation.h"
#include "shapes/KelLobsterPart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kTiny = 1e-9;

TqmXYZArray Add(const TqmXYZArray& a, const TqmXYZArray& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
TqmXYZArray Sub(const TqmXYZArray& a, const TqmXYZArray& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
TqmXYZArray Scale(const TqmXYZArray& a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }
double Dot(const TqmXYZArray& a, const TqmXYZArray& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const TqmXYZArray& a) { return std::sqrt(Dot(a, a)); }

// The facing end of a part towards the other: 0 or 1, -1 when the two are
// not joined end to end there.
int FacingEnd(const TqmEndRelationRec& relation) {
  if (relation.ThisCodes[1] == 2) return 0;
  if (relation.ThisCodes[2] == 2) return 1;
  return -1;
}

}  // namespace

bool LobsterTyp::FindFacingEnds() {
  if (!design_ || !design_->GetCriterion(PartA) || !design_->GetCriterion(PartB) || PartA == PartB) return false;
  TqmEndRelationRec ofA, ofB;
  design_->RelateParts(PartA, PartB, ofA);
  design_->RelateParts(PartB, PartA, ofB);
  const int a = FacingEnd(ofA), b = FacingEnd(ofB);
  if (a < 0 || b < 0) return false;
  // Stored only once both are known, so a failed call leaves the earlier ends in place.
  FacingEndA = a;
  FacingEndB = b;
  return true;
}

bool LobsterTyp::ReadCorner(Corner& corner) const {
  const CritereonTyp* a = design_ ? design_->GetCriterion(PartA) : nullptr;
  const CritereonTyp* b = design_ ? design_->GetCriterion(PartB) : nullptr;
  if (!a || !b) return false;
  // Both axes are taken from the corner outwards, whichever end faces it.
  corner.Point = a->GetEndPoint(FacingEndA);
  corner.FarA = a->GetEndPoint(1 - FacingEndA);
  corner.FarB = b->GetEndPoint(1 - FacingEndB);
  const TqmXYZArray alongA = Sub(corner.FarA, corner.Point);
  // B is measured from its own facing end, not from Point, so its length and direction hold even
  // if the two ends do not coincide exactly.
  const TqmXYZArray alongB = Sub(corner.FarB, b->GetEndPoint(FacingEndB));
  corner.LengthA = Length(alongA);
  corner.LengthB = Length(alongB);
  // The negated comparisons make a NaN length fail too.
  if (!(corner.LengthA > kTiny) || !(corner.LengthB > kTiny)) return false;
  corner.DirA = Scale(alongA, 1.0 / corner.LengthA);
  corner.DirB = Scale(alongB, 1.0 / corner.LengthB);
  // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
  corner.Theta = std::acos(std::clamp(Dot(corner.DirA, corner.DirB), -1.0, 1.0));
  return std::isfinite(corner.Theta);
}

bool LobsterTyp::MaxRadius(double& radius) const {
  Corner corner;
  if (!ReadCorner(corner)) return false;
  const double t = std::tan(corner.Theta / 2);
  // Parts leaving the corner in one direction, or in line, make no bend.
  if (std::abs(t) < kTiny || std::numbers::pi - corner.Theta < kTiny) return false;
  // The tangent point may not pass the far end of the shorter part. At a right angle with lengths
  // 300 and 200 the tangent is 1 and the limit 200.
  radius = t * std::min(corner.LengthA, corner.LengthB);
  return true;
}

bool LobsterTyp::MinRadius(double& radius) const {
  const CritereonTyp* a = design_ ? design_->GetCriterion(PartA) : nullptr;
  const CritereonTyp* b = design_ ? design_->GetCriterion(PartB) : nullptr;
  if (!a || !b) return false;
  radius = std::max(a->Diameter(FacingEndA), b->Diameter(FacingEndB)) / 2;
  return true;
}

bool LobsterTyp::LimitRadius() {
  MaxRadiusValue = 0.0;
  if (!MaxRadius(MaxRadiusValue) || !MinRadius(MinRadiusValue) || MaxRadiusValue < MinRadiusValue) return false;
  // With limits 75 and 200 and UseMaxRadius off, a Radius of 300 becomes 200 and one of 50 becomes
  // 75; with it on, Radius becomes 200. The failing return above leaves Radius as it was.
  if (UseMaxRadius || Radius > MaxRadiusValue) Radius = MaxRadiusValue;
  if (Radius < MinRadiusValue) Radius = MinRadiusValue;
  return true;
}

bool LobsterTyp::CheckValue(double& value) const {
  value = std::abs(value);
  return !Locked;
}

bool LobsterTyp::Build() {
  if (!CanCreate()) return false;
  Generation generation;
  return GenerateSegments(generation, Radius) && BuildIntoDesign(generation);
}

bool LobsterTyp::GenerateSegments(Generation& generation, double radius) const {
  generation = Generation{};
  Corner corner;
  if (!ReadCorner(corner) || !(radius > 0) || std::numbers::pi - corner.Theta < kTiny) return false;
  int n = Segments;
  bool straight = StraightEnds;
  if (!HalfEnds) {
    // The two extra segments stand in for parts A and B and are stretched to their far ends below,
    // so they keep a constant diameter.
    n += 2;
    straight = true;
  }
  // A single segment would make the divisor 2n - 2 zero.
  if (n < 2) return false;
  const double t = radius / std::tan(corner.Theta / 2);
  const double bend = std::numbers::pi - corner.Theta;
  // A 90 degree bend with n = 5 gives d = 11.25 degrees: the two end segments turn by that much,
  // the three between them by 22.5.
  const double d = bend / (2 * n - 2);
  // The local frame: X along A from the corner, B on the -Y side, so the arc
  // centre lies at (T, -R).
  const TqmXYZArray& ex = corner.DirA;
  const TqmXYZArray across = Sub(corner.DirB, Scale(ex, Dot(corner.DirB, ex)));
  const TqmXYZArray ey = Scale(across, -1.0 / Length(across));
  const auto world = [&](double x, double y) { return Add(corner.Point, Add(Scale(ex, x), Scale(ey, y))); };
  const TqmXYZArray tangentA = world(t, 0);
  const TqmXYZArray tangentB = Add(corner.Point, Scale(corner.DirB, t));
  // At the largest radius the tangent point lands on the far end of the shorter part; the
  // tolerance, which grows with lengths above 1, still counts it as whole use after rounding.
  generation.KindA = std::abs(t - corner.LengthA) < kTiny * std::max(1.0, corner.LengthA) ? 1 : 2;
  generation.KindB = std::abs(t - corner.LengthB) < kTiny * std::max(1.0, corner.LengthB) ? 1 : 2;
  if (t > corner.LengthA + kTiny * std::max(1.0, corner.LengthA) ||
      t > corner.LengthB + kTiny * std::max(1.0, corner.LengthB))
    return false;

  double total = 0.0;
  TqmXYZArray start = tangentA;
  // Mitre points lie outside the arc so that the segment axes touch it. For k = 1 the angle is d,
  // so y is R - R = 0 and the first segment lies on A's axis.
  const double mitre = radius / std::cos(d);
  for (int k = 1; k <= n; ++k) {
    Segment segment;
    segment.AxisAngle = SeamAngle + (Staggered && k % 2 == 0 ? std::numbers::pi : 0.0);
    const double a = (2 * k - 1) * d;
    segment.Start = start;
    // The chain closes on tangentB itself, not on a rounded arc point, and each end is handed on
    // as the next start, so the joints have no gaps.
    segment.End = k == n ? tangentB : world(t - mitre * std::sin(a), mitre * std::cos(a) - radius);
    total += Length(Sub(segment.End, segment.Start));
    start = segment.End;
    generation.Segments.push_back(segment);
  }

  // Parts A and B become cylinders of their far-end diameters.
  const CritereonTyp& a = *design_->GetCriterion(PartA);
  const CritereonTyp& b = *design_->GetCriterion(PartB);
  double dA = a.Diameter(1 - FacingEndA);
  double dB = b.Diameter(1 - FacingEndB);
  std::size_t first = 0, last = generation.Segments.size();
  if (straight) {
    Segment& head = generation.Segments.front();
    Segment& tail = generation.Segments.back();
    head.Diameter0 = head.Diameter1 = dA;
    tail.Diameter0 = tail.Diameter1 = dB;
    // The straight ends take no part in the taper, so their lengths leave the total it is spread
    // over.
    total -= Length(Sub(head.End, head.Start)) + Length(Sub(tail.End, tail.Start));
    first = 1;
    last -= 1;
  }
  // The taper keeps the mitres round: the ends grow by 1 / cos of its angle.
  const double alpha = total > 0 ? std::asin(std::clamp((dB - dA) * 0.5 / total, -1.0, 1.0)) : 0.0;
  // For diameters 75 and 150 over a total of 300, sin alpha is 37.5 / 300 = 0.125 and the ends
  // become about 75.6 and 151.2.
  dA /= std::cos(alpha);
  dB /= std::cos(alpha);
  double s = 0.0;
  for (std::size_t k = first; k < last; ++k) {
    Segment& segment = generation.Segments[k];
    segment.Diameter0 = dA + (dB - dA) * s / total;
    s += Length(Sub(segment.End, segment.Start));
    // Taken at the same s as the next tapered segment's Diameter0, so neighbours in the taper meet
    // with equal diameters.
    segment.Diameter1 = dA + (dB - dA) * s / total;
  }

  const auto endData = [](const CritereonTyp& part, int facing, const TqmXYZArray& facingPoint, double diameter) {
    Segment end;
    end.Start = facing == 0 ? facingPoint : part.GetEndPoint(0);
    end.End = facing == 1 ? facingPoint : part.GetEndPoint(1);
    end.Diameter0 = end.Diameter1 = diameter;
    end.AxisAngle = part.GetAxisAngle();
    return end;
  };
  generation.EndA = endData(a, FacingEndA, generation.KindA == 2 ? tangentA : corner.Point,
                            a.Diameter(1 - FacingEndA));
  generation.EndB = endData(b, FacingEndB, generation.KindB == 2 ? tangentB : b.GetEndPoint(FacingEndB),
                            b.Diameter(1 - FacingEndB));
  if (!HalfEnds) {
    generation.Segments.front().Start = corner.FarA;
    generation.Segments.back().End = corner.FarB;
  }
  return true;
}

void LobsterTyp::ApplySegment(CritereonTyp& part, const Segment& data) {
  // A new criterion has neither end nodes nor a section.
  if (part.NodeCount() == 0) {
    part.AddNode(0.0);
    part.AddNode(1.0);
  }
  part.GetConduit().SetAxisPoints({data.Start, data.End, data.End});
  part.SetDiameter(0, data.Diameter0);
  part.SetDiameter(1, data.Diameter1);
  part.SetAxisAngle(data.AxisAngle);
  // The round section its diameters ask for.
  if (auto* duct = dynamic_cast<DuctPartyp*>(&part)) {
    duct->SetRoundSection();
  } else {
    // Exact comparison is enough: a constant-diameter segment gets the same value at both ends.
    const TklSectionKind kind = data.Diameter0 == data.Diameter1 ? TklSectionKind::Cylinder : TklSectionKind::Cone;
    part.GetConduit().SetSectionKind(static_cast<std::uint8_t>(kind));
  }
}

bool LobsterTyp::BuildIntoDesign(const Generation& generation) {
  CritereonSetTyp* design = design_;
  if (!design || generation.Segments.empty() || !design->GetCriterion(PartA) || !design->GetCriterion(PartB))
    return false;
  // Indexes can shift when parts are deleted, so the parts are found again by id below.
  const std::int32_t idA = design->GetPart(PartA)->GetID();
  const std::int32_t idB = design->GetPart(PartB)->GetID();
  // The corner joint is undone first, which frees both facing ends for the chain. UnlinkPartEnd
  // takes the ends as 1 and 2, hence the + 1.
  design->UnlinkPartEnd(PartA, FacingEndA + 1);
  design->UnlinkPartEnd(PartB, FacingEndB + 1);

  std::vector<std::int32_t> ids;
  for (const Segment& data : generation.Segments) {
    const int index = design->AddNewCriterion();
    ApplySegment(*design->GetCriterion(index), data);
    ids.push_back(design->GetPart(index)->GetID());
    // Counts on AddNewCriterion giving consecutive indexes, so that index - 1 is the previous
    // segment.
    if (ids.size() > 1) design->LinkPartEnds(index - 1, true, index, false);
  }
  const int first = design->IndexOfPartID(ids.front());
  const int last = design->IndexOfPartID(ids.back());

  ApplySegment(*design->GetCriterion(PartA), generation.EndA);
  ApplySegment(*design->GetCriterion(PartB), generation.EndB);
  std::vector<std::int32_t> doomed;
  // A part the bend uses whole, or the extra end segment replaces, goes; the
  // segment takes its place at its far end, beside its other neighbours.
  if (generation.KindA == 2 && HalfEnds) {
    // A shortened part stays, with its facing end linked to the start of the chain. The flag is
    // true for end 1, so the other branch, testing for 0, picks the far end.
    design->LinkPartEnds(PartA, FacingEndA == 1, first, false);
  } else {
    design->LinkPartEnds(first, false, PartA, FacingEndA == 0);
    doomed.push_back(idA);
  }
  if (generation.KindB == 2 && HalfEnds) {
    design->LinkPartEnds(PartB, FacingEndB == 1, last, true);
  } else {
    design->LinkPartEnds(last, true, PartB, FacingEndB == 0);
    doomed.push_back(idB);
  }
  // Deleted only after the linking above, which still needs A and B, and by id because the first
  // deletion can shift the index of the second.
  for (std::int32_t id : doomed) design->DeletePart(design->IndexOfPartID(id));

  for (std::int32_t id : {idA, idB}) {
    if (const int index = design->IndexOfPartID(id); index > 0) design->GetPart(index)->ShowSelectedRepresentation();
  }
  for (std::int32_t id : ids) design->GetPart(design->IndexOfPartID(id))->ShowSelectedRepresentation();
  FirstNewIndex = design->IndexOfPartID(ids.front());
  LastNewIndex = design->IndexOfPartID(ids.back());
  return true;
}

bool ProbeLobster(Ductsetyp& design, CritereonTyp& first, CritereonTyp& second) {
  // Asked through the lobster part, as the wizard will build it.
  LobsterPartyp probe;
  // The design comes first because setting it clears both part indexes. PartA is written directly,
  // since SetPartA would also regenerate the probe.
  probe.SetDuctDesign(&design);
  probe.SetPartB(&second);
  probe.Bend().PartA = first.IndexInOwner();
  return probe.CanCreate();
}
