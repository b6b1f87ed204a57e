#pragma once
// The intersection book of one duct part: samples the part's surface along
// a ring of generators, takes one page of cut intervals per contributor (a
// neighbour, or the part's own end caps), and hands the result to a sorter
// and a converter. The angle manager is the result container; the part's
// representation takes it over once the book has run.

#include "engine/KestBookPack.h"
#include "engine/KestConduit.h"
#include "engine/KestGeneratorAngle.h"
#include "engine/KestPairRelation.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class CritereonSetTyp;
class TklBISAngleManager;
class TklBISBook;
class TklITMData;
class TklMDLMultiConduit;
class TklMDLSplitConduit;
class TklPartBoundsIndex;
class TklPartSetWalk;

// Sides of a page: which end of the part its contributor cuts.
enum : std::uint8_t { kPageStartSide = 0, kPageNeighbourSide = 1, kPageFinishSide = 2 };

// One contributor's column of items: item i of every generator for page i.
class TklBISPage {
 public:
  TklBISPage(TklBISAngleManager* manager, CritereonTyp* part) : manager_(manager), part_(part) {}
  CritereonTyp* Part() const { return part_; }
  void SetPart(CritereonTyp* part) { part_ = part; }
  // The part's index in its design; 0 without part.
  int PartIndex() const;
  int Index() const;
  std::uint8_t Side() const { return side_; }
  void SetSide(std::uint8_t side) { side_ = side; }

 private:
  TklBISAngleManager* manager_;
  CritereonTyp* part_;
  std::uint8_t side_ = kPageNeighbourSide;
};

// Where the developed surface is cut open: two generators at the same place.
struct TklBISSeam {
  TklANGAngle* StartAngle = nullptr;
  TklANGAngle* EndAngle = nullptr;
};

// The ring manager of a book: answers the page questions of the items.
class TklANGBookAngleManager : public TklANGAngleManager {
 public:
  TklANGBookAngleManager(CritereonTyp* part, TklBISAngleManager* book) : TklANGAngleManager(part), book_(book) {}
  TklBISPage* Page(int index) const;
  int PageCount() const override;
  CritereonTyp* PagePart(int index) const override;
  int IndexOfPagePart(const CritereonTyp* part) const override;

 private:
  TklBISAngleManager* book_;
};

class TklBISAngleManager {
 public:
  explicit TklBISAngleManager(CritereonTyp* part);
  ~TklBISAngleManager();
  TklBISAngleManager(const TklBISAngleManager&) = delete;
  TklBISAngleManager& operator=(const TklBISAngleManager&) = delete;

  CritereonTyp* Part() const { return part_; }
  TklANGBookAngleManager& Ring() { return ring_; }
  TklANGAngle* FirstAngle() const { return ring_.FirstAngle(); }
  void SetFirstAngle(TklANGAngle* angle) { ring_.SetFirstAngle(angle); }

  TklBISPage* AddPage(std::unique_ptr<TklBISPage> page);
  TklBISPage* AddPageFor(CritereonTyp* part);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TklBISPage* Page(int index) const;
  TklBISPage* LastPage() const { return pages_.empty() ? nullptr : pages_.back().get(); }
  int IndexOfPage(const TklBISPage* page) const;
  // The index of the page whose part it is; -1 when none.
  int PageIndexOfPart(const CritereonTyp* part) const;
  // Frees the last page with its column of items.
  void RemoveLastPage();
  // Frees item Index of every generator.
  void FreeItemColumn(int index);
  // Frees the packs, then the pages from last to first.
  void FreePacksAndPages();
  TklPCKPackManager& Packs() { return packs_; }

  void AddExtraAngle(std::unique_ptr<TklANGAngle> angle) { extraAngles_.push_back(std::move(angle)); }
  void FreeExtraAngles() { extraAngles_.clear(); }
  void AddSeam(TklANGAngle* start, TklANGAngle* end) { seams_.push_back(TklBISSeam{start, end}); }
  int SeamCount() const { return static_cast<int>(seams_.size()); }
  const TklBISSeam& Seam(int index) const { return seams_.at(static_cast<std::size_t>(index)); }
  void FreeSeams() { seams_.clear(); }
  // Pages, seams, extra angles and the ring.
  void ClearAll();

