/*
 * Sweeps the lines of a duct between two oval sections. Each section is kept twice: as the numbers
 * shown for editing and as an oval that solves them into arcs. An edit writes a number, SyncOval
 * passes the numbers to the oval, MatchOval re-derives the partner section, and ReadOvals brings
 * the solved values back into both records. Line generation takes its angles from the near oval
 * and evaluates them on both.
 */
#include "shapes/KelOvalPart.h"

#include "drawing/KelCADStream.h"
#include "foundation/KelMath.h"
#include "foundation/KelUnitModule.h"
#include "model/KelArcPolygonEntity.h"
#include "model/KestTransformedPart.h"
#include "shapes/KelShapeTexts.h"
#include "shapes/KelSweepManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

OvalPartyp::OvalPartyp() = default;

OvalPartyp::OvalPartyp(double length, double radialIncrement, double finiteIncrement)
    : RadialPartyp(false, length, radialIncrement, finiteIncrement) {}

OvalPartyp::~OvalPartyp() = default;

std::unique_ptr<Partyp> OvalPartyp::Create() const { return std::make_unique<OvalPartyp>(); }

// The ovals sit behind owning pointers, so their contents are assigned and each duct keeps its own
// pair. A source of another kind passes on only what the base class copies.
void OvalPartyp::Assign(const Partyp& other) {
  RadialPartyp::Assign(other);
  const auto* oval = dynamic_cast<const OvalPartyp*>(&other);
  if (!oval || oval == this) return;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    sections_[i].Oval->Assign(*oval->sections_[i].Oval);
    sections_[i].Values = oval->sections_[i].Values;
  }
  showRadial_ = oval->showRadial_;
  seam_ = oval->seam_;
  seamSegment_ = oval->seamSegment_;
  symmetry_ = oval->symmetry_;
}

std::unique_ptr<OvalPartyp> OvalPartyp::Make(std::uint8_t symmetry, double r1, double r2, double d, double b1,
                                             double b2, double length, double radialIncrement,
                                             double finiteIncrement) {
  auto part = std::make_unique<OvalPartyp>(length, radialIncrement, finiteIncrement);
  part->symmetry_ = symmetry;
  // The order must follow SectionParameter: width, end radii, side radii, scale.
  for (Section& section : part->sections_) section.Values = {d, r1, r2, b1, b2, 1};
  // Both ovals must be set before either is read, because ReadOval divides by the other section's
  // width. With equal sections both scales come out as 1.
  part->SyncOvals();
  part->ReadOvals();
  return part;
}

std::unique_ptr<OvalPartyp> OvalPartyp::CreateAsymmetric(double r1, double r2, double d, double b1, double b2,
                                                         double length, double radialIncrement,
                                                         double finiteIncrement) {
  return Make(1, r1, r2, d, b1, b2, length, radialIncrement, finiteIncrement);
}

std::unique_ptr<OvalPartyp> OvalPartyp::CreateSymmetric(double r, double d, double b, double length,
                                                        double radialIncrement, double finiteIncrement) {
  return Make(0, r, r, d, b, b, length, radialIncrement, finiteIncrement);
}

std::unique_ptr<OvalPartyp> OvalPartyp::CreateAsymmetricDefault() {
  auto part = CreateAsymmetric(50, 100, 250, -300, 250, 200, DegreesToRadians(15), DegreesToRadians(1));
  part->ScaleAbout(TqmPointRec{}, TklUnits::LengthPerMillimetre());
  return part;
}

std::unique_ptr<OvalPartyp> OvalPartyp::CreateSymmetricDefault() {
  auto part = CreateSymmetric(50, 250, 250, 200, DegreesToRadians(15), DegreesToRadians(1));
  part->ScaleAbout(TqmPointRec{}, TklUnits::LengthPerMillimetre());
  return part;
}

std::unique_ptr<EntityPartyp> OvalPartyp::CreateArcPolygonPart() {
  const double scale = TklUnits::LengthPerMillimetre();
  TklOwnedEntity<TklArcPolygonEntity> polygon(new TklArcPolygonEntity);
  polygon->AddVertexXYZ(0, -150 * scale, 0, 300 * scale);
  polygon->AddVertexXYZ(0, 150 * scale, 0, 100 * scale);
  for (int bridge = 0; bridge < 2; ++bridge) polygon->ReplaceBridge(bridge, std::make_unique<TklLineBridge>());
  // The circles and bridges are all in place before this one recomputation, and only then does the
  // polygon pass to the entity part.
  polygon->RecomputeAll();
  return std::make_unique<EntityPartyp>(TklOwnedEntity<>(polygon.release()));
}

