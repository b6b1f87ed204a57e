/*
 * Walks the generators of a book and joins the visible ends of their items into packs: closed
 * outlines first, then lines along single generators. An item is a span on its generator, and the
 * outlines enclose the gaps between merged spans, from one item's end to the next one's start.
 * Capture marks the ends that border a gap, and emitting a point clears its mark, so marks are the
 * shared work list and must be captured before tracing. Each trace step compares the generator at
 * the book's cursor, a_, with the one it came from, b_. SortBook is the entry and links coincident
 * points last.
 */
#include "engine/KestIntersectSorter.h"

#include "engine/KestBookItem.h"
#include "engine/KestBookPack.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestCriterion.h"
#include "engine/KestGeneratorAngle.h"
#include "engine/KestIntersectionBook.h"
#include "engine/KestStatus.h"
#include "foundation/KelUtility.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr double kSorterOpenLimit = 1e34;

std::uint8_t SorterKind(LineKind kind) { return static_cast<std::uint8_t>(kind); }

void SorterStatus() { ReportStatus(StandardStatusMessages().Sorting, 1); }

bool SorterIsOutline(std::uint8_t kind) {
  return kind == SorterKind(LineKind::Plate) || kind == SorterKind(LineKind::Hole);
}

}  // namespace

// ---- capture

int TklCaptureType::PageCount() const { return generator_ != nullptr ? generator_->ItemCount() : 0; }

TklITMData* TklCaptureType::Item(int index) const {
  return generator_ != nullptr && index >= 0 ? generator_->Item(index) : nullptr;
}

// A missing item reads as 0.0, which is also a valid position; Active or Mark tells the two apart.
double TklCaptureType::Parameter(int index, int end) const {
  const TklITMData* item = Item(index);
  return item != nullptr ? item->Parameter(end) : 0.0;
}

int TklCaptureType::Mark(int index, int end) const {
  const TklITMData* item = Item(index);
  return item != nullptr ? item->Code(end) : 0;
}

void TklCaptureType::SetMark(int index, int end, int mark) {
  TklITMData* item = Item(index);
  if (item != nullptr) item->SetCode(end, static_cast<std::uint8_t>(mark));
}

bool TklCaptureType::Active(int index) const {
  const TklITMData* item = Item(index);
  return item != nullptr && item->Active();
}

// 0 steps forward and 1 backward, matching direction_; another value, such as the 2 used by
// FindStart, only rereads the cursor. The cursor belongs to the book, so moving one capture also
// moves what EmitPoint and AtStop see.
void TklCaptureType::Move(int how) {
  if (how == 0) book_->CursorNext();
  if (how == 1) book_->CursorPrevious();
  generator_ = book_->Cursor();
}

// Leaves a mark of 1 on the item ends that bound the union of the active spans and 0 on the rest.
// With spans 0 to 4 and 3 to 9, the end at 4 lies in the second span and the start at 3 in the
// first, so only 0 and 9 stay marked.
void TklCaptureType::MarkGenerator(TklANGAngle& generator) {
  const int n = generator.ItemCount();
  for (int i = 0; i < n; ++i) {
    TklITMData* item = generator.Item(i);
    if (item == nullptr) continue;
    std::uint8_t m0 = 1, m1 = 1;
    if (!item->Active()) {
      m0 = m1 = 0;
    } else {
      const double ai = item->Parameter(0), bi = item->Parameter(1);
      for (int j = 0; j < n && (m0 != 0 || m1 != 0); ++j) {
        const TklITMData* other = generator.Item(j);
        if (j == i || other == nullptr || !other->Active()) continue;
        const double aj = other->Parameter(0), bj = other->Parameter(1);
        if (aj == ai && bj == bi) {
          // Of identical spans the lowest index keeps its marks. Without this case the containment
          // test below would make each hide the other and the boundary would vanish.
          if (j < i) m0 = m1 = 0;
        } else if (aj <= ai && bi <= bj) {
          m0 = m1 = 0;
        } else {
          // Touching spans merge too: for 0 to 4 and 4 to 9 both the end and the start at 4 are
          // cleared, so no gap of zero width is traced.
          if (aj <= bi && bi < bj) m1 = 0;
          if (aj < ai && ai <= bj) m0 = 0;
        }
      }
      // A span that runs past the open limit has no real end there, so that side never becomes a
      // point.
      if (bi > kSorterOpenLimit) m1 = 0;
      if (ai < -kSorterOpenLimit) m0 = 0;
    }
    item->SetCode(0, m0);
    item->SetCode(1, m1);
  }
}

// Starts one generator early because the loop moves before it marks. When from and to are the same
// generator, alreadyPassed decides the extent: true marks just that generator, false goes round
// the ring until it comes back to it.
void TklCaptureType::Capture(TklANGAngle* from, TklANGAngle* to, bool alreadyPassed) {
  if (from == nullptr || to == nullptr) return;
  book_->SetCursor(from->PreviousAngle());
  bool passed = alreadyPassed;
  do {
    Move(0);
    MarkGenerator(*generator_);
    if (generator_ == from->NextAngle()) passed = true;
  } while (!(generator_ == to && passed));
}

// ---- bisection

bool TklBinarySearch::IsRoot(double value) { return std::fabs(value) < 1e-10; }

