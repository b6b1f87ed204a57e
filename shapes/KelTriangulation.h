#pragma once
// The radial-line development kernel. A generated special shape is a ruled
// surface between two space curves; its generator lays straight radial lines
// across it, each from a point of the first curve (start) to the matching
// point of the second (end), in order along the surface. The kernel holds
// those lines, draws them, and develops them flat by triangulation: the
// quadrilateral between two consecutive lines is split into two triangles
// whose sides keep their lengths in space, and the triangles are laid into
// the XY plane one after the other, as one chain from the first line.
//
// None of these classes is observable: they are plain objects owned by
// whoever made them.
//
// Degenerate input is refused, never developed: a triangle whose angle would
// be taken against a side shorter than the tolerance, a triangle whose sides
// break the triangle inequality beyond it, or a coordinate that is not a
// number. Two coincident consecutive lines are no such case; they develop to
// two coincident flat lines.

#include "foundation/KelLine.h"
#include "foundation/KelRootObject.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class TklCADStream;
class TklCollection;
class TklFlatRadialLine;

// Line kinds: drawn as radials on the solid and marked on the pattern are
// the radial (coarse step) and boundary (first and last of a run) lines.
inline constexpr std::uint8_t kRadialKindIntermediate = 0;
inline constexpr std::uint8_t kRadialKindRadial = 1;
inline constexpr std::uint8_t kRadialKindBoundary = 2;

// Triangulation modes: which diagonal splits the quadrilateral between the
// previous line (O1 -> O2) and this line (S1 -> S2). Any other value acts as
// kRadialModeBothDiagonals.
inline constexpr std::uint8_t kRadialModeStartDiagonal = 0;  // O1 to S2; the line keeps its length
inline constexpr std::uint8_t kRadialModeEndDiagonal = 1;    // O2 to S1; the line keeps its length
inline constexpr std::uint8_t kRadialModeBothDiagonals = 2;  // both; the four corner distances kept

using TklRadialKinds = std::set<std::uint8_t>;

class TklRadialLine : public TklObject {
 public:
  // Mode and kind start at 0.
  TklRadialLine(const TqmPointRec& start, const TqmPointRec& end);
  explicit TklRadialLine(const TqmLineRec& line);
  static std::unique_ptr<TklRadialLine> CreateFromPoints(const TqmPointRec& start, const TqmPointRec& end);
  static std::unique_ptr<TklRadialLine> CreateFromLine(const TqmLineRec& line);

  std::uint8_t Mode() const { return mode_; }
  void SetMode(std::uint8_t mode) { mode_ = mode; }
  std::uint8_t Kind() const { return kind_; }
  void SetKind(std::uint8_t kind) { kind_ = kind; }

  virtual TqmLineRec GetLine() const { return line_; }
  virtual TqmVectorRec Direction() const { return line_.Direction; }
  virtual TqmPointRec StartPoint() const { return line_.StartPoint(); }
  virtual TqmPointRec EndPoint() const { return line_.EndPoint(); }
  virtual double Length() const { return line_.Length; }

  // This line developed against Previous, whose flat image is PreviousFlat,
  // with this line's mode and kind; none when the input is degenerate.
  virtual std::unique_ptr<TklFlatRadialLine> CreateFlat(const TklRadialLine& previous,
                                                        const TklRadialLine& previousFlat) const;
  // The flat segment of this line by its mode; false (Flat untouched) when
  // the input is degenerate.
  virtual bool FlatLine(const TklRadialLine& previous, const TklRadialLine& previousFlat, TqmLineRec& flat) const;
  virtual bool FlattenBothDiagonals(const TklRadialLine& previous, const TklRadialLine& previousFlat,
                                    TqmLineRec& flat) const;
  virtual bool FlattenStartDiagonal(const TklRadialLine& previous, const TklRadialLine& previousFlat,
                                    TqmLineRec& flat) const;
  virtual bool FlattenEndDiagonal(const TklRadialLine& previous, const TklRadialLine& previousFlat,
                                  TqmLineRec& flat) const;

 private:
  TqmLineRec line_;
  std::uint8_t mode_ = 0;
  std::uint8_t kind_ = 0;
};

// A line of the flat pattern.
class TklFlatRadialLine : public TklRadialLine {
 public:
  using TklRadialLine::TklRadialLine;
};

// An ordered list of radial lines that owns them.
class TklRadialLines {
 public:
  TklRadialLines();
  virtual ~TklRadialLines();
  TklRadialLines(const TklRadialLines&) = delete;
  TklRadialLines& operator=(const TklRadialLines&) = delete;

  // Takes the line over; answers its index.
  virtual int Add(std::unique_ptr<TklRadialLine> line);
  // 0-based.
  virtual TklRadialLine* Item(int index) const;
  virtual int Count() const;
  virtual bool IsEmpty() const { return Count() == 0; }
  virtual int CountOfKind(std::uint8_t kind) const;
  // Takes every line out and frees it.
  void Clear();

  // Kinds 1 and 2 from start to end in layer "Radial", and in layer "Wire"
  // the two edge curves through the starts and through the ends; nothing
  // for fewer than two lines.
  virtual void DrawRadials(TklCADStream& stream) const;
  // One closed path in layer "Profile": along the ends, back along the
  // starts; nothing for fewer than two lines.
  virtual void DrawOutline(TklCADStream& stream) const;
  // Each line of one of the kinds, from start to end in layer "Radial".
  virtual void DrawKinds(TklCADStream& stream, const TklRadialKinds& kinds) const;
  // One plane face per consecutive pair in layer "Surface".
  virtual void DrawSurface(TklCADStream& stream) const;

