/*
 * Describes flat cross-sections of parts: a rectangle with four corner radii, and circles, ovals
 * and plainer rectangles derived from it. The rectangle stores a width and an array holding the
 * height and then the radii, and its geometry asks Radius() for each corner, so a shape can derive
 * its radii from fewer stored numbers. Drawing uses a frame with X along the height and Y along
 * the width, starting at a corner of the bounding rectangle; CornerCentre and EdgeLine use a
 * centred frame in the YZ plane instead. Dimensions are drawn with a tag per parameter, and an
 * edit finds its way back to the stored value through that tag.
 */
#include "model/KestSection.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "foundation/KelException.h"
#include "foundation/KelMath.h"
#include "foundation/KelText.h"
#include "foundation/KelUnitModule.h"
#include "model/KestSectionTexts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

TqmPointRec At(double x, double y) { return TqmPointRec().Make(x, y, 0); }

constexpr double kCos45 = std::numbers::sqrt2 / 2;

}  // namespace

// ---------------------------------------------------------------------------
// Sections

void SectionPartyp::Start() { TklSectionTexts::Register(); }

void SectionPartyp::Stop() { TklSectionTexts::Forget(); }

SectionPartyp::SectionPartyp() : name_(TklSectionTexts::Wording(TklSectionTexts::Section)) {}

// Makes a section with default values and copies nothing from this one; Assign does the copying.
// Each shape has its own Create so that the result keeps its class.
std::unique_ptr<Partyp> SectionPartyp::Create() const { return std::make_unique<SectionPartyp>(); }

void SectionPartyp::Assign(const Partyp& other) {
  DimensionPartyp::Assign(other);
  // A part that is not a section hands over only what the base class copies; name and flag then
  // stay as they were.
  if (const auto* section = dynamic_cast<const SectionPartyp*>(&other)) {
    name_ = section->name_;
    sectionFlag_ = section->sectionFlag_;
  }
}

TqmPointRec SectionPartyp::Centre() const { return TqmPointRec().Make(0, 0, 0); }

TqmVectorRec SectionPartyp::Normal() const { return TqmVectorRec().Make(0, 0, 1); }

TqmMatrixRec SectionPartyp::SectionFrame() const {
  return TqmMatrixRec().MakeFrameXZ(Centre(), Normal(), TqmVectorRec().Make(-1, 0, 0)).Inverse();
}

// The class test must come first in subclasses too: the radius rectangle casts the other section
// without a check once this has passed.
bool SectionPartyp::SameShapeAs(const SectionPartyp& other) const { return PartClass() == other.PartClass(); }

// True means the amount was accepted, not that it failed. The plain section has no size to change.
bool SectionPartyp::Inflate(double) { return true; }

// ---------------------------------------------------------------------------
// The radius rectangle

RadiusRectangleSectionPartyp::RadiusRectangleSectionPartyp() {
  SetName(TklSectionTexts::Wording(TklSectionTexts::RadiusRectangle));
}

RadiusRectangleSectionPartyp::RadiusRectangleSectionPartyp(double height, double width,
                                                           const std::vector<double>& radii)
    : RadiusRectangleSectionPartyp() {
  SetValues(radii, height, width);
}

std::unique_ptr<Partyp> RadiusRectangleSectionPartyp::Create() const {
  return std::make_unique<RadiusRectangleSectionPartyp>();
}

void RadiusRectangleSectionPartyp::Assign(const Partyp& other) {
  SectionPartyp::Assign(other);
  if (const auto* section = dynamic_cast<const RadiusRectangleSectionPartyp*>(&other)) {
    width_ = section->width_;
    values_ = section->values_;
  }
}

// Missing radii become 0 and those after the fourth are ignored: {5} with height 60 stores 60, 5,
// 0, 0, 0. The height shares the array with the radii, at index 0.
void RadiusRectangleSectionPartyp::SetValues(const std::vector<double>& radii, double height, double width) {
  for (int i = 1; i <= 4; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    values_[static_cast<std::size_t>(i)] = k < radii.size() ? radii[k] : 0.0;
  }
  values_[0] = height;
  width_ = width;
}

void RadiusRectangleSectionPartyp::SetStoredRadius(int i, double radius) {
  // The range test keeps index 0, the height, from being overwritten as a radius.
  if (i >= 1 && i <= 4) values_[static_cast<std::size_t>(i)] = radius;
}

// Geometry goes through here rather than to the stored radii, because the circle and the
// shared-radius shapes answer with one value for all corners.
double RadiusRectangleSectionPartyp::Radius(int i) const { return StoredRadius(i); }