// Returns 0 to go on, 1 for a root and 2 for failure. The bound whose original sign matches the
// value moves to x, so the bracket keeps one end of each sign.
int TklBinarySearch::Probe(double x) {
  lastProbe_ = x;
  double value = 0;
  if (!function_(x, value)) return 2;
  if (IsRoot(value)) return 1;
  if (TklUtility::Sign(value) == TklUtility::Sign(fLow_)) {
    curLow_ = x;
    return 0;
  }
  if (TklUtility::Sign(value) == TklUtility::Sign(fHigh_)) {
    curHigh_ = x;
    return 0;
  }
  return 2;
}

int TklBinarySearch::BisectStep() {
  status_ = Probe(0.5 * (curLow_ + curHigh_));
  ++iterations_;
  // Running out of steps counts as failure even if the bracket is tiny, so a caller never gets an
  // x whose value missed the root tolerance.
  if (status_ == 0 && iterations_ >= limit_) status_ = 2;
  return status_;
}

// Needs values of opposite sign at the two ends, unless one end is itself a root, which is
// returned at once. x is written only on success. Nothing requires low_ to be the smaller end, so
// a backward trace can pass its angles in trace order.
bool TklBinarySearch::Search(double& x) {
  iterations_ = 0;
  status_ = 2;
  if (!function_(low_, fLow_)) return false;
  if (IsRoot(fLow_)) {
    x = low_;
    status_ = 1;
    return true;
  }
  if (!function_(high_, fHigh_)) return false;
  if (IsRoot(fHigh_)) {
    x = high_;
    status_ = 1;
    return true;
  }
  if (TklUtility::Sign(fLow_) == TklUtility::Sign(fHigh_)) return false;
  curLow_ = low_;
  curHigh_ = high_;
  while (BisectStep() == 0) {
  }
  if (status_ != 1) return false;
  x = lastProbe_;
  return true;
}

// ---- crossing hunter

TklSRTCrossingHunter::TklSRTCrossingHunter(CritereonSetTyp* design, CritereonTyp& part, TklANGAngle& p,
                                           TklANGAngle& q, CritereonTyp& previousContributor,
                                           CritereonTyp& thisContributor, int previousEnd, int thisEnd)
    : p_(&p), q_(&q), previousEnd_(previousEnd), thisEnd_(thisEnd) {
  NewRelation(first_, design, part, p.Face(), previousContributor);
  NewRelation(second_, design, part, q.Face(), thisContributor);
}

// The signed distance along the generator at angle x between the chosen end of this contributor
// and that of the previous one; it is zero where the two curves meet. Both relations are evaluated
// on p's face, which is why InsertCrossing rejects generators of different faces.
bool TklSRTCrossingHunter::CrossingValue(double x, double& value) {
  if (!Evaluate(first_, p_->Face(), x) || !Evaluate(second_, p_->Face(), x)) return false;
  value = second_.Hit[HitSlot(thisEnd_)].PointPosA - first_.Hit[HitSlot(previousEnd_)].PointPosA;
  return true;
}

bool TklSRTCrossingHunter::Hunt(double& x) {
  TklBinarySearch search(p_->Angle(), q_->Angle(), [this](double at, double& value) { return CrossingValue(at, value); },
                         100);
  return search.Search(x);
}

// ---- sorter

TklIntersectSorter::TklIntersectSorter(TklBISBook& book, TklANGAngle* start, bool faceMode, TklANGAngle* end)
    : book_(&book), start_(start), end_(end), faceMode_(faceMode), a_(book), b_(book) {
  // Seam generators are collected once, since TraceStep asks about the cursor at every step.
  TklBISAngleManager& manager = book.AngleManager();
  for (int s = 0; s < manager.SeamCount(); ++s) {
    seamGenerators_.insert(manager.Seam(s).StartAngle);
    seamGenerators_.insert(manager.Seam(s).EndAngle);
  }
}

bool TklIntersectSorter::SortBook(TklBISBook& book, TklANGAngle* start, bool faceMode, TklANGAngle* end) {
  if (book.Aborted()) return false;
  {
    TklIntersectSorter sorter(book, start, faceMode, end);
    sorter.Trace();
  }
  // Linking waits until the sorter is gone and its packs are complete, as the points to be linked
  // may lie in different packs. It also runs on what an aborted trace has left.
  book.AngleManager().Packs().LinkAllCoincidentPoints();
  return !book.Aborted();
}

bool TklIntersectSorter::Aborted() const { return book_->Aborted(); }

bool TklIntersectSorter::IsSeamGenerator(const TklANGAngle* generator) const {
  return seamGenerators_.count(generator) != 0;
}

// In face mode the range is a single strip between two neighbouring generators and NextStrip moves
// it on; otherwise it spans start to end. The packs of an earlier sort are freed here, so pointers
// to them end with this call.
void TklIntersectSorter::InitTrace() {
  direction_ = 0;
  rangeStart_ = start_;
  if (faceMode_) {
    rangeEnd_ = start_->NextAngle();
    faceCursor_ = start_;
  } else {
    rangeEnd_ = end_;
    faceCursor_ = end_;
  }
  a_.Capture(rangeStart_, rangeEnd_, false);
  book_->AngleManager().Packs().FreePacks();
  pack_ = nullptr;
}

