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

void TklCaptureType::Move(int how) {
  if (how == 0) book_->CursorNext();
  if (how == 1) book_->CursorPrevious();
  generator_ = book_->Cursor();
}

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
          if (j < i) m0 = m1 = 0;
        } else if (aj <= ai && bi <= bj) {
          m0 = m1 = 0;
        } else {
          if (aj <= bi && bi < bj) m1 = 0;
          if (aj < ai && ai <= bj) m0 = 0;
        }
      }
      if (bi > kSorterOpenLimit) m1 = 0;
      if (ai < -kSorterOpenLimit) m0 = 0;
    }
    item->SetCode(0, m0);
    item->SetCode(1, m1);
  }
}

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
  if (status_ == 0 && iterations_ >= limit_) status_ = 2;
  return status_;
}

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
  book.AngleManager().Packs().LinkAllCoincidentPoints();
  return !book.Aborted();
}

bool TklIntersectSorter::Aborted() const { return book_->Aborted(); }

bool TklIntersectSorter::IsSeamGenerator(const TklANGAngle* generator) const {
  return seamGenerators_.count(generator) != 0;
}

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
      a_.Move(2);
      StartPack(found, SorterKind(faceMode_ ? LineKind::Face : LineKind::Plate), 4);
      return !Aborted();
    }
    SorterStatus();
    if (faceMode_ || g == rangeEnd_) return false;
    book_->CursorNext();
    g = book_->Cursor();
  }
  return false;
}

void TklIntersectSorter::StartPack(int index, std::uint8_t lineKind, int step) {
  lastGenerator_ = nullptr;
  lastItem_ = nullptr;
  lastIndex_ = -1;
  lastEnd_ = 1;
  lastPoint_ = nullptr;
  pack_ = book_->AngleManager().Packs().AddPack(lineKind);
  EmitPoint(2, index, step);
  a_.SetMark(index, 1, 1);
  pack_->SetFirstPoint(lastPoint_);
}

