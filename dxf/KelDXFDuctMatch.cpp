// The match of a duct import: which neighbour each part is matched to, so
// that diameters spread outward from the lines the circles fix.

#include "dxf/KelDXFDuctImport.h"
#include "engine/KestDuct.h"
#include "engine/KestEndRecords.h"

namespace {

// The values index queues_ and name the bits of queued_: kToNeighbour is 2, so its bit is 1 << 2 =
// 4. kRuleCount sizes the probe table in QueueLine and must stay last.
enum Rule : int { kBetween = 0, kFromCircledEnd = 1, kToNeighbour = 2, kRuleCount = 3 };

}  // namespace

// Gives 0 for a line without a part or when there is no design. WriteMatch relies on that: 0 for
// the line itself stops the write, 0 for a neighbour is passed on in place of a link.
int TklDXFDuctImporter::PartIndexOf(const TklCTLLine* line) const {
  DuctPartyp* part = LinePart(line);
  return part && design_ ? design_->IndexOfPart(part) : 0;
}

bool TklDXFDuctImporter::WriteMatch(TklCTLLine* line, TklCTLNode* first, TklCTLNode* second,
                                    std::uint8_t sectionChange) {
  const int own = PartIndexOf(line);
  // A nonzero index also proves that design_ is set, which the SetMatchLinks call below needs.
  if (own == 0) return false;
  TqmMatchOptionsRec options;
  options.MatchDisplace = static_cast<std::uint8_t>(TklDisplacementCode::Turn);
  options.MatchDiameter = sectionChange;
  // The match-link flags as a new record has them.
  options.AngleConstant = false;
  options.SphereMatch = true;
  options.FaceMatch = true;
  design_->SetMatchLinks(own, first ? PartIndexOf(first->Line()) : 0, second ? PartIndexOf(second->Line()) : 0,
                         options);
  return true;
}

// Looks at both ends before it sets a partner, so a line that gets false back is left as it was.
// An end counts only when its sole circled neighbour belongs to a line that has a part.
bool TklDXFDuctImporter::MatchFromEnds(TklCTLLine* line) {
  if (!ctl_ || !ctl_->GetMatch() || line->CircledMidNodeCount() > 0) return false;
  TklCTLNode* found[2] = {nullptr, nullptr};
  for (int end = 0; end < 2; ++end) {
    TklCTLNode* neighbour = nullptr;
    if (line->EndNodeAt(end == 1)->SoleCircledNeighbour(neighbour) && LinePart(neighbour->Line())) {
      found[end] = neighbour;
    }
  }
  if (!found[0] && !found[1]) return false;
  for (int end = 0; end < 2; ++end) {
    if (found[end]) line->EndNodeAt(end == 1)->SetPartner(found[end]);
  }
  // The first link is filled whenever there is a match: a neighbour found only at the second end
  // moves up to the first place.
  return found[0] ? WriteMatch(line, found[0], found[1], kTaper) : WriteMatch(line, found[1], nullptr, kTaper);
}

// f and h are nodes of the line, g and k their neighbours: f pairs with g, h with k. The order
// differs from ProbeBetween's f, g, h, k, so take care when passing its results on.
void TklDXFDuctImporter::MatchBetweenTwo(TklCTLNode* f, TklCTLNode* h, TklCTLNode* k, TklCTLNode* g) {
  WriteMatch(f->Line(), g, k, kTaper);
  f->SetPartner(g);
  h->SetPartner(k);
}

void TklDXFDuctImporter::MatchToOne(TklCTLNode* node, TklCTLNode* neighbour) {
  WriteMatch(node->Line(), neighbour, nullptr, kTaper);
  node->SetPartner(neighbour);
}

// A type other than kTaper is written as kGrow.
void TklDXFDuctImporter::MatchToNeighbour(TklCTLNode* node, TklCTLNode* neighbour, std::uint8_t type) {
  WriteMatch(node->Line(), neighbour, nullptr, type == kTaper ? kTaper : kGrow);
  node->SetPartner(neighbour);
}

// Safe to repeat: a line enters doneLines_ once, in the order lines were finished. Neighbours are
// queued only while matching_ is set, which leaves out the lines MarkCircleDefined marks;
// MatchAll's sweep over the lines picks up their neighbours.
void TklDXFDuctImporter::MarkDone(TklCTLLine* line) {
  const auto index = static_cast<std::size_t>(line->Index());
  if (index >= done_.size()) done_.resize(index + 1, false);
  if (done_[index]) return;
  // Must be set before QueueNeighbours runs, because the probes look in done_ to find that this
  // line can now be matched to.
  done_[index] = true;
  doneLines_.push_back(line);
  if (matching_) QueueNeighbours(line);
}

