#pragma once
// The feeder: a vertical down-pipe tapered from its bottom diameter to its
// top diameter, with branches that leave it at given heights, turned about
// it, tilted downwards and moved sideways, each matched to it. It is built
// along X and then stood upright on the origin.

#include "shapes/KelBranchPipes.h"

class FeederAssemblytyp : public BranchPipeAssemblytyp {
 public:
  enum Parameter { TopDiameterParameter = 1, BottomDiameterParameter, LengthParameter };

  FeederAssemblytyp() : FeederAssemblytyp(300, 350, 200) {}
  FeederAssemblytyp(double mainLength, double topDiameter, double bottomDiameter);
  std::unique_ptr<Assemblytyp> CreateEmpty() const override;

  // The creator's feeder: 300 high, 200 wide at the foot and 350 at the
  // top, with branches 100 wide and 150 long at its foot at 0 and 60
  // degrees; millimetres converted to the current length unit.
  static std::unique_ptr<FeederAssemblytyp> CreateDefault();

  double TopDiameter() const { return topDiameter_; }
  double BottomDiameter() const { return bottomDiameter_; }
  bool ShowsOffset() const override { return false; }
  bool ShowsDownRotation() const override { return true; }

 protected:
  std::unique_ptr<DuctPartyp> CreateMain() const override;
  // Tilted about Y, turned about the down-pipe, moved sideways.
  void PlacePipe(DuctPartyp& part, const TklBranchPipe& pipe) const override;
  // Its match record: tapered to the down-pipe.
  DuctPartyp* CreatePipePart(const TklBranchPipe& pipe) override;
  // Every branch matched, then the whole stood upright: (x, y, z) becomes
  // (z, -y, x).
  void Finish() override;
  // The new branches share out the rest of the full turn evenly; the first
  // is three quarters of the bottom diameter wide and as long as it.
  std::unique_ptr<TklBranchPipe> NewPipe(const TklBranchPipe* last, double lastRotation, int j,
                                         int k) const override;
  // "TopDiameter", "BottomDiameter" and "Length".
  void DrawMainDimensions(TklCADStream& stream, TklShapeParameters& parameters) override;
  bool EditMain(int parameter, double value) override;
  void ScaleMain(double factor) override;

 private:
  double topDiameter_;
  double bottomDiameter_;
};
