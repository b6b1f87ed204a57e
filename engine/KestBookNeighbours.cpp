// The intersection book's work on the neighbours of its part: one page of
// cut intervals per neighbour that cuts it, the part's own end caps, and the
// tidying of the intervals where several contributors meet.

#include "engine/KestBookItem.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestEndRelation.h"
#include "engine/KestIntersectionBook.h"
#include "engine/KestPartBounds.h"
#include "engine/KestPartWalk.h"
#include "engine/KestStatus.h"
#include "engine/KestJointRefusal.h"
#include "engine/KestWeldMemo.h"
#include "engine/KestWeldRefusal.h"
#include "foundation/KelDistance.h"
#include "foundation/KelMath.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Two uses share this length: a hit must pass a bound by more than it to count as hidden, and a
// trimmed end is set this far inside the end that trims it.
constexpr double kNeighbourSameEnd = 1e-9;

// Both intervals nest, bounds included.
bool NeighbourIntervalsNest(const TklITMData& a, const TklITMData& b) {
  // The intervals 2 to 5 and 2 to 9 nest, since equal bounds are allowed. 2 to 5 and 4 to 9 only
  // overlap and do not.
  const auto inside = [](const TklITMData& x, const TklITMData& y) {
    return y.Parameter(0) <= x.Parameter(0) && x.Parameter(1) <= y.Parameter(1);
  };
  return inside(a, b) || inside(b, a);
}

}  // namespace

double TklBISBook::AxisLength() const { return part_->GetConduit().AxisPointDistance(1); }

TklITMData* TklBISBook::CreateItem(TklANGAngle* angle) { return new TklITMData(angle); }

TklITMData* TklBISBook::CreateItemFrom(TklANGAngle* angle, const TqmPairRelationRec& relation, int page) {
  return new TklITMData(angle, relation, page);
}

// True means leave the part out. A linked part is never skipped. An unlinked one is kept only with
// the non-relatives setting on and its axis near enough to this part's, measured between the
// closest points of the two axes after these have been limited to the stretches that count.
bool TklBISBook::SkipUnlinkedPart(int thisIndex, int otherIndex) const {
  const CritereonSetTyp* design = Design();
  if (design == nullptr) return true;
  if (design->EndLinkKind(thisIndex, otherIndex) != 0) return false;
  const CritereonTyp* other = Criterion(otherIndex);
  if (!TklDuctConstants::NonRelatives() || aborted_ || other == nullptr || !other->HasSection() ||
      otherIndex == thisIndex)
    return true;
  const TklNeighbourAxis q(*part_);
  const TklNeighbourAxis a(*other);
  if (!(q.Length > 0) || !(a.Length > 0)) return true;
  TqmXYZArray p{}, foot{};
  ClosestPointsOfLinesXYZ(q.Start, q.End, a.Start, a.End, p, foot);
  // The crossing is held to the trimmed stretch of this part, so one beyond an end is measured
  // from that end. With trim 0 to 10 and a cosine of 1, a crossing at 14 moves to 10. Because p
  // may have moved, its foot on the other axis is then found anew.
  const double c = std::clamp(SignedPositionOnLineXYZ(q.Start, q.End, p), trim_[0] / q.CosSkew, trim_[1] / q.CosSkew);
  for (int k = 0; k < 3; ++k) p[k] = q.Start[k] + (q.End[k] - q.Start[k]) * c / q.Length;
  foot = ProjectPointOnLineXYZ(a.Start, a.End, p, false);
  double d = SignedPositionOnLineXYZ(a.Start, a.End, foot);
  // Only an end with links limits the position. Past an end without links the neighbour is treated
  // as running on.
  if (NeighbourHasLinksAt(*other, 0)) d = std::max(d, 0.0);
  if (NeighbourHasLinksAt(*other, 1)) d = std::min(d, a.Length);
  const double d0 = other->StartDiameter();
  const double d1 = other->FinishDiameter();
  if (!SameFloat(d0, d1)) {
    // Position where the tapering diameter reaches zero; the neighbour is not followed past it.
    // Diameters 6 and 2 over length 10 give 10 * 6 / 4 = 15, so a position of 20 comes back to 15.
    // Diameters 2 and 6 give -5, which limits the start side.
    const double apex = a.Length * d0 / (d0 - d1);
    if ((0 < apex && apex < d) || (d < apex && apex < 0)) d = apex;
  }
  TqmXYZArray near{};
  for (int k = 0; k < 3; ++k) near[k] = a.Start[k] + (a.End[k] - a.Start[k]) * d / a.Length;
  // The limit is the sum of both radii plus a tenth. Diameters 4 and 6 with cosines of 1 give 5.5,
  // so a distance of 5 keeps the part and 6 skips it. The negated comparison also skips a distance
  // that is not a number.
  return !(NeighbourDistance(p, near) < 1.1 * (q.Diameter / q.CosSkew + a.Diameter / a.CosSkew) / 2);
}

