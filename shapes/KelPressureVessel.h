#pragma once
// The pressure vessel: a horizontal cylinder along X with any number of
// tee pipes that leave it radially, each at its distance along the vessel,
// turned about the vessel's axis and moved sideways by its offset.

#include "shapes/KelBranchPipes.h"

class PressureVesselAssemblytyp : public BranchPipeAssemblytyp {
 public:
  enum Parameter { DiameterParameter = 1, LengthParameter };

  PressureVesselAssemblytyp() : PressureVesselAssemblytyp(600, 150) {}
  PressureVesselAssemblytyp(double vesselLength, double vesselDiameter);
  std::unique_ptr<Assemblytyp> CreateEmpty() const override;

  // The creator's vessel: 600 long and 150 wide, a pipe at 100 moved 50
  // sideways and one at 200 turned 30 degrees, both 50 wide and 90 long;
  // millimetres converted to the current length unit.
  static std::unique_ptr<PressureVesselAssemblytyp> CreateDefault();

  double VesselLength() const { return mainLength_; }
  double VesselDiameter() const { return vesselDiameter_; }

 protected:
  std::unique_ptr<DuctPartyp> CreateMain() const override;
  // Turned about the vessel axis by its rotation, then moved sideways.
  void PlacePipe(DuctPartyp& part, const TklBranchPipe& pipe) const override;
  // The first a quarter of the vessel's diameter wide and three quarters
  // long, the others copies of the last; each a pipe spacing further on.
  std::unique_ptr<TklBranchPipe> NewPipe(const TklBranchPipe* last, double lastRotation, int j,
                                         int k) const override;
  // "Diameter" and "Length".
  void DrawMainDimensions(TklCADStream& stream, TklShapeParameters& parameters) override;
  bool EditMain(int parameter, double value) override;
  void ScaleMain(double factor) override { vesselDiameter_ *= factor; }

 private:
  double vesselDiameter_;
};
