/*
 * Builds a spiral of round, tapered ducts from nine parameters. The generator turns them into
 * stations, each a centre point and a diameter, and Rebuild makes one duct between each pair of
 * neighbours. Edits and scaling change the generator first and then rebuild the whole set. The
 * inner duct set does the drawing, the patterns and the cloning, while a single generated part
 * stands for it in the design.
 */
#include "shapes/KelSpiral.h"

#include "engine/KestDuct.h"
#include "engine/KestEndRecords.h"
#include "engine/KestMatchManager.h"
#include "foundation/KelUnitModule.h"
#include "foundation/KelUtility.h"
#include "shapes/KelGeneratedDuctPart.h"
#include "shapes/KelShapeParameters.h"
#include "shapes/KelShapeTexts.h"

#include <cmath>
#include <numbers>

namespace {

// The two options need different ids, since the helper keeps one list of names per id; with a
// shared id the end type would show the turn directions.
constexpr int kSpiralChoiceLists[] = {0, 1};

bool SpiralWhole(double value) { return std::abs(value - std::round(value)) <= 1e-9; }

}  // namespace

TklSpiralSplineGenerator::TklSpiralSplineGenerator()
    : turnAngle_(270 * std::numbers::pi / 180),
      startDiameter_(800),
      finalDiameter_(400),
      topRadius_(500),
      bottomRadius_(400),
      height_(1200) {
  // The lengths above are in millimetres and become internal units here. The turn angle is in
  // radians and is left alone.
  Scale(TklUnits::LengthPerMillimetre());
}

// Everything is answered as a double, so EditParameter can copy the parameters into one array by
// number.
double TklSpiralSplineGenerator::Value(int parameter) const {
  switch (parameter) {
    case TurnAngleParameter:
      return turnAngle_;
    case StartDiameterParameter:
      return startDiameter_;
    case FinalDiameterParameter:
      return finalDiameter_;
    case TopRadiusParameter:
      return topRadius_;
    case BottomRadiusParameter:
      return bottomRadius_;
    case HeightParameter:
      return height_;
    case TurnDirectionParameter:
      return turnDirection_;
    case EndTypeParameter:
      return endType_;
    case SegmentsParameter:
      return segments_;
    default:
      return 0;
  }
}

// Judges the nine values as a set, because the limit on the turn depends on the segments and the
// end type. A negative turn passes, and the height need only be finite.
bool TklSpiralSplineGenerator::Defines(const double (&v)[9]) {
  // Catches the NaN that EditedValue gives for an entity without a number.
  for (double value : v)
    if (!std::isfinite(value)) return false;
  const double segments = v[SegmentsParameter];
  if (!SpiralWhole(segments) || segments < 3 || segments > kSpiralMaximumSegments) return false;
  for (int choice : {TurnDirectionParameter, EndTypeParameter})
    if (v[choice] != 0 && v[choice] != 1) return false;
  if (!(v[StartDiameterParameter] > 0 && v[FinalDiameterParameter] > 0)) return false;
  if (!(v[TopRadiusParameter] > 0 && v[BottomRadiusParameter] > 0)) return false;
  const double turn = v[TurnAngleParameter];
  if (std::abs(turn) <= 1e-9) return false;
  // Half ends divide by the cosine of the half step.
  return v[EndTypeParameter] == kFullEnds || std::abs(turn / (segments - 1) / 2) < std::numbers::pi / 2 - 1e-9;
}

void TklSpiralSplineGenerator::Store(const double (&v)[9]) {
  turnAngle_ = v[TurnAngleParameter];
  startDiameter_ = v[StartDiameterParameter];
  finalDiameter_ = v[FinalDiameterParameter];
  topRadius_ = v[TopRadiusParameter];
  bottomRadius_ = v[BottomRadiusParameter];
  height_ = v[HeightParameter];
  turnDirection_ = static_cast<int>(v[TurnDirectionParameter]);
  endType_ = static_cast<int>(v[EndTypeParameter]);
  // Rounded first, because a plain cast would turn an accepted 4.9999999999 into 4.
  segments_ = static_cast<int>(std::round(v[SegmentsParameter]));
}

