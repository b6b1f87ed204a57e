#pragma once
// The criterion design: a design of criterion parts, the base of the duct
// design. It knows where a new link lands on a part, the relation kind of two
// linked parts, the match neighbours recorded in each part's conduit, the
// free ends, the extents of the end circles and the design's text report.
//
// Part indexes start at 1. Operations named "failed" return true on failure.

#include "engine/KestEndRecords.h"
#include "engine/KestEndRelation.h"
#include "model/KestAssembly.h"

#include <memory>
#include <string>

class CritereonTyp;
class TklMDLMultiConduit;
class TklPartBoundsIndex;

class CritereonSetTyp : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override;
  // A criterion part without nodes, for the file reader and AddNewCriterion.
  std::unique_ptr<Partyp> CreatePart() const override;
  // Two links of link type 0.
  void CreateLinkPair(const Partyp& a, int nodeA, std::unique_ptr<Linktyp>& linkA, std::unique_ptr<Linktyp>& linkB,
                      int nodeB, const Partyp& b) const override;
  // The base append; then each appended part's conduit copies the other's.
  bool AppendCopiesOf(const Assemblytyp& other) override;
  // Four points of both end circles of every part.
  void GetExtentsRect(TqmExtentsBoxRec& box) const override;
  // The heading, the description when there is one, the part count and every
  // part's report.
  void WriteReport(const std::string& prefix, TklStream& writer) const override;

  // Part i as a criterion part and its conduit; null when it is none.
  CritereonTyp* GetCriterion(int i) const;
  TklMDLMultiConduit* GetConduit(int i) const;
  // A pass over every part in order, about to read part i and its conduit,
  // asks for the memory of the parts a few places ahead, so that their
  // objects are not read one cache miss after another. Changes nothing.
  void PrefetchPartsAhead(int i) const;
  // The target's end profile becomes the source's profile at the position.
  void CopyProfileAtPosition(int source, int target, int end, double position);

  // ---- recorded match neighbours ----
  // Part i's match choices into the options; other fields stay.
  void GetMatchLinks(int i, TqmMatchOptionsRec& options) const;
  // Part i forgets part j; a neighbour left alone at end 2 moves to end 1.
  void ForgetNeighbour(int i, int j);
  void ClearMatchNeighbours(int i);
  // Records First and Second at part i's ends (0 for none), makes both forget
  // part i, and takes the options' match choices.
  void SetMatchLinks(int i, int first, int second, const TqmMatchOptionsRec& options);
  // The indexes of part i's recorded neighbours with a section; a single
  // neighbour is always First; 0 where none.
  void GetEndNeighbourIndexes(int i, int& first, int& second) const;

  // ---- relations ----
  // The relation kind of parts a and b (TklEndLinkKind).
  int EndLinkKind(int a, int b) const;
  // Part a's end relation towards part b; true when b comes earlier.
  bool RelateParts(int a, int b, TqmEndRelationRec& relation) const;
  // The completed relation's facing ends (0 start, 1 finish).
  void RelationFlags(int a, int b, int& facingA, int& facingB) const;
  bool PartHasSection(int i) const;
  bool AnyAxisPointsDiffer() const;
  int AddNewCriterion() { return AddNewPart(); }

  // ---- linking ----
  // The node position on part a for a link to part b: 0 for kind 1, 1 for
  // kind 2, the given position when not negative, else where b's axis line
  // passes closest to a's.
  double LinkPositionFor(int a, int kind, int b, double position) const;
  bool LinkEndToPart(int a, int end, int e, double position);
  bool LinkPartToEnd(int a, int b, int end);
  bool LinkPartEnds(int a, bool aAtFinish, int b, bool bAtFinish);
  // End 0 unlinks the part from all, end 1 or 2 that end node only.
  void UnlinkPartEnd(int i, int end);
  void RefreshPart(int i) { ShowSelectedRepresentationOfPart(i); }
  // Matches every part to its recorded neighbours with the default match
  // options; the number of matches that succeeded.
  int AutoMatch();
  virtual void OutlineAll() {}
  virtual void WeldAll() {}
  // The part bounds the books of a weld in progress share ("NON-RELATIVES");
  // none outside a weld.
  const TklPartBoundsIndex* WeldBounds() const { return weldBounds_.get(); }
  void SetWeldBounds(std::shared_ptr<const TklPartBoundsIndex> bounds) { weldBounds_ = std::move(bounds); }

  // ---- free ends and neighbour lists ----
  // Each unlinked end node of a part with at most one linked node, as a node
  // set of its own.
  void CollectFreeEndNodeSets(TklLinkNodesSet& sets) const;
  void DrawFreeEnds(TklCADStream& stream) const;
  void CollectPartsWithoutNeighbours(TklParts& list) const;
  // Every part in neither list, with a recorded first neighbour, that records
  // a listed part as a neighbour.
  void CollectNeighbourChains(const TklParts& listed, TklParts& added) const;
  void AddNeighbourChains(TklParts& list) const;
  // The recorded neighbours of the listed parts that are in neither list.
  void CollectRecordedNeighbours(const TklParts& listed, TklParts& added) const;
  void AddRecordedNeighbours(TklParts& list) const;

  // ---- whole-design geometry ----
  void OffsetAllEndSections(double distance);
  // Turns the chain of parts 2 onwards by fixed angles about the joints of
  // the first eight parts; a shorter design is turned at the joints it has.
  void ApplyFixedTwists();
  // Whether part i meets all its direct neighbours at one point: failed when
  // the meeting points differ; Count is the number of neighbours reached.
  bool CommonMeetingPoint(int i, int& count, TqmPointRec& point) const;

  // Module start-up: the design report texts.
  static void Start();
  static void Stop();

 private:
  std::shared_ptr<const TklPartBoundsIndex> weldBounds_;
};

// Links parts a and b at the given node positions, each made good for the
// other part's geometry when negative.
bool LinkPartsAtGivenPositions(CritereonSetTyp& design, int a, int b, double positionA, double positionB);