void TklIntersectSorter::Trace() {
  if (start_ == nullptr || end_ == nullptr || start_ == end_) return;
  SorterStatus();
  InitTrace();
  // Every step uses up a visible item end; a trace that runs past them all
  // is broken and ends the sort as aborted instead of running on.
  long guard = 4L * (static_cast<long>(book_->AngleCount()) + 2) * (book_->PageCount() + 2) + 64;
  while (!Aborted()) {
    // Each pass closes one outline and uses up its marks, so FindStart returns false once the
    // range has no marked end left.
    while (FindStart()) {
      if (!faceMode_) ClassifyHole();
      do {
        TraceStep();
        if (--guard < 0) {
          book_->Abort();
          return;
        }
      } while (!AtStop() && !Aborted());
    }
    if (Aborted()) return;
    if (!NextStrip()) {
      FinishLines();
      return;
    }
  }
}

// Takes the lowest marked end on the first generator that has one, and remembers generator, page
// and direction as the place where the outline closes. In face mode only the strip's first
// generator is searched.
bool TklIntersectSorter::FindStart() {
  current_ = -1;
  book_->SetCursor(rangeStart_);
  TklANGAngle* g = rangeStart_;
  while (!Aborted()) {
    int found = -1;
    double least = 0;
    for (int i = 0; i < g->ItemCount(); ++i) {
      const TklITMData* item = g->Item(i);
      if (item == nullptr || item->Code(1) != 1) continue;
      if (found < 0 || item->Parameter(1) < least) {
        found = i;
        least = item->Parameter(1);
      }
    }
    if (found >= 0) {
      stopGenerator_ = g;
      stopIndex_ = found;
      stopDirection_ = 0;
      current_ = previous_ = found;
      direction_ = 0;
      // Rereads the cursor without moving, so that a_ stands on the start generator before the
      // first step copies it to b_.
      a_.Move(2);
      StartPack(found, SorterKind(faceMode_ ? LineKind::Face : LineKind::Plate), 4);
      return !Aborted();
    }
    if (faceMode_ || g == rangeEnd_) return false;
    book_->CursorNext();
    g = book_->Cursor();
  }
  return false;
}

void TklIntersectSorter::StartPack(int index, std::uint8_t lineKind, int step) {
  // Forgetting the last point keeps EmitPoint from looking for a crossing between two separate
  // packs.
  lastGenerator_ = nullptr;
  lastItem_ = nullptr;
  lastIndex_ = -1;
  lastEnd_ = 1;
  lastPoint_ = nullptr;
  pack_ = book_->AngleManager().Packs().AddPack(lineKind);
  EmitPoint(2, index, step);
  // EmitPoint has just cleared this mark. It is set again so that the trace can come back to the
  // end and close there; the closing point clears it for good. LinePacks, which does not come
  // back, clears it itself.
  a_.SetMark(index, 1, 1);
  pack_->SetFirstPoint(lastPoint_);
}

// The direction decides the end: forward runs along item ends, backward along item starts. where
// picks the generator: 0 the next, 1 the previous, otherwise the cursor's. A missing item emits
// nothing and leaves the last point as it was.
void TklIntersectSorter::EmitPoint(int where, int index, int step) {
  const int end = direction_ == 0 ? 1 : 0;
  TklANGAngle* generator = book_->Cursor();
  if (where == 0) generator = generator->NextAngle();
  if (where == 1) generator = generator->PreviousAngle();
  TklITMData* item = generator->Item(index);
  if (item == nullptr) return;
  if (triplePoints_ < 0) triplePoints_ = TklDuctConstants::TriplePoints() ? 1 : 0;
  // When the end changes, a crossing is sought only at a turn, step 0. The second point of a line
  // has step 2 and also changes end and possibly page, but a line along one generator must not get
  // a crossing.
  if (triplePoints_ == 1 && (end == lastEnd_ || step < 2) &&
      MayCross(lastGenerator_, generator, lastEnd_, end, index, lastIndex_))
    InsertCrossing(lastGenerator_, generator, lastEnd_, end, index, lastIndex_);
  lastGenerator_ = generator;
  lastItem_ = item;
  lastIndex_ = index;
  lastEnd_ = end;
  previous_ = index;
  item->SetCode(end, 0);
  lastPoint_ = book_->CreatePointFor(*pack_, pack_->Kind(), item, end);
  ++pointCount_;
}

// Two curves can cross between points of different pages only: on the same end this takes two
// generators, on opposite ends it is a turn on one generator.
bool TklIntersectSorter::MayCross(const TklANGAngle* p, const TklANGAngle* q, int e, int f, int i, int j) {
  if (i == j || p == nullptr || q == nullptr || i < 0 || j < 0) return false;
  return e == f ? p != q : p == q;
}

