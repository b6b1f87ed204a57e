#include "engine/KestWeldRefusal.h"

#include "engine/KestBookPack.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestCriterion.h"
#include "engine/KestIntersectionBook.h"
#include "foundation/KelMath.h"
#include "foundation/KelString.h"
#include "foundation/KelText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct RefusalTextEntry {
  const char* Key;
  const char* Default;
};

// Indexed by TklWeldRefusal; None has no text.
constexpr std::array<RefusalTextEntry, 13> kRefusalTexts{{
    {"", ""},
    {"WELD_DIAMETER_STR", "diameter must be a finite number above 0"},
    {"WELD_END_DIAMETER_STR", "end diameter must be a finite number above 0"},
    {"WELD_AXIS_POINTS_STR", "the axis points must be finite numbers"},
    {"WELD_NO_LENGTH_STR", "the part has no length"},
    {"WELD_SECTION_SIZES_STR", "the section sizes must be finite numbers"},
    {"WELD_SECTION_ANGLES_STR", "the section angles must be finite numbers"},
    {"WELD_JOINT_CANNOT_CLOSE_STR",
     "its joint with part %s1 cannot close: the two sections reach unequally far past the plane of the bend"},
    {"WELD_JOINT_ROUND_MEETS_FLAT_STR",
     "its joint with part %s1 cannot be developed: a round edge of one section lies on a flat side of the other"},
    {"WELD_JOINT_IN_LINE_STR",
     "its joint with part %s1 cannot be developed: the parts meet in line with sections that do not match, so their "
     "walls never cross"},
    {"WELD_JOINT_NOT_STRAIGHT_STR",
     "its joint with part %s1 cannot be developed: a tapered or oblique part meets the other at a bend, and their "
     "ends do not mirror"},
    {"WELD_NO_SOUND_CUT_AT_JOINT_STR", "its cut at its joint with part %s1 leaves no sound pattern"},
    {"WELD_NO_SOUND_RESULT_STR", "its cuts at its joints leave no sound pattern"},
}};

std::array<TklText*, kRefusalTexts.size()>& RefusalTexts() {
  static std::array<TklText*, kRefusalTexts.size()> texts{};
  return texts;
}

bool UsableDiameter(double d) { return std::isfinite(d) && d > 0; }

bool FiniteProfile(const TqmEndProfileRec& p) {
  return std::isfinite(p.Corner) && std::isfinite(p.ExtraWidth) && std::isfinite(p.ExtraHeight) &&
         std::isfinite(p.Diameter);
}

bool FinitePoint(const TqmPointRec& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

// Twice the area the outline encloses in the plane of ring position (a
// face's angles after those of the faces before it, the stretch of the
// first face before the seam after all of them) by position along the
// part, against the box it spans there: near 0 for an outline that runs
// along one generator and back. Points are added in the outline's order.
class GirthArea {
 public:
  // Wrap: the ring position a turn on, (LastFace + 1) * FaceTurn.
  GirthArea(const TklBISBook& book, double wrap) : book_(&book), wrap_(wrap) {}
  static constexpr double kFaceTurn = 8.0;

  void Add(const TklPCTPoint& p, double v) {
    const double u = p.Face() * kFaceTurn + p.AngleValue() + (book_->PointAfterFirstAngle(p) ? 0.0 : wrap_);
    if (first_) {
      u0_ = uLow_ = uHigh_ = u;
      v0_ = vLow_ = vHigh_ = v;
      first_ = false;
    } else {
      area_ += uPrevious_ * v - u * vPrevious_;
    }
    uLow_ = std::min(uLow_, u);
    uHigh_ = std::max(uHigh_, u);
    vLow_ = std::min(vLow_, v);
    vHigh_ = std::max(vHigh_, v);
    uPrevious_ = u;
    vPrevious_ = v;
  }

  bool EnclosesGirth() const {
    const double area = area_ + (uPrevious_ * v0_ - u0_ * vPrevious_);
    return std::abs(area) > FineTolerance * (uHigh_ - uLow_) * (vHigh_ - vLow_);
  }

 private:
  const TklBISBook* book_;
  double wrap_;
  double area_ = 0;
  double uLow_ = 0, uHigh_ = 0, vLow_ = 0, vHigh_ = 0;
  bool first_ = true;
  double u0_ = 0, v0_ = 0, uPrevious_ = 0, vPrevious_ = 0;
};

}  // namespace