bool TklDXFDuctImporter::IsDone(const TklCTLLine* line) const {
  const auto index = static_cast<std::size_t>(line->Index());
  // An index past the end of done_ reads as not done.
  return index < done_.size() && done_[index];
}

// The rules' tests -----------------------------------------------------------------

TklCTLNode* TklDXFDuctImporter::FirstDoneNeighbour(const TklCTLNode* node) const {
  const TklCTLConnect* connection = node->Connection();
  if (!connection) return nullptr;
  for (int i = 0; i < connection->Count(); ++i) {
    TklCTLNode* other = connection->Node(i);
    // The first done node in connection order wins. The callers test lines that are not yet done,
    // so another node of the same line at this connection is passed over as well.
    if (other != node && IsDone(other->Line())) return other;
  }
  return nullptr;
}

// Takes the first two nodes, in node order, that have a done neighbour. With done neighbours at
// nodes 1, 3 and 4, f is node 1 and h is node 3; node 4 is not looked at. A false result may still
// leave f and g set.
bool TklDXFDuctImporter::ProbeBetween(const TklCTLLine* line, TklCTLNode*& f, TklCTLNode*& g, TklCTLNode*& h,
                                      TklCTLNode*& k) const {
  f = g = h = k = nullptr;
  for (int i = 0; i < line->NodeCount(); ++i) {
    TklCTLNode* node = line->Node(i);
    TklCTLNode* neighbour = FirstDoneNeighbour(node);
    if (!neighbour) continue;
    if (!f) {
      f = node;
      g = neighbour;
      continue;
    }
    h = node;
    k = neighbour;
    return true;
  }
  return false;
}

// True with a null neighbour means the end opposite the circle is joined to nothing: the line can
// be finished without a match. If that end is joined but no neighbour is done yet, the answer is
// false and the line has to wait.
bool TklDXFDuctImporter::ProbeFromCircledEnd(const TklCTLLine* line, TklCTLNode*& own,
                                             TklCTLNode*& neighbour) const {
  own = neighbour = nullptr;
  if (line->HasCircleDiameter()) return false;
  const bool startCircled = line->StartNode()->Circle() != nullptr;
  const bool endCircled = line->EndNode()->Circle() != nullptr;
  if (!startCircled && !endCircled) return false;
  // The end opposite the circle; the start when both carry one.
  own = startCircled && !endCircled ? static_cast<TklCTLNode*>(line->EndNode()) : line->StartNode();
  if (!own->Connection()) return true;
  neighbour = FirstDoneNeighbour(own);
  return neighbour != nullptr;
}

bool TklDXFDuctImporter::ProbeToNeighbour(const TklCTLLine* line, TklCTLNode*& own, TklCTLNode*& neighbour) const {
  own = neighbour = nullptr;
  // One circled node anywhere on the line rules this out.
  if (line->CircledNodeCount() > 0) return false;
  for (int i = 0; i < line->NodeCount(); ++i) {
    TklCTLNode* node = line->Node(i);
    if (TklCTLNode* found = FirstDoneNeighbour(node)) {
      own = node;
      neighbour = found;
      return true;
    }
  }
  return false;
}

bool TklDXFDuctImporter::TryMatchBetween(TklCTLLine* line) {
  TklCTLNode *f = nullptr, *g = nullptr, *h = nullptr, *k = nullptr;
  if (!ProbeBetween(line, f, g, h, k)) return false;
  MatchBetweenTwo(f, h, k, g);
  return true;
}

bool TklDXFDuctImporter::TryMatchFromCircledEnd(TklCTLLine* line) {
  TklCTLNode *own = nullptr, *neighbour = nullptr;
  if (!ProbeFromCircledEnd(line, own, neighbour)) return false;
  // An opposite end joined to nothing has nothing to match to.
  if (neighbour) MatchToOne(own, neighbour);
  return true;
}

bool TklDXFDuctImporter::TryMatchToNeighbour(TklCTLLine* line) {
  TklCTLNode *own = nullptr, *neighbour = nullptr;
  if (!ProbeToNeighbour(line, own, neighbour)) return false;
  // A duct line entity brings its own match type; for an entity of another kind the cast gives
  // null and the importer's type is used.
  auto* entity = dynamic_cast<TklCTLDuctLineEntity*>(line->Entity());
  MatchToNeighbour(own, neighbour, entity ? entity->GetMatchType() : GetMatchType());
  return true;
}

// The passes -----------------------------------------------------------------------