// Adds the point where the curve of page j, just left, meets that of page i, about to be entered.
// Without a usable crossing it returns quietly and the outline joins the two points directly.
void TklIntersectSorter::InsertCrossing(TklANGAngle* p, TklANGAngle* q, int e, int f, int i, int j) {
  if (!MayCross(p, q, e, f, i, j)) return;
  // At a turn both points lie on p, so the search interval reaches to the neighbour the trace was
  // heading for: the next generator after an end, the previous one after a start.
  if (e != f) q = e == 1 ? p->NextAngle() : p->PreviousAngle();
  if (p->Face() != q->Face()) return;
  // The angles have to run the way the trace runs; this rejects an interval that wraps round the
  // ring.
  if (e == 1 ? !(q->Angle() > p->Angle()) : !(q->Angle() < p->Angle())) return;
  CritereonTyp* partJ = book_->AngleManager().Ring().PagePart(j);
  CritereonTyp* partI = book_->AngleManager().Ring().PagePart(i);
  if (partJ == nullptr || partI == nullptr) return;
  TklSRTCrossingHunter hunter(book_->Design(), book_->Part(), *p, *q, *partJ, *partI, e, f);
  double x = 0;
  if (!hunter.Hunt(x)) return;
  // The value is not used. The call leaves both relations evaluated at x, and the items below are
  // built from them.
  double check = 0;
  if (!hunter.CrossingValue(x, check)) return;
  // A crossing on an existing generator gets a point there instead of a second generator at almost
  // the same angle: at p it takes the item of page i, at q that of page j.
  if (std::fabs(x - p->Angle()) <= 1e-9) {
    if (TklITMData* item = p->Item(i)) lastPoint_ = book_->CreatePointFor(*pack_, pack_->Kind(), item, f);
    return;
  }
  if (std::fabs(x - q->Angle()) <= 1e-9) {
    if (TklITMData* item = q->Item(j)) lastPoint_ = book_->CreatePointFor(*pack_, pack_->Kind(), item, e);
    return;
  }
  const double lo = std::min(p->Angle(), q->Angle()), hi = std::max(p->Angle(), q->Angle());
  if (!(lo < x && x < hi)) return;
  auto crossing = std::make_unique<TklANGAngle>(&book_->AngleManager().Ring(), p->Face(), x);
  crossing->SetKind(kGeneratorCrossing);
  TklANGAngle* generator = crossing.get();
  book_->AngleManager().AddExtraAngle(std::move(crossing));
  // Two points at the same place, the old curve's end first and then the new one's, so each curve
  // reaches the crossing in trace order.
  auto* first = new TklITMData(generator, hunter.First(), j);
  auto* second = new TklITMData(generator, hunter.Second(), i);
  book_->CreatePointFor(*pack_, pack_->Kind(), first, e);
  lastPoint_ = book_->CreatePointFor(*pack_, pack_->Kind(), second, f);
}

// Item k lies wholly past item j in the direction's sense, with a gap between them. Forward, 6 to
// 9 is beyond 0 to 4 because 6 > 4.
bool TklIntersectSorter::Beyond(const TklCaptureType& x, int k, int j) const {
  if (!x.Active(k)) return false;
  return direction_ == 0 ? x.Parameter(k, 0) > x.Parameter(j, 1) : x.Parameter(k, 1) < x.Parameter(j, 0);
}

// Item j reaches at least as far as item k, whatever lies between them; k is the one being
// covered.
bool TklIntersectSorter::Covers(const TklCaptureType& x, int k, int j) const {
  if (!x.Active(k)) return false;
  return direction_ == 0 ? x.Parameter(j, 1) >= x.Parameter(k, 1) : x.Parameter(j, 0) <= x.Parameter(k, 0);
}

// Beyond(b, i, previous) and Covers(a, i, current) for some page, with the
// ends of the previous and current items read once for every page and each
// page's two items fetched once.
bool TklIntersectSorter::ExitBehind() const {
  // Detects a gap that closes between the generators. Forward, say the previous item ends at 4 and
  // page i spans 6 to 9; if the current item now ends at 10, the gap from 4 to 6 is gone, and the
  // outline has to turn back along the start at 6.
  const int n = a_.PageCount();
  if (n == 0) return false;
  const bool forward = direction_ == 0;
  const double previousEnd = b_.Parameter(previous_, forward ? 1 : 0);
  const double currentEnd = a_.Parameter(current_, forward ? 1 : 0);
  for (int i = 0; i < n; ++i) {
    const TklITMData* before = b_.Item(i);
    if (before == nullptr || !before->Active()) continue;
    const TklITMData* here = a_.Item(i);
    if (here == nullptr || !here->Active()) continue;
    const bool beyond = forward ? before->Parameter(0) > previousEnd : before->Parameter(1) < previousEnd;
    if (!beyond) continue;
    if (forward ? currentEnd >= here->Parameter(1) : currentEnd <= here->Parameter(0)) return true;
  }
  return false;
}

// Covers(b, i, previous) and Beyond(a, i, current) for some page, read as
// ExitBehind reads them.
bool TklIntersectSorter::EnterAhead() const {
  // The opposite case: a gap opens behind the outline. Forward, say the previous item ended at 10
  // over page i's 6 to 9; if the current item now ends at 4, page i lies past a new gap, and the
  // outline has to follow page i's end at 9 instead.
  const int n = a_.PageCount();
  if (n == 0) return false;
  const bool forward = direction_ == 0;
  const double previousEnd = b_.Parameter(previous_, forward ? 1 : 0);
  const double currentEnd = a_.Parameter(current_, forward ? 1 : 0);
  for (int i = 0; i < n; ++i) {
    const TklITMData* before = b_.Item(i);
    if (before == nullptr || !before->Active()) continue;
    const TklITMData* here = a_.Item(i);
    if (here == nullptr || !here->Active()) continue;
    const bool covers = forward ? previousEnd >= before->Parameter(1) : previousEnd <= before->Parameter(0);
    if (!covers) continue;
    if (forward ? here->Parameter(0) > currentEnd : here->Parameter(1) < currentEnd) return true;
  }
  return false;
}

