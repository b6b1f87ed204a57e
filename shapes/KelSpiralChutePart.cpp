/*
 * Joins a chute generator, which keeps the parameters, to the chain of round ducts built from it.
 * An edit arrives in DimensionEdited, goes through the checks of EditParameter into the generator,
 * and on success Regenerate replaces the chain. Drawing, showing and unfolding use whichever chain
 * generated_ holds at that moment. The parameter numbers that DrawDimensions hands out are those
 * EditParameter switches on, so the two have to change together.
 */
#include "shapes/KelSpiralChutePart.h"

#include "engine/KestDuct.h"
#include "foundation/KelUtility.h"
#include "shapes/HqdChute.h"
#include "shapes/KelGeneratedDuctPart.h"
#include "shapes/KelShapeParameters.h"

#include <cmath>

namespace {

// The drop types' list among the design's option lists.
constexpr int kSpiralChuteDropTypeList = 0;

}  // namespace

SpiralChuteAssemblytyp::SpiralChuteAssemblytyp()
    : generator_(std::make_unique<TklQWBSpiralChute>()), parameters_(std::make_unique<TklShapeParameters>(*this)) {
  // Runs this class's Regenerate even if a derived class overrides it, since a virtual call in a
  // constructor does not reach the derived class.
  Regenerate();
  // It unfolds to the chain's patterns and welds and outlines the chain.
  auto part = std::make_unique<GeneratedDuctPartyp>(this, [this](Assemblytyp& layout) {
    // The callbacks hold the design and look generated_ up at each call, so they follow every
    // rebuilt chain; a captured chain pointer would dangle after the first edit.
    if (generated_) generated_->AddPatternPartsTo(layout);
  });
  part->SetShown([this](bool requested) {
    if (!generated_) return;
    if (requested) generated_->ShowAllRequestedRepresentations();
    else generated_->ShowAllSelectedRepresentations();
  });
  part->SetName("Spiral Chute");
  AddPartAndSignal(std::move(part));
}

SpiralChuteAssemblytyp::~SpiralChuteAssemblytyp() {
  // The part goes before the design it stands for.
  DeleteAll();
}

void SpiralChuteAssemblytyp::Regenerate() {
  // Frees the old chain before the new one is built: generated_ is null while BuildDirect runs,
  // and a pointer taken earlier from Generated() is no longer valid.
  generated_.reset();
  generated_ = generator_->BuildDirect();
  generated_->ShowAllRequestedRepresentations();
}

bool SpiralChuteAssemblytyp::EditParameter(int parameter, double value) {
  // Stops NaN and the infinities here, so the comparisons and conversions below see finite
  // numbers.
  if (!std::isfinite(value)) return false;
  TklQWBSpiralChute& chute = *generator_;
  // Whole within 1e-9: 12.0000000001 passes as 12, while 12.5 is refused.
  const bool whole = std::abs(value - std::round(value)) <= 1e-9;
  switch (parameter) {
    case DiameterParameter:
      if (!(value > 0)) return false;
      chute.SetDiameter(value);
      return true;
    case FlatsRadiusParameter:
      return value > 0 && chute.SetFlatsRadius(value);
    case TurnAngleParameter:
      return chute.SetTurnAngle(value);
    case SegmentsParameter:
      // The size test comes before the conversion, because turning a double beyond the range of
      // int into an int is undefined. Rounding instead of truncating makes 11.9999999999 into 12,
      // not 11.
      return whole && std::abs(value) < 1e6 && chute.SetPieces(static_cast<int>(std::round(value)));
    case DropTypeParameter:
      return whole && std::abs(value) < 1e6 && chute.SetDropType(static_cast<int>(std::round(value)));
    case DropDistanceParameter:
      return chute.SetDropDistance(value);
    case InclineParameter:
      return chute.SetIncline(value);
    case StartInclineParameter:
      return chute.SetStartIncline(value);
    case MidInclineParameter:
      return chute.SetMidIncline(value);
    case FinishInclineParameter:
      return chute.SetFinishIncline(value);
    default:
      return false;
  }
}

void SpiralChuteAssemblytyp::DrawDimensions(TklCADStream& stream) {
  const TklQWBSpiralChute& chute = *generator_;
  TklShapeParameters& p = *parameters_;
  p.Length(stream, DiameterParameter, "Diameter", chute.Diameter());
  p.Length(stream, FlatsRadiusParameter, "Flats Radius", chute.FlatsRadius());
  p.Angle(stream, TurnAngleParameter, "Turn Angle", chute.TurnAngle());
  p.Integer(stream, SegmentsParameter, "Segments", chute.Pieces());
  // The order of the names has to follow the numbers of DropKind, since the current kind is passed
  // as a plain number.
  p.Option(stream, DropTypeParameter, "Drop Type", kSpiralChuteDropTypeList, {"Distance", "Angle", "Grade Angle"},
           static_cast<int>(chute.DropType()));
  switch (chute.DropType()) {
    case TklQWBSpiralChute::DropKind::Distance:
      p.Length(stream, DropDistanceParameter, "Drop Distance", chute.DropDistance());
      break;
    case TklQWBSpiralChute::DropKind::Angle:
      p.Angle(stream, InclineParameter, "Incline", chute.Incline());
      break;
    case TklQWBSpiralChute::DropKind::GradeAngle:
      p.Angle(stream, StartInclineParameter, "Start Incline", chute.StartIncline());
      p.Angle(stream, MidInclineParameter, "Mid Incline", chute.MidIncline());
      p.Angle(stream, FinishInclineParameter, "Finish Incline", chute.FinishIncline());
      break;
  }
}

void SpiralChuteAssemblytyp::DimensionEdited(TklDimensionEntity* entity, const std::string&, TklEventObject* tag) {
  if (!EditParameter(parameters_->ParameterOf(tag), TklShapeParameters::EditedValue(entity))) {
    TklUtility::Beep();
    return;
  }
  Regenerate();
}

void SpiralChuteAssemblytyp::DrawContent(TklCADStream& stream) {
  if (generated_) generated_->DrawRepresentations(stream);
}

// Compares the exact type, so a class derived from Ductsetyp does not match.
bool SpiralChuteAssemblytyp::MatchesDesignClass(const std::type_info& cls) const { return cls == typeid(Ductsetyp); }