double OvalPartyp::SectionValue(int section, SectionParameter parameter) const {
  return parameter >= 0 && parameter < SectionParameterCount ? Record(section).Values[parameter] : 0;
}

// Passes one section's numbers to its oval; the section's scale is not among them, as only
// MatchOval applies it.
void OvalPartyp::SyncOval(int section) {
  const auto& v = Record(section).Values;
  // Both ovals take the flag even though one section is synced. ReadOval sets the duct's symmetry
  // from the oval it reads, so an old flag in the other oval would undo the change.
  for (Section& each : sections_) each.Oval->SetSymmetric(IsSymmetric() ? 1 : 0);
  Record(section).Oval->SetValues(v[Radius1], v[Radius2], v[Width], v[Arc1], v[Arc2]);
}

void OvalPartyp::SyncOvals() {
  SyncOval(1);
  SyncOval(2);
}

void OvalPartyp::ReadOval(int section) {
  Section& s = Record(section);
  const TklOval& oval = *s.Oval;
  // 3 - section names the partner: 2 for 1, and 1 for 2. Widths of 250 and 125 give section 1 the
  // scale 2 and section 2 the scale 0.5.
  const double otherWidth = Record(3 - section).Oval->Length();
  s.Values[Width] = oval.Length();
  s.Values[Radius1] = oval.EndRadius(1);
  s.Values[Radius2] = oval.EndRadius(2);
  s.Values[Arc1] = oval.SideRadius(1);
  s.Values[Arc2] = oval.SideRadius(2);
  // A section of no width has no proportion to keep.
  if (otherWidth != 0) s.Values[Scale] = oval.Length() / otherWidth;
  SetSymmetric(oval.IsSymmetric());
}

void OvalPartyp::ReadOvals() {
  ReadOval(1);
  ReadOval(2);
}

// Uses the stored scale before ReadOvals derives it anew. With scale 0.5 and a partner 250 wide,
// this section becomes 125 wide, and the partner's scale is then read back as 2.
void OvalPartyp::MatchOval(int section) {
  Section& s = Record(section);
  const TklOval& other = *Record(3 - section).Oval;
  s.Oval->Assign(other);
  s.Oval->Scale(s.Values[Scale]);
  ReadOvals();
}

// Arc length is radius times angle, so a larger radius needs a smaller step. With R 50 and B 250
// the factor is 0.2: 15 degrees on the end arc becomes 3 degrees on the side arc, the same
// distance along both.
double OvalPartyp::IncrementFactor(int segment) const {
  if (IsEndSegment(segment)) return 1;
  const TklOval& near = Oval(1);
  const double side = near.ElementRadius(1);
  // A side arc of no radius has no proportion to step by.
  return side != 0 ? near.ElementRadius(0) / side : 1;
}

// An arc may run toward falling angles, so the sign turns a positive seam toward the arc's end. On
// an arc from 100 to 80 degrees a seam of 5 gives 85, and a seam of 20 would give 70 but is held
// at 80. The bounds are sorted because clamp needs the lower one first.
double OvalPartyp::SeamAngle() const {
  const TqmArcRec arc = Oval(1).ElementArc(SegmentArc(0));
  const double middle = (arc.StartAngle + arc.EndAngle) / 2;
  const double sign = arc.EndAngle - arc.StartAngle < 0 ? -1 : 1;
  return std::clamp(middle + sign * seam_, std::min(arc.StartAngle, arc.EndAngle),
                    std::max(arc.StartAngle, arc.EndAngle));
}

bool OvalPartyp::MarksCoarseLines(int segment) const {
  switch (showRadial_) {
    case kShowAll:
      return true;
    case kShowEnds:
      return IsEndSegment(segment);
    case kShowArcs:
      return !IsEndSegment(segment);
    default:
      return false;
  }
}

std::unique_ptr<TklSweepManager> OvalPartyp::CreateSweepManager(int segment) const {
  const TqmArcRec arc = Oval(1).ElementArc(SegmentArc(segment));
  // The first and last segments lie on the same arc and meet at the seam. With seam segment 0 the
  // five segments run over arcs 1, 2, 3, 0 and 1: the first from the seam to the arc's end, the
  // last from its start to the seam.
  const double start = segment == 0 ? SeamAngle() : arc.StartAngle;
  const double end = segment == SegmentCount() - 1 ? SeamAngle() : arc.EndAngle;
  const double factor = IncrementFactor(segment);
  return std::make_unique<TklSweepManager>(segment, start, end, GetRadialIncrement() * factor,
                                           GetFiniteIncrement() * factor);
}