// Among the pages EnterAhead describes, moves current_ to the one reaching farthest, since the
// traced gap begins only past it. False means that neither its end nor one farther on is marked;
// current_ may have changed all the same.
bool TklIntersectSorter::EnterAheadPick() {
  int pick = -1;
  double best = 0;
  for (int i = 0; i < a_.PageCount(); ++i) {
    if (!(Covers(b_, i, previous_) && Beyond(a_, i, current_))) continue;
    const double v = direction_ == 0 ? a_.Parameter(i, 1) : a_.Parameter(i, 0);
    if (pick < 0 || (direction_ == 0 ? v > best : v < best)) {
      pick = i;
      best = v;
    }
  }
  if (pick >= 0) current_ = pick;
  return CurrentEndVisible() || NextEndBeyond();
}

bool TklIntersectSorter::CurrentEndVisible() const { return a_.Mark(current_, direction_ == 0 ? 1 : 0) == 1; }

// Moves current_ to the nearest marked end at or past its own. With the current span 0 to 4
// overlapped by 3 to 9, the end at 4 is unmarked and the outline goes on along the 9.
bool TklIntersectSorter::NextEndBeyond() {
  int pick = -1;
  double best = 0;
  for (int i = 0; i < a_.PageCount(); ++i) {
    if (i == current_) continue;
    if (direction_ == 0) {
      if (a_.Mark(i, 1) != 1 || !(a_.Parameter(i, 1) >= a_.Parameter(current_, 1))) continue;
      if (pick < 0 || a_.Parameter(i, 1) < best) pick = i, best = a_.Parameter(i, 1);
    } else {
      if (a_.Mark(i, 0) != 1 || !(a_.Parameter(i, 0) <= a_.Parameter(current_, 0))) continue;
      if (pick < 0 || a_.Parameter(i, 0) > best) pick = i, best = a_.Parameter(i, 0);
    }
  }
  if (pick < 0) return false;
  current_ = pick;
  return true;
}

// Finds the far side of the gap next to previous_: forward the nearest marked start past its end,
// backward the nearest marked end before its start. It measures from previous_, not current_, and
// leaves index alone when nothing is found.
bool TklIntersectSorter::NextVisibleStart(const TklCaptureType& x, int& index) const {
  int pick = -1;
  double best = 0;
  // The start (forward) or end (backward) of each page's item, against the
  // other end of the previous item, read once.
  const bool forward = direction_ == 0;
  const int start = forward ? 0 : 1;
  const double previousEnd = x.Parameter(previous_, forward ? 1 : 0);
  const int n = x.PageCount();
  for (int i = 0; i < n; ++i) {
    const TklITMData* item = x.Item(i);
    if (item == nullptr || item->Code(start) != 1) continue;
    const double v = item->Parameter(start);
    if (forward ? !(v > previousEnd) : !(v < previousEnd)) continue;
    if (pick < 0 || (forward ? v < best : v > best)) pick = i, best = v;
  }
  if (pick < 0) return false;
  index = pick;
  return true;
}

// Handles a page that is no longer active on the new generator. The first loop finds where the
// merged span around the previous item begins, the second the page in that span that goes on and
// reaches farthest. If spans 0 to 5 and 3 to 9 overlap and the second one stops, the outline drops
// from 9 to 5 and follows the first. On failure current_ may already be the page that begins the
// span, which TraceStep then uses for its turn.
bool TklIntersectSorter::ContinueNearby() {
  int pick = -1;
  double best = 0;
  for (int i = 0; i < b_.PageCount(); ++i) {
    if (direction_ == 0) {
      if (b_.Mark(i, 0) != 1 || !(b_.Parameter(i, 0) <= b_.Parameter(previous_, 1))) continue;
      if (pick < 0 || b_.Parameter(i, 0) > best) pick = i, best = b_.Parameter(i, 0);
    } else {
      if (b_.Mark(i, 1) != 1 || !(b_.Parameter(i, 1) >= b_.Parameter(previous_, 0))) continue;
      if (pick < 0 || b_.Parameter(i, 1) < best) pick = i, best = b_.Parameter(i, 1);
    }
  }
  if (pick < 0) return false;
  current_ = pick;
  pick = -1;
  for (int i = 0; i < b_.PageCount(); ++i) {
    if (!b_.Active(i) || !a_.Active(i)) continue;
    if (direction_ == 0) {
      const double bi = b_.Parameter(i, 1);
      if (!(bi <= b_.Parameter(previous_, 1) && b_.Parameter(current_, 0) <= bi)) continue;
      if (pick < 0 || bi > best) pick = i, best = bi;
    } else {
      const double ai = b_.Parameter(i, 0);
      if (!(ai >= b_.Parameter(previous_, 0) && b_.Parameter(current_, 1) >= ai)) continue;
      if (pick < 0 || ai < best) pick = i, best = ai;
    }
  }
  if (pick < 0) return false;
  current_ = pick;
  return true;
}

