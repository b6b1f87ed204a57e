#pragma once
// Pattern pieces laid out flat: a layout design arranges its parts in a row
// on the line y = 0; a pattern part is one developed piece of one duct part.

#include "engine/KestIntersectRepresent.h"
#include "model/KestAssembly.h"
#include "model/KestDimensionPart.h"
#include "model/KestRepresent.h"

#include <vector>

class DuctPartyp;
class PatternAssemblytyp;
class PatternPartyp;
class TklParts;

class LayoutPartyp : public DimensionPartyp {
 public:
  LayoutPartyp() = default;
  // EklInvalidTypeError, nothing copied, unless the other is a layout part.
  void Assign(const Partyp& other) override;
  // What the pattern exports and the printed pages draw of the part: what
  // it shows in the layout, unless a subclass writes a finer development.
  virtual void DrawForOutput(TklCADStream& stream) { DrawRepresentation(stream); }
  // The layout part's output drawing; any other part's shown drawing.
  static void DrawPartForOutput(Partyp& part, TklCADStream& stream);
};

class LayoutAssemblytyp : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override;
  // Each part's own pattern part, or the pattern parts it adds itself (a
  // duct part one per piece), in part order; then the row.
  static std::unique_ptr<LayoutAssemblytyp> CreateFromDesign(const Assemblytyp& design);
  static std::unique_ptr<LayoutAssemblytyp> CreateFromParts(const TklParts& parts);
  // EklInvalidTypeError unless the other is a layout design.
  void AddClonesOf(const Assemblytyp& other) override;
  using Assemblytyp::AddClonesOf;
  // Parts left to right, bottoms on y = 0, a tenth of the mean width apart.
  virtual void ArrangeInRow();
  // (sum of the widths, largest height, 0).
  virtual TqmVectorRec RowSize() const;
  // (largest width, largest height, 0).
  virtual TqmVectorRec MaxPartSize() const;
  // Every part's output drawing in order (LayoutPartyp::DrawForOutput).
  void DrawForOutput(TklCADStream& stream) const;

 protected:
  // The pattern parts of one part, added to this design.
  void AddPatternPartsOf(Partyp& part);
};

// Draws one piece of the source's flat pattern, building it when needed. It
// follows the changes of its pattern part and of the source's flat pattern.
class PatternRepresentyp : public Representyp {
 public:
  PatternRepresentyp(PatternPartyp* part, std::uint8_t kind, int piece);
  ~PatternRepresentyp() override;
  void Draw(TklCADStream& stream) override;
  // Invalidates the source's flat pattern.
  void Invalidate() override;
  int Piece() const { return piece_; }
  void SetPiece(int piece) { piece_ = piece; }
  PatternPartyp* Part() const { return part_; }
  // Watches the part and its source's flat pattern instead of what it
  // watched before.
  virtual void Attach(PatternPartyp* part);
  virtual void Watch(PatternPartyp* part);
  virtual void Unwatch(PatternPartyp* part);
  void OnPartChanged(TklEventObject* sender, TklSIGArgs* args);
  void OnFlatInvalidated(TklEventObject* sender, TklSIGArgs* args);
  void OnFlatBuilt(TklEventObject* sender, TklSIGArgs* args);
  void OnWatchedGone(TklEventObject* sender, TklSIGArgs* args);
  // The flat pattern watched now; nil when none.
  IntersectFlattyp* WatchedFlat() const { return flat_; }

 private:
  PatternPartyp* part_ = nullptr;
  IntersectFlattyp* flat_ = nullptr;
  int piece_;
};

// The source's flat development run for one piece: draws that piece only.
class PatternIntersectFlattyp : public IntersectFlattyp {
 public:
  PatternIntersectFlattyp(std::uint8_t kind, int piece) : IntersectFlattyp(nullptr, kind), piece_(piece) {}
  void Draw(TklCADStream& stream) override { DrawPiece(stream, piece_); }
  int Piece() const { return piece_; }
  void SetPiece(int piece) { piece_ = piece; }

 private:
  int piece_;
};