// Looks first in this run's list, then in the thread's weld memo, and computes only if both miss.
// The caller gets a copy, so evaluating it on generators leaves the kept relation as it was made.
void TklBISBook::MadeRelation(CritereonTyp& other, TqmPairRelationRec& relation) {
  for (const auto& [part, made] : madeRelations_)
    if (part == &other) {
      relation = made;
      return;
    }
  TqmPairRelationRec made;
  // A whole design's weld makes the same relation again in its second pass.
  TklWeldMemo* memo = TklWeldMemo::Current();
  const int face = FirstFace();
  if (const TqmPairRelationRec* kept = memo != nullptr ? memo->FindRelation(Design(), part_, face, &other) : nullptr) {
    made = *kept;
  } else {
    NewRelation(made, Design(), *part_, face, other);
    if (memo != nullptr) memo->KeepRelation(Design(), part_, face, &other, made);
  }
  // The copy has to come before the next line, which moves the record away. Outside a run nothing
  // is added to the list.
  relation = made;
  if (inRun_) madeRelations_.emplace_back(&other, std::move(made));
}

// The three go together: slot numbers index the cache, and the list of built parts names slots to
// be emptied.
void TklBISBook::ReleaseRelations() {
  relations_ = TklPairRelationCache{};
  relationSlots_.clear();
  builtLists_.clear();
}

// Slots are numbered from 1 in order of first use, so the cache grows with the parts touched and
// not with the design. If part 40 is asked for first and part 7 next, they get slots 1 and 2.
std::size_t TklBISBook::RelationSlot(int partIndex) {
  const auto [it, made] = relationSlots_.try_emplace(partIndex, static_cast<int>(relationSlots_.size()) + 1);
  if (made) relations_.Resize(it->second);
  return static_cast<std::size_t>(it->second);
}

// Unlike RelationSlot this makes no slot. Null means either a part never asked for or one with an
// empty list.
TqmPairRelationNode* TklBISBook::RelationHead(int partIndex) const {
  const auto it = relationSlots_.find(partIndex);
  return it != relationSlots_.end() ? relations_.Heads[static_cast<std::size_t>(it->second)].get() : nullptr;
}