// Crosses the closing gap on the generator just left: the far side is looked up in b_ before the
// direction flips, because NextVisibleStart reads the direction. a_ then steps back onto that
// generator.
void TklIntersectSorter::SwitchBack() {
  int index = current_;
  if (NextVisibleStart(b_, index)) current_ = index;
  direction_ = 1 - direction_;
  a_.Move(direction_);
}

// The trace reported Sorting as it started and reports nothing else while
// it steps: a report for every step would only say it again.
void TklIntersectSorter::TraceStep() {
  // b_ must take the old generator before a_ moves; the decisions below compare the two.
  a_.CopyTo(b_);
  a_.Move(direction_);
  bool on = a_.Active(current_);
  if (!on) {
    if (ContinueNearby()) {
      on = true;
      EmitPoint(direction_ == 0 ? 1 : 0, current_, 5);
    } else {
      // Nothing in the span goes on, so the outline returns to the generator it came from and
      // turns there, at the span's other side if ContinueNearby found it.
      direction_ = 1 - direction_;
      a_.Move(direction_);
      EmitPoint(2, current_, 0);
    }
  }
  if (on) {
    bool switchBack = ExitBehind();
    if (!switchBack) {
      // After a change of page ExitBehind is asked again, since the new current end may reach past
      // a gap that the old one did not.
      if (EnterAhead())
        switchBack = !EnterAheadPick() || ExitBehind();
      else
        switchBack = !CurrentEndVisible() && (!NextEndBeyond() || ExitBehind());
    }
    if (switchBack) SwitchBack();
    EmitPoint(2, current_, 6);
  }
  TklANGAngle* cursor = book_->Cursor();
  // An outline must not cross a seam or leave the range. It goes along this generator to the far
  // side of the gap and runs back; the lookup again comes before the direction flips.
  if (IsSeamGenerator(cursor) || cursor == rangeStart_ || cursor == rangeEnd_) {
    int index = current_;
    if (NextVisibleStart(a_, index)) current_ = index;
    direction_ = 1 - direction_;
    EmitPoint(2, current_, 0);
  }
}

// Page and direction count as well as the generator, because an outline may pass its start
// generator several times.
bool TklIntersectSorter::AtStop() const {
  return current_ != -1 && book_->Cursor() == stopGenerator_ && current_ == stopIndex_ &&
         direction_ == stopDirection_;
}

// Counts how often an earlier outline meets the start generator below the start point; an odd
// count means the start lies inside it. With crossings at 2 and 10, a start at 5 has one below and
// is a hole, while a start at 12 has two and stays a plate. This runs right after the first point,
// as later points are created with the pack's kind.
void TklIntersectSorter::ClassifyHole() {
  TklPCTPoint* start = pack_->FirstPoint();
  if (start == nullptr) return;
  const TklANGAngle* generator = start->Angle();
  const double at = start->Parameter();
  for (TklPCKPack* earlier = book_->AngleManager().Packs().FirstPack(); earlier != nullptr && earlier != pack_;
       earlier = earlier->NextPack()) {
    if (!SorterIsOutline(earlier->Kind())) continue;
    TklPCTPoint* first = earlier->FirstPoint();
    if (first == nullptr) continue;
    int below = 0;
    // Begins at the second point: a closed outline ends on its start position again, which would
    // otherwise count twice.
    for (TklPCTPoint* p = first->NextIn(*earlier); p != nullptr; p = p->NextIn(*earlier)) {
      if (p->Angle() != generator) continue;
      const double v = p->Parameter();
      if (v < at || (v == at && p->End() == 0)) ++below;
    }
    if (below % 2 == 1) {
      pack_->SetKind(SorterKind(LineKind::Hole));
      return;
    }
  }
}

bool TklIntersectSorter::NextStrip() {
  if (!faceMode_ || faceCursor_ == end_ || faceCursor_->NextAngle() == end_) return false;
  faceCursor_ = faceCursor_->NextAngle();
  rangeStart_ = faceCursor_;
  rangeEnd_ = faceCursor_->NextAngle();
  // The strip's first generator was also the last one of the strip before, which used up marks on
  // it, so both are marked afresh.
  a_.Capture(rangeStart_, rangeEnd_, false);
  return true;
}

// Draws each gap on the cursor's generator as a pack of its own. With items ending at 2, spanning
// 5 to 7 and starting at 12, the lines run from 2 to 5 and from 7 to 12.
void TklIntersectSorter::LinePacks(std::uint8_t lineKind) {
  TklANGAngle* g = book_->Cursor();
  // Marks just this generator again, because the outlines have used up its marks. The cursor ends
  // up where it was.
  a_.Capture(g, g, true);
  for (;;) {
    int found = -1;
    double least = 0;
    const int n = a_.PageCount();
    for (int i = 0; i < n; ++i) {
      const TklITMData* item = a_.Item(i);
      if (item == nullptr || item->Code(1) != 1) continue;
      if (found < 0 || item->Parameter(1) < least) found = i, least = item->Parameter(1);
    }
    if (found < 0) break;
    direction_ = 0;
    StartPack(found, lineKind, 3);
    // Takes back the mark that StartPack restored for closing outlines; left set, this loop would
    // find the same end forever.
    a_.SetMark(found, 1, 0);
    previous_ = found;
    int next = found;
    if (NextVisibleStart(a_, next)) {
      // Direction 1 makes EmitPoint take the item's start. It is set only after NextVisibleStart
      // has searched forward.
      direction_ = 1;
      EmitPoint(2, next, 2);
      direction_ = 0;
    }
  }
  direction_ = 0;
  SorterStatus();
}

