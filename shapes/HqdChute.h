#pragma once
// Chutes as chains of straight centre lines, and the spiral chute: a duct
// that winds down about a vertical axis as straight round pieces, the
// flats, whose plan is a polygon drawn round a circle, each piece touching
// that circle at its middle.
//
// A chain becomes duct parts either through the DXF duct import, which
// takes its lines as if read from a drawing and shows the import dialog, or
// directly as linked round parts.
//
// Parameter edits answer false when they refuse a value, which is then
// kept: fewer than two pieces leave no step, an incline of 90 degrees or
// more has no tangent, and a half step of 90 degrees or more no polygon
// round the circle.
//
// Main thread only.

#include "dxf/KelDXFDuctImport.h"
#include "foundation/KelLineHolder.h"
#include "foundation/KelObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class Ductsetyp;
class TklDXFDuctImporter;
class TklENTDataSource;
class TklStream;

class TklQWBChute : public TklEventObject {
 public:
  TklQWBChute() = default;
  ~TklQWBChute() override;

  double Diameter() const { return diameter_; }
  void SetDiameter(double diameter) { diameter_ = diameter; }

  virtual void ClearLines();
  // Makes the chain from the parameters; nothing here.
  virtual bool Generate() { return true; }
  virtual TqmContainedLine* AddLine(std::unique_ptr<TqmContainedLine> line);
  // A new line holding the record; none, and nothing added, for a length
  // of 0 within 1e-9.
  virtual TqmContainedLine* AddLineRecord(const TqmLineRec& line);
  virtual void RemoveLine(int index);
  virtual int LineCount() const;
  virtual TqmContainedLine* Line(int index) const;
  // The origin without lines, else the last line's end.
  virtual TqmPointRec LastEndPoint() const;
  // Each line after the first moved so that it starts where the one
  // before it ends.
  virtual void JoinLines();
  // The line's ends moved to where it meets its neighbours.
  virtual void TrimAtNeighbours(int index);
  virtual void TrimAll();
  // None at the chain's ends.
  virtual void Neighbours(int index, TqmContainedLine*& previous, TqmContainedLine*& next,
                          TqmContainedLine*& self) const;
  // The lines in the opposite order, each turned round.
  virtual void ReverseAll();
  virtual void TransformAll(const TqmMatrixRec& matrix);
  // The sum of the lines' lengths.
  virtual double TotalLength() const;
  virtual void Scale(double factor);
  // Sets the import's default diameter to the chute's and adds a duct line
  // entity per line on the layer "Parts".
  virtual void FillDataSource(TklDXFDuctImporter& importer, TklENTDataSource& source);
  // Generates, then imports the lines through the import dialog: the
  // design, Cancelled when the dialog was cancelled, or why nothing was made
  // (the import's message).
  virtual TklResult<TklDXFImported> BuildWithImporter();
  // Generates, then one round part along every line, each linked from the
  // end of the one before; no match records.
  virtual std::unique_ptr<Ductsetyp> BuildDirect();
  virtual void WriteParameters(TklStream& /*stream*/) {}

 private:
  std::vector<std::unique_ptr<TqmContainedLine>> lines_;
  double diameter_ = 0;
};

class TklQWBSpiralChute : public TklQWBChute {
 public:
  enum class DropKind : std::uint8_t { Distance = 0, Angle = 1, GradeAngle = 2 };

  // The defaults, in millimetres scaled to the current length unit:
  // diameter 500, flats radius 500, turn 270 degrees in 19 pieces, graded
  // from 35 to 60 to 20 degrees, drop distance 2500; then generated.
  TklQWBSpiralChute();

  double FlatsRadius() const { return flatsRadius_; }
  double TurnAngle() const { return turnAngle_; }
  int Pieces() const { return pieces_; }
  DropKind DropType() const { return dropType_; }
  double DropDistance() const { return dropDistance_; }
  double Incline() const { return incline_; }
  double StartIncline() const { return startIncline_; }
  double MidIncline() const { return midIncline_; }
  double FinishIncline() const { return finishIncline_; }
  double Step() const { return step_; }
  double HalfStep() const { return halfStep_; }
  double VertexRadius() const { return vertexRadius_; }
  // The height of the start above the end, after the last generation.
  double TotalDrop() const { return totalDrop_; }
  // The plan length of the chain after the last generation (the lines'
  // own total length counts their fall too).
  double PlanLength() const { return totalLength_; }

  // Each answers false, the value kept, when it refuses it; none
  // regenerates.
  bool SetFlatsRadius(double radius);
  bool SetTurnAngle(double angle);
  bool SetPieces(int pieces);
  bool SetDropType(int type);
  bool SetDropDistance(double distance);
  bool SetIncline(double angle);
  bool SetStartIncline(double angle);
  bool SetMidIncline(double angle);
  bool SetFinishIncline(double angle);

  // The plan, the drop, the lines joined, then lifted so that the chute
  // starts at its total drop and ends at height 0. False when a line of the
  // plan has length 0 (the chain is then empty).
  bool Generate() override;
  // The horizontal polygon in the plane z = 0, anticlockwise from +X.
  virtual bool BuildPlan();
  // Lowers every line by the drop so far; the drop distance takes the
  // total drop.
  virtual void ApplyDrop();
  // The incline of the index-th line of the chain.
  virtual double InclineOf(int index) const;
  // From the start incline up to the mid incline and down to the finish
  // incline, smoothly along the chain; 0 with two lines or fewer.
  virtual double GradedIncline(int index) const;
  // From the first line's middle to the last line's middle.
  virtual double MidLength() const;
  // Moves every line across by half the diameter, then trims the chain.
  virtual void OffsetByHalfDiameter();
  void Scale(double factor) override;
  void WriteParameters(TklStream& stream) override;

 private:
  // The step, half step and vertex radius from the parameters.
  void Derive();
  // Whether the parameters leave a polygon that can be stepped.
  static bool Steps(double turnAngle, int pieces);
  static bool HasTangent(double angle);
  // The field takes the incline when it has a tangent.
  static bool TakeIncline(double& field, double angle);
  // Along the chain of those line lengths, each line starting where the
  // lengths before it end.
  double GradedInclineOver(int index, const std::vector<double>& lengths, const std::vector<double>& starts) const;
  static double MidLengthOver(const std::vector<double>& lengths, const std::vector<double>& starts);
  static void ChuteStarts(const std::vector<double>& lengths, std::vector<double>& starts);

  double flatsRadius_ = 500;
  double turnAngle_;
  int pieces_ = 19;
  DropKind dropType_ = DropKind::GradeAngle;
  double dropDistance_ = 2500;
  double incline_;
  double startIncline_;
  double midIncline_;
  double finishIncline_;
  double step_ = 0;
  double halfStep_ = 0;
  double vertexRadius_ = 0;
  double totalDrop_ = 0;
  double totalLength_ = 0;
  // The plan lengths, and where each line starts, while the drop is applied.
  std::vector<double> planLengths_;
  std::vector<double> planStarts_;
};