TqmArcRec OvalPartyp::ArcOf(int section, int arc) const {
  // Section 1 fills places 0 to 3 and section 2 places 4 to 7, so arc 3 of section 2 is at 7.
  // Outside GenerateLines the arc is solved afresh.
  if (arcsKept_) return arcs_[static_cast<std::size_t>((section == 1 ? 0 : 4) + arc)];
  return Oval(section).ElementArc(arc);
}

void OvalPartyp::GenerateLines(TklRadialsManager& manager) const {
  for (int arc = 0; arc < 4; ++arc) {
    arcs_[static_cast<std::size_t>(arc)] = Oval(1).ElementArc(arc);
    arcs_[static_cast<std::size_t>(4 + arc)] = Oval(2).ElementArc(arc);
  }
  // Raised only once all eight arcs are stored. While it is up, RadialLineAt reads the kept arcs,
  // so the ovals must not change during the generation, and two generations of the same part must
  // not overlap.
  arcsKept_ = true;
  // Forgotten however the generation ends.
  struct KeepArcs {
    bool& Kept;
    ~KeepArcs() { Kept = false; }
  } keep{arcsKept_};
  RadialPartyp::GenerateLines(manager);
}

// One angle serves both ends because the sections are similar, which makes the points correspond.
// The ovals know nothing of the duct's length or eccentricities; both are added here to the far
// point only.
TqmLineRec OvalPartyp::RadialLineAt(int segment, double angle) const {
  const int arc = SegmentArc(segment);
  const TqmPointRec p0 = ArcOf(1, arc).PointAtAngle(angle);
  const TqmPointRec far = ArcOf(2, arc).PointAtAngle(angle);
  const TqmPointRec p1 =
      TqmPointRec{}.Make(far.X + GetWidthEccent(), far.Y + GetHeightEccent(), far.Z + GetLength());
  return TqmLineRec{}.MakeFromPoints(p0, p1);
}

void OvalPartyp::DrawSeam(TklCADStream& stream) { DrawSeamLine(stream, RadialLineAt(0, SeamAngle())); }

// Refusals come before anything is stored, so a refused value leaves both sections as they were.
// Side radii may be negative, while a scale loses its sign.
bool OvalPartyp::EditSection(int section, SectionParameter parameter, double value) {
  Section& s = Record(section);
  switch (parameter) {
    case Width:
    case Radius1:
    case Radius2:
      if (value <= 0 || SameFloat(value, 0)) return false;
      break;
    default:
      if (SameFloat(value, 0)) return false;
      break;
  }
  // A new scale re-derives this section from the other. Any other value makes this section the
  // reference and re-derives the other with the other's own scale: if section 2 has scale 0.5, a
  // solved width of 300 in section 1 gives 150 in section 2.
  if (parameter == Scale) {
    s.Values[Scale] = std::fabs(value);
    SyncOval(section);
    MatchOval(section);
  } else {
    s.Values[parameter] = value;
    SyncOval(section);
    MatchOval(3 - section);
  }
  return true;
}

bool OvalPartyp::EditParameter(int parameter, double value) {
  // NaN compares false with everything, so it would slip past tests such as value <= 0; it is
  // turned away first.
  if (!std::isfinite(value)) return false;
  // An option must be a whole number inside its list, which also keeps the casts below within
  // range.
  const auto option = [value](int count) { return value >= 0 && value < count && value == std::floor(value); };
  switch (parameter) {
    case Symmetry:
      if (!option(2)) return false;
      symmetry_ = static_cast<std::uint8_t>(value);
      SyncOvals();
      ReadOvals();
      return true;
    case ShowRadial:
      if (!option(4)) return false;
      showRadial_ = static_cast<std::uint8_t>(value);
      return true;
    case SeamSeg:
      if (!option(4)) return false;
      seamSegment_ = static_cast<int>(value);
      return true;
    case Seam:
      seam_ = value;
      return true;
    default:
      break;
  }
  const int first = FirstSectionParameter;
  // The twelve section parameters lie in two runs of six. Offset 8 from the first falls in section
  // 2, and 8 % 6 = 2 is Radius2.
  if (parameter >= first && parameter < first + 2 * SectionParameterCount) {
    const int section = parameter < first + SectionParameterCount ? 1 : 2;
    return EditSection(section, static_cast<SectionParameter>((parameter - first) % SectionParameterCount), value);
  }
  return RadialPartyp::EditParameter(parameter, value);
}