void TklIntersectSorter::SeamLines() {
  TklBISAngleManager& manager = book_->AngleManager();
  const TklANGAngle* g = book_->Cursor();
  for (int s = 0; s < manager.SeamCount(); ++s)
    if (manager.Seam(s).StartAngle == g || manager.Seam(s).EndAngle == g) LinePacks(SorterKind(LineKind::SeamLine));
}

// The start generator gets seam lines only, as the loop steps before it looks; its fold is left to
// EdgeLines. The end generator is included.
void TklIntersectSorter::KindLines() {
  book_->SetCursor(start_);
  SeamLines();
  TklANGAngle* g = start_;
  do {
    g = g->NextAngle();
    book_->SetCursor(g);
    if (IsSeamGenerator(g)) SeamLines();
    if (g->Kind() == kGeneratorFold) LinePacks(SorterKind(LineKind::FoldLine));
    if (g->Kind() == kGeneratorRadial) LinePacks(SorterKind(LineKind::RadlLine));
  } while (g != end_ && !Aborted());
}

void TklIntersectSorter::EdgeLines() {
  for (TklANGAngle* g : {start_, end_}) {
    if (g->Kind() != kGeneratorFold) continue;
    book_->SetCursor(g);
    LinePacks(SorterKind(LineKind::EdgeLine));
  }
}

// Covers only generators strictly between start and end. Section kinds 3 and 4 get no such lines,
// and kinds 5 to 9 skip the odd faces.
void TklIntersectSorter::NetLines() {
  const int kind = book_->Part().GetConduit().SectionKind();
  if (kind == 3 || kind == 4) return;
  const bool adapter = kind >= 5 && kind <= 9;
  for (TklANGAngle* g = start_->NextAngle(); g != end_ && !Aborted(); g = g->NextAngle()) {
    if (g->Kind() != kGeneratorNew || (adapter && g->Face() % 2 == 1)) continue;
    book_->SetCursor(g);
    LinePacks(SorterKind(LineKind::NetLine));
  }
}

namespace {

// An item end of an outline and the group of that outline.
struct ItemEndOwner {
  const TklITMData* Item;
  int End;
  std::size_t Group;
};

// The first group whose outline holds each item end: open addressing over a
// table of a power of two, at most half full. A slot is taken when it bears
// the stamp of the current use, so that emptying the table costs nothing.
class ItemEndOwners {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Empty, with room for the item ends; the storage of an earlier use is
  // kept.
  void Reset(std::size_t ends) {
    // For 100 item ends the size doubles from 16 to 256, the first power of two not below 200.
    // Free slots therefore remain, which is what ends the probing in Add and Find.
    std::size_t size = 16;
    while (size < 2 * ends) size *= 2;
    // Stamp 0 is what unused slots bear, so when the counter wraps to 0 the slots are wiped and
    // counting restarts at 1.
    if (++stamp_ == 0 || size > slots_.size()) {
      slots_.assign(std::max(size, slots_.size()), Slot{});
      stamp_ = 1;
    }
    mask_ = size - 1;
  }

  // Keeps the first group given for an item end.
  void Add(const ItemEndOwner& owner) {
    for (std::size_t s = Hash(owner.Item, owner.End) & mask_;; s = (s + 1) & mask_) {
      Slot& slot = slots_[s];
      if (slot.Stamp != stamp_) {
        slot = Slot{owner.Item, owner.Group, owner.End, stamp_};
        return;
      }
      if (slot.Item == owner.Item && slot.End == owner.End) return;
    }
  }

  // The group of the first outline that holds the item end, or kNone.
  std::size_t Find(const TklITMData* item, int end) const {
    for (std::size_t s = Hash(item, end) & mask_; slots_[s].Stamp == stamp_; s = (s + 1) & mask_)
      if (slots_[s].Item == item && slots_[s].End == end) return slots_[s].Group;
    return kNone;
  }

 private:
  struct Slot {
    const TklITMData* Item = nullptr;
    std::size_t Group = 0;
    int End = 0;
    std::uint32_t Stamp = 0;
  };

  static std::size_t Hash(const TklITMData* item, int end) {
    // The end goes into the lowest bit so that both ends of an item hash apart. The hash affects
    // only where probing begins, not which group is found.
    const std::uint64_t h =
        ((static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item)) >> 3) * 2 + (end == 1 ? 1 : 0)) *
        0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(h >> 32);
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::uint32_t stamp_ = 0;
};

