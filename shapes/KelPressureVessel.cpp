/*
 * Makes a cylinder along X and the pipes that branch from it, using the hooks of its branch pipe
 * base. The diameter is kept here and the length in the base's mainLength_; CreateMain builds the
 * cylinder from both. NewPipe proposes the values of a further pipe, and PlacePipe turns and
 * shifts a pipe's part into position. EditMain only changes the stored sizes.
 */
#include "shapes/KelPressureVessel.h"

#include "engine/KestDuct.h"
#include "foundation/KelUnitModule.h"
#include "shapes/KelGeneratedDuctPart.h"
#include "shapes/KelShapeParameters.h"
#include "shapes/KelShapeTexts.h"

#include <numbers>

PressureVesselAssemblytyp::PressureVesselAssemblytyp(double vesselLength, double vesselDiameter)
    : BranchPipeAssemblytyp(TklShapeTexts::Wording(TklShapeTexts::Vessel), vesselLength),
      vesselDiameter_(vesselDiameter) {
  SetDescription(TklShapeTexts::Wording(TklShapeTexts::PressureVessel));
  // Called here and not left to the base constructor: virtual calls made while the base is being
  // built do not reach this class's overrides, and vesselDiameter_ would not be set yet.
  Regenerate();
}

std::unique_ptr<Assemblytyp> PressureVesselAssemblytyp::CreateEmpty() const {
  return std::make_unique<PressureVesselAssemblytyp>();
}

std::unique_ptr<PressureVesselAssemblytyp> PressureVesselAssemblytyp::CreateDefault() {
  auto vessel = std::make_unique<PressureVesselAssemblytyp>(600, 150);
  vessel->AddPipe({100, 50, 0, 0, 50, 90});
  vessel->AddPipe({200, 0, 30 * std::numbers::pi / 180, 0, 50, 90});
  // Scaled after both pipes are added, so that their sizes are converted together with the
  // vessel's.
  vessel->ScaleAllAbout(TqmPointRec{}, TklUnits::LengthPerMillimetre());
  return vessel;
}

std::unique_ptr<DuctPartyp> PressureVesselAssemblytyp::CreateMain() const {
  auto part = DuctPartyp::CreateFromFrame(
      TqmLineRec{}.MakeFromPoints(TqmPointRec{}, TqmPointRec{}.Make(mainLength_, 0, 0)), vesselDiameter_);
  return part;
}

void PressureVesselAssemblytyp::PlacePipe(DuctPartyp& part, const TklBranchPipe& pipe) const {
  // A turn about X leaves X coordinates as they are, so the pipe keeps its place along the vessel.
  part.ApplyMatrix(TqmMatrixRec{}.MakeRotationX(pipe.Rotation));
  MovePipeSideways(part, TqmVectorRec{}.Make(1, 0, 0), pipe.Offset);
}

std::unique_ptr<TklBranchPipe> PressureVesselAssemblytyp::NewPipe(const TklBranchPipe* last, double /*lastRotation*/,
                                                                  int /*j*/, int /*k*/) const {
  // With no pipe yet and a vessel diameter of 150, the pipe starts at distance 0, 37.5 wide and
  // 112.5 long. The spacing is added in both cases, which moves a copy on from the pipe it was
  // taken from.
  auto pipe = last ? std::make_unique<TklBranchPipe>(*last)
                   : std::make_unique<TklBranchPipe>(TklBranchPipe{0, 0, 0, 0, vesselDiameter_ / 4,
                                                                   vesselDiameter_ * 0.75});
  pipe->Distance += PipeSpacing();
  return pipe;
}

void PressureVesselAssemblytyp::DrawMainDimensions(TklCADStream& stream, TklShapeParameters& parameters) {
  parameters.Length(stream, DiameterParameter, "Diameter", vesselDiameter_);
  parameters.Length(stream, LengthParameter, "Length", mainLength_);
}

bool PressureVesselAssemblytyp::EditMain(int parameter, double value) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(value > 0)) return false;
  if (parameter == DiameterParameter) {
    vesselDiameter_ = value;
  } else if (parameter == LengthParameter) {
    mainLength_ = value;
  } else {
    return false;
  }
  return true;
}
