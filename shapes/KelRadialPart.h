#pragma once
// Radial parts: special parts whose surface runs once round an axis between
// two closed section curves, the near one at z = 0 and the far one at
// z = Length, offset by the eccentricities. The section is stepped by angle
// in coarse steps (whose lines are radials) and fine steps inside them; the
// lines are developed by the radial-line kernel.
//
// Parameter edits answer false when they refuse a value, which is then kept;
// an edit from a dimension entity sounds the beep for it.

#include "engine/KestPattern.h"
#include "shapes/KelShapePart.h"

#include <cstdint>
#include <memory>

class TklRadialLine;
class TklRadialsManager;
class TklSweepManager;

// The smallest angular increment a radial part takes: a 65536th of a turn,
// so that no edit makes a section of more lines than that per turn.
inline constexpr double kRadialMinimumIncrement = 6.283185307179586 / 65536;

class RadialPartyp : public ShapeSpecialPartyp {
 public:
  // The parameters every radial part shows; subclasses number theirs from
  // ParameterCount on.
  enum Parameter { Length = 0, WidthEccent, HeightEccent, Twisted, RadialInc, FiniteInc, ParameterCount };

  RadialPartyp();
  RadialPartyp(bool twisted, double length, double radialIncrement, double finiteIncrement);
  ~RadialPartyp() override;

  std::unique_ptr<Partyp> Create() const override;
  // Also the other's parameters, when it is a radial part.
  void Assign(const Partyp& other) override;

  double GetLength() const { return length_; }
  double GetWidthEccent() const { return widthEccent_; }
  double GetHeightEccent() const { return heightEccent_; }
  double GetRadialIncrement() const { return radialIncrement_; }
  double GetFiniteIncrement() const { return finiteIncrement_; }
  bool IsTwisted() const { return twisted_; }

  // Stores an edited parameter; false, keeping the old value, when the
  // value is refused: any value that is not a number, and increments
  // below kRadialMinimumIncrement (0 or negative ones would never end the
  // stepping).
  [[nodiscard]] bool EditParameter(int parameter, double value) override;

  // Number of angle segments the section is stepped in.
  virtual int SegmentCount() const { return 1; }
  // Whether the last line of each coarse step of the segment is a radial.
  virtual bool MarksCoarseLines(int /*segment*/) const { return true; }
  virtual TqmLineRec AxisLine() const;
  // The line across the surface at the section angle; the base answers the
  // unit line along +x.
  virtual TqmLineRec RadialLineAt(int segment, double angle) const;
  virtual TklRadialLine* AddRadialAt(TklRadialsManager& manager, int segment, double angle) const;
  // Coarse and fine steppers over the segment; a full turn here.
  virtual std::unique_ptr<TklSweepManager> CreateSweepManager(int segment) const;
  // The segment's lines in increasing angle: a boundary line (kind 2) at
  // each end (the first only for the first segment), a radial (kind 1) at
  // each coarse step when marked, intermediate lines between.
  virtual void GenerateSegment(TklRadialsManager& manager, int segment, bool notFirst) const;
  virtual void GenerateLines(TklRadialsManager& manager) const;
  // A fresh manager with the lines, developed; false when the development
  // was refused (the manager then has no flat line).
  virtual bool Rebuild();
  // Nil until first built.
  TklRadialsManager* Radials() const { return radials_.get(); }

  // The line of segment 0 at angle 0 in the seam colour, in layer "Seam".
  virtual void DrawSeam(TklCADStream& stream);
  virtual void DrawRadialsRepresentation(TklCADStream& stream);
  // The flat outline and its marked lines, every piece it is cut into
  // laid in a row.
  virtual void DrawPattern(TklCADStream& stream);
  // One piece of it; nothing for a piece the pattern is not cut into.
  virtual void DrawPatternPiece(TklCADStream& stream, int piece);
  // How many pieces the pattern is cut into so that each lies flat; 0 when
  // it cannot be developed. The part's own lines are left as they are.
  int PatternPieceCount() const;

  // The surface, one face per pair of lines.
  void Draw(TklCADStream& stream) override;
  void DrawRepresentation(TklCADStream& stream) override { DrawRadialsRepresentation(stream); }
  // One pattern part for a pattern that lies flat in one piece; none when
  // it is cut into more, which AddPatternPartsTo then gives one per piece.
  std::unique_ptr<Partyp> CreatePatternPart() const override;
  void AddPatternPartsTo(Assemblytyp& design) override;
  // Lengths scale; the increments are angles and stay.
  void ScaleAbout(const TqmPointRec& point, double factor) override;
  void DrawDimensions(TklCADStream& stream) override;

 protected:
  // The shared parameters but the given one (Twisted, say, which not every
  // shape shows).
  void DrawRadialDimensions(TklCADStream& stream, bool withTwisted);
  void DrawSeamLine(TklCADStream& stream, const TqmLineRec& line) const;
  void SetTwistedFlag(bool twisted) { twisted_ = twisted; }

 private:
  double length_ = 0;
  double widthEccent_ = 0;
  double heightEccent_ = 0;
  double radialIncrement_ = 0;
  double finiteIncrement_ = 0;
  bool twisted_ = false;
  std::unique_ptr<TklRadialsManager> radials_;
};

// A layout part that shows the flat pattern of a part it does not own, or
// one piece of it when the pattern is cut into pieces; it forgets the part
// when the part goes.
class SourcePatternPartyp : public LayoutPartyp {
 public:
  SourcePatternPartyp() = default;
  explicit SourcePatternPartyp(Partyp* source, int piece = 0);
  ~SourcePatternPartyp() override;

  Partyp* PatternSource() const { return source_; }
  virtual void SetPatternSource(Partyp* source);
  // Which piece of the pattern it shows, from 0.
  int Piece() const { return piece_; }
  // The layout part, then the source reference and the piece.
  void Assign(const Partyp& other) override;
  void DrawContent(TklCADStream& stream) override;
  void ObjectDestroyed(TklEventObject* object) override;

 protected:
  // The source's pattern; nothing in the base.
  virtual void DrawSourcePattern(Partyp& /*source*/, TklCADStream& /*stream*/) {}

 private:
  Partyp* source_ = nullptr;
  int piece_ = 0;
};

// The flat pattern of a radial part in a layout.
class RadialPatternPartyp : public SourcePatternPartyp {
 public:
  RadialPatternPartyp() = default;
  explicit RadialPatternPartyp(RadialPartyp* source, int piece = 0) : SourcePatternPartyp(source, piece) {}
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<RadialPatternPartyp>(); }

 protected:
  void DrawSourcePattern(Partyp& source, TklCADStream& stream) override;
};