void TklDXFDuctImporter::QueueLine(TklCTLLine* line) {
  const auto index = static_cast<std::size_t>(line->Index());
  if (IsDone(line) || index >= queued_.size()) return;
  TklCTLNode *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  // The nodes found here are thrown away, so a and b can be reused between probes. The TryMatch
  // methods probe again when the line's turn comes, as more neighbours may be done by then.
  const bool passes[kRuleCount] = {ProbeBetween(line, a, b, c, d), ProbeFromCircledEnd(line, a, b),
                                   ProbeToNeighbour(line, a, b)};
  for (int rule = 0; rule < kRuleCount; ++rule) {
    const auto bit = static_cast<std::uint8_t>(1U << rule);
    // A line can wait in several queues but enters each once. Passing rules 0 and 2 sets bits 1
    // and 4, so queued_ holds 5, and a later call can add only rule 1.
    if (!passes[rule] || (queued_[index] & bit) != 0) continue;
    queued_[index] |= bit;
    queues_[rule].push(line->Index());
  }
}

void TklDXFDuctImporter::QueueNeighbours(const TklCTLLine* line) {
  // The tests read only whether the lines of a line's connections are
  // done: only the lines that share a connection with this one can pass a
  // rule they did not pass before. Each is looked at once.
  for (int i = 0; i < line->NodeCount(); ++i) {
    const TklCTLConnect* connection = line->Node(i)->Connection();
    if (!connection) continue;
    for (int j = 0; j < connection->Count(); ++j) {
      TklCTLLine* other = connection->Node(j)->Line();
      const auto index = static_cast<std::size_t>(other->Index());
      // seen_ holds the index of the last line that looked at this one. A line is marked done
      // once, so its index serves as a fresh stamp and nothing needs clearing between calls.
      if (other == line || index >= seen_.size() || seen_[index] == line->Index()) continue;
      seen_[index] = line->Index();
      QueueLine(other);
    }
  }
}

// Finishes at most one line and returns, so that MatchAll goes back to the first rule with the
// neighbours this line has just queued.
bool TklDXFDuctImporter::MatchNextQueued(int rule) {
  LineQueue& queue = queues_[rule];
  while (!queue.empty()) {
    const int index = queue.top();
    queue.pop();
    TklCTLLine* line = ctl_->Line(index);
    // The line may have been finished through another rule's queue since it was put here.
    if (IsDone(line)) continue;
    // A line passes a rule from the time it is queued: the lines it reads
    // only ever become done.
    const bool handled = rule == kBetween          ? TryMatchBetween(line)
                         : rule == kFromCircledEnd ? TryMatchFromCircledEnd(line)
                                                   : TryMatchToNeighbour(line);
    if (!handled) continue;
    MarkDone(line);
    return true;
  }
  return false;
}

void TklDXFDuctImporter::MarkCircleDefined() {
  for (int i = 0; i < LineCount(); ++i) {
    TklCTLLine* line = ctl_->Line(i);
    if (IsDone(line) || !line->HasCircleDiameter()) continue;
    // The result does not matter: the circle already gives the diameter, so the line is done with
    // or without a match.
    MatchFromEnds(line);
    MarkDone(line);
  }
}

bool TklDXFDuctImporter::MatchNextBetween() { return MatchNextQueued(kBetween); }

bool TklDXFDuctImporter::MatchNextFromCircledEnd() { return MatchNextQueued(kFromCircledEnd); }

bool TklDXFDuctImporter::MatchNextToNeighbour() { return MatchNextQueued(kToNeighbour); }

bool TklDXFDuctImporter::MatchNextAny() {
  while (nextAny_ < LineCount() && IsDone(ctl_->Line(nextAny_))) ++nextAny_;
  // nextAny_ only moves forward, which holds because a done line stays done during the run. The
  // line taken here gives its neighbours something to match to when no rule applies.
  if (nextAny_ >= LineCount()) return false;
  TklCTLLine* line = ctl_->Line(nextAny_);
  MatchFromEnds(line);
  MarkDone(line);
  return true;
}

void TklDXFDuctImporter::MatchAll() {
  if (!ctl_ || !ctl_->GetMatch()) return;
  const auto count = static_cast<std::size_t>(LineCount());
  doneLines_.clear();
  done_.assign(count, false);
  queued_.assign(count, 0);
  seen_.assign(count, -1);
  for (LineQueue& queue : queues_) queue = LineQueue();
  nextAny_ = 0;
  // Must come before matching_ is set: the sweep below then queues with these lines already done.
  MarkCircleDefined();
  matching_ = true;
  // After this sweep lines are queued only through MarkDone. Each pass of the loop below marks one
  // more line done, so it ends when MatchNextAny finds none left.
  for (std::size_t i = 0; i < count; ++i) QueueLine(ctl_->Line(static_cast<int>(i)));
  // One line a pass, by the first rule that has one.
  while (MatchNextBetween() || MatchNextFromCircledEnd() || MatchNextToNeighbour() || MatchNextAny()) {
  }
  matching_ = false;
  // Drops entries left by lines that were finished through another queue.
  for (LineQueue& queue : queues_) queue = LineQueue();
}