void TklIntersectSorter::EmitPoint(int where, int index, int step) {
  const int end = direction_ == 0 ? 1 : 0;
  TklANGAngle* generator = book_->Cursor();
  if (where == 0) generator = generator->NextAngle();
  if (where == 1) generator = generator->PreviousAngle();
  TklITMData* item = generator->Item(index);
  if (item == nullptr) return;
  if (triplePoints_ < 0) triplePoints_ = TklDuctConstants::TriplePoints() ? 1 : 0;
  if (triplePoints_ == 1 && (end == lastEnd_ || step < 2))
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

void TklIntersectSorter::InsertCrossing(TklANGAngle* p, TklANGAngle* q, int e, int f, int i, int j) {
  if (i == j || p == nullptr || q == nullptr || i < 0 || j < 0 || (e == f && p == q)) return;
  if (e != f) {
    if (p != q) return;
    q = e == 1 ? p->NextAngle() : p->PreviousAngle();
  }
  if (p->Face() != q->Face()) return;
  if (e == 1 ? !(q->Angle() > p->Angle()) : !(q->Angle() < p->Angle())) return;
  CritereonTyp* partJ = book_->AngleManager().Ring().PagePart(j);
  CritereonTyp* partI = book_->AngleManager().Ring().PagePart(i);
  if (partJ == nullptr || partI == nullptr) return;
  TklSRTCrossingHunter hunter(book_->Design(), book_->Part(), *p, *q, *partJ, *partI, e, f);
  double x = 0;
  if (!hunter.Hunt(x)) return;
  double check = 0;
  if (!hunter.CrossingValue(x, check)) return;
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
  auto* first = new TklITMData(generator, hunter.First(), j);
  auto* second = new TklITMData(generator, hunter.Second(), i);
  book_->CreatePointFor(*pack_, pack_->Kind(), first, e);
  lastPoint_ = book_->CreatePointFor(*pack_, pack_->Kind(), second, f);
}

bool TklIntersectSorter::Beyond(const TklCaptureType& x, int k, int j) const {
  if (!x.Active(k)) return false;
  return direction_ == 0 ? x.Parameter(k, 0) > x.Parameter(j, 1) : x.Parameter(k, 1) < x.Parameter(j, 0);
}

bool TklIntersectSorter::Covers(const TklCaptureType& x, int k, int j) const {
  if (!x.Active(k)) return false;
  return direction_ == 0 ? x.Parameter(j, 1) >= x.Parameter(k, 1) : x.Parameter(j, 0) <= x.Parameter(k, 0);
}

// Beyond(b, i, previous) and Covers(a, i, current) for some page, with the
// ends of the previous and current items read once for every page.
bool TklIntersectSorter::ExitBehind() const {
  const int n = a_.PageCount();
  if (n == 0) return false;
  const bool forward = direction_ == 0;
  const double previousEnd = b_.Parameter(previous_, forward ? 1 : 0);
  const double currentEnd = a_.Parameter(current_, forward ? 1 : 0);
  for (int i = 0; i < n; ++i) {
    if (!b_.Active(i) || !a_.Active(i)) continue;
    const bool beyond = forward ? b_.Parameter(i, 0) > previousEnd : b_.Parameter(i, 1) < previousEnd;
    if (!beyond) continue;
    if (forward ? currentEnd >= a_.Parameter(i, 1) : currentEnd <= a_.Parameter(i, 0)) return true;
  }
  return false;
}

// Covers(b, i, previous) and Beyond(a, i, current) for some page, read as
// ExitBehind reads them.
bool TklIntersectSorter::EnterAhead() const {
  const int n = a_.PageCount();
  if (n == 0) return false;
  const bool forward = direction_ == 0;
  const double previousEnd = b_.Parameter(previous_, forward ? 1 : 0);
  const double currentEnd = a_.Parameter(current_, forward ? 1 : 0);
  for (int i = 0; i < n; ++i) {
    if (!b_.Active(i) || !a_.Active(i)) continue;
    const bool covers = forward ? previousEnd >= b_.Parameter(i, 1) : previousEnd <= b_.Parameter(i, 0);
    if (!covers) continue;
    if (forward ? a_.Parameter(i, 0) > currentEnd : a_.Parameter(i, 1) < currentEnd) return true;
  }
  return false;
}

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

bool TklIntersectSorter::NextVisibleStart(const TklCaptureType& x, int& index) const {
  int pick = -1;
  double best = 0;
  for (int i = 0; i < x.PageCount(); ++i) {
    if (direction_ == 0) {
      if (x.Mark(i, 0) != 1 || !(x.Parameter(i, 0) > x.Parameter(previous_, 1))) continue;
      if (pick < 0 || x.Parameter(i, 0) < best) pick = i, best = x.Parameter(i, 0);
    } else {
      if (x.Mark(i, 1) != 1 || !(x.Parameter(i, 1) < x.Parameter(previous_, 0))) continue;
      if (pick < 0 || x.Parameter(i, 1) > best) pick = i, best = x.Parameter(i, 1);
    }
  }
  if (pick < 0) return false;
  index = pick;
  return true;
}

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

void TklIntersectSorter::SwitchBack() {
  int index = current_;
  if (NextVisibleStart(b_, index)) current_ = index;
  direction_ = 1 - direction_;
  a_.Move(direction_);
}

void TklIntersectSorter::TraceStep() {
  SorterStatus();
  a_.CopyTo(b_);
  a_.Move(direction_);
  bool on = a_.Active(current_);
  if (!on) {
    if (ContinueNearby()) {
      on = true;
      EmitPoint(direction_ == 0 ? 1 : 0, current_, 5);
    } else {
      direction_ = 1 - direction_;
      a_.Move(direction_);
      EmitPoint(2, current_, 0);
    }
  }
  if (on) {
    bool switchBack = ExitBehind();
    if (!switchBack) {
      if (EnterAhead())
        switchBack = !EnterAheadPick() || ExitBehind();
      else
        switchBack = !CurrentEndVisible() && (!NextEndBeyond() || ExitBehind());
    }
    if (switchBack) SwitchBack();
    EmitPoint(2, current_, 6);
  }
  TklANGAngle* cursor = book_->Cursor();
  if (IsSeamGenerator(cursor) || cursor == rangeStart_ || cursor == rangeEnd_) {
    int index = current_;
    if (NextVisibleStart(a_, index)) current_ = index;
    direction_ = 1 - direction_;
    EmitPoint(2, current_, 0);
  }
}

bool TklIntersectSorter::AtStop() const {
  return current_ != -1 && book_->Cursor() == stopGenerator_ && current_ == stopIndex_ &&
         direction_ == stopDirection_;
}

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
  a_.Capture(rangeStart_, rangeEnd_, false);
  return true;
}

