/*
 * Models a duct piece that runs between two elliptical sections, and yields the straight lines
 * joining them. Each section holds its sizes twice, as plain numbers and in an ellipse object; the
 * radial lines read only the ellipses, the dimensions show the numbers. An edit writes the
 * numbers, pushes them into the ellipse, derives the other section when the part is not twisted,
 * and finally reads both sections back, so that numbers, ellipses and scales agree again. Code
 * that changes one side must end with the matching sync or read.
 */
#include "shapes/KelEllipsePart.h"

#include "drawing/KelCADStream.h"
#include "foundation/KelMath.h"
#include "foundation/KelUnitModule.h"
#include "shapes/KelShapeTexts.h"

#include <cmath>
#include <numbers>

namespace {

std::unique_ptr<EllipsePartyp> EllipseInCurrentUnit(bool twisted, double nearWidth, double nearHeight,
                                                    double farWidth, double farHeight) {
  // The constructor takes height before width, the reverse of this helper. The sizes are in
  // millimetres until ScaleAbout converts them.
  auto part = std::make_unique<EllipsePartyp>(twisted, nearHeight, nearWidth, farHeight, farWidth, 182,
                                              DegreesToRadians(15), DegreesToRadians(1));
  part->ScaleAbout(TqmPointRec{}, TklUnits::LengthPerMillimetre());
  return part;
}

}  // namespace

EllipsePartyp::EllipsePartyp() = default;

EllipsePartyp::EllipsePartyp(bool twisted, double nearHeight, double nearWidth, double farHeight, double farWidth,
                             double length, double radialIncrement, double finiteIncrement)
    : RadialPartyp(twisted, length, radialIncrement, finiteIncrement) {
  sections_[0].Width = nearWidth;
  sections_[0].Height = nearHeight;
  // Untwisted, farWidth is ignored and the near proportions decide: 205 / 118 * 98 gives about
  // 170.25, not the 170 that CreateDefault passes.
  sections_[1].Width = twisted ? farWidth : nearWidth / nearHeight * farHeight;
  sections_[1].Height = farHeight;
  SyncEllipse(0);
  SyncEllipse(1);
  sections_[0].Scale = sections_[0].Width / sections_[1].Width;
  sections_[1].Scale = sections_[1].Width / sections_[0].Width;
}

EllipsePartyp::~EllipsePartyp() = default;

std::unique_ptr<Partyp> EllipsePartyp::Create() const { return std::make_unique<EllipsePartyp>(); }

void EllipsePartyp::Assign(const Partyp& other) {
  RadialPartyp::Assign(other);
  const auto* ellipse = dynamic_cast<const EllipsePartyp*>(&other);
  // A source of another part type has given only its base values by now.
  if (!ellipse || ellipse == this) return;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const Section& from = ellipse->sections_[i];
    sections_[i].Ellipse->Assign(*from.Ellipse);
    sections_[i].Width = from.Width;
    sections_[i].Height = from.Height;
    sections_[i].Scale = from.Scale;
  }
  seam_ = ellipse->seam_;
}

std::unique_ptr<EllipsePartyp> EllipsePartyp::CreateDefault() { return EllipseInCurrentUnit(false, 205, 118, 170, 98); }

std::unique_ptr<EllipsePartyp> EllipsePartyp::CreateWizardDefault() {
  return EllipseInCurrentUnit(true, 200, 118, 165, 98);
}

void EllipsePartyp::SyncEllipse(int section) {
  Section& s = sections_[Index(section)];
  s.Ellipse->SetSize(s.Width, s.Height);
}

// Takes the sizes back from the ellipse and renews Scale as the ratio of the widths alone.
void EllipsePartyp::ReadSection(int section) {
  Section& s = sections_[Index(section)];
  const TklEllipse& other = *sections_[Index(1 - section)].Ellipse;
  s.Width = s.Ellipse->Width();
  s.Height = s.Ellipse->Height();
  // A section of no width has no proportion to keep.
  if (other.Width() != 0) s.Scale = s.Width / other.Width();
}

void EllipsePartyp::ReadSections() {
  ReadSection(0);
  ReadSection(1);
}

// Overwrites this section's ellipse with the other's times its own Scale. Width and Height here
// are out of date until ReadSections runs.
void EllipsePartyp::MatchSection(int section) {
  Section& s = sections_[Index(section)];
  s.Ellipse->Assign(*sections_[Index(1 - section)].Ellipse);
  s.Ellipse->Scale(s.Scale);
}