 private:
  CritereonTyp* part_;
  TklANGBookAngleManager ring_;
  std::vector<std::unique_ptr<TklBISPage>> pages_;
  std::vector<std::unique_ptr<TklANGAngle>> extraAngles_;
  std::vector<TklBISSeam> seams_;
  TklPCKPackManager packs_;
};

class TklBISBook {
 public:
  // The angle step is "Global Net Angle" with useGlobalStep, else the
  // conduit's own.
  // keepManager: the caller means to keep the angle manager; it is handed
  // over by TakeAngleManager whatever the flag says, since it is owned.
  TklBISBook(CritereonTyp& part, bool useGlobalStep, bool keepManager = false);
  // Module start-up: "IncludeCriticalsAngles".
  static void Start();
  static void Stop();
  static bool IncludeCriticalAngles();
  virtual ~TklBISBook();
  TklBISBook(const TklBISBook&) = delete;
  TklBISBook& operator=(const TklBISBook&) = delete;

  CritereonTyp& Part() const { return *part_; }
  CritereonSetTyp* Design() const;
  int PartIndex() const { return partIndex_; }
  bool KeepManager() const { return keepManager_; }
  CritereonTyp* Criterion(int index) const;
  TklBISAngleManager& AngleManager() const { return *angleManager_; }
  // Hands the result over and installs a new empty one.
  std::unique_ptr<TklBISAngleManager> TakeAngleManager();
  TklANGAngle* FirstAngle() const { return angleManager_->FirstAngle(); }
  // Another thread may abort a running book: the run polls the flag.
  bool Aborted() const { return aborted_.load(std::memory_order_relaxed); }
  void Abort() { aborted_.store(true, std::memory_order_relaxed); }
  double AngleStep() const { return angleStep_; }
  void SetAngleStep(double step) { angleStep_ = step; }
  int AngleCount() const { return angleCount_; }

  TklANGAngle* Cursor() const { return cursor_; }
  void SetCursor(TklANGAngle* angle) { cursor_ = angle; }
  void CursorNext() { if (cursor_ != nullptr) cursor_ = cursor_->NextAngle(); }
  void CursorPrevious() { if (cursor_ != nullptr) cursor_ = cursor_->PreviousAngle(); }
  TklITMData* CursorItem(int index) const { return cursor_ != nullptr ? cursor_->Item(index) : nullptr; }

  // Pages: part index 0 is no part (the end caps).
  TklBISPage* AddPageFor(int partIndex);
  void RemoveLastPage() { angleManager_->RemoveLastPage(); }
  TklPCKPackManager& PackManager() const { return angleManager_->Packs(); }
  // The packs and pages, then the crossing generators.
  void ClearResult() {
    angleManager_->FreePacksAndPages();
    angleManager_->FreeExtraAngles();
  }
  // A seam when both generators are given.
  void AddPageSeam(TklANGAngle* start, TklANGAngle* end) {
    if (start != nullptr && end != nullptr) angleManager_->AddSeam(start, end);
  }
  int PageCount() const { return angleManager_->PageCount(); }
  TklBISPage* Page(int index) const { return angleManager_->Page(index); }

