#pragma once
// The graded spiral chute as a parametric design: the chute's generator
// keeps the parameters, shown as editable dimensions, and every accepted
// edit builds the chain of linked round duct parts again. Its one part,
// "Spiral Chute", stands for the design in drawings, reports and patterns.
//
// An edit the generator refuses (fewer than two segments, an incline with
// no tangent, a half step of a quarter turn or more, a value that is no
// number) sounds the beep and keeps the value.
//
// Main thread only.

#include "model/KestDimensionPart.h"

#include <memory>
#include <string>

class Ductsetyp;
class TklQWBSpiralChute;
class TklShapeParameters;

class SpiralChuteAssemblytyp : public DimensionAssemblytyp {
 public:
  enum Parameter {
    DiameterParameter = 0,
    FlatsRadiusParameter,
    TurnAngleParameter,
    SegmentsParameter,
    DropTypeParameter,
    DropDistanceParameter,
    InclineParameter,
    StartInclineParameter,
    MidInclineParameter,
    FinishInclineParameter,
  };

  // The generator with its defaults, the chain built, then the part.
  SpiralChuteAssemblytyp();
  ~SpiralChuteAssemblytyp() override;
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<SpiralChuteAssemblytyp>(); }

  TklQWBSpiralChute& Generator() const { return *generator_; }
  // The chain of the last generation.
  Ductsetyp* Generated() const { return generated_.get(); }
  // The chain built again from the parameters, in place of the last.
  virtual void Regenerate();
  // False, and the value kept, when the generator refuses it; lengths in
  // the length unit, angles in radians, segments and the drop type whole.
  virtual bool EditParameter(int parameter, double value);

  // "Diameter", "Flats Radius", "Turn Angle", "Segments", "Drop Type", then
  // by drop type "Drop Distance"; "Incline"; or "Start Incline", "Mid
  // Incline" and "Finish Incline".
  void DrawDimensions(TklCADStream& stream) override;
  // The edit, then the chain built again; a refused one beeps.
  void DimensionEdited(TklDimensionEntity* entity, const std::string& name, TklEventObject* tag) override;
  void DrawContent(TklCADStream& stream) override;
  bool MatchesDesignClass(const std::type_info& cls) const override;

 private:
  std::unique_ptr<TklQWBSpiralChute> generator_;
  std::unique_ptr<Ductsetyp> generated_;
  std::unique_ptr<TklShapeParameters> parameters_;
};
