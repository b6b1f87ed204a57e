#pragma once
// The spiral: a vertical helical duct that turns about the Z axis through a
// turn angle while it falls from its height to the floor, its plan radius
// and its diameter changing linearly from top to bottom. It is a chain of
// straight tapered round parts, each linked and matched to the one before,
// built again after every edit of its dimensions.
//
// Its defaults are millimetres converted to the current length unit. An
// edit that leaves no spiral (fewer than 3 or more than
// kSpiralMaximumSegments segments, a diameter or radius of 0 or less, no
// turn, half ends whose half step reaches a quarter turn, a choice other
// than 0 or 1, a value that is no number) sounds the beep and keeps the
// value. Main thread only.

#include "model/KestDimensionPart.h"

#include <memory>

class Ductsetyp;
class TklShapeParameters;

inline constexpr int kSpiralMaximumSegments = 4096;

// A point of the spiral with the duct's diameter there.
struct TqmSpiralStationRec {
  TqmPointRec Point;
  double Diameter = 0;
};

class TklSpiralSplineGenerator {
 public:
  enum Parameter {
    TurnAngleParameter = 0,
    StartDiameterParameter,
    FinalDiameterParameter,
    TopRadiusParameter,
    BottomRadiusParameter,
    HeightParameter,
    TurnDirectionParameter,
    EndTypeParameter,
    SegmentsParameter,
  };
  static constexpr int kAnticlockwise = 0;
  static constexpr int kClockwise = 1;
  static constexpr int kHalfEnds = 0;
  static constexpr int kFullEnds = 1;

  // 270 degrees in 11 segments with half ends, anticlockwise, from
  // diameter 800 at radius 500 and height 1200 down to diameter 400 at
  // radius 400 on the floor; the lengths millimetres in the current unit.
  TklSpiralSplineGenerator();

  double Value(int parameter) const;
  // False, the value kept, when the spiral would have no station.
  [[nodiscard]] bool EditParameter(int parameter, double value);

  int Segments() const { return segments_; }
  int StationCount() const { return segments_ + 1; }
  // The stations lie on the spiral for full ends; for half ends the pieces
  // touch it at their middles and the end pieces are half pieces.
  TqmSpiralStationRec StationAt(int index) const;
  TqmSpiralStationRec HalfStation(int index) const;
  TqmSpiralStationRec FullStation(int index) const;
  // The station at fraction D of the fall, at angle A and radius R.
  TqmSpiralStationRec StationOf(double d, double a, double r) const;
  // Lengths times the factor.
  void Scale(double factor);

 private:
  // Whether these values leave every station defined.
  static bool Defines(const double (&values)[9]);
  void Store(const double (&values)[9]);

  double turnAngle_;
  double startDiameter_;
  double finalDiameter_;
  double topRadius_;
  double bottomRadius_;
  double height_;
  int turnDirection_ = kAnticlockwise;
  int endType_ = kHalfEnds;
  int segments_ = 11;
};

class SpiralAssemblytyp : public DimensionAssemblytyp {
 public:
  // The generator with its defaults, the chain built, then its part.
  SpiralAssemblytyp();
  ~SpiralAssemblytyp() override;
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<SpiralAssemblytyp>(); }

  TklSpiralSplineGenerator& Generator() const { return *generator_; }
  Ductsetyp& DuctDesign() const { return *ducts_; }
  // Every part again: one round part per piece, each linked from the one
  // before and matched to it, then the whole chain matched.
  virtual void Rebuild();

  // "Turn-Angle", "Start-Dia", "Final-Dia", "Top-Radius", "Bottom-Radius",
  // "Height", "Turn-Direction", "End-Type", "Segments".
  void DrawDimensions(TklCADStream& stream) override;
  // The edit and the chain built again; a refused edit beeps.
  void DimensionEdited(TklDimensionEntity* entity, const std::string& name, TklEventObject* tag) override;
  void DrawContent(TklCADStream& stream) override;
  void ScaleAllAbout(const TqmPointRec& point, double factor) override;
  bool MatchesDesignClass(const std::type_info& /*cls*/) const override { return true; }
  std::unique_ptr<Assemblytyp> CreateDesignOfClass() const override;

 private:
  std::unique_ptr<TklSpiralSplineGenerator> generator_;
  std::unique_ptr<Ductsetyp> ducts_;
  std::unique_ptr<TklShapeParameters> parameters_;
};