// The change is tried on a copy, so a refusal leaves every parameter as it was. The range test
// also refuses the -1 of an unknown tag.
bool TklSpiralSplineGenerator::EditParameter(int parameter, double value) {
  if (parameter < TurnAngleParameter || parameter > SegmentsParameter) return false;
  double values[9];
  for (int i = 0; i < 9; ++i) values[i] = Value(i);
  values[parameter] = value;
  if (!Defines(values)) return false;
  Store(values);
  return true;
}

// Here d runs from 0 at the top to 1 at the bottom. With height 1200 and diameters 800 and 400, d
// = 0.5 gives a height of 600 and a diameter of 600. Clockwise only mirrors y.
TqmSpiralStationRec TklSpiralSplineGenerator::StationOf(double d, double a, double r) const {
  const double y = r * std::sin(a);
  return {TqmPointRec{}.Make(r * std::cos(a), turnDirection_ == kClockwise ? -y : y, height_ - height_ * d),
          startDiameter_ - d * (startDiameter_ - finalDiameter_)};
}

// The first and last pieces turn half a step, the others a whole one. For 270 degrees in 4
// segments the step is 90, and the stations lie at 0, 45, 135, 225 and 270 degrees, with d at 0,
// 1/6, 1/2, 5/6 and 1.
TqmSpiralStationRec TklSpiralSplineGenerator::HalfStation(int index) const {
  if (index <= 0) return StationOf(0, 0, topRadius_);
  if (index >= segments_) return StationOf(1, turnAngle_, bottomRadius_);
  const double step = turnAngle_ / (segments_ - 1);
  const double half = step / 2;
  const double d = (index - 0.5) / (segments_ - 1);
  // Dividing by the cosine puts the inner stations outside the curve, so that at a constant radius
  // the straight pieces touch the circle instead of cutting inside it. For a half step of 45
  // degrees, radius 450 becomes about 636.
  return StationOf(d, half + step * (index - 1), (topRadius_ - (topRadius_ - bottomRadius_) * d) / std::cos(half));
}

// Equal steps with the stations on the radius itself: 270 degrees in 4 segments gives 67.5 degrees
// per piece.
TqmSpiralStationRec TklSpiralSplineGenerator::FullStation(int index) const {
  const double d = static_cast<double>(index) / segments_;
  return StationOf(d, index * turnAngle_ / segments_, topRadius_ - (topRadius_ - bottomRadius_) * d);
}

TqmSpiralStationRec TklSpiralSplineGenerator::StationAt(int index) const {
  return endType_ == kFullEnds ? FullStation(index) : HalfStation(index);
}

// The factor is not checked by Defines, so it must be positive and finite to keep the diameters
// and radii valid.
void TklSpiralSplineGenerator::Scale(double factor) {
  startDiameter_ *= factor;
  finalDiameter_ *= factor;
  topRadius_ *= factor;
  bottomRadius_ *= factor;
  height_ *= factor;
}

// Design ---------------------------------------------------------------------------

SpiralAssemblytyp::SpiralAssemblytyp()
    : generator_(std::make_unique<TklSpiralSplineGenerator>()),
      ducts_(std::make_unique<Ductsetyp>()),
      parameters_(std::make_unique<TklShapeParameters>(*this)) {
  Rebuild();
  // The callbacks read ducts_ when they run, so the part stays valid across rebuilds, which refill
  // the same set.
  auto part = std::make_unique<GeneratedDuctPartyp>(this, [this](Assemblytyp& layout) {
    ducts_->AddPatternPartsTo(layout);
  });
  part->SetShown([this](bool requested) {
    requested ? ducts_->ShowAllRequestedRepresentations() : ducts_->ShowAllSelectedRepresentations();
  });
  AddPart(std::move(part));
}

SpiralAssemblytyp::~SpiralAssemblytyp() {
  // The part goes before the design it stands for.
  DeleteAll();
}