  // How far the quadrilaterals between consecutive lines are from plane:
  // the fold across each diagonal, the two folds averaged, summed over the
  // pairs. 0 for lines that all lie in one plane.
  virtual double FoldAngleSum() const;
  virtual void SetMode(std::uint8_t mode);
  // Odd indices get Mode; even ones 1 when Mode is 0, else 0.
  virtual void SetAlternatingModes(std::uint8_t mode);

 private:
  std::unique_ptr<TklCollection> lines_;
};

// A run of consecutive flat lines, First to Last, cut out and laid flat as
// one piece. Neighbouring pieces share their cut line: the Last of one is
// the First of the next.
struct TklRadialPiece {
  int First = 0;
  int Last = 0;
};

// The 3D radial lines of a surface in order and their flat images.
//
// A developed strip that turns far enough sweeps over itself in the flat
// (a helicoid of one and a half turns does), and such a pattern cannot be
// cut from one sheet. The flat lines are therefore cut into pieces: the
// fewest pieces, no fewer than the whole turns the strip makes in the flat,
// each holding as near the same number of lines as whole lines allow, and
// each cut along the flat line nearest its share, so that no piece's
// outline crosses itself. The development itself is never changed; a piece
// is its lines of the one chain, moved as a whole, so the cut line has one
// length in both pieces it bounds.
class TklRadialsManager {
 public:
  TklRadialsManager();
  virtual ~TklRadialsManager();
  TklRadialsManager(const TklRadialsManager&) = delete;
  TklRadialsManager& operator=(const TklRadialsManager&) = delete;

  TklRadialLines& Radials() { return radials_; }
  const TklRadialLines& Radials() const { return radials_; }
  TklRadialLines& FlatRadials() { return flatRadials_; }
  const TklRadialLines& FlatRadials() const { return flatRadials_; }

  // Takes the line over and answers it.
  virtual TklRadialLine* Add(std::unique_ptr<TklRadialLine> line);
  virtual TklRadialLine* Item(int index) const { return radials_.Item(index); }
  virtual int Count() const { return radials_.Count(); }
  virtual TklRadialLine* Last() const;
  virtual TklRadialLine* AddFlat(std::unique_ptr<TklRadialLine> line);
  virtual TklRadialLine* FlatItem(int index) const { return flatRadials_.Item(index); }
  virtual int FlatCount() const { return flatRadials_.Count(); }
  virtual TklRadialLine* LastFlat() const;

  // The pieces the flat lines are cut into (above), worked out on first use
  // after each Flatten; one piece for a pattern that lies flat whole, none
  // without flat lines.
  const std::vector<TklRadialPiece>& Pieces() const;
  int PieceCount() const { return static_cast<int>(Pieces().size()); }
  // The flat lines cut into Count pieces of near equal numbers of lines,
  // without asking whether each lies flat: a coarser drawing of a surface
  // cut where its finer development is cut (Count is brought into 1 .. the
  // number of flat lines less one).
  void CutInto(int count);
  // The piece's flat lines, moved so that its first line runs from
  // (length, 0, 0) to the origin as the first flat line of a whole pattern
  // does; the first piece is not moved. Empty for a piece that is not there.
  std::vector<TqmLineRec> PieceLines(int piece) const;
  // How far the flat lines turn from the first to the last, the turns of
  // each line from the one before added up (so past a whole turn).
  double FlatTurn() const;

  // Each draws inside one sequence.
  virtual void DrawOutline(TklCADStream& stream) const;
  virtual void DrawRadials(TklCADStream& stream) const;
  virtual void DrawOutlineAndRadials(TklCADStream& stream) const;
  virtual void DrawSurface(TklCADStream& stream) const;
  // The outline of every piece, the pieces laid side by side in a row
  // along X from the first, a tenth of their mean width apart.
  virtual void DrawFlatOutline(TklCADStream& stream) const;
  // As DrawFlatOutline, each piece with its flat radial and boundary lines.
  virtual void DrawFlatPattern(TklCADStream& stream) const;
  // One piece where PieceLines lays it; nothing for a piece not there.
  void DrawFlatPieceOutline(TklCADStream& stream, int piece) const;
  void DrawFlatPiecePattern(TklCADStream& stream, int piece) const;

  // Develops every 3D line, replacing the flat lines: the first runs from
  // (L0, 0, 0) to the origin (mode and kind 0), each next one is laid
  // against the previous flat line. False for degenerate input, which
  // leaves no flat line at all.
  [[nodiscard]] virtual bool Flatten();
  virtual double FoldAngleSum() const { return radials_.FoldAngleSum(); }
  // The angle in [0, pi] between the last and the first flat line; 0 for
  // fewer than two.
  virtual double FlatSweepAngle() const;
  virtual void SetMode(std::uint8_t mode) { radials_.SetMode(mode); }
  // Every kind counts as many 3D lines as flat lines.
  virtual bool KindCountsMatch() const;

 private:
  std::vector<TklRadialPiece> CutPieces() const;
  // The piece's flat lines as PieceLines lays them, with their kinds,
  // shifted by (Dx, Dy).
  void FillPiece(int piece, double dx, double dy, TklRadialLines& lines) const;
  void DrawPieces(TklCADStream& stream, bool withKinds) const;

  TklRadialLines radials_;
  TklRadialLines flatRadials_;
  mutable std::vector<TklRadialPiece> pieces_;
  mutable bool piecesCut_ = false;
};