// Lists the relations of one part to the neighbours joined to it, leaving out the excluded index.
// Passing 0 excludes nobody, since part indexes start at 1.
void TklBISBook::BuildRelationList(int excluded, int partIndex) {
  CritereonSetTyp* design = Design();
  CritereonTyp* b = Criterion(partIndex);
  if (design == nullptr || b == nullptr) return;
  const std::size_t slot = RelationSlot(partIndex);
  // The cache puts a node in front of its list: gather in link order, then
  // push from the last. A relation is made from the two parts alone, so the
  // one made to test the joint is the one each working copy would be made.
  // The list's storage is kept from list to list: a relation record is
  // large, and a fresh heap block for each list cost more than the copies.
  // Taken out while in use, so that a list built under a status report
  // makes its own.
  thread_local std::vector<TqmPairRelationRec> spare;
  std::vector<TqmPairRelationRec> joined = std::move(spare);
  joined.clear();
  int links = 0;
  // The link count is an upper limit for the list, so no record is moved by growth while
  // gathering.
  for (int n = 1; n <= b->NodeCount(); ++n) links += b->GetNode(n)->LinkCount();
  joined.reserve(static_cast<std::size_t>(links));
  for (int n = 1; n <= b->NodeCount() && !aborted_; ++n) {
    const LinkNodetyp* node = b->GetNode(n);
    for (int k = 1; k <= node->LinkCount() && !aborted_; ++k) {
      const int e = design->IndexOfPartID(node->GetLink(k)->GetPartnerID());
      CritereonTyp* other = Criterion(e);
      if (other == nullptr || !other->HasSection() || IsWeldRefused(*other) || e == excluded) continue;
      ReportStatus(StandardStatusMessages().Analysing, 1);
      TqmPairRelationRec relation;
      if (b == part_)
        MadeRelation(*other, relation);
      else
        NewRelation(relation, design, *b, FirstFace(), *other);
      if (EitherEndJoined(relation.Relation)) joined.push_back(relation);
    }
  }
  for (auto it = joined.rbegin(); it != joined.rend(); ++it) {
    TqmPairRelationNode& node = relations_.Push(static_cast<int>(slot), design);
    // Each end is given its own copy, because evaluation overwrites the record: HiddenEndTest uses
    // copy 0 for end 0 and copy 1 for end 1.
    for (TqmPairRelationRec& copy : node.Working) copy = *it;
  }
  joined.clear();
  spare = std::move(joined);
  // Set for an empty list too, so that a part without joined neighbours is not gathered again at
  // every hit.
  relations_.Computed[slot] = 1;
  builtLists_.push_back(partIndex);
}

// Empties the built lists except that of the part to keep; -1 keeps none. The slot numbers stay
// valid, and clearing the computed mark makes the next request build the list again.
void TklBISBook::FreeBuiltRelations(int keep) {
  std::vector<int> kept;
  for (const int index : builtLists_) {
    if (index == keep) {
      kept.push_back(index);
      continue;
    }
    const std::size_t slot = RelationSlot(index);
    // Unlinked one by one: a long list is not freed by deep recursion.
    std::unique_ptr<TqmPairRelationNode> node = std::move(relations_.Heads[slot]);
    while (node) node = std::move(node->Next);
    relations_.Computed[slot] = 0;
  }
  builtLists_ = std::move(kept);
}

std::vector<int> TklBISBook::LinkedPartIndexes() const {
  std::vector<int> linked;
  const CritereonSetTyp* design = Design();
  if (design == nullptr) return linked;
  for (int n = 1; n <= part_->NodeCount(); ++n) {
    const LinkNodetyp* node = part_->GetNode(n);
    for (int k = 1; k <= node->LinkCount(); ++k) {
      const int c = design->IndexOfPartID(node->GetLink(k)->GetPartnerID());
      if (c >= 1 && c != partIndex_) linked.push_back(c);
    }
  }
  // Several links may lead to one part, which must be visited once. The ascending order is also
  // what the set union in WalkCandidates requires.
  std::sort(linked.begin(), linked.end());
  linked.erase(std::unique(linked.begin(), linked.end()), linked.end());
  return linked;
}

// Bounds gathered for another design would use other indexes, so they count only when they belong
// to the very design of this book.
bool TklBISBook::UsesNeighbourBounds() const {
  return !visitsEveryPart_ && neighbourBounds_ != nullptr && &neighbourBounds_->Design() == Design();
}

