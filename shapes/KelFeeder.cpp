/*
 * Models the feeder lying along X, where taper, tilt and turn are simple to state, and stands it
 * up only at the end. CreateMain lays the down-pipe with its foot at the origin, PlacePipe moves a
 * branch within that lying frame, and CreatePipePart records how the branch is to be matched.
 * Finish then carries out the matching and turns the result upright, so code that places or links
 * branches must work in lying coordinates.
 */
#include "shapes/KelFeeder.h"

#include "engine/KestDuct.h"
#include "engine/KestEndRecords.h"
#include "engine/KestMatchManager.h"
#include "foundation/KelUnitModule.h"
#include "shapes/KelGeneratedDuctPart.h"
#include "shapes/KelShapeParameters.h"
#include "shapes/KelShapeTexts.h"

#include <cmath>
#include <numbers>

FeederAssemblytyp::FeederAssemblytyp(double mainLength, double topDiameter, double bottomDiameter)
    : BranchPipeAssemblytyp(TklShapeTexts::Wording(TklShapeTexts::Main), mainLength),
      topDiameter_(topDiameter),
      bottomDiameter_(bottomDiameter) {
  SetDescription(TklShapeTexts::Wording(TklShapeTexts::Feeder));
  // The diameters are set by now and the object is already a FeederAssemblytyp, so virtual calls
  // made from here reach the overrides below.
  Regenerate();
}

std::unique_ptr<Assemblytyp> FeederAssemblytyp::CreateEmpty() const { return std::make_unique<FeederAssemblytyp>(); }

std::unique_ptr<FeederAssemblytyp> FeederAssemblytyp::CreateDefault() {
  auto feeder = std::make_unique<FeederAssemblytyp>(300, 350, 200);
  feeder->AddPipe({0, 0, 0, 0, 100, 150});
  feeder->AddPipe({0, 0, 60 * std::numbers::pi / 180, 0, 100, 150});
  // Scaling comes last so that one call converts the main and both branches; a pipe added after it
  // would keep its millimetre figures.
  feeder->ScaleAllAbout(TqmPointRec{}, TklUnits::LengthPerMillimetre());
  return feeder;
}

std::unique_ptr<DuctPartyp> FeederAssemblytyp::CreateMain() const {
  auto part = DuctPartyp::CreateFromFrame(
      TqmLineRec{}.MakeFromPoints(TqmPointRec{}, TqmPointRec{}.Make(mainLength_, 0, 0)), bottomDiameter_);
  // Section 0 lies at the origin and takes the bottom diameter, so the foot stays at the origin
  // when Finish turns the pipe.
  GeneratedDuctPartyp::MakeRound(*part, bottomDiameter_, topDiameter_);
  return part;
}

void FeederAssemblytyp::PlacePipe(DuctPartyp& part, const TklBranchPipe& pipe) const {
  // The tilt must precede the turn: it is about the fixed Y axis, which matches the branch's own
  // tilting axis only while the branch is unturned.
  if (std::abs(pipe.DownRotation) > 1e-9) part.ApplyMatrix(TqmMatrixRec{}.MakeRotationY(-pipe.DownRotation));
  if (std::abs(pipe.Rotation) > 1e-9) part.ApplyMatrix(TqmMatrixRec{}.MakeRotationX(pipe.Rotation));
  MovePipeSideways(part, TqmVectorRec{}.Make(1, 0, 0), pipe.Offset);
}

DuctPartyp* FeederAssemblytyp::CreatePipePart(const TklBranchPipe& pipe) {
  DuctPartyp* part = BranchPipeAssemblytyp::CreatePipePart(pipe);
  const TqmMatchOptionsRec options = GeneratedDuctPartyp::TaperedMatch();
  // The branch was just appended: its index is the part count.
  Generated().SetMatchLinks(Generated().PartCount(), 1, 0, options);
  return part;
}

void FeederAssemblytyp::Finish() {
  TklMatchManager::AutoMatch(Generated());
  // Rows are the images of x, y and z: x goes up, y is mirrored, z runs
  // along X.
  TqmMatrixRec upright;
  // This is a true rotation with determinant 1: mirroring y makes up for swapping x and z. The top
  // centre (300, 0, 0) goes to (0, 0, 300).
  upright.M = {{{0, 0, 1, 0}, {0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}};
  Generated().ApplyMatrixToAll(upright);
}

std::unique_ptr<TklBranchPipe> FeederAssemblytyp::NewPipe(const TklBranchPipe* last, double lastRotation, int j,
                                                          int k) const {
  auto pipe = last ? std::make_unique<TklBranchPipe>(*last)
                   : std::make_unique<TklBranchPipe>(TklBranchPipe{0, 0, 0, 0, bottomDiameter_ * 0.75,
                                                                   bottomDiameter_});
  // Dividing by k + 1 leaves a gap before the full turn: after a last branch at 60 degrees, k = 2
  // gives 160 and 260, not 360.
  pipe->Rotation = lastRotation + (2 * std::numbers::pi - lastRotation) / (k + 1) * j;
  return pipe;
}

void FeederAssemblytyp::DrawMainDimensions(TklCADStream& stream, TklShapeParameters& parameters) {
  parameters.Length(stream, TopDiameterParameter, "TopDiameter", topDiameter_);
  parameters.Length(stream, BottomDiameterParameter, "BottomDiameter", bottomDiameter_);
  parameters.Length(stream, LengthParameter, "Length", mainLength_);
}

bool FeederAssemblytyp::EditMain(int parameter, double value) {
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(value > 0)) return false;
  switch (parameter) {
    case TopDiameterParameter:
      topDiameter_ = value;
      return true;
    case BottomDiameterParameter:
      bottomDiameter_ = value;
      return true;
    case LengthParameter:
      mainLength_ = value;
      return true;
    default:
      return false;
  }
}

void FeederAssemblytyp::ScaleMain(double factor) {
  topDiameter_ *= factor;
  bottomDiameter_ *= factor;
}
