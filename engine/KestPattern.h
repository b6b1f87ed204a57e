#pragma once
// Pattern pieces laid out flat: a layout design arranges its parts in a row
// on the line y = 0; a pattern part is one developed piece of one duct part.

#include "model/KestAssembly.h"
#include "model/KestDimensionPart.h"
#include "model/KestRepresent.h"

#include <vector>

class DuctPartyp;
class PatternPartyp;

class LayoutPartyp : public DimensionPartyp {
 public:
  LayoutPartyp() = default;
};

class LayoutAssemblytyp : public Assemblytyp {
 public:
  // Parts left to right, bottoms on y = 0, a tenth of the mean width apart.
  virtual void ArrangeInRow();
  // (sum of the widths, largest height, 0).
  virtual TqmVectorRec RowSize() const;
  // (largest width, largest height, 0).
  virtual TqmVectorRec MaxPartSize() const;
};

// Draws one piece of the source's flat pattern, building it when needed.
class PatternRepresentyp : public Representyp {
 public:
  PatternRepresentyp(PatternPartyp* part, std::uint8_t kind, int piece) : Representyp(kind), part_(part), piece_(piece) {}
  void Draw(TklCADStream& stream) override;
  // Invalidates the source's flat pattern.
  void Invalidate() override;
  int Piece() const { return piece_; }
  // The part is going: the representation set outlives it and invalidates.
  void Detach() { part_ = nullptr; }

 private:
  PatternPartyp* part_;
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
  virtual void SetSourcePart(DuctPartyp* source);
  void ObjectDestroyed(TklEventObject* object) override;
  // False without a source.
  bool IsValid() const override;
  std::string GetNamePrefix() const override;
  // "Pattern-2 - Pattern: 2/3 of Part-4".
  std::string GetCaption() const override;
  void DrawContent(TklCADStream& stream) override;

  // Module start-up: the pattern texts.
  static void Start();
  static void Stop();

 private:
  int piece_;
  DuctPartyp* source_ = nullptr;
  PatternRepresentyp* pattern_ = nullptr;
};

class PatternAssemblytyp : public LayoutAssemblytyp {
 public:
  // One pattern part per piece of every part, in part order, then the row.
  static std::unique_ptr<PatternAssemblytyp> CreateForParts(Assemblytyp* ductDesign,
                                                            const std::vector<DuctPartyp*>& parts);
  Assemblytyp* DuctDesign() const { return ductDesign_; }
  // False without a duct design.
  bool IsValid() const override;

 private:
  Assemblytyp* ductDesign_ = nullptr;
};