// The working lists of GatherLines. A weld gathers the lines of every part's
// book one after another on its thread: the lists are kept from book to
// book, so that a book costs no allocation once they have grown.
struct GatherScratch {
  std::vector<TklPCKPack*> Chain;
  std::vector<std::size_t> GroupOf;
  std::vector<ItemEndOwner> Owner;
  ItemEndOwners Owners;
  // The gathered lines with their groups in chain order, then placed group
  // after group; where each group's lines begin.
  std::vector<std::pair<std::size_t, TklPCKPack*>> Lines;
  std::vector<TklPCKPack*> Placed;
  std::vector<std::size_t> LinesOf;
  std::vector<std::size_t> NextOf;
  std::vector<bool> Moved;
  std::vector<TklPCKPack*> Order;
};

}  // namespace

void TklIntersectSorter::GatherLines() {
  TklPCKPackManager& packs = book_->AngleManager().Packs();
  auto gathered = [](std::uint8_t k) {
    return k == SorterKind(LineKind::FoldLine) || k == SorterKind(LineKind::RadlLine) ||
           k == SorterKind(LineKind::NetLine);
  };
  // Each outline with its following holes forms a group; a line goes after
  // the group whose outline holds its first point's item end. The item ends
  // of the outlines are kept once in a table and looked up: the first
  // outline that holds an item end owns it.
  thread_local GatherScratch scratch;
  std::vector<TklPCKPack*>& chain = scratch.Chain;
  std::vector<std::size_t>& groupOf = scratch.GroupOf;
  std::vector<ItemEndOwner>& owner = scratch.Owner;
  chain.clear();
  groupOf.clear();
  owner.clear();
  std::size_t groups = 0;
  for (TklPCKPack* p = packs.FirstPack(); p != nullptr; p = p->NextPack()) {
    chain.push_back(p);
    const std::uint8_t k = p->Kind();
    // A hole before the first plate opens a group too, so that groups - 1 is valid for every
    // outline.
    if (k == SorterKind(LineKind::Plate) || (k == SorterKind(LineKind::Hole) && groups == 0)) ++groups;
    groupOf.push_back(SorterIsOutline(k) ? groups - 1 : static_cast<std::size_t>(-1));
    if (SorterIsOutline(k))
      for (TklPCTPoint* q = p->FirstPoint(); q != nullptr; q = q->NextIn(*p))
        owner.push_back(ItemEndOwner{q->Item(), q->End(), groups - 1});
  }
  ItemEndOwners& owners = scratch.Owners;
  owners.Reset(owner.size());
  for (const ItemEndOwner& end : owner) owners.Add(end);
  // Each gathered line with its group, in chain order.
  std::vector<std::pair<std::size_t, TklPCKPack*>>& lines = scratch.Lines;
  lines.clear();
  std::vector<bool>& moved = scratch.Moved;
  moved.assign(chain.size(), false);
  for (std::size_t c = 0; c < chain.size(); ++c) {
    if (!gathered(chain[c]->Kind())) continue;
    const TklPCTPoint* first = chain[c]->FirstPoint();
    if (first == nullptr) continue;
    const std::size_t group = owners.Find(first->Item(), first->End());
    // A line whose first item end lies on no outline keeps its place in the chain.
    if (group == ItemEndOwners::kNone) continue;
    lines.emplace_back(group, chain[c]);
    moved[c] = true;
  }
  // Placed group by group, each group's lines in chain order.
  std::vector<std::size_t>& linesOf = scratch.LinesOf;
  // Turns counts into start positions. With three groups and lines of groups 0, 2 and 0, the
  // counts 0, 2, 0, 1 become 0, 2, 2, 3: group 0 fills places 0 and 1, group 1 none, group 2 place
  // 2.
  linesOf.assign(groups + 1, 0);
  for (const auto& line : lines) ++linesOf[line.first + 1];
  for (std::size_t g = 0; g < groups; ++g) linesOf[g + 1] += linesOf[g];
  std::vector<TklPCKPack*>& placed = scratch.Placed;
  placed.resize(lines.size());
  {
    std::vector<std::size_t>& next = scratch.NextOf;
    // Works on a copy, because the loop below advances these positions and the start positions are
    // still needed for the final order.
    next.assign(linesOf.begin(), linesOf.end() - 1);
    for (const auto& [group, pack] : lines) placed[next[group]++] = pack;
  }
  std::vector<TklPCKPack*>& order = scratch.Order;
  order.clear();
  for (std::size_t c = 0; c < chain.size(); ++c) {
    if (moved[c]) continue;
    order.push_back(chain[c]);
    const std::size_t g = groupOf[c];
    if (g == static_cast<std::size_t>(-1)) continue;
    // The group ends where no hole follows among the packs that stay.
    std::size_t n = c + 1;
    while (n < chain.size() && moved[n]) ++n;
    if (n < chain.size() && chain[n]->Kind() == SorterKind(LineKind::Hole) && groupOf[n] == g) continue;
    // This runs once per group because Trace makes the outlines before the lines, so a plate and
    // its holes stand together. That way each pack enters the new order exactly once.
    for (std::size_t l = linesOf[g]; l < linesOf[g + 1]; ++l) order.push_back(placed[l]);
  }
  packs.Relink(order);
}

// Runs only after the outlines are complete, since GatherLines matches lines to them by item end.
// Face mode skips the gathering: its outlines are Face packs, which form no groups.
void TklIntersectSorter::FinishLines() {
  if (Aborted()) return;
  KindLines();
  EdgeLines();
  NetLines();
  if (!faceMode_) GatherLines();
}