// Corners run 1 to 4 from negative Y, positive Z by way of positive Y, with the origin in the
// middle. For width 100, height 60 and radius 10, corner 1 is at Y = 10 - 50 = -40, Z = 30 - 10 =
// 20.
TqmPointRec RadiusRectangleSectionPartyp::CornerCentre(int i) const {
  const double w = Width() / 2;
  const double h = Height() / 2;
  const double r = Radius(i);
  switch (i) {
    case 1:
      return TqmPointRec().Make(0, r - w, h - r);
    case 2:
      return TqmPointRec().Make(0, w - r, h - r);
    case 3:
      return TqmPointRec().Make(0, w - r, r - h);
    case 4:
      return TqmPointRec().Make(0, r - w, r - h);
    default:
      return TqmPointRec().Make(0, 0, 0);
  }
}

// Edge i runs from corner i to the next, edge 4 back to corner 1, and each end is cut back by that
// corner's radius. With the sizes above, edge 1 goes from Y -40 to 40 at Z 30.
TqmLineRec RadiusRectangleSectionPartyp::EdgeLine(int i) const {
  const double w = Width() / 2;
  const double h = Height() / 2;
  auto line = [](double y1, double z1, double y2, double z2) {
    return TqmLineRec().MakeFromPoints(TqmPointRec().Make(0, y1, z1), TqmPointRec().Make(0, y2, z2));
  };
  switch (i) {
    case 1:
      return line(Radius(1) - w, h, w - Radius(2), h);
    case 2:
      return line(w, h - Radius(2), w, Radius(3) - h);
    case 3:
      return line(w - Radius(3), -h, Radius(4) - w, -h);
    case 4:
      return line(-w, Radius(4) - h, -w, h - Radius(1));
    default:
      return TqmLineRec().SetDefault();
  }
}

bool RadiusRectangleSectionPartyp::IsCircle() const {
  const double r = Radius(1);
  for (int i = 2; i <= 4; ++i) {
    if (!SameFloat(Radius(i), r)) return false;
  }
  // Equal radii alone are not enough: radius 10 makes a circle at 20 by 20, but a shape with
  // straight sides at 20 by 30.
  return SameFloat(2 * r, Width()) && SameFloat(2 * r, Height());
}

RadiusRectangleSectionPartyp::Outline RadiusRectangleSectionPartyp::Sizes() const {
  return {Width(), Height(), {Radius(1), Radius(2), Radius(3), Radius(4)}};
}

// Uses the drawing frame, measured from the bounding corner and not from the middle. The corner
// must be 1 to 4, since it indexes R before the switch. Height 60, width 100 and radius 10 put
// corner 3 at (50, 90).
TqmPointRec RadiusRectangleSectionPartyp::Outline::Centre(int corner) const {
  const double r = R[static_cast<std::size_t>(corner - 1)];
  switch (corner) {
    case 1:
      return At(r, r);
    case 2:
      return At(r, W - r);
    case 3:
      return At(H - r, W - r);
    default:
      return At(H - r, r);
  }
}

// The farthest reach between two opposite corner arcs is the distance of their centres plus both
// radii. Height 60, width 100 and radius 10 give 89.44 + 20 = 109.44; a circle's centres coincide,
// leaving its diameter.
double RadiusRectangleSectionPartyp::DiagonalExtent() const {
  const Outline o = Sizes();
  return std::max(o.Centre(1).DistanceTo(o.Centre(3)) + o.R[0] + o.R[2],
                  o.Centre(2).DistanceTo(o.Centre(4)) + o.R[1] + o.R[3]);
}

TqmPointRec RadiusRectangleSectionPartyp::Centre() const { return TqmPointRec().Make(Height() / 2, Width() / 2, 0); }

bool RadiusRectangleSectionPartyp::SameShapeAs(const SectionPartyp& other) const {
  if (!SectionPartyp::SameShapeAs(other)) return false;
  const auto& section = static_cast<const RadiusRectangleSectionPartyp&>(other);
  if (!SameFloat(width_, section.width_)) return false;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    // Compares stored numbers, height included, and not what Radius() derives from them.
    if (!SameFloat(values_[i], section.values_[i])) return false;
  }
  return true;
}

bool RadiusRectangleSectionPartyp::Inflate(double amount) {
  double largest = 0;
  for (int i = 1; i <= 4; ++i) largest = std::max(largest, StoredRadius(i));
  // Without any positive radius the width and height change by the amount; otherwise only the
  // radii do.
  if (FloatLessOrEqual(largest, 0)) {
    if (!FloatGreaterOrEqual(width_, -amount) || !FloatGreaterOrEqual(values_[0], -amount)) return false;
    width_ += amount;
    values_[0] += amount;
    return true;
  }
  // All four are tested before any is changed, so a refusal leaves the section as it was: an
  // amount of -2 is refused when one radius is 1, even if the others are 3.
  for (int i = 1; i <= 4; ++i) {
    if (!FloatGreaterOrEqual(StoredRadius(i), -amount)) return false;
  }
  for (int i = 1; i <= 4; ++i) values_[static_cast<std::size_t>(i)] += amount;
  return true;
}

