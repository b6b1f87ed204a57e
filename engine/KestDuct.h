#pragma once
// The duct part: a criterion part with its eight representations, from the
// section outline to the developed flat pattern; and the duct design, a
// criterion design of duct parts that welds in one or two passes.

#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"

class IntersectFacetyp;
class IntersectFlattyp;
class IntersectGeneraltyp;
class IntersectSolidtyp;

class DuctPartyp : public CritereonTyp {
 public:
  static constexpr std::int32_t kBlockTag = 450;
  static constexpr std::int32_t kReservedTag = 451;
  // Representation indexes.
  enum : int {
    kOutline = 1,
    kCentreLine = 2,
    kSolid = 3,
    kFlat = 4,
    kFaces = 5,
    kCentreLink = 6,
    kNetFaces = 7,
    kNetSolid = 8,
  };

  // No nodes: the part the file reader fills.
  DuctPartyp();
  // Nodes at 0 and 1.
  static std::unique_ptr<DuctPartyp> CreateDefault();
  std::unique_ptr<Partyp> Create() const override;

  std::string GetTypeName() const override { return "Part"; }
  // A part without a section shows its centre line whatever is asked.
  bool ShowRepresentation(int i) override;
  // The faces, at the global net angle for output flag 1; nothing without
  // a section.
  void Draw(TklCADStream& stream) override;
  // One pattern part per piece of the flat pattern; none without a section.
  void AddPatternPartsTo(Assemblytyp& design) override;
  bool WriteToFile(VersionFiletyp& file) const override;
  bool ReadFromFile(VersionFiletyp& file, Assemblytyp* design) override;

  // Kind 0 the solid, 1 the flat pattern, 2 the faces, 3 the faces at the
  // global net angle; nil otherwise.
  virtual IntersectGeneraltyp* GetIntersection(int kind) const;
  int IntersectionKindCount() const override { return 3; }
  // 1 the solid's packs, 2 the faces', 3 those of the faces at the global
  // net angle, while built.
  TklPCKPackManager* IntersectionResult(int kind) const override;
  // Builds the flat pattern when needed.
  virtual int PatternPieceCount();
  virtual bool IsWeldable() const { return HasSection(); }
  virtual bool HasPattern() const { return HasSection(); }
  virtual bool IsWelded() const;
  virtual bool Weld();
  virtual bool EnsureWelded() { return IsWelded() || Weld(); }

  IntersectSolidtyp* Solid() const { return solid_; }
  IntersectFlattyp* Flat() const { return flat_; }
  IntersectFacetyp* Faces() const { return faces_; }

 private:
  void AddRepresentations();

  IntersectSolidtyp* solid_ = nullptr;
  IntersectFlattyp* flat_ = nullptr;
  IntersectFacetyp* faces_ = nullptr;
  IntersectFacetyp* netFaces_ = nullptr;
  IntersectSolidtyp* netSolid_ = nullptr;
};

class Ductsetyp : public CritereonSetTyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override;
  std::unique_ptr<Partyp> CreatePart() const override;
  std::string GetFileTypeName() const override { return "Ducting"; }
  // The base pass in part order; the weld representations are shown a
  // second time in reverse order with "Duct_Passes" 2, so that each book
  // sees what its neighbours propagated.
  void ShowRepresentationOfAll(int r) override;

  // An empty duct design filled from the file, welded when bit 0 of the
  // flags is set; nil, leaving nothing behind, when the file cannot be read.
  std::unique_ptr<Assemblytyp> LoadNewFromFile(const std::filesystem::path& fileName, std::uint32_t flags) const override;
  static std::unique_ptr<Ductsetyp> LoadDuctDesign(const std::filesystem::path& fileName, std::uint32_t flags);
  void WeldAll() { ShowRepresentationOfAll(DuctPartyp::kSolid); }

  DuctPartyp* GetDuctPart(int i) const;
  int WeldablePartCount() const;
  int PatternPartCount() const;
  // The n-th part from 0 that has a pattern; nil when there are fewer.
  DuctPartyp* PatternPart(int n) const;
};
