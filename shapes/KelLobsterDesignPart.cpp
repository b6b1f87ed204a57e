/*
 * Keeps a private two-part duct design in step with a few parameters and bends it through the
 * inherited lobster code. The constructor builds and links both parts; after that, edits and
 * copies change the parameters, and Regenerate rebuilds the parts from them before the base class
 * bends the result. The parts are just as long as the tangent length, so the largest radius they
 * allow equals Radius and the bend uses both of them whole.
 */
#include "shapes/KelLobsterDesignPart.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelValueDimensionEntities.h"
#include "engine/KestCriterion.h"
#include "engine/KestDuct.h"
#include "foundation/KelUnitModule.h"
#include "foundation/KelUtility.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kLobsterDesignRadius = 150.0;  // millimetres

}  // namespace

LobsterDesignPartyp::LobsterDesignPartyp(bool offerMaxRadius)
    : LobsterPartyp(offerMaxRadius), design_(std::make_unique<Ductsetyp>()) {
  Bend().Radius = kLobsterDesignRadius;
  const int first = design_->AddNewCriterion();
  const int second = design_->AddNewCriterion();
  BuildEndParts();
  // The false flags name end 0 of each part, the ends BuildEndParts puts at the origin.
  design_->LinkPartEnds(first, false, second, false);
  SetDuctDesign(design_.get());
  // B goes before A: SetPartA regenerates at once and would find nothing to bend without B. Both
  // follow SetDuctDesign, which clears the indexes.
  SetPartB(design_->GetCriterion(second));
  SetPartA(design_->GetCriterion(first));
  const double factor = TklUnits::LengthPerMillimetre();
  if (factor != 1.0) {
    ScaleAbout(TqmPointRec{}, factor);
    Regenerate();
  }
}

// Members are destroyed before the base class, so without this call the base would still hold a
// pointer to a deleted design.
LobsterDesignPartyp::~LobsterDesignPartyp() {
  // The bend lets go of its design before the design goes.
  SpecialPartyp::SetDefinition(nullptr);
}

std::unique_ptr<Partyp> LobsterDesignPartyp::Create() const {
  return std::make_unique<LobsterDesignPartyp>(OffersMaxRadius());
}

void LobsterDesignPartyp::Assign(const Partyp& other) {
  LobsterPartyp::Assign(other);
  const auto* bend = dynamic_cast<const LobsterDesignPartyp*>(&other);
  if (!bend) return;
  BendAngle = bend->BendAngle;
  End1Diameter = bend->End1Diameter;
  End2Diameter = bend->End2Diameter;
  // The part indexes are not copied here, as they belong to each bend's own design; the radius
  // limits are worked out again by LimitRadius.
  LobsterTyp& mine = Bend();
  const LobsterTyp& theirs = bend->Bend();
  mine.HalfEnds = theirs.HalfEnds;
  mine.StraightEnds = theirs.StraightEnds;
  mine.Segments = theirs.Segments;
  mine.UseMaxRadius = theirs.UseMaxRadius;
  mine.Radius = theirs.Radius;
  mine.SeamAngle = theirs.SeamAngle;
  mine.Staggered = theirs.Staggered;
  mine.Locked = theirs.Locked;
  Regenerate();
}

bool LobsterDesignPartyp::BuildEndParts() {
  CritereonTyp* first = design_ ? design_->GetCriterion(1) : nullptr;
  CritereonTyp* second = design_ ? design_->GetCriterion(2) : nullptr;
  if (!first || !second) return false;
  // BendAngle is the turn, pi less the angle between the parts, hence a product here where
  // LobsterTyp divides. A 60 degree bend of radius 150 gives 86.6, and MaxRadius gets tan(60
  // degrees) x 86.6 = 150 back.
  const double tangent = std::tan(BendAngle / 2) * Bend().Radius;
  const TqmPointRec end = TqmPointRec{}.Make(tangent, 0, 0).RotatedAboutZ(std::numbers::pi - BendAngle);
  // Both start at the corner, as the bend expects; each round, not a bare
  // centre line.
  LobsterTyp::Segment part;
  part.Start = {0, 0, 0};
  part.End = {tangent, 0, 0};
  part.Diameter0 = part.Diameter1 = End1Diameter;
  LobsterTyp::ApplySegment(*first, part);
  part.End = {end.X, end.Y, end.Z};
  part.Diameter0 = part.Diameter1 = End2Diameter;
  LobsterTyp::ApplySegment(*second, part);
  return true;
}