void OvalPartyp::DrawSectionDimensions(int section, TklCADStream& stream) {
  using T = TklShapeTexts;
  const Section& s = Record(section);
  const TklOval& oval = *s.Oval;
  const bool far = section == 2;
  auto centre = [&](int arc) {
    const TqmPointRec c = oval.ElementCentre(arc);
    return far ? TqmPointRec{}.Make(c.X + GetWidthEccent(), c.Y + GetHeightEccent(), c.Z + GetLength()) : c;
  };
  auto moved = [](const TqmPointRec& p, double dx, double dy) { return TqmPointRec{}.Make(p.X + dx, p.Y + dy, p.Z); };
  const bool symmetric = IsSymmetric();
  const std::string one = symmetric ? "" : "-1";
  const auto& v = s.Values;
  stream.BeginDimensionGroup(T::Wording(T::End) + std::to_string(section));
  Parameters().Line(stream, ParameterOf(section, Width), T::Wording(T::Width), centre(0), centre(2), v[Width]);
  Parameters().Line(stream, ParameterOf(section, Radius1), T::Wording(T::Radius) + one, centre(0),
                    moved(centre(0), 0, -v[Radius1]), v[Radius1]);
  Parameters().Line(stream, ParameterOf(section, Arc1), T::Wording(T::Arc) + one, centre(1),
                    moved(centre(1), v[Arc1], 0), v[Arc1]);
  // A symmetric section shows one radius and one arc, without a number after the caption; the
  // second pair appears only on an asymmetric one.
  if (!symmetric) {
    Parameters().Line(stream, ParameterOf(section, Radius2), T::Wording(T::Radius) + "-2", centre(2),
                      moved(centre(2), 0, v[Radius2]), v[Radius2]);
    Parameters().Line(stream, ParameterOf(section, Arc2), T::Wording(T::Arc) + "-2", centre(3),
                      moved(centre(3), -v[Arc2], 0), v[Arc2]);
  }
  Parameters().Number(stream, ParameterOf(section, Scale), T::Wording(T::Scale), v[Scale]);
  stream.EndDimensionGroup();
}

void OvalPartyp::DrawDimensions(TklCADStream& stream) {
  using T = TklShapeTexts;
  enum OptionList { SymmetryList, ShowRadialList, SeamSegList };
  Parameters().Option(stream, Symmetry, T::Wording(T::Symmetry), SymmetryList,
                      {T::Wording(T::Symmetric), T::Wording(T::Asymmetric)}, symmetry_);
  Parameters().Option(stream, ShowRadial, T::Wording(T::ShowRadial), ShowRadialList,
                      {T::Wording(T::None), T::Wording(T::Ends), T::Wording(T::Arcs), T::Wording(T::All)},
                      showRadial_);
  Parameters().Line(stream, Length, T::Wording(T::Length), TqmPointRec{}.Make(0, 0, 0),
                    TqmPointRec{}.Make(0, 0, GetLength()), GetLength());
  Parameters().Angle(stream, Seam, T::Wording(T::Seam), seam_);
  const std::string arc = T::Wording(T::Arc);
  const std::string rad = T::Wording(T::Rad);
  // The captions stand in the order of seamSegment_, which starts at the first side arc: choices
  // 0, 1, 2 and 3 put the seam on arcs 1, 2, 3 and 0.
  Parameters().Option(stream, SeamSeg, T::Wording(T::SeamSeg), SeamSegList,
                      {"1-" + arc, "2-" + rad, "3-" + arc, "4-" + rad}, seamSegment_);
  DrawRadialDimensions(stream, false);
  DrawSectionDimensions(1, stream);
  DrawSectionDimensions(2, stream);
}

void OvalPartyp::ScaleAbout(const TqmPointRec& point, double factor) {
  for (Section& section : sections_) section.Oval->Scale(factor);
  RadialPartyp::ScaleAbout(point, factor);
  // The numbers are read back from the scaled ovals. Both widths change by the same factor, so the
  // sections' scales relative to each other stay.
  ReadOvals();
}