std::vector<int> TklBISBook::WalkCandidates() const {
  const CritereonSetTyp* design = Design();
  std::vector<int> candidates;
  if (design == nullptr) return candidates;
  // With non-relatives on, every part is walked unless usable bounds can narrow the choice. With
  // it off, only the explicit request does so, and otherwise the linked parts are enough.
  const bool everyPart = TklDuctConstants::NonRelatives() ? !UsesNeighbourBounds() : visitsEveryPart_;
  if (everyPart) {
    candidates.reserve(static_cast<std::size_t>(design->PartCount()));
    for (int i = 1; i <= design->PartCount(); ++i)
      if (i != partIndex_) candidates.push_back(i);
    return candidates;
  }
  // Only a linked part passes the unlinked-part test without "NON-RELATIVES";
  // with it, also an unlinked one whose bounds come near this part's.
  candidates = LinkedPartIndexes();
  if (!TklDuctConstants::NonRelatives()) return candidates;
  // The trim range must be set by now, as it limits the search. Linked parts 3 and 8 with near
  // parts 5 and 8 merge to 3, 5, 8, for which both lists have to be in ascending order.
  std::vector<int> near = neighbourBounds_->Near(*part_, trim_);
  std::erase(near, partIndex_);
  std::vector<int> merged;
  merged.reserve(candidates.size() + near.size());
  std::set_union(candidates.begin(), candidates.end(), near.begin(), near.end(), std::back_inserter(merged));
  return merged;
}

// Prepares the second stage of IntersectAll: the walk receives the candidates that are not joined,
// since the joined ones are handled from the relation list and would otherwise get a second page.
void TklBISBook::StartWalk(TklPartSetWalk& walk) {
  walk.StartAt(0);
  trim_ = {0.0, AxisLength()};
  BuildRelationList(0, partIndex_);
  // The joined neighbours are worked from the relation list.
  std::vector<int> joined;
  for (const TqmPairRelationNode* n = RelationHead(partIndex_); n != nullptr; n = n->Next.get())
    joined.push_back(n->Working[0].PartB->IndexInOwner());
  std::sort(joined.begin(), joined.end());
  // The walk is in index order, as over every part of the design: the parts
  // left out are those the unlinked-part test would skip.
  for (const int i : WalkCandidates())
    if (!std::binary_search(joined.begin(), joined.end(), i) && !walk.ContainsIndex(i)) walk.Add(i);
}

// Gives every generator it reaches an item for the page, active or not, so that one index means
// the same neighbour all round the ring. The result tells whether the neighbour cuts anything at
// all.
bool TklBISBook::EvaluateOnGenerators(TqmPairRelationRec& relation, int page) {
  bool anyActive = false;
  TklANGAngle* first = FirstAngle();
  // One report a page, where it used to be one a generator: nothing else
  // reports while the generators are evaluated, so the last status is the
  // same.
  if (first != nullptr && !aborted_) ReportStatus(StandardStatusMessages().Calculating, 1);
  for (TklANGAngle* g = first; g != nullptr && !aborted_; g = static_cast<TklANGAngle*>(g->NextUnless(first))) {
    Evaluate(relation, g->Face(), g->Angle());
    TklITMData* item = CreateItemFrom(g, relation, page);
    MarkHiddenEnds(relation, *item);
    // Read after the hidden-end marking, which can switch the item off again.
    anyActive = anyActive || item->Active();
  }
  return anyActive;
}