void SpiralAssemblytyp::Rebuild() {
  ducts_->DeleteAll();
  const TqmMatchOptionsRec options = GeneratedDuctPartyp::TaperedMatch();
  DuctPartyp* previous = nullptr;
  // Each station closes one duct and opens the next, so neighbours share a point and a diameter
  // exactly. N segments use stations 0 to N.
  TqmSpiralStationRec from = generator_->StationAt(0);
  for (int i = 0; i < generator_->Segments(); ++i) {
    const TqmSpiralStationRec to = generator_->StationAt(i + 1);
    auto part = DuctPartyp::CreateFromFrame(TqmLineRec{}.MakeFromPoints(from.Point, to.Point), from.Diameter);
    GeneratedDuctPartyp::MakeRound(*part, from.Diameter, to.Diameter);
    DuctPartyp* made = part.get();
    const int index = ducts_->AddPartAndSignal(std::move(part));
    // Linked through the parts: no search of the design per piece.
    if (previous) {
      (void)ducts_->LinkPartObjects(previous, previous->GetNode(2), made, made->GetNode(1));
      // The previous duct is at index - 1 because the set was emptied first and is filled in
      // order.
      ducts_->SetMatchLinks(index, index - 1, 0, options);
    }
    previous = made;
    from = to;
  }
  // Runs once, after every duct has its links.
  TklMatchManager::AutoMatch(*ducts_);
  ducts_->ShowAllRequestedRepresentations();
}

void SpiralAssemblytyp::DrawDimensions(TklCADStream& stream) {
  const TklSpiralSplineGenerator& g = *generator_;
  TklShapeParameters& p = *parameters_;
  using T = TklShapeTexts;
  using G = TklSpiralSplineGenerator;
  // The number that tags a dimension also reads its value here and stores it in EditParameter, so
  // an edit returns to the same parameter.
  p.Angle(stream, G::TurnAngleParameter, T::Wording(T::TurnAngle), g.Value(G::TurnAngleParameter));
  p.Length(stream, G::StartDiameterParameter, T::Wording(T::StartDiameter), g.Value(G::StartDiameterParameter));
  p.Length(stream, G::FinalDiameterParameter, T::Wording(T::FinalDiameter), g.Value(G::FinalDiameterParameter));
  p.Length(stream, G::TopRadiusParameter, T::Wording(T::TopRadius), g.Value(G::TopRadiusParameter));
  p.Length(stream, G::BottomRadiusParameter, T::Wording(T::BottomRadius), g.Value(G::BottomRadiusParameter));
  p.Length(stream, G::HeightParameter, T::Wording(T::Height), g.Value(G::HeightParameter));
  // The place of a name in the list is the stored value, 0 or 1, so the order of the names must
  // match the generator's constants.
  p.Option(stream, G::TurnDirectionParameter, T::Wording(T::HelixDirection), kSpiralChoiceLists[0],
           {T::Wording(T::Anticlockwise), T::Wording(T::Clockwise)},
           static_cast<int>(g.Value(G::TurnDirectionParameter)));
  p.Option(stream, G::EndTypeParameter, T::Wording(T::EndType), kSpiralChoiceLists[1],
           {T::Wording(T::HalfAngle), T::Wording(T::FullAngle)}, static_cast<int>(g.Value(G::EndTypeParameter)));
  p.Integer(stream, G::SegmentsParameter, T::Wording(T::Segments), g.Segments());
}

void SpiralAssemblytyp::DimensionEdited(TklDimensionEntity* entity, const std::string&, TklEventObject* tag) {
  // A refused value leaves the ducts standing without a rebuild.
  if (!generator_->EditParameter(parameters_->ParameterOf(tag), TklShapeParameters::EditedValue(entity))) {
    TklUtility::Beep();
    return;
  }
  Rebuild();
}

void SpiralAssemblytyp::DrawContent(TklCADStream& stream) { ducts_->DrawRepresentations(stream); }

void SpiralAssemblytyp::ScaleAllAbout(const TqmPointRec& point, double factor) {
  DimensionAssemblytyp::ScaleAllAbout(point, factor);
  // The ducts are made again from the scaled parameters, which keeps the two in step.
  generator_->Scale(factor);
  Rebuild();
}

// The clone is of the duct set, so it carries the ducts without the spiral's parameters.
std::unique_ptr<Assemblytyp> SpiralAssemblytyp::CreateDesignOfClass() const { return ducts_->CreateClone(); }
