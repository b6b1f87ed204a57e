#pragma once
// The helix chute: a spiral slide of three developed parts that share one
// designer. The base is the floor, a strip between an inner and an outer
// helix, tilted across its width (the outer edge higher); the inner and
// outer sides are vertical walls standing on its edges. Radii and wall
// heights vary linearly from the bottom (the start of the turn) to the top.
//
// Parameter edits answer false when they refuse a value, which is then
// kept; an edit from a dimension entity sounds the beep for it.

#include "shapes/KelRadialPart.h"
#include "shapes/KelShapePart.h"

#include <cstdint>
#include <memory>
#include <vector>

class HelixBasePartyp;
class TklRadialsManager;
class TklUnit;

// The most lines a turn is stepped in: an edit that would step it finer is
// refused.
inline constexpr double kHelixMaximumSteps = 1 << 20;

class TklHelixDesigner {
 public:
  enum Parameter {
    InnerTopRadius = 0,
    OuterTopRadius,
    InnerBottomRadius,
    OuterBottomRadius,
    Rise,
    TurnAngle,
    Coils,
    DraftIncrement,
    OutputIncrement,
    Tilt,
    Direction,
    InnerTopHeight,
    InnerBottomHeight,
    OuterTopHeight,
    OuterBottomHeight,
    ParameterCount
  };
  // The part kinds: which surface a part of the chute is.
  static constexpr std::uint8_t kBase = 0;
  static constexpr std::uint8_t kInnerSide = 1;
  static constexpr std::uint8_t kOuterSide = 2;
  // Directions, seen from above as the chute goes down.
  static constexpr std::uint8_t kAnticlockwise = 0;
  static constexpr std::uint8_t kClockwise = 1;

  // Lengths are given in the unit and scaled to the current length unit;
  // every side height takes the one given; tilt 30 degrees, anticlockwise.
  TklHelixDesigner(const TklUnit* unit, double innerBottomRadius, double outerBottomRadius, double innerTopRadius,
                   double outerTopRadius, double rise, double turnAngle, double draftIncrement,
                   double outputIncrement, double sideHeight);
  virtual ~TklHelixDesigner() = default;
  TklHelixDesigner(const TklHelixDesigner&) = delete;
  TklHelixDesigner& operator=(const TklHelixDesigner&) = delete;

  // The creator's chute in millimetres, scaled to the current unit: inner
  // radii 500, outer 1500, rise 2800, one and a half turns, 15 and 1 degree
  // steps, walls 250 high.
  static std::unique_ptr<TklHelixDesigner> CreateDefault();

  // The parameter's value; Coils is the turn angle in turns.
  double Value(int parameter) const;
  // Stores an edited value; false, keeping the old one, for a value that is
  // not a number, a turn angle or coils of 0, an increment below a
  // 65536th of a turn or one that steps the turn in more than
  // kHelixMaximumSteps lines, or a direction other than 0 or 1. Coils set
  // the turn angle.
  [[nodiscard]] virtual bool EditParameter(int parameter, double value);

  // The parts that share the designer, in the order they took it.
  int UseCount() const { return static_cast<int>(users_.size()); }
  void AddUse(const HelixBasePartyp* part) { users_.push_back(part); }
  // Answers whether this was the last use.
  bool ReleaseUse(const HelixBasePartyp* part);
  // The first part sharing the designer that lies in the design (nil: in
  // no design); nil when none does.
  const HelixBasePartyp* FirstUserIn(const Assemblytyp* design) const;

  virtual TqmLineRec AxisLine() const;
  // From the inner helix to the outer at the angle S along the turn.
  virtual TqmLineRec BaseLineAt(double s) const;
  // The base line for kind 0; a vertical wall line from its inner or outer
  // end for kinds 1 and 2.
  virtual TqmLineRec LineAt(std::uint8_t kind, double s) const;
  virtual void AddLine(TklRadialsManager& manager, std::uint8_t kind, double s) const;
  // Lines every output (or draft) increment from 0, and one at the turn
  // angle when the steps do not end there. A step count within 1e-9 of a
  // whole number is that number, so a turn of whole steps ends on its last
  // step.
  virtual void GenerateLines(TklRadialsManager& manager, std::uint8_t kind, bool output) const;
  // The lines, developed.
  virtual std::unique_ptr<TklRadialsManager> BuildManager(std::uint8_t kind, bool output) const;
  // The lines developed and cut into the pieces of the output development,
  // each of which lies flat: the draft lines are cut into as many pieces,
  // at the same shares of the turn, so the screen shows the cuts the
  // output makes.
  std::unique_ptr<TklRadialsManager> BuildPattern(std::uint8_t kind, bool output) const;
  // How many pieces the part's pattern is cut into; 0 when it cannot be
  // developed.
  int PieceCount(std::uint8_t kind) const;
  // At the output increment when the stream's output flag is 1.
  virtual void DrawOutline(TklCADStream& stream, std::uint8_t kind) const;
  // Every piece of the pattern, laid in a row.
  virtual void DrawFlatOutline(TklCADStream& stream, std::uint8_t kind) const;
  // One piece; nothing for a piece the pattern is not cut into.
  void DrawFlatPiece(TklCADStream& stream, std::uint8_t kind, int piece) const;
  virtual void DrawSurface(TklCADStream& stream, std::uint8_t kind) const;
  // Radii, rise, axis offsets and side heights.
  virtual void Scale(double factor);