// A new scale rebuilds the edited section from the other one. A new width or height in an
// untwisted part instead makes the other section follow by its stored Scale: with 205 x 118 and
// 170.25 x 98, setting the near width to 410 gives a far end of about 340.5 x 98.
bool EllipsePartyp::EditSection(int section, int parameter, double value) {
  if (SameFloat(value, 0)) return false;
  Section& s = sections_[Index(section)];
  if (parameter == ScaleOf(section)) {
    s.Scale = std::fabs(value);
    SyncEllipse(section);
    MatchSection(section);
  } else {
    (parameter == WidthOf(section) ? s.Width : s.Height) = value;
    SyncEllipse(section);
    if (!IsTwisted()) MatchSection(1 - section);
  }
  // Must come last: read earlier, Scale would change before MatchSection had used it.
  ReadSections();
  return true;
}

bool EllipsePartyp::EditParameter(int parameter, double value) {
  if (!std::isfinite(value)) return false;
  switch (parameter) {
    case Seam:
      seam_ = value;
      return true;
    case Twisted:
      // The base takes the flag first, as IsTwisted is asked right after. Turning twist on leaves
      // both sections as they are.
      if (!RadialPartyp::EditParameter(parameter, value)) return false;
      if (!IsTwisted()) {
        // The far section takes the near one's proportions.
        sections_[1].Width = sections_[0].Width / sections_[0].Height * sections_[1].Height;
        SyncEllipse(1);
        ReadSections();
      }
      return true;
    case Width0:
    case Height0:
    case Scale0:
      return EditSection(0, parameter, value);
    case Width1:
    case Height1:
    case Scale1:
      return EditSection(1, parameter, value);
    default:
      return RadialPartyp::EditParameter(parameter, value);
  }
}

TqmLineRec EllipsePartyp::RadialLineAt(int /*segment*/, double angle) const {
  // The seam shifts the angle equally at both ends, so it moves the lines round the part without
  // changing its shape.
  const double t = angle + seam_;
  const TqmPointRec p0 = sections_[0].Ellipse->PointAt(t);
  const TqmPointRec far = sections_[1].Ellipse->PointAt(t);
  const TqmPointRec p1 = TqmPointRec{}.Make(far.X + GetWidthEccent(), far.Y + GetHeightEccent(), GetLength());
  return TqmLineRec{}.MakeFromPoints(p0, p1);
}

void EllipsePartyp::DrawSectionDimensions(int section, TklCADStream& stream) {
  using T = TklShapeTexts;
  constexpr double pi = std::numbers::pi;
  // The section's points are those of the radial lines at these angles.
  auto at = [this, section](double angle) {
    const TqmLineRec line = RadialLineAt(0, angle);
    return section == 0 ? line.StartPoint() : line.EndPoint();
  };
  const Section& s = sections_[Index(section)];
  stream.BeginDimensionGroup(T::Wording(T::End) + std::to_string(section + 1));
  Parameters().Line(stream, WidthOf(section), T::Wording(T::Width), at(0), at(pi), s.Width);
  Parameters().Line(stream, HeightOf(section), T::Wording(T::Height), at(pi / 2), at(3 * pi / 2), s.Height);
  // Twisted sections have independent proportions, so no single ratio describes them.
  if (!IsTwisted()) Parameters().Number(stream, ScaleOf(section), T::Wording(T::Scale), s.Scale);
  stream.EndDimensionGroup();
}

void EllipsePartyp::DrawDimensions(TklCADStream& stream) {
  using T = TklShapeTexts;
  Parameters().Line(stream, Length, T::Wording(T::Length), TqmPointRec{}.Make(0, 0, 0),
                    TqmPointRec{}.Make(0, 0, GetLength()), GetLength());
  Parameters().Angle(stream, Seam, T::Wording(T::Seam), seam_);
  DrawRadialDimensions(stream, true);
  DrawSectionDimensions(0, stream);
  DrawSectionDimensions(1, stream);
}

void EllipsePartyp::ScaleAbout(const TqmPointRec& point, double factor) {
  // The ellipses are scaled first and the numbers read from them last; one common factor leaves
  // the ratio between the sections unchanged.
  sections_[0].Ellipse->Scale(factor);
  sections_[1].Ellipse->Scale(factor);
  RadialPartyp::ScaleAbout(point, factor);
  ReadSections();
}