// One walk over the points: each is read once, for its finite place and,
// on a plate outline while no girth is found yet, for the area.
bool WeldResultIsSound(const TklBISBook& book) {
  const TklPCKPackManager& packs = book.PackManager();
  bool anyPlate = false;
  bool girth = false;
  bool anyFace = false;
  const double wrap = (book.LastFace() + 1) * GirthArea::kFaceTurn;
  for (TklPCKPack* pack = packs.FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    const bool plate = pack->Kind() == static_cast<std::uint8_t>(LineKind::Plate);
    const bool measure = plate && !girth;
    GirthArea area(book, wrap);
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) {
      const double parameter = p->Parameter();
      if (!FinitePoint(p->Position()) || !FinitePoint(p->DrawPosition()) || !std::isfinite(parameter)) return false;
      if (measure) area.Add(*p, parameter);
    }
    if (plate) {
      anyPlate = true;
      girth = girth || area.EnclosesGirth();
    }
    anyFace = anyFace || pack->Kind() == static_cast<std::uint8_t>(LineKind::Face);
  }
  return anyPlate ? girth : anyFace;
}

TklWeldRefusal WeldRefusalOf(const CritereonTyp& part) {
  if (!part.HasSection()) return TklWeldRefusal::None;
  const TklMDLMultiConduit& conduit = part.GetConduit();
  const double d0 = conduit.Diameter(0);
  const double d1 = conduit.Diameter(1);
  if (!UsableDiameter(d0)) return TklWeldRefusal::Diameter;
  if (!UsableDiameter(d1)) return TklWeldRefusal::EndDiameter;
  for (int i = 0; i < 3; ++i) {
    const TqmXYZArray p = conduit.GetAxisPoint(i);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return TklWeldRefusal::AxisPoints;
  }
  // No length against the part's own size: the same at any scale.
  const double length = conduit.AxisPointDistance(1);
  if (!(length > FineTolerance * std::max(d0, d1))) return TklWeldRefusal::NoLength;
  if (!FiniteProfile(conduit.GetEndProfile(0)) || !FiniteProfile(conduit.GetEndProfile(1)))
    return TklWeldRefusal::SectionSizes;
  if (!std::isfinite(conduit.AngleOffset()) || !std::isfinite(conduit.AngleStep()) ||
      !std::isfinite(conduit.StartAngle()) || !std::isfinite(conduit.EndAngle()))
    return TklWeldRefusal::SectionAngles;
  return TklWeldRefusal::None;
}

std::string WeldRefusalText(TklWeldRefusal refusal, std::int32_t jointPartID) {
  const auto index = static_cast<std::size_t>(refusal);
  if (refusal == TklWeldRefusal::None || index >= kRefusalTexts.size()) return {};
  const TklText* text = RefusalTexts()[index];
  const std::string reason = text != nullptr ? text->GetText() : kRefusalTexts[index].Default;
  return TklString::ReplaceAll(reason, "%s1", std::to_string(jointPartID));
}

void KestWeldRefusal::Start() {
  for (std::size_t k = 1; k < kRefusalTexts.size(); ++k)
    RefusalTexts()[k] = CurrentTextClass::CreateText(kRefusalTexts[k].Key, kRefusalTexts[k].Default);
}

// The text layer frees the texts.
void KestWeldRefusal::Stop() { RefusalTexts() = {}; }