// Adds one page for a neighbour and fills it. The relation is the caller's storage and is
// overwritten, first with the pair's relation and then with each generator's result.
void TklBISBook::IntersectWith(int partIndex, bool adjacent, TqmPairRelationRec& relation) {
  CritereonTyp* other = Criterion(partIndex);
  // A refused neighbour is not there for this part.
  if (aborted_ || other == nullptr || !other->HasSection() || IsWeldRefused(*other)) return;
  if (!adjacent && SkipUnlinkedPart(partIndex_, partIndex)) return;
  ReportStatus(StandardStatusMessages().Analysing, 1);
  // A joined neighbour's relation comes from the relation list, made as it
  // would be here.
  if (adjacent)
    MadeRelation(*other, relation);
  else
    NewRelation(relation, Design(), *part_, FirstFace(), *other);
  TklBISPage* page = AddPageFor(partIndex);
  const bool anyActive = EvaluateOnGenerators(relation, PageCount() - 1);
  // A neighbour that cuts no generator leaves no page behind, so later pages move up to its index.
  // It also leaves the cap flags untouched.
  if (aborted_ || !anyActive) {
    RemoveLastPage();
    return;
  }
  page->SetSide(kPageNeighbourSide);
  // A neighbour joined at an end takes the place of the part's own cap there. IntersectAll passes
  // the flags on to CapEnd once all neighbours are done.
  if (EndIsJoined(relation.Relation, 0)) {
    capAt_[0] = false;
    page->SetSide(kPageStartSide);
  }
  if (EndIsJoined(relation.Relation, 1)) {
    capAt_[1] = false;
    page->SetSide(kPageFinishSide);
  }
}

void TklBISBook::MarkHiddenEnds(TqmPairRelationRec& relation, TklITMData& item) {
  if (!item.Active()) return;
  const std::array<int, 2> r = HiddenEndTest(relation, 0);
  // Both ends lying past the same end of the neighbour means that it is not there to cut, so
  // results 1, 1 or -1, -1 discard the item. With 1, -1 both ends are hidden but the item stays
  // active, and with 0, 1 only end 1 is hidden.
  if (r[0] != 0 && r[0] == r[1]) {
    item.SetActive(false);
    item.SetCode(0, kItemEndDiscarded);
    item.SetCode(1, kItemEndDiscarded);
    return;
  }
  for (int end = 0; end < 2; ++end)
    if (r[static_cast<std::size_t>(end)] != 0) item.SetCode(end, kItemEndHidden);
  TklANGAngle* g = item.Angle();
  for (int end = 0; end < 2; ++end)
    if (item.Code(end) == kItemEndOpen) g->SetEndFlag(end, true);
}