  // ---- the generator ring
  TklANGAngle* CreateAngleAt(TklANGAngle* after, int face, double x);
  // A lone generator of the ring's manager, not in the ring.
  TklANGAngle* CreateAngle(int face, double x) { return new TklANGAngle(&angleManager_->Ring(), face, x); }
  // A new generator after Angle; Angle then holds it.
  void CreateAngleAfter(TklANGAngle*& angle, int face, double x) { angle = CreateAngleAt(angle, face, x); }
  // An item of the generator, appended to its items.
  TklITMData* CreateItem(TklANGAngle* angle);
  // The generator whose following gap holds the place, from the cursor on.
  TklANGAngle* FindAngleGap(int face, bool& onAngle, double x) const;
  // The generator at that place, made when missing; none when no gap of
  // the ring holds the place.
  TklANGAngle* AddAngle(int face, std::uint8_t kind, double x);
  // Makes the first generators of an empty ring.
  void FirstAngles(int face, TklANGAngle*& angle, double x);
  // Inserts a generator at the place in face order, walking from the first.
  void InsertAngle(int face, TklANGAngle*& angle, double x);
  bool FaceTakesGenerators(int face) const;
  void AddFaceEdges(int face, const TklMDLSplitConduit& piece);
  void AddRadials(int face, const TklMDLSplitConduit& piece);
  void SubdivideGaps(std::uint8_t kind);
  void CloseFaces();
  void BuildAngles();
  // Generators where a joined neighbour's critical points of tangent
  // diameter fall ("IncludeCriticalsAngles").
  void AddCriticalAngles();
  // Generators where the cut of a joint whose walls meet turns at one of
  // the neighbour's folds (engine/KestJointCut.h).
  void AddJointFoldAngles();
  // False for a point on the first generator's face at an angle not after
  // it (the seam's end generator among them); true otherwise, also on the
  // first generator itself and with an empty ring.
  bool PointAfterFirstAngle(const TklPCTPoint& point) const;
  // Clears the end flags and counts the generators.
  void ResetAngles();
  // The faces the ring runs over: 0..0 unsplit, 1..N split.
  int FirstFace() const;
  int LastFace() const;

  // ---- the run
  // The part's own end cap as a page, where no neighbour's cut runs past
  // that end (or always, when forced).
  void CapEnd(int end, bool forced, double parameter);
  // Generators where the neighbours' built results cut this part: one at
  // each outline point on a neighbour's page for this part, one deeper
  // than the neighbour's generator ("Duct_Propagation", and its limit).
  virtual void Propagate(std::uint8_t kind);
  // Runs the book: the ring when there is none, then the neighbours and the
  // caps; true = failure. A refused part fails at once, and a result that
  // is not sound (WeldResultIsSound) is a failure too.
  bool Run();
  // An item of the page from the relation's result on the generator.
  TklITMData* CreateItemFrom(TklANGAngle* angle, const TqmPairRelationRec& relation, int page);
  // Whether part A can be left out: unlinked, and too far away or not asked
  // for ("NON-RELATIVES").
  bool SkipUnlinkedPart(int thisIndex, int otherIndex) const;
  // The walk holds, in index order, the parts of the design that are not
  // this part's joined neighbours and that the unlinked-part test may keep:
  // the linked ones, and with "NON-RELATIVES" those the neighbour bounds
  // find near (every part when the book has none).
  void StartWalk(TklPartSetWalk& walk);
  // The parts linked to this one, in index order, each once.
  std::vector<int> LinkedPartIndexes() const;
  // The bounds of the design's parts, made once for a whole weld; not owned.
  // Bounds of another design are not used.
  void SetNeighbourBounds(const TklPartBoundsIndex* bounds) { neighbourBounds_ = bounds; }
  // Walks every part of the design, leaving each to the unlinked-part test;
  // for checking the filtered walk against it.
  void SetVisitsEveryPart(bool every) { visitsEveryPart_ = every; }
  // Works one neighbour: a page of its cut intervals, kept when any is
  // active.
  void IntersectWith(int partIndex, bool adjacent, TqmPairRelationRec& relation);
  // Every neighbour, the end caps, the tidying of the intervals, then the
  // sort; true = failure.
  bool IntersectAll();
  // The steps after the neighbours, in the run's order.
  void RepairDiscardedItems();
  void OpenEndsToInfinity();
  void TrimHiddenEnds();
  // (r0, r1): each interval end of the relation's item seen on the
  // neighbour's surface lies beyond what is left of it (+1, -1) or not (0).
  std::array<int, 2> HiddenEndTest(TqmPairRelationRec& relation, int depth);
  void MarkHiddenEnds(TqmPairRelationRec& relation, TklITMData& item);
  // The list of relations of part B to the parts joined to it, skipping A.
  void BuildRelationList(int excluded, int partIndex);
  double TrimStart() const { return trim_[0]; }
  double TrimEnd() const { return trim_[1]; }
  bool CapAtStart() const { return capAt_[0]; }
  bool CapAtFinish() const { return capAt_[1]; }

