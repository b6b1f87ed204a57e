/*
 * Builds match orders and carries them out. WalkNeighbours turns the parts' recorded neighbours
 * into an order, MatchConnected and MatchAllConnected leave it in parts_, and Run takes it part by
 * part. For each part Run loads the recorded options into options_ and calls Match, which goes to
 * MatchPair or MatchBetween. Those two record the links, drive the adjuster through Adjust and
 * show the part again if its conduit changed. options_ is shared state: it must be set before a
 * match, and Run overwrites it.
 */
#include "engine/KestMatchManager.h"

#include "engine/KestConduit.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestMatchAdjuster.h"
#include "engine/KestMatchChoices.h"
#include "engine/KestMatchPacket.h"
#include "engine/KestPartWalk.h"
#include "foundation/KelMath.h"
#include "model/KestParts.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kTurnEntry = 1;
constexpr int kTaperEntry = 2;
// Stands in for a far diameter that works out as zero, so that a continued taper never sets a
// diameter of exactly zero.
constexpr double kLeastCopiedDiameter = 1e-6;

// Part indexes start at 1 and the flag vectors have one slot more than there are parts, so slot 0
// stays unused and 0, meaning no part, is refused.
bool ValidIndex(const std::vector<char>& flags, int part) {
  return part >= 1 && static_cast<std::size_t>(part) < flags.size();
}

}  // namespace

// ---- the match order ----

void TklMatchManager::TqmMatchOrder::AddUnique(int part) {
  // InOrder is shared with InsertFrontUnique, so a part stands in Front or Back but not both, and
  // the first insertion decides its place.
  if (!ValidIndex(InOrder, part) || InOrder[static_cast<std::size_t>(part)]) return;
  InOrder[static_cast<std::size_t>(part)] = 1;
  Back.push_back(part);
}

void TklMatchManager::TqmMatchOrder::InsertFrontUnique(int part) {
  if (!ValidIndex(InOrder, part) || InOrder[static_cast<std::size_t>(part)]) return;
  InOrder[static_cast<std::size_t>(part)] = 1;
  // Front is stored backwards and Parts reads it in reverse, which avoids shifting the vector.
  // Inserting 4 and then 7 stores 4, 7 and yields 7, 4, followed by Back.
  Front.push_back(part);
}

bool TklMatchManager::TqmMatchOrder::IsVisited(int part) const {
  return ValidIndex(Visited, part) && Visited[static_cast<std::size_t>(part)];
}

void TklMatchManager::TqmMatchOrder::NeighboursOf(const CritereonSetTyp& design, int part, int& first,
                                                  int& second) const {
  if (Neighbours.empty()) {
    design.GetEndNeighbourIndexes(part, first, second);
    return;
  }
  // With a collected table, an index outside it counts as a part without neighbours.
  const bool listed = part >= 1 && static_cast<std::size_t>(part) < Neighbours.size();
  first = listed ? Neighbours[static_cast<std::size_t>(part)].First : 0;
  second = listed ? Neighbours[static_cast<std::size_t>(part)].Second : 0;
}

std::vector<int> TklMatchManager::TqmMatchOrder::Parts() const {
  std::vector<int> parts(Front.rbegin(), Front.rend());
  parts.insert(parts.end(), Back.begin(), Back.end());
  return parts;
}

// ---- the manager ----

TklMatchManager::TklMatchManager(TklMatchPacket* packet, const TqmMatchOptionsRec& options)
    : packet_(packet), options_(options) {
  // The two choices are assigned directly, not through their setters, because the setters would
  // overwrite the displacement and diameter codes of the options passed in.
  TklMatchManager::RefillChoices();
  displacement_ = TklMatchChoices::Displacement(kTurnEntry);
  section_ = TklMatchChoices::Section(kTaperEntry);
}

TklMatchManager::~TklMatchManager() = default;

CritereonSetTyp* TklMatchManager::GetDesign() const { return packet_ ? packet_->GetDesign() : nullptr; }

void TklMatchManager::SetDisplacement(TklMatchDisplacement* choice) {
  displacement_ = choice;
  // A null choice is kept as the choice but leaves the option code as it was.
  if (choice) options_.MatchDisplace = choice->GetCode();
}

void TklMatchManager::SetSection(TklMatchSection* choice) {
  section_ = choice;
  if (choice) options_.MatchDiameter = choice->GetCode();
}

void TklMatchManager::RefillChoices() {
  for (auto* list : {&displacements_, &displacements2_}) {
    // Clearing first lets derived managers refill at each refresh without doubling the entries.
    list->clear();
    for (int e = 0; e < TklMatchChoices::kDisplacementCount; ++e) list->push_back(TklMatchChoices::Displacement(e));
  }
  for (auto* list : {&sections_, &sections2_}) {
    list->clear();
    for (int e = 0; e < TklMatchChoices::kSectionCount; ++e) list->push_back(TklMatchChoices::Section(e));
  }
  displacement2_ = TklMatchChoices::Displacement(kTurnEntry);
  section2_ = TklMatchChoices::Section(kTaperEntry);
}