// Tells for each end whether its hit lies on a stretch of the neighbour that is itself cut away: 1
// past the upper bound, -1 before the lower, 0 otherwise or for an open end. The termination
// setting limits the depth: 0 tests nothing, 1 looks at the neighbour's own cuts, and 2 also asks
// whether those cuts are hidden in turn.
std::array<int, 2> TklBISBook::HiddenEndTest(TqmPairRelationRec& relation, int depth) {
  std::array<int, 2> r{0, 0};
  if (TklDuctConstants::Termination() < depth + 1 || relation.PartB == nullptr) return r;
  CritereonTyp& n = *relation.PartB;
  const int nIndex = n.IndexInOwner();
  // This part is excluded from the neighbour's list, or its own cut into the neighbour would hide
  // the very ends being tested.
  if (relations_.Computed[RelationSlot(nIndex)] == 0) BuildRelationList(partIndex_, nIndex);
  const double nLength = n.GetConduit().AxisPointDistance(1);
  for (int i = 0; i < 2; ++i) {
    if (relation.Status[static_cast<std::size_t>(i)] == kItemEndOpen) continue;
    const TqmFacePairRec& hit = relation.Hit[static_cast<std::size_t>(i)];
    const double x = hit.PointPosB;
    // Zero is a valid position along the neighbour, so a bound not found yet is held as not a
    // number.
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    double u1 = kNone, u2 = kNone, l1 = kNone, l2 = kNone;
    for (TqmPairRelationNode* s = RelationHead(nIndex); s != nullptr; s = s->Next.get()) {
      TqmPairRelationRec& sr = s->Working[static_cast<std::size_t>(i)];
      // Evaluated on the neighbour's generator through the hit, so the resulting positions can be
      // compared directly with x. A miss sets no bound.
      if (!Evaluate(sr, relation.PieceB[static_cast<std::size_t>(i)], hit.PointAngleB)) continue;
      if (depth + 1 < TklDuctConstants::Termination()) {
        const std::array<int, 2> deeper = HiddenEndTest(sr, depth + 1);
        if (deeper[0] != 0 || deeper[1] != 0) continue;
      }
      const double p0 = sr.Hit[0].PointPosA;
      const double p1 = sr.Hit[1].PointPosA;
      // A cut that is open to infinity bounds by the nearest start: cuts from 8 and from 9 give 8.
      // Among cuts open at a finite position the farthest start counts instead, giving 9. The
      // branch below mirrors this for the start side.
      if (sr.Status[1] == kItemEndOpen && sr.Status[0] != kItemEndOpen) {
        if (p1 > kOpenMagnitude)
          u1 = std::isnan(u1) ? p0 : std::min(u1, p0);
        else
          u2 = std::isnan(u2) ? p0 : std::max(u2, p0);
      } else if (sr.Status[0] == kItemEndOpen && sr.Status[1] != kItemEndOpen) {
        if (p0 < -kOpenMagnitude)
          l1 = std::isnan(l1) ? p1 : std::max(l1, p1);
        else
          l2 = std::isnan(l2) ? p1 : std::min(l2, p1);
      }
    }
    const auto joined = [](std::uint8_t code) { return code == 2 || code == 3; };
    // With no cut found on this side the neighbour ends at its own length, unless its code there
    // is 2 or 3; then no bound applies.
    if (std::isnan(u1) && std::isnan(u2) && !joined(relation.Relation.OtherCodes[2])) u1 = nLength;
    const auto beyond = [x](double bound) {
      return !std::isnan(bound) && x > bound && std::fabs(x - bound) > kNeighbourSameEnd;
    };
    const auto before = [x](double bound) {
      return !std::isnan(bound) && x < bound && std::fabs(x - bound) > kNeighbourSameEnd;
    };
    if (beyond(u1) || beyond(u2)) r[static_cast<std::size_t>(i)] = 1;
    if (std::isnan(l1) && std::isnan(l2) && !joined(relation.Relation.OtherCodes[1])) l1 = 0.0;
    // Tested last, so the start side wins if a hit is past both bounds.
    if (before(l1) || before(l2)) r[static_cast<std::size_t>(i)] = -1;
  }
  return r;
}

// Brings back a discarded item when the same page is active on the adjacent generator and the
// item's interval nests with another active one on its own generator. This keeps a neighbour's
// outline from breaking off between two generators.
void TklBISBook::RepairDiscardedItems() {
  TklANGAngle* first = FirstAngle();
  if (first == nullptr) return;
  // One pass in each direction round the ring, so that the adjacent generators on both sides are
  // consulted. A revival in the first pass can support another in the second.
  for (int direction = 1; direction >= 0 && !aborted_; --direction) {
    TklANGAngle* g = first;
    do {
      auto* beside = static_cast<TklANGAngle*>(g->Link(direction));
      for (int i = 0; i < g->ItemCount(); ++i) {
        TklITMData* item = g->Item(i);
        const TklITMData* other = beside->Item(i);
        if (item == nullptr || other == nullptr || item->Code(0) != kItemEndDiscarded || !other->Active() ||
            other->Code(0) == kItemEndDiscarded)
          continue;
        for (int j = 0; j < g->ItemCount(); ++j) {
          const TklITMData* nested = g->Item(j);
          if (j == i || nested == nullptr || !nested->Active() || !NeighbourIntervalsNest(*item, *nested)) continue;
          // The interval itself was kept when the item was discarded, so it only has to be
          // switched on, with both ends hidden.
          item->SetActive(true);
          item->SetCode(0, kItemEndHidden);
          item->SetCode(1, kItemEndHidden);
          break;
        }
      }
      g = beside;
    } while (g != first);
  }
}