// The point is ignored, as the section stores sizes and no position. Height and radii scale along
// with the width, which keeps the proportions.
void RadiusRectangleSectionPartyp::ScaleAbout(const TqmPointRec&, double factor) {
  width_ *= factor;
  for (double& value : values_) value *= factor;
}

void RadiusRectangleSectionPartyp::DrawRepresentation(TklCADStream& stream) {
  stream.AddLabelDimension(TklSectionTexts::Wording(TklSectionTexts::Type), GetName());
  const Outline o = Sizes();
  const double w = o.W;
  const double h = o.H;
  const auto& r = o.R;
  const TqmVectorRec normal = TqmVectorRec().Make(0, 0, 1);
  // The outline is one closed loop, each piece starting where the last ended. For height 60, width
  // 100 and radius 10, this line runs from (0, 10) to (0, 90) and the arc goes on to (10, 100).
  stream.DrawLine(At(0, r[0]), At(0, w - r[1]));
  stream.DrawArc(o.Centre(2), normal, At(0, w - r[1]), At(r[1], w), r[1]);
  stream.DrawLine(At(r[1], w), At(h - r[2], w));
  stream.DrawArc(o.Centre(3), normal, At(h - r[2], w), At(h, w - r[2]), r[2]);
  stream.DrawLine(At(h, w - r[2]), At(h, r[3]));
  stream.DrawArc(o.Centre(4), normal, At(h, r[3]), At(h - r[3], 0), r[3]);
  stream.DrawLine(At(h - r[3], 0), At(r[0], 0));
  stream.DrawArc(o.Centre(1), normal, At(r[0], 0), At(0, r[0]), r[0]);
  DrawDimensions(stream);
}

// DrawRow also knows Radius, Diameter and RootRadius; they carry the tags of rows listed here and
// would show the same stored values twice.
std::vector<RadiusRectangleSectionPartyp::Row> RadiusRectangleSectionPartyp::DimensionRows() const {
  return {Row::Width, Row::Height, Row::TLRadius, Row::TRRadius, Row::BRRadius, Row::BLRadius};
}

void RadiusRectangleSectionPartyp::DrawDimensions(TklCADStream& stream) {
  for (Row row : DimensionRows()) DrawRow(stream, row);
}

void RadiusRectangleSectionPartyp::DrawRow(TklCADStream& stream, Row row) {
  using Texts = TklSectionTexts;
  const TklMeasurement* length = TklUnits::LengthMeasurement();
  const Outline o = Sizes();
  const double w = o.W;
  const double h = o.H;
  auto line = [&](Texts::Key label, const TqmPointRec& a, const TqmPointRec& b, double value, Parameter tag) {
    // The tag is what DimensionEdited compares to tell which value was changed.
    WatchDimensionEntity(stream.AddLineDimension(Texts::Wording(label), a, b, 1, value, nullptr, length), Tag(tag));
  };
  // From the corner's centre, 45 degrees out through its arc.
  auto corner = [&](Texts::Key label, int i, double dx, double dy, Parameter tag) {
    const double r = o.R[static_cast<std::size_t>(i - 1)];
    const TqmPointRec c = o.Centre(i);
    // dx and dy are signs pointing away from the section's middle. Corner 1 with radius 10 has its
    // centre at (10, 10), and the line ends on the arc at (2.93, 2.93).
    line(label, c, At(c.X + dx * r * kCos45, c.Y + dy * r * kCos45), r, tag);
  };
  switch (row) {
    case Row::Width:
      line(Texts::Width, At(h / 2, 0), At(h / 2, w), w, WidthValue);
      break;
    case Row::Height:
      line(Texts::Height, At(0, w / 2), At(h, w / 2), h, HeightValue);
      break;
    case Row::TLRadius:
      corner(Texts::TLRadius, 1, -1, -1, Radius1);
      break;
    case Row::TRRadius:
      corner(Texts::TRRadius, 2, -1, 1, Radius2);
      break;
    case Row::BRRadius:
      corner(Texts::BRRadius, 3, 1, 1, Radius3);
      break;
    case Row::BLRadius:
      corner(Texts::BLRadius, 4, 1, -1, Radius4);
      break;
    case Row::Radius:
      corner(Texts::Radius, 1, -1, -1, Radius1);
      break;
    case Row::Diameter: {
      // Runs through the centre at 45 degrees and assumes the height equals the width. A width of
      // 20 gives (2.93, 2.93) to (17.07, 17.07), which is 20 long.
      const double half = w / 2;
      const double lo = half - half * kCos45;
      const double hi = half + half * kCos45;
      line(Texts::Diameter, At(lo, lo), At(hi, hi), w, WidthValue);
      break;
    }
    case Row::RootRadius:
      WatchDimensionEntity(stream.AddFloatDimension(Texts::Wording(Texts::RootRadius), nullptr, o.R[0], length),
                           Tag(Radius1));
      break;
  }
}