 private:
  bool StepsBounded(double turnAngle, double increment) const;

  double innerBottomRadius_;
  double outerBottomRadius_;
  double innerTopRadius_;
  double outerTopRadius_;
  double rise_;
  double axisX_ = 0;
  double axisY_ = 0;
  double draftIncrement_;
  double outputIncrement_;
  double turnAngle_;
  double tilt_;
  std::uint8_t direction_ = kAnticlockwise;
  double innerBottomHeight_;
  double innerTopHeight_;
  double outerBottomHeight_;
  double outerTopHeight_;
  std::vector<const HelixBasePartyp*> users_;
};

// A part of the chute; the base is kind 0. The parts share their designer,
// which the last of them frees.
class HelixBasePartyp : public ShapeSpecialPartyp {
 public:
  // No designer: draws nothing.
  HelixBasePartyp() = default;
  explicit HelixBasePartyp(TklHelixDesigner* designer) : HelixBasePartyp(designer, TklHelixDesigner::kBase) {}
  ~HelixBasePartyp() override;

  std::unique_ptr<Partyp> Create() const override { return std::make_unique<HelixBasePartyp>(); }
  // Shares the other's designer and takes its kind.
  void Assign(const Partyp& other) override;

  std::uint8_t Kind() const { return kind_; }
  TklHelixDesigner* Designer() const { return designer_; }

  virtual TqmLineRec AxisLine() const;
  // The outline of the part's surface, then its dimensions.
  virtual void DrawPart(TklCADStream& stream);
  // Every piece of the pattern, laid in a row.
  virtual void DrawPattern(TklCADStream& stream);
  // One piece of it.
  virtual void DrawPatternPiece(TklCADStream& stream, int piece);

  // "Base", "Inner Side" or "Outer Side".
  std::string GetName() const override;
  void Draw(TklCADStream& stream) override;
  void DrawRepresentation(TklCADStream& stream) override { DrawPart(stream); }
  // One pattern part for a pattern that lies flat in one piece; none when
  // it is cut into more, which AddPatternPartsTo then gives one per piece.
  std::unique_ptr<Partyp> CreatePatternPart() const override;
  void AddPatternPartsTo(Assemblytyp& design) override;
  // Scales the shared designer once for the design: only the first of its
  // parts in the part's design scales it, so scaling a whole chute scales
  // it once, not once per part.
  void ScaleAbout(const TqmPointRec& point, double factor) override;
  void DrawDimensions(TklCADStream& stream) override;
  // The designer's edit; refused without a designer.
  [[nodiscard]] bool EditParameter(int parameter, double value) override;

 protected:
  HelixBasePartyp(TklHelixDesigner* designer, std::uint8_t kind);

 private:
  void SetDesigner(TklHelixDesigner* designer);

  std::uint8_t kind_ = TklHelixDesigner::kBase;
  TklHelixDesigner* designer_ = nullptr;
};

class HelixSidePartyp : public HelixBasePartyp {
 public:
  HelixSidePartyp() = default;
  // Kind 1 (inner) or 2 (outer).
  HelixSidePartyp(TklHelixDesigner* designer, std::uint8_t kind) : HelixBasePartyp(designer, kind) {}
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<HelixSidePartyp>(); }
};

// The flat pattern of a part of the chute, or one piece of it, in a layout.
class HelixPatternPartyp : public SourcePatternPartyp {
 public:
  HelixPatternPartyp() = default;
  explicit HelixPatternPartyp(HelixBasePartyp* source, int piece = 0) : SourcePatternPartyp(source, piece) {}
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<HelixPatternPartyp>(); }

 protected:
  void DrawSourcePattern(Partyp& source, TklCADStream& stream) override;
};