// Extends at most one item at each side of a generator. Of the active items 3 to 10 and 7 to 10,
// both open at the finish, the one starting last becomes 7 to 1e36 and the other stays. On the
// start side the one finishing first is chosen.
void TklBISBook::OpenEndsToInfinity() {
  TklANGAngle* first = FirstAngle();
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first))) {
    TklITMData* after = nullptr;
    TklITMData* ahead = nullptr;
    for (int i = 0; i < g->ItemCount(); ++i) {
      TklITMData* item = g->Item(i);
      if (item == nullptr || !item->Active()) continue;
      if (item->Code(1) == kItemEndOpen && item->Parameter(1) <= kOpenMagnitude &&
          (after == nullptr || item->Parameter(0) > after->Parameter(0)))
        after = item;
      if (item->Code(0) == kItemEndOpen && item->Parameter(0) >= -kOpenMagnitude &&
          (ahead == nullptr || item->Parameter(1) < ahead->Parameter(1)))
        ahead = item;
    }
    if (after != nullptr) after->SetParameter(1, kItemOpenAfter);
    if (ahead != nullptr) ahead->SetParameter(0, kItemOpenBefore);
  }
}

// Pulls a hidden end back to the real end of another item that lies within the interval, so that
// the hidden end no longer reaches past the visible one.
void TklBISBook::TrimHiddenEnds() {
  TklANGAngle* first = FirstAngle();
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first))) {
    const TklITMData* off = nullptr;
    const TklITMData* pos = nullptr;
    for (int i = 0; i < g->ItemCount(); ++i) {
      const TklITMData* item = g->Item(i);
      const TklBISPage* page = Page(i);
      if (item == nullptr || !item->Active() || page == nullptr) continue;
      if (page->Side() == kPageStartSide && item->Code(0) == kItemEndOpen && item->Code(1) != kItemEndOpen &&
          (off == nullptr || item->Parameter(1) < off->Parameter(1)))
        off = item;
      if (page->Side() == kPageFinishSide && item->Code(1) == kItemEndOpen && item->Code(0) != kItemEndOpen &&
          (pos == nullptr || item->Parameter(0) > pos->Parameter(0)))
        pos = item;
    }
    // Bounds of the hidden ends: without the matching cap item none applies.
    double offBound = std::numeric_limits<double>::quiet_NaN();
    if (off != nullptr)
      offBound = std::fabs(off->Parameter(1)) > kOpenMagnitude ? off->Parameter(1) : off->Parameter(0);
    double posBound = std::numeric_limits<double>::quiet_NaN();
    if (pos != nullptr)
      posBound = std::fabs(pos->Parameter(0)) > kOpenMagnitude ? pos->Parameter(0) : pos->Parameter(1);
    for (int i = 0; i < g->ItemCount(); ++i) {
      TklITMData* item = g->Item(i);
      if (item == nullptr || !item->Active()) continue;
      double a = item->Parameter(0);
      double b = item->Parameter(1);
      // The tests use the interval as it was, while a and b narrow. With no bound in force, an
      // item 2 to 9 hidden at its finish, with real finishes of others at 6 and 8, ends just below
      // 6 whichever is met first.
      const double a0 = a, b0 = b;
      for (int j = 0; j < g->ItemCount(); ++j) {
        const TklITMData* other = g->Item(j);
        if (j == i || other == nullptr || !other->Active()) continue;
        if (item->Code(1) == kItemEndHidden && other->Code(1) == kItemEndReal) {
          const double n = other->Parameter(1);
          if (a0 < n && n < b0 && (other == off || std::isnan(offBound) || n >= offBound))
            b = std::min(b, n - kNeighbourSameEnd);
        }
        if (item->Code(0) == kItemEndHidden && other->Code(0) == kItemEndReal) {
          const double n = other->Parameter(0);
          if (a0 < n && n < b0 && (other == pos || std::isnan(posBound) || n <= posBound))
            a = std::max(a, n + kNeighbourSameEnd);
        }
      }
      // Writing back at once does not disturb later items: only hidden ends are moved, and only
      // real ends of others are read as limits.
      item->SetParameter(0, a);
      item->SetParameter(1, b);
    }
  }
}