std::string TklMatchManager::PartLabel(const Partyp* part) const {
  const CritereonSetTyp* design = GetDesign();
  if (!part || !design) return {};
  return TklMatchChoices::ObjectWord() + "-" + std::to_string(design->IndexOfPart(part));
}

bool TklMatchManager::Adjust(int reference, int part, bool mode, bool& askOnly, bool& done, double& result,
                             const TqmMatchOptionsRec& options) {
  CritereonSetTyp* design = GetDesign();
  return design && TklMatchAdjuster::Match(*design, reference, part, mode, askOnly, done, result, options);
}

void TklMatchManager::ShowWhenChanged(int part, const TklMDLMultiConduit& before) const {
  CritereonSetTyp* design = GetDesign();
  const TklMDLMultiConduit* now = design ? design->GetConduit(part) : nullptr;
  if (now && !now->SameAs(before)) design->ShowSelectedRepresentationOfPart(part);
}

bool TklMatchManager::MatchPair(int neighbour, int part) {
  CritereonSetTyp* design = GetDesign();
  TklMDLMultiConduit* conduit = design ? design->GetConduit(part) : nullptr;
  const TklMDLMultiConduit* other = design ? design->GetConduit(neighbour) : nullptr;
  if (!conduit || !other || neighbour == part) return false;
  // The second neighbour is recorded as 0, which Match and Run read as a match to one neighbour.
  design->SetMatchLinks(part, neighbour, 0, options_);
  // The recorded links are not shown: only a change after them is.
  const TklMDLMultiConduit before(*conduit, false);
  if (options_.AngleConstant) {
    // The part's taper continues the neighbour's.
    int facingN = 0;
    int facingP = 0;
    design->RelationFlags(neighbour, part, facingN, facingP);
    const double lengthN = other->AxisPointDistance(1);
    if (!SameFloat(lengthN, 0.0)) {
      // The neighbour's change of diameter per unit length, towards the part, is carried on over
      // the part's own length. A neighbour going from 10 to 8 over a length of 4 has slope -0.5; a
      // part of length 6 that starts at 8 then ends at 5. A neighbour of zero length is skipped to
      // avoid the division, and a negative result leaves the far diameter alone.
      const double slope = (other->Diameter(facingN) - other->Diameter(1 - facingN)) / lengthN;
      const double far = conduit->Diameter(facingP) + slope * conduit->AxisPointDistance(1);
      if (SameFloat(far, 0.0)) conduit->SetDiameter(1 - facingP, kLeastCopiedDiameter);
      else if (far > 0) conduit->SetDiameter(1 - facingP, far);
    }
  }
  bool askOnly = true;
  bool done = false;
  double result = 0;
  const bool matched = Adjust(neighbour, part, false, askOnly, done, result, options_);
  ShowWhenChanged(part, before);
  return matched;
}

bool TklMatchManager::MatchBetween(int first, int part, int second) {
  CritereonSetTyp* design = GetDesign();
  TklMDLMultiConduit* conduit = design ? design->GetConduit(part) : nullptr;
  if (!conduit || !design->GetConduit(first) || !design->GetConduit(second)) return false;
  // The limits go into a copy, so options_ keeps the caller's choices while the links and the
  // adjuster get the limited ones. A displacement code above 1 becomes 1, and 0 stays 0.
  TqmMatchOptionsRec options = options_;
  if (options.MatchDisplace > 1) options.MatchDisplace = 1;
  options.MatchDiameter = 2;
  design->SetMatchLinks(part, first, second, options);
  const TklMDLMultiConduit before(*conduit, false);
  double r1 = 0;
  double r2 = 0;
  bool firstIteration = true;
  bool matched = false;
  // Each round adjusts the part to the first neighbour and then to the second. A failed run ends
  // the loop unmatched, though changes already made to the conduit stay and are shown.
  for (int iteration = 1;; ++iteration) {
    bool done = false;
    bool askOnly = firstIteration;
    if (!Adjust(first, part, true, askOnly, done, r1, options)) break;
    askOnly = firstIteration;
    if (!Adjust(second, part, true, askOnly, done, r2, options)) break;
    // After the swap, the value from the run against one neighbour is passed into the next round's
    // run against the other.
    std::swap(r1, r2);
    firstIteration = false;
    // Tested before done, so rounds 1 to 30 can end in a match and the 31st gives up after its two
    // runs.
    if (iteration > kBetweenIterationLimit) break;
    if (!done) {
      matched = true;
      break;
    }
  }
  ShowWhenChanged(part, before);
  return matched;
}

bool TklMatchManager::Match(int first, int part, int second) {
  return second != 0 ? MatchBetween(first, part, second) : MatchPair(first, part);
}

