#pragma once
// A main duct with branch pipes, generated as a duct design: the pressure
// vessel (a horizontal cylinder with tee pipes) and the feeder (a tapered
// down-pipe with branches). Each pipe is placed by its distance along the
// main part, its rotation about the main axis, a tilt, a sideways offset,
// its diameter and its length; its foot is linked to the main part at that
// distance, so that welding cuts the main part where the pipe enters it.
//
// The design's parts are the main part, then one part per pipe that shows
// and edits that pipe; every edit builds the whole duct design again. An
// edit that leaves no part (a diameter or length of 0 or less, a pipe count
// below 0 or above kBranchMaximumPipes, a value that is no number) sounds
// the beep and keeps the value. Main thread only.

#include "model/KestDimensionPart.h"

#include <memory>
#include <vector>

class BranchPipeAssemblytyp;
class DuctPartyp;
class Ductsetyp;
class TklShapeParameters;

inline constexpr int kBranchMaximumPipes = 4096;

// One branch pipe; lengths in the design's unit, angles in radians.
struct TklBranchPipe {
  double Distance = 0;
  double Offset = 0;
  double Rotation = 0;
  double DownRotation = 0;
  double Diameter = 0;
  double Length = 0;

  // Distance, offset, diameter and length.
  void Scale(double factor);
};

using TklVesselPressurePipe = TklBranchPipe;
using TklFeederPipe = TklBranchPipe;

// The editable face of one pipe; its source is the pipe's duct part in the
// generated design.
class BranchPipePartyp : public DimensionPartyp {
 public:
  enum Parameter { DistanceParameter = 0, OffsetParameter, RotationParameter, DownRotationParameter,
                   DiameterParameter, LengthParameter };

  BranchPipePartyp();
  BranchPipePartyp(BranchPipeAssemblytyp* design, TklBranchPipe* pipe);
  ~BranchPipePartyp() override;
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<BranchPipePartyp>(); }

  TklBranchPipe* Pipe() const { return pipe_; }
  void SetPipe(TklBranchPipe* pipe) { pipe_ = pipe; }
  // "Pipe", a hyphen and the part's index less one; empty without one.
  std::string GetName() const override;
  // A group named after the part with the pipe's values.
  void DrawDimensions(TklCADStream& stream) override;
  void DimensionEdited(TklDimensionEntity* entity, const std::string& name, TklEventObject* tag) override;
  // False, the value kept, for a value that leaves no pipe.
  [[nodiscard]] bool EditParameter(int parameter, double value);
  // The source's pattern pieces.
  std::unique_ptr<Partyp> CreatePatternPart() const override { return nullptr; }
  void AddPatternPartsTo(Assemblytyp& layout) override;
  // The pipe's values; the design builds its part again.
  void ScaleAbout(const TqmPointRec& point, double factor) override;

 private:
  BranchPipeAssemblytyp* design_ = nullptr;
  TklBranchPipe* pipe_ = nullptr;
  std::unique_ptr<TklShapeParameters> parameters_;
};

class BranchPipeAssemblytyp : public DimensionAssemblytyp {
 public:
  ~BranchPipeAssemblytyp() override;

  double PipeSpacing() const { return pipeSpacing_; }
  double MainLength() const { return mainLength_; }
  Ductsetyp& Generated() const { return *generated_; }
  // The main duct part; nil when the generated design is empty.
  DuctPartyp* MainPart() const { return main_; }
  int PipeCount() const { return static_cast<int>(pipes_.size()); }
  TklBranchPipe* Pipe(int index) const;
  int IndexOfPipe(const TklBranchPipe* pipe) const;
  // Design part index + 2 for pipe index, from 0.
  BranchPipePartyp* PipePart(int index) const;
  int PipePartCount() const { return PartCount() - 1; }
  // The pipe parts in step with the pipes: the last freed, or new ones
  // added.
  void SyncPipeParts();
  // The main part, every pipe's part, then what the design adds.
  virtual void Regenerate();
  TklBranchPipe* AddPipe(const TklBranchPipe& pipe);
  TklBranchPipe* AddPipeRecord(std::unique_ptr<TklBranchPipe> pipe);
  // New pipes as the design makes them, or the last ones freed; false for
  // a count below 0 or above kBranchMaximumPipes.
  [[nodiscard]] bool SetPipeCount(int count);
  // Whether the pipe parts list these values.
  virtual bool ShowsOffset() const { return true; }
  virtual bool ShowsDownRotation() const { return false; }

  // "Pipes", then the main part's values.
  void DrawDimensions(TklCADStream& stream) override;
  void DimensionEdited(TklDimensionEntity* entity, const std::string& name, TklEventObject* tag) override;
  void DrawContent(TklCADStream& stream) override;
  void DrawForDisplay(TklCADStream& stream) override;
  // The parts (and with them the pipes), then the main lengths and the
  // pipe spacing, then built again.
  void ScaleAllAbout(const TqmPointRec& point, double factor) override;
  bool MatchesDesignClass(const std::type_info& cls) const override;
  std::unique_ptr<Assemblytyp> CreateDesignOfClass() const override;

 protected:
  // The main part's name and its length; the pipe spacing is a tenth of it.
  BranchPipeAssemblytyp(const std::string& mainName, double mainLength);
  // The main duct part along X from 0 to the main length.
  virtual std::unique_ptr<DuctPartyp> CreateMain() const = 0;
  // The pipe's part in place, linked to the main part.
  virtual DuctPartyp* CreatePipePart(const TklBranchPipe& pipe);
  // The pipe's part from (Distance, 0, 0) up Z, turned and moved.
  virtual void PlacePipe(DuctPartyp& part, const TklBranchPipe& pipe) const = 0;
  // After every pipe is made; nothing here.
  virtual void Finish() {}
  // Pipe J of K new ones, after Last (nil when there is none).
  virtual std::unique_ptr<TklBranchPipe> NewPipe(const TklBranchPipe* last, double lastRotation, int j,
                                                 int k) const = 0;
  // The main part's values as dimensions from parameter 1 on, and their
  // edits; false refuses.
  virtual void DrawMainDimensions(TklCADStream& stream, TklShapeParameters& parameters) = 0;
  [[nodiscard]] virtual bool EditMain(int parameter, double value) = 0;
  // The main part's diameters times the factor.
  virtual void ScaleMain(double factor) = 0;
  // Moved sideways by Offset, square to the main axis and the pipe's own.
  static void MovePipeSideways(DuctPartyp& part, const TqmVectorRec& mainDirection, double offset);

  double mainLength_;

 private:
  double pipeSpacing_;
  std::vector<std::unique_ptr<TklBranchPipe>> pipes_;
  std::unique_ptr<Ductsetyp> generated_;
  DuctPartyp* main_ = nullptr;
  std::unique_ptr<TklShapeParameters> parameters_;
};