// Works through the joined neighbours first, then the other candidates, then tidies the intervals
// and lets the book's kind convert them. True means that the book has no usable result.
bool TklBISBook::IntersectAll() {
  CritereonSetTyp* design = Design();
  capAt_ = {true, true};
  // The cache holds only the lists of the parts the run touches, and goes
  // however the run ends.
  ReleaseRelations();
  struct Release {
    TklBISBook& book;
    ~Release() { book.ReleaseRelations(); }
  } release{*this};
  trim_ = {0.0, AxisLength()};
  if (design != nullptr && !aborted_) {
    TklPartSetWalk walk(*design);
    // The run may be on a worker thread: the parts are only read.
    walk.SetWatchesParts(false);
    StartWalk(walk);
    TqmPairRelationNode* node = RelationHead(partIndex_);
    for (; node != nullptr && !aborted_; node = node->Next.get()) {
      // A copy, because evaluation writes into the relation while the list's node has to stay as
      // built.
      TqmPairRelationRec relation = node->Working[0];
      IntersectWith(relation.PartB->IndexInOwner(), true, relation);
      // The part's own list is kept because this loop is still walking it. Freeing it here would
      // destroy the node whose successor is read next; it goes after the loop.
      FreeBuiltRelations(partIndex_);
    }
    FreeBuiltRelations(-1);
    TqmPairRelationRec scratch;
    for (int position = 1; position <= walk.LastPosition() && !aborted_; ++position) {
      IntersectWith(walk.IndexAt(position), false, scratch);
      FreeBuiltRelations(-1);
    }
  }
  // The caps wait until every neighbour has had its chance to clear a flag. Trimming comes before
  // the open ends are moved to infinity, so it still sees their finite parameters.
  if (!aborted_) RepairDiscardedItems();
  if (!aborted_) CapEnd(0, capAt_[0], 0.0);
  if (!aborted_) CapEnd(1, capAt_[1], AxisLength());
  if (!aborted_) TrimHiddenEnds();
  if (!aborted_) OpenEndsToInfinity();
  if (SortAndConvert()) return true;
  ReportStatus(StandardStatusMessages().Blank, 1);
  return aborted_;
}

// True reports that there is no weld to use, be it from a refusal, an abort, a failed conversion
// or an unsound result. Only false leaves a finished book.
bool TklBISBook::Run() {
  aborted_ = false;
  // Relations and pieces are kept for the run only: between runs the parts
  // may change. The storage of the relations, large records, goes from run
  // to run on the thread, as a weld runs one book after another.
  thread_local std::vector<std::pair<const CritereonTyp*, TqmPairRelationRec>> spare;
  madeRelations_ = std::move(spare);
  madeRelations_.clear();
  heldPieces_.clear();
  inRun_ = true;
  // Set up ahead of the refusal test, so the early returns below also clear the run's state and
  // give the storage back.
  struct Forget {
    TklBISBook& book;
    ~Forget() {
      book.inRun_ = false;
      book.madeRelations_.clear();
      spare = std::move(book.madeRelations_);
      book.heldPieces_.clear();
    }
  } forget{*this};
  // Nothing of a refused part is read: its sizes are not numbers. A part
  // with a joint that cannot be welded is not welded either.
  if (IsWeldRefused(*part_) || JointRefusalOf(*part_).Refusal != TklWeldRefusal::None) return true;
  BeforeRun();
  // A book run again keeps its generators and only marks them as propagated. Critical and fold
  // angles are added just after a fresh build, as the existing ring has them already.
  if (FirstAngle() != nullptr) {
    Propagate(kGeneratorPropagated);
  } else {
    BuildAngles();
    if (aborted_) return true;
    AddCriticalAngles();
    AddJointFoldAngles();
  }
  ResetAngles();
  // Soundness is judged only when the intersection has succeeded.
  return IntersectAll() || !WeldResultIsSound(*this);
}