void RadiusRectangleSectionPartyp::DimensionEdited(TklDimensionEntity* entity, const std::string&,
                                                   TklEventObject* tag) {
  const auto* value = dynamic_cast<const TklFloatDimensionEntity*>(entity);
  if (!value) return;
  for (int p = 0; p < ParameterCount; ++p) {
    const auto parameter = static_cast<Parameter>(p);
    // A tag that matches is still ignored when the shape does not let that parameter be edited.
    if (tag == Tag(parameter) && EditsParameter(parameter)) StoreEdit(parameter, value->DisplayValue());
  }
}

void RadiusRectangleSectionPartyp::StoreEdit(Parameter parameter, double value) {
  switch (parameter) {
    case WidthValue:
      width_ = value;
      break;
    case HeightValue:
      values_[0] = value;
      break;
    default:
      // Maps Radius1 to 1 and so on, which needs the four radius parameters to stay consecutive
      // and in corner order.
      SetStoredRadius(parameter - Radius1 + 1, value);
      break;
  }
}

// ---------------------------------------------------------------------------
// The shapes

CircleFourSectionPartyp::CircleFourSectionPartyp(double diameter) {
  SetName(TklSectionTexts::Wording(TklSectionTexts::Circle));
  // No radii are stored; Radius() works them out from the width.
  SetValues({}, diameter, diameter);
}

std::unique_ptr<Partyp> CircleFourSectionPartyp::Create() const { return std::make_unique<CircleFourSectionPartyp>(); }

// Half the width at each corner makes the four arcs meet, so the straight edges shrink to nothing.
double CircleFourSectionPartyp::Radius(int) const { return Width() / 2; }

bool CircleFourSectionPartyp::Inflate(double amount) {
  // The amount is added to the diameter, not the radius: 20 and 3 give 23, while -25 is refused.
  if (!FloatGreaterOrEqual(StoredWidth(), -amount)) return false;
  SetStoredWidth(StoredWidth() + amount);
  SetStoredHeight(StoredWidth());
  return true;
}

void CircleFourSectionPartyp::StoreEdit(Parameter parameter, double value) {
  // The diameter row is tagged as the width, so this is the edit to accept; the height follows to
  // keep the shape round.
  if (parameter != WidthValue) return;
  SetStoredWidth(value);
  SetStoredHeight(value);
}

RectangleSectionPartyp::RectangleSectionPartyp(double height, double width) {
  SetName(TklSectionTexts::Wording(TklSectionTexts::Rectangle));
  SetValues({}, height, width);
}

std::unique_ptr<Partyp> RectangleSectionPartyp::Create() const { return std::make_unique<RectangleSectionPartyp>(); }

SharedRadiusRectangleSectionPartyp::SharedRadiusRectangleSectionPartyp(double height, double width, double radius) {
  SetName(TklSectionTexts::Wording(TklSectionTexts::CommonRadiusRectangle));
  // Only the first radius slot is filled. The other three stay 0 and are not used by Radius(),
  // which returns the first for every corner.
  SetValues({radius}, height, width);
}

std::unique_ptr<Partyp> SharedRadiusRectangleSectionPartyp::Create() const {
  return std::make_unique<SharedRadiusRectangleSectionPartyp>();
}

double SharedRadiusRectangleSectionPartyp::Radius(int) const { return StoredRadius(1); }

RootRadiusRectangleSectionPartyp::RootRadiusRectangleSectionPartyp(double height, double width, double radius)
    : SharedRadiusRectangleSectionPartyp(height, width, radius) {
  // Replaces the name the base constructor has just set, so it has to come after it.
  SetName(TklSectionTexts::Wording(TklSectionTexts::RootRadiusRectangle));
}

std::unique_ptr<Partyp> RootRadiusRectangleSectionPartyp::Create() const {
  return std::make_unique<RootRadiusRectangleSectionPartyp>();
}

HighOvalSectionPartyp::HighOvalSectionPartyp(double height, double radius)
    : SharedRadiusRectangleSectionPartyp(height, 0, radius) {
  SetName(TklSectionTexts::Wording(TklSectionTexts::HighOval));
}

std::unique_ptr<Partyp> HighOvalSectionPartyp::Create() const { return std::make_unique<HighOvalSectionPartyp>(); }

WideOvalSectionPartyp::WideOvalSectionPartyp(double width, double radius)
    : SharedRadiusRectangleSectionPartyp(0, width, radius) {
  SetName(TklSectionTexts::Wording(TklSectionTexts::WideOval));
}

std::unique_ptr<Partyp> WideOvalSectionPartyp::Create() const { return std::make_unique<WideOvalSectionPartyp>(); }