void TklIntersectSorter::LinePacks(std::uint8_t lineKind) {
  TklANGAngle* g = book_->Cursor();
  a_.Capture(g, g, true);
  for (;;) {
    int found = -1;
    double least = 0;
    for (int i = 0; i < a_.PageCount(); ++i) {
      if (a_.Mark(i, 1) != 1) continue;
      if (found < 0 || a_.Parameter(i, 1) < least) found = i, least = a_.Parameter(i, 1);
    }
    if (found < 0) break;
    direction_ = 0;
    StartPack(found, lineKind, 3);
    a_.SetMark(found, 1, 0);
    previous_ = found;
    int next = found;
    if (NextVisibleStart(a_, next)) {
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

void TklIntersectSorter::GatherLines() {
  TklPCKPackManager& packs = book_->AngleManager().Packs();
  auto gathered = [](std::uint8_t k) {
    return k == SorterKind(LineKind::FoldLine) || k == SorterKind(LineKind::RadlLine) ||
           k == SorterKind(LineKind::NetLine);
  };
  // Each outline with its following holes forms a group; a line goes after
  // the group whose outline holds its first point's item end. The item ends
  // of the outlines are sorted once and searched: the first outline that
  // holds an item end owns it.
  struct ItemEndOwner {
    const TklITMData* Item;
    int End;
    std::size_t Group;
  };
  const auto keyLess = [](const ItemEndOwner& a, const ItemEndOwner& b) {
    return std::less<const TklITMData*>()(a.Item, b.Item) || (a.Item == b.Item && a.End < b.End);
  };
  // Counted first: a part's lines are many short packs, and lists grown one
  // pack at a time cost more than this walk.
  std::size_t packCount = 0;
  std::size_t outlinePoints = 0;
  for (TklPCKPack* p = packs.FirstPack(); p != nullptr; p = p->NextPack()) {
    ++packCount;
    if (SorterIsOutline(p->Kind()))
      for (TklPCTPoint* q = p->FirstPoint(); q != nullptr; q = q->NextIn(*p)) ++outlinePoints;
  }
  std::vector<TklPCKPack*> chain;
  chain.reserve(packCount);
  std::vector<std::size_t> groupOf;
  groupOf.reserve(packCount);
  std::vector<ItemEndOwner> owner;
  owner.reserve(outlinePoints);
  std::size_t groups = 0;
  for (TklPCKPack* p = packs.FirstPack(); p != nullptr; p = p->NextPack()) {
    chain.push_back(p);
    const std::uint8_t k = p->Kind();
    if (k == SorterKind(LineKind::Plate) || (k == SorterKind(LineKind::Hole) && groups == 0)) ++groups;
    groupOf.push_back(SorterIsOutline(k) ? groups - 1 : static_cast<std::size_t>(-1));
    if (SorterIsOutline(k))
      for (TklPCTPoint* q = p->FirstPoint(); q != nullptr; q = q->NextIn(*p))
        owner.push_back(ItemEndOwner{q->Item(), q->End(), groups - 1});
  }
  std::stable_sort(owner.begin(), owner.end(), keyLess);
  std::vector<std::vector<TklPCKPack*>> lines(groups);
  std::vector<bool> moved(chain.size(), false);
  for (std::size_t c = 0; c < chain.size(); ++c) {
    if (!gathered(chain[c]->Kind())) continue;
    const TklPCTPoint* first = chain[c]->FirstPoint();
    if (first == nullptr) continue;
    const ItemEndOwner key{first->Item(), first->End(), 0};
    const auto it = std::lower_bound(owner.begin(), owner.end(), key, keyLess);
    if (it == owner.end() || keyLess(key, *it)) continue;
    lines[it->Group].push_back(chain[c]);
    moved[c] = true;
  }
  std::vector<TklPCKPack*> order;
  order.reserve(chain.size());
  for (std::size_t c = 0; c < chain.size(); ++c) {
    if (moved[c]) continue;
    order.push_back(chain[c]);
    const std::size_t g = groupOf[c];
    if (g == static_cast<std::size_t>(-1)) continue;
    // The group ends where no hole follows among the packs that stay.
    std::size_t n = c + 1;
    while (n < chain.size() && moved[n]) ++n;
    if (n < chain.size() && chain[n]->Kind() == SorterKind(LineKind::Hole) && groupOf[n] == g) continue;
    order.insert(order.end(), lines[g].begin(), lines[g].end());
  }
  packs.Relink(order);
}

void TklIntersectSorter::FinishLines() {
  if (Aborted()) return;
  KindLines();
  EdgeLines();
  NetLines();
  if (!faceMode_) GatherLines();
}