void TklMatchManager::WalkNeighbours(TqmMatchOrder& order, int part) const {
  const CritereonSetTyp* design = GetDesign();
  if (!design) return;
  std::vector<TqmMatchOrder::Frame>& stack = order.Stack;
  stack.assign(1, {part, 0, 0, 0});
  while (!stack.empty()) {
    TqmMatchOrder::Frame& frame = stack.back();
    if (frame.Stage == 0) {
      // Marking on entry ends the walk on a ring of links. With 1 matched to 2 and 2 to 1, a walk
      // from 1 finds 1 already visited when it reaches 2, and gives the order 1, 2.
      if (ValidIndex(order.Visited, frame.Part)) order.Visited[static_cast<std::size_t>(frame.Part)] = 1;
      order.NeighboursOf(*design, frame.Part, frame.First, frame.Second);
      if (frame.First <= 0) {
        order.InsertFrontUnique(frame.Part);
        stack.pop_back();
        continue;
      }
      // The stage must be set before the push: push_back may move the stack's storage and leave
      // frame dangling.
      frame.Stage = 1;
      if (!order.IsVisited(frame.First)) stack.push_back({frame.First, 0, 0, 0});
    } else if (frame.Stage == 1) {
      frame.Stage = 2;
      if (frame.Second > 0 && !order.IsVisited(frame.Second)) stack.push_back({frame.Second, 0, 0, 0});
    } else {
      // Neighbours are normally in the order by now. In a ring one may still be open further down
      // the stack, and this puts it ahead of the part.
      order.AddUnique(frame.First);
      if (frame.Second > 0) order.AddUnique(frame.Second);
      order.AddUnique(frame.Part);
      stack.pop_back();
    }
  }
}

std::vector<int> TklMatchManager::SectionedParts(const CritereonSetTyp& design, int part, bool whole) {
  TklPartSetWalk walk(design);
  const TklWalkFilter filter = [&design](int index) { return design.PartHasSection(index); };
  if (whole) walk.WalkFrom(part, filter);
  else walk.ExpandStart(part, filter);
  std::vector<int> parts;
  for (int p = 0; p <= walk.LastPosition(); ++p) parts.push_back(walk.IndexAt(p));
  return parts;
}

void TklMatchManager::ConnectedParts(int part) {
  const CritereonSetTyp* design = GetDesign();
  parts_ = design ? SectionedParts(*design, part, true) : std::vector<int>{};
}

void TklMatchManager::MatchConnected(int part) {
  const CritereonSetTyp* design = GetDesign();
  if (!design) {
    parts_.clear();
    return;
  }
  ConnectedParts(part);
  TqmMatchOrder order(design->PartCount());
  // The walk follows recorded neighbours, so it can also bring in parts that ConnectedParts left
  // out. Parts visited earlier are walked again without harm, as the order takes each part once.
  for (int p : parts_) WalkNeighbours(order, p);
  parts_ = order.Parts();
}

void TklMatchManager::MatchAllConnected() {
  parts_.clear();
  const CritereonSetTyp* design = GetDesign();
  if (!design) return;
  TqmMatchOrder order(design->PartCount());
  // Collected once for the whole design, so that the walks need not ask it part by part.
  neighbourTable_.Collect(*design, order.Neighbours);
  for (int i = 1; i <= design->PartCount(); ++i) WalkNeighbours(order, i);
  parts_ = order.Parts();
}

void TklMatchManager::CollectWalkFrom(int part) {
  const CritereonSetTyp* design = GetDesign();
  parts_ = design ? SectionedParts(*design, part, false) : std::vector<int>{};
}

int TklMatchManager::Run(const std::vector<int>& order) {
  CritereonSetTyp* design = GetDesign();
  if (!design) return 0;
  TqmMatchOptionsRec working = TqmMatchOptionsRec::GlobalDefault();
  working.SetInteraction(false, false, false);
  int matched = 0;
  // The order is usually parts_ itself, so an override of the match methods must not change parts_
  // while this loop runs.
  for (int part : order) {
    int first = 0;
    int second = 0;
    design->GetEndNeighbourIndexes(part, first, second);
    // Parts at the front of the order have no neighbour to follow and stay as they are; the others
    // are matched to them.
    if (first <= 0) continue;
    design->GetMatchLinks(part, working);
    // MatchPair and MatchBetween read options_, so it is set before each match and afterwards
    // holds the options of the last part tried.
    options_ = working;
    if (Match(first, part, second)) {
      ++matched;
      design->ShowSelectedRepresentationOfPart(part);
    }
  }
  return matched;
}

int TklMatchManager::RunFromPart(int part) {
  MatchConnected(part);
  return Run(parts_);
}

int TklMatchManager::RunAll() {
  MatchAllConnected();
  return Run(parts_);
}

int TklMatchManager::AutoMatch(CritereonSetTyp& design) {
  TklMatchPacket packet(&design, TklMatchPacket::kAutomaticMode);
  // The manager keeps a plain pointer to the packet, so the packet is declared first and outlives
  // it.
  TklMatchManager manager(&packet, TqmMatchOptionsRec::GlobalDefault());
  return manager.RunAll();
}
