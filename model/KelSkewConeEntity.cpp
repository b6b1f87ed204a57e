/*
 * Builds a cone whose end circle is shifted sideways, by splitting it into a straight cone and a
 * translation. Initialise projects the end centre onto the axis, lets the base class set up the
 * straight cone to that foot, and keeps the remaining offset as the skew in local coordinates. The
 * end frame and the distances are worked out from that skew and the base placement when asked for.
 * The module settings live beside it: Start creates them, Stop drops them, and outside that span
 * the getters fall back to fixed values.
 */
#include "model/KelSkewConeEntity.h"

#include "drawing/KelColor.h"
#include "drawing/KelDrawColorPacket.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelLine.h"
#include "foundation/KelMath.h"

#include <memory>

namespace {

// The three setting pointers are borrowed, while the packet is owned here. Null pointers mean that
// Start has not run or Stop has.
struct SkewConeModule {
  TklBooleanGlobalVariable* ShowSeams = nullptr;
  TklFloatGlobalVariable* GlobalNetAngle = nullptr;
  TklBooleanGlobalVariable* UseGlobalNetAngle = nullptr;
  std::unique_ptr<TklDrawColorPacket> SeamPacket;
};

// A function-local static is built on first call, so the getters work even before Start and do not
// depend on the order of static initialisation.
SkewConeModule& Module() {
  static SkewConeModule module;
  return module;
}

}  // namespace

void TklSkewConeEntity::Start() {
  auto& module = Module();
  module.ShowSeams = TklBooleanGlobalVariable::Create(true, "Show Seams");
  // The default of 5 degrees gives 72 steps to a full turn and lies well inside the two bounds.
  module.GlobalNetAngle = TklFloatGlobalVariable::CreateBounded("Global Net Angle", DegreesToRadians(5), kMinNetAngle,
                                                                kMaxNetAngle);
  module.UseGlobalNetAngle = TklBooleanGlobalVariable::Create(true, "Use Global Net Angle");
  module.SeamPacket = std::make_unique<TklDrawColorPacket>();
  for (int state : {1, 3}) {
    module.SeamPacket->SetPenColor(state, ColorFuchsia);
    module.SeamPacket->SetFillColor(state, ColorFuchsia);
  }
}

// The settings manager frees the settings.
void TklSkewConeEntity::Stop() {
  // The pointers are cleared and not deleted, so later getter calls find null and take their
  // fallbacks.
  auto& module = Module();
  module.ShowSeams = nullptr;
  module.GlobalNetAngle = nullptr;
  module.UseGlobalNetAngle = nullptr;
  module.SeamPacket.reset();
}

// The fallback of true matches the default given in Start, so callers see the same answer before
// start-up as with an untouched setting.
bool TklSkewConeEntity::ShowSeams() { return Module().ShowSeams ? Module().ShowSeams->Value() : true; }

// Without the setting the call is dropped, and the value is not remembered for a later Start.
void TklSkewConeEntity::SetShowSeams(bool show) {
  if (Module().ShowSeams) Module().ShowSeams->SetValue(show);
}

double TklSkewConeEntity::GlobalNetAngle() {
  return Module().GlobalNetAngle ? Module().GlobalNetAngle->Value() : DegreesToRadians(5);
}

bool TklSkewConeEntity::UseGlobalNetAngle() {
  return Module().UseGlobalNetAngle ? Module().UseGlobalNetAngle->Value() : true;
}

// Borrowed from the module and null outside the span from Start to Stop.
TklDrawColorPacket* TklSkewConeEntity::SeamColorPacket() { return Module().SeamPacket.get(); }

// The identity skew makes a new cone a straight one until Initialise runs.
TklSkewConeEntity::TklSkewConeEntity() : skew_(IdentityMatrix) {}

TklOwnedEntity<TklSkewConeEntity> TklSkewConeEntity::Create(const TqmPointRec& startCentre,
                                                            const TqmPointRec& axisPoint, const TqmPointRec& endCentre,
                                                            double roll, double startAngle, double endAngle,
                                                            double startRadius, double endRadius) {
  TklOwnedEntity<TklSkewConeEntity> cone(new TklSkewConeEntity);
  cone->Initialise(startCentre, axisPoint, endCentre, roll, startAngle, endAngle, startRadius, endRadius);
  return cone;
}

// With start (0,0,0), axis point (10,0,0) and end centre (10,3,0), the foot is (10,0,0), the
// height 10 and the skew a sideways move of 3.
void TklSkewConeEntity::Initialise(const TqmPointRec& startCentre, const TqmPointRec& axisPoint,
                                   const TqmPointRec& endCentre, double roll, double startAngle, double endAngle,
                                   double startRadius, double endRadius) {
  const TqmLineRec axis = TqmLineRec().MakeFromPoints(startCentre, axisPoint);
  const TqmPointRec foot = axis.ProjectPoint(endCentre);
  InitialiseBetween(startCentre, foot, roll, startAngle, endAngle, startRadius, endRadius);
  // Must follow InitialiseBetween, since the skew is measured in the placement that call has just
  // set. Both points go through the same inverse, so their difference is free of the cone's
  // position and keeps only the local offset.
  const TqmMatrixRec toLocal = GetPlacement().Inverse();
  skew_ = TqmMatrixRec().MakeTranslation(toLocal.TransformPoint(foot).VectorTo(toLocal.TransformPoint(endCentre)));
}

TqmMatrixRec TklSkewConeEntity::SkewedEndFrame() const {
  // The left factor acts first. The placement has to come last, because the height and the skew
  // are both local coordinates.
  return TqmMatrixRec().MakeTranslationXYZ(Height(), 0, 0).Multiply(skew_).Multiply(GetPlacement());
}

double TklSkewConeEntity::CentreDistance() const { return StartCentre().DistanceTo(EndCentre()); }

// Compares the origins of the skewed and straight end frames, so a straight cone gives 0 and the
// example at Initialise gives 3.
double TklSkewConeEntity::SkewDistance() const {
  return SkewedEndCentre().DistanceTo(EndFrame().TransformPoint(TqmPointRec().Make(0, 0, 0)));
}

TqmPointRec TklSkewConeEntity::SkewedEndCentre() const {
  return SkewedEndFrame().TransformPoint(TqmPointRec().Make(0, 0, 0));
}

// The base part brings the placement over, and the skew must come with it because it is expressed
// in that placement's coordinates.
void TklSkewConeEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklSkewConeEntity>(source);
  TklConeEntity::Assign(source);
  skew_ = other.skew_;
}