bool LobsterDesignPartyp::Regenerate() {
  BuildEndParts();
  // A Radius below half the larger diameter gives no bend: with Radius 60 and an end diameter of
  // 150 the limits are 60 and 75, and CanCreate fails.
  return LobsterPartyp::Regenerate();
}

void LobsterDesignPartyp::ScaleAbout(const TqmPointRec& point, double factor) {
  LobsterPartyp::ScaleAbout(point, factor);
  End1Diameter *= factor;
  End2Diameter *= factor;
  // BuildEndParts takes the part lengths from Radius, so an unscaled radius would bring the old
  // size back at the next Regenerate. The angles need no scaling.
  Bend().ScaleRadius(factor);
}

void LobsterDesignPartyp::DrawDimensions(TklCADStream& stream) {
  const TklMeasurement* length = TklUnits::LengthMeasurement();
  const TklMeasurement* angle = TklUnits::AngleMeasurement();
  const auto& names = kParameterNames;
  LobsterTyp& bend = Bend();
  WatchDimensionEntity(stream.AddIntegerDimension(names[0], bend.Segments), &tags_[0]);
  WatchDimensionEntity(stream.AddBooleanDimension(names[1], bend.HalfEnds), &tags_[1]);
  WatchDimensionEntity(stream.AddBooleanDimension(names[2], bend.StraightEnds), &tags_[2]);
  // Slot 3 stays reserved when the option is not offered, so names, tags and the tests in
  // DimensionEdited keep one numbering.
  if (OffersMaxRadius()) WatchDimensionEntity(stream.AddBooleanDimension(names[3], bend.UseMaxRadius), &tags_[3]);
  WatchDimensionEntity(stream.AddFloatDimension(names[4], nullptr, BendAngle, angle), &tags_[4]);
  WatchDimensionEntity(stream.AddFloatDimension(names[5], nullptr, bend.Radius, length), &tags_[5]);
  WatchDimensionEntity(stream.AddFloatDimension(names[6], nullptr, End1Diameter, length), &tags_[6]);
  WatchDimensionEntity(stream.AddFloatDimension(names[7], nullptr, End2Diameter, length), &tags_[7]);
  WatchDimensionEntity(stream.AddFloatDimension(names[8], nullptr, bend.SeamAngle, angle), &tags_[8]);
  WatchDimensionEntity(stream.AddBooleanDimension(names[9], bend.Staggered), &tags_[9]);
}

void LobsterDesignPartyp::DimensionEdited(TklDimensionEntity* entity, const std::string&, TklEventObject* tag) {
  const auto* flag = dynamic_cast<const TklBooleanDimensionEntity*>(entity);
  const auto* number = dynamic_cast<const TklFloatDimensionEntity*>(entity);
  const auto* count = dynamic_cast<const TklIntegerDimensionEntity*>(entity);
  LobsterTyp& bend = Bend();
  bool refused = false;
  // A diameter or radius must be above 0, the bend angle inside (0, pi).
  const auto positive = [&refused](double value, double& field) {
    if (std::isfinite(value) && value > 1e-9) field = value;
    else refused = true;
  };
  // The tag tells which parameter was edited and the cast must agree with its type, so at most one
  // of these branches acts.
  if (tag == &tags_[0] && count) bend.Segments = count->Value();
  if (tag == &tags_[1] && flag) bend.HalfEnds = flag->Value();
  if (tag == &tags_[2] && flag) bend.StraightEnds = flag->Value();
  if (tag == &tags_[3] && flag && OffersMaxRadius()) bend.UseMaxRadius = flag->Value();
  if (tag == &tags_[4] && number) {
    const double value = number->Value();
    if (std::isfinite(value) && value > 1e-9 && value < std::numbers::pi - 1e-9) BendAngle = value;
    else refused = true;
  }
  if (tag == &tags_[5] && number) {
    double radius = number->Value();
    // CheckValue drops the sign first, so -150 is taken as 150; 0 or a locked bend is refused.
    if (bend.CheckValue(radius)) positive(radius, bend.Radius);
    else refused = true;
  }
  if (tag == &tags_[6] && number) positive(number->Value(), End1Diameter);
  if (tag == &tags_[7] && number) positive(number->Value(), End2Diameter);
  if (tag == &tags_[8] && number) bend.SeamAngle = number->Value();
  if (tag == &tags_[9] && flag) bend.Staggered = flag->Value();
  if (refused) TklUtility::Beep();
  // Runs after a refusal too, with the values that were kept.
  Regenerate();
}
