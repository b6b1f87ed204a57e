#pragma once
// The duct part: a criterion part with its eight representations, from the
// section outline to the developed flat pattern; and the duct design, a
// criterion design of duct parts that welds in one or two passes.

#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestWeldRefusal.h"
#include "foundation/KelResult.h"

#include <vector>

class IntersectFacetyp;
class IntersectFlattyp;
class IntersectGeneraltyp;
class IntersectSolidtyp;
class TklParts;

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
  // Fires the duct-changed signal with 0 first.
  ~DuctPartyp() override;
  // The part is going: the duct-changed signal with 0 comes first, while
  // its connections still hold.
  void SignalDestroyed(TklSIGArgs* callerArgs = nullptr) override;
  // Nodes at 0 and 1; a new conduit is a cylinder of "Default_Diameter1".
  static std::unique_ptr<DuctPartyp> CreateDefault();
  // The default part along the frame with both diameters given, round.
  static std::unique_ptr<DuctPartyp> CreateFromFrame(const TqmLineRec& frame, double diameter);
  // The round section its end diameters call for: a cylinder (kind 1) when
  // they are equal, a cone (kind 2) when they differ. A part without a
  // section never welds.
  void SetRoundSection();
  std::unique_ptr<Partyp> Create() const override;
  // Only another duct part, then the criterion comparison.
  bool SameAs(const Partyp& other) const override;
  // Nothing for a part without a section.
  void DumpToTranscript(const std::string& prefix, TklStream& stream) const override;
  // A duct part without nodes with a copy of this one's conduit.
  std::unique_ptr<Partyp> CreateGeometryCopy() const override;

  std::string GetTypeName() const override { return "Part"; }
  // A part without a section shows its centre line whatever is asked.
  bool ShowRepresentation(int i) override;
  // The faces, at the global net angle for output flag 1; nothing without
  // a section.
  void Draw(TklCADStream& stream) override;
  // The criterion drawing, then with a section the centre line and the node
  // markers as "Draw Center Lines" and "Draw Nodes" say.
  void DrawRepresentation(TklCADStream& stream) override;
  // The centre-line representation.
  void DrawCentreLine(TklCADStream& stream) override;
  void DrawBase(TklCADStream& stream) override;
  // With a section and distinct axis points 1 and 2, or in a design of more
  // than one part.
  bool IsValid() const override;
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
  // The representation's result, then the centre line and node markers as
  // DrawRepresentation draws them.
  virtual void DrawIntersectionResult(TklCADStream& stream, IntersectGeneraltyp* representation);
  // A welded part draws the faces of its surface, made on first need; any
  // other its shown representation.
  void DrawFaces(TklCADStream& stream) override;
  // Fires the duct-changed signal; its first argument is the value.
  virtual void SignalDuctChanged(std::int32_t argument);
  // The key of the duct-changed signal.
  TklSignalKey DuctChangedKey() { return TklSignalKey(this, TKL_OPERATION(DuctPartyp, DuctChanged)); }

  IntersectSolidtyp* Solid() const { return solid_; }
  IntersectFlattyp* Flat() const { return flat_; }
  IntersectFacetyp* Faces() const { return faces_; }

 private:
  void AddRepresentations();
  // The signal operation of the duct-changed key: fires with no value.
  void DuctChanged(TklSIGArgs* callerArgs);
  void DrawCentreLineAndNodes(TklCADStream& stream);
  // The duct-changed signal with 0, once.
  void SignalDuctEnd();

  IntersectSolidtyp* solid_ = nullptr;
  IntersectFlattyp* flat_ = nullptr;
  IntersectFacetyp* faces_ = nullptr;
  IntersectFacetyp* netFaces_ = nullptr;
  IntersectSolidtyp* netSolid_ = nullptr;
  bool endSignalled_ = false;
};

class Ductsetyp : public CritereonSetTyp {
 public:
  Ductsetyp() = default;
  // Tells the readers of its parts first, while the whole design is still
  // of this class: a weld on a worker stops before a design on the stack
  // or a member goes.
  ~Ductsetyp() override;
  std::unique_ptr<Assemblytyp> CreateEmpty() const override;
  std::unique_ptr<Partyp> CreatePart() const override;
  std::string GetFileTypeName() const override { return "Ducting"; }
  // The base pass in part order; the weld representations are shown a
  // second time in reverse order with "Duct_Passes" 2, so that each book
  // sees what its neighbours propagated. A weld first lists and reports the
  // parts it refuses (RefuseBadParts); their books fail, and their
  // neighbours' books leave them out. Each weld starts with no part's
  // representation of the welded kind built (ForgetWeld): welding the same design again welds
  // the same parts.
  void ShowRepresentationOfAll(int r) override;
  // Exactly the duct design class.
  bool MatchesDesignClass(const std::type_info& cls) const override { return cls == typeid(Ductsetyp); }
  std::unique_ptr<Assemblytyp> CreateDesignOfClass() const override { return CreateClone(); }
  // More than one part, some part with distinct axis points 1 and 2, or the
  // base answer.
  bool IsValid() const override;
  void DumpHeader(TklStream& stream) const override;
  // The header only.
  void DumpToTranscript(const std::string& prefix, TklStream& stream) const override;

  // LoadDuctDesign's design, or why the file cannot be read, leaving nothing
  // behind.
  TklResult<std::unique_ptr<Assemblytyp>> LoadNewFromFile(const std::filesystem::path& fileName,
                                                          std::uint32_t flags) const override;
  // A new duct design read from the file, every part in outline, welded
  // when bit 0 of the flags is set (weld results are not stored in the
  // file); the reason, leaving nothing behind, when it cannot be read.
  static TklResult<std::unique_ptr<Ductsetyp>> LoadDuctDesign(const std::filesystem::path& fileName,
                                                               std::uint32_t flags = 0);
  void WeldAll() override { ShowRepresentationOfAll(DuctPartyp::kSolid); }
  // Every part's selected representation.
  void OutlineAll() override { ShowAllSelectedRepresentations(); }

  virtual DuctPartyp* GetDuctPart(int i) const;
  virtual void ShowSecondSolidOfAll() { ShowRepresentationOfAll(DuctPartyp::kNetSolid); }
  // Every part with a section, in part order.
  virtual void CollectSectionedParts(TklParts& list) const;
  virtual int WeldablePartCount() const;
  virtual int PatternPartCount() const;
  // The n-th part from 0 that has a pattern; nil when there are fewer.
  virtual DuctPartyp* PatternPart(int n) const;

  // Lists every sectioned part that cannot be welded, in part order, and
  // reports each through the report channel (the standard message
  // Refused, the part's ID as the value, the reason as the text). The
  // design itself is not touched.
  void RefuseBadParts();
  // After a weld of representation R, the net under every refusal above:
  // each sectioned part whose representation was not built, and that is
  // not listed yet, is listed and reported the same way; its reason names
  // the joint when the part is linked to only one part.
  void RefuseUnweldedParts(int r);
  // The parts the last weld refused, each with its ID and the reason in
  // words.
  const std::vector<TklRefusedPart>& RefusedParts() const { return refused_; }

  // Module start-up: the record tags of the duct part.
  static void Start();

 private:
  void AddRefused(const DuctPartyp& part, TklWeldRefusal refusal, std::int32_t jointPartID);
  // Frees every part's representation R before a weld of it: a book reads
  // the results its neighbours hold, and one left by an earlier weld would
  // make this weld's parts depend on that weld's, so that welding the same
  // design again could weld other parts.
  void ForgetWeld(int r);

  std::vector<TklRefusedPart> refused_;
};