class PatternPartyp : public LayoutPartyp {
 public:
  // Rebuilds the source's flat pattern when given.
  PatternPartyp(DuctPartyp* source, int piece);
  ~PatternPartyp() override;
  static std::unique_ptr<PatternPartyp> CreateForPiece(DuctPartyp* source, int piece) {
    return std::make_unique<PatternPartyp>(source, piece);
  }
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<PatternPartyp>(nullptr, 0); }

  int Piece() const { return piece_; }
  DuctPartyp* Source() const { return source_; }
  PatternRepresentyp* PatternRepresentation() const { return pattern_; }
  PatternIntersectFlattyp* FlatRepresentation() const { return flat_; }
  // Watches the source and its design; changes of that design invalidate
  // the pattern.
  virtual void SetSourcePart(DuctPartyp* source);
  // The owner as a pattern design; nil otherwise.
  virtual PatternAssemblytyp* GetPatternDesign() const;
  virtual void DrawPattern(TklCADStream& stream);
  // Fires the pattern-changed signal; its first argument is the value.
  virtual void SignalPatternChanged(std::int32_t argument);
  TklSignalKey PatternChangedKey() { return TklSignalKey(this, TKL_OPERATION(PatternPartyp, PatternChanged)); }
  virtual void InvalidatePattern();
  void OnSourceDesignChanged(TklEventObject* sender, TklSIGArgs* args);

  void ObjectDestroyed(TklEventObject* object) override;
  // The watch on the source's design follows.
  void SetOwner(Assemblytyp* owner) override;
  // EklInvalidTypeError, nothing copied, unless the other is a pattern
  // part; piece numbers and source follow the other's.
  void Assign(const Partyp& other) override;
  void DrawRepresentation(TklCADStream& stream) override { DrawPattern(stream); }
  // While "Use Global Net Angle" is on: the flat representation (index 2),
  // developed at the global net angle when its net-angle switch is set,
  // built first when it is not; it falls back to the shown pattern when it
  // cannot be built. Otherwise what the layout shows.
  void DrawForOutput(TklCADStream& stream) override;
  // False without a source.
  bool IsValid() const override;
  std::string GetNamePrefix() const override;
  // "Pattern-2 - Pattern: 2/3 of Part-4".
  std::string GetCaption() const override;
  // The part's name, then indented its duct part and piece.
  void WriteReport(const std::string& prefix, TklStream& writer) const override;
  void DrawContent(TklCADStream& stream) override;

  // Module start-up: the pattern texts.
  static void Start();
  static void Stop();

 private:
  // The signal operation of the pattern-changed key: fires with no value.
  void PatternChanged(TklSIGArgs* callerArgs);
  void WatchSource(bool watch);

  int piece_;
  DuctPartyp* source_ = nullptr;
  Assemblytyp* sourceDesign_ = nullptr;
  PatternRepresentyp* pattern_ = nullptr;
  PatternIntersectFlattyp* flat_ = nullptr;
};

class PatternAssemblytyp : public LayoutAssemblytyp {
 public:
  PatternAssemblytyp() = default;
  ~PatternAssemblytyp() override;
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<PatternAssemblytyp>(); }
  // One pattern part per piece of every part, in part order, then the row.
  static std::unique_ptr<PatternAssemblytyp> CreateForParts(Assemblytyp* ductDesign,
                                                            const std::vector<DuctPartyp*>& parts);
  // What each of the parts unfolds to: its own pattern part, or the
  // pattern parts it adds itself (a duct part one per piece, a generated
  // shape those of the ducts it stands for), in part order; then the row.
  // The parts that gave none are added to the list when one is given.
  static std::unique_ptr<PatternAssemblytyp> CreateForPatternsOf(Assemblytyp* design,
                                                                 const std::vector<Partyp*>& parts,
                                                                 std::vector<const Partyp*>* withoutPattern);
  Assemblytyp* DuctDesign() const { return ductDesign_; }
  // Watched: the reference goes with the duct design.
  void SetDuctDesign(Assemblytyp* design);
  void ObjectDestroyed(TklEventObject* object) override;
  // EklInvalidTypeError unless the other is a pattern design; then the
  // duct design too.
  void AddClonesOf(const Assemblytyp& other) override;
  using Assemblytyp::AddClonesOf;
  // False without a duct design.
  bool IsValid() const override;

 private:
  Assemblytyp* ductDesign_ = nullptr;
};