  // Sorts the book's items into packs and converts them; true = failure.
  // The sorter and converters are not part of the base book.
  virtual bool SortAndConvert() { return true; }
  // A point of the pack for the item's end: a wire point here, a flat point
  // in the flat book.
  virtual TklPCTPoint* CreatePointFor(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end);
  // The part's surface point at the item's end, on the item's generator:
  // where the point for that end stands.
  TqmPointRec ItemEndPoint(const TklITMData& item, int end);

 protected:
  virtual void AfterFaceEdges() {}
  virtual void BeforeRun() {}

 private:
  void BuildAnglesFull();
  void BuildAnglesFaceEdges();
  bool EvaluateOnGenerators(TqmPairRelationRec& relation, int page);
  // The cache's slot of a part's list, made on first use: the cache grows
  // with the parts the run touches, not with the design.
  std::size_t RelationSlot(int partIndex);
  TqmPairRelationNode* RelationHead(int partIndex) const;
  void ReleaseRelations();
  bool UsesNeighbourBounds() const;
  // The parts the walk may hold, in index order, this part left out.
  std::vector<int> WalkCandidates() const;
  // Frees the relation lists built so far except Keep's, and their flags:
  // only the built ones are visited, so working every part of a large
  // design stays linear.
  void FreeBuiltRelations(int keep);
  // This part's relation to the other, as NewRelation makes it on a fresh
  // record for the first face. A run only reads its parts, so within Run
  // the relation to each neighbour is made once: the critical angles, the
  // relation list and the neighbour's page take copies of it.
  void MadeRelation(CritereonTyp& other, TqmPairRelationRec& relation);
  // The part's piece of the face. Within Run each face's piece is asked of
  // the conduit once, as a run only reads its part: the conduit hands its
  // pieces out under a lock, and the points of a run ask for them by the
  // thousand.
  TklMDLSplitConduit* FacePiece(int face);
  // The parts whose results are propagated, in index order: the linked
  // ones, or every other part with "NON-RELATIVES".
  std::vector<int> PropagationSources() const;
  // Length of the part's axis: its first two axis points apart.
  double AxisLength() const;

  CritereonTyp* part_;
  int partIndex_;
  bool keepManager_;
  std::atomic<bool> aborted_{false};
  double angleStep_;
  TklANGAngle* cursor_ = nullptr;
  int angleCount_ = 0;
  std::array<double, 2> trim_{};
  std::array<bool, 2> capAt_{true, true};
  TklPairRelationCache relations_;
  std::unordered_map<int, int> relationSlots_;
  std::vector<int> builtLists_;
  // The relations MadeRelation has made in this run, by the other part.
  std::vector<std::pair<const CritereonTyp*, TqmPairRelationRec>> madeRelations_;
  // The pieces FacePiece has looked up in this run, by face; nil where not
  // yet.
  struct HeldPiece {
    TklMDLSplitConduit* Piece = nullptr;
    // Made on the first point asked of the piece.
    bool Framed = false;
    TklMDLSplitConduit::SurfaceFrame Frame;
  };
  std::vector<HeldPiece> heldPieces_;
  // Within Run, for a face of at least 0: its held piece, looked up now
  // when not yet. Every point of the book asks for it: a piece already
  // held is found without a call.
  HeldPiece& HeldFacePiece(int face) {
    const auto index = static_cast<std::size_t>(face);
    if (index < heldPieces_.size() && heldPieces_[index].Piece != nullptr) return heldPieces_[index];
    return HoldFacePiece(face);
  }
  HeldPiece& HoldFacePiece(int face);
  // Within Run: relations and pieces are kept.
  bool inRun_ = false;
  const TklPartBoundsIndex* neighbourBounds_ = nullptr;
  bool visitsEveryPart_ = false;
  std::unique_ptr<TklBISAngleManager> angleManager_;
};
