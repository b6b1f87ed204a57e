/*
 * Keeps one generator of a book's ring: its face and angle, the sine and cosine made from that
 * angle, and the items it owns, one slot per page. The part is reached through the manager, so the
 * radial factor and surface point fall back to 1 and the origin when there is none. Ring questions
 * are answered from face and angle alone.
 */
#include "engine/KestGeneratorAngle.h"

#include "engine/KestBookItem.h"
#include "engine/KestBookPool.h"
#include "engine/KestCriterion.h"
#include "foundation/KelMath.h"
#include "foundation/KelRecentTrig.h"

#include <cmath>

namespace {

// The rings of like parts stand their generators at the same angles: each
// book of a run asks the same radials again.
void GeneratorSinCos(double angle, double& sine, double& cosine) {
  // One cache per thread, so threads making generators at the same time share no state here.
  thread_local TklRecentSinCos recent;
  recent.Get(angle, sine, cosine);
}

}  // namespace

TklANGAngle::TklANGAngle(TklANGAngleManager* manager, int face, double angle) : angle_(angle), face_(face) {
  GeneratorSinCos(angle, sin_, cos_);
  SetManager(manager);
}

// Sine and cosine follow the angle, but its place in the ring is not touched: the caller must keep
// the ring in order.
void TklANGAngle::SetAngle(double angle) {
  angle_ = angle;
  GeneratorSinCos(angle, sin_, cos_);
}

TklANGAngle::~TklANGAngle() { ClearItems(); }

void* TklANGAngle::operator new(std::size_t size) { return BookPoolTake<TklANGAngle>(size); }

void TklANGAngle::operator delete(void* memory, std::size_t size) noexcept { BookPoolGive<TklANGAngle>(memory, size); }

// Going from face 2 to 4, face 3 lies between; from 4 round to 1, faces above 4 or below 1 do.
bool TklANGAngle::FaceBetween(int a, int b, int c) {
  if (a < b) return a < c && c < b;
  if (a > b) return c > a || c < b;
  return false;
}

void TklANGAngle::SetAngleManager(TklANGAngleManager* manager) { SetManager(manager); }

TklANGAngleManager* TklANGAngle::AngleManager() const { return static_cast<TklANGAngleManager*>(Manager()); }

CritereonTyp* TklANGAngle::Part() const { return AngleManager() != nullptr ? AngleManager()->Part() : nullptr; }

double TklANGAngle::RadialFactor() const {
  const CritereonTyp* part = Part();
  return part != nullptr ? part->PieceRadialFactor(face_, angle_) : 1.0;
}

// The gap includes its start and excludes its end. onAngle is also true, with a false answer,
// exactly at the following angle. A lone generator's gap is the whole turn.
bool TklANGAngle::GapContains(const TklANGAngle& following, int face, bool& onAngle, double x) const {
  onAngle = true;
  if (ExactPosition(face, x)) return true;
  if (following.ExactPosition(face, x)) return false;
  onAngle = false;
  if (&following == this) return true;
  if (face_ != following.face_) {
    if (face == face_) return x > angle_;
    if (face == following.face_) return x < following.angle_;
    return FaceBetween(face_, following.face_, face);
  }
  // Both ends share a face, so another face is inside only when the gap goes right round: from 0.5
  // on to 0.2 it is, from 0.2 to 0.5 it is not.
  if (face != face_) return angle_ > following.angle_;
  if (angle_ < following.angle_) return angle_ < x && x < following.angle_;
  return x > angle_ || x < following.angle_;
}

bool TklANGAngle::SamePosition(int face, double x) const {
  return face == face_ && SameFloat(0.0, (x - angle_) / 1000.0);
}

std::uint8_t TklANGAngle::LineKind() const {
  // Pattern line kinds: FOLD_LINE 2, RADL_LINE 3, NET_LINE 4, TRIPLE_LINE 9.
  switch (kind_) {
    case kGeneratorRadial: return 3;
    case kGeneratorFold: return 2;
    case kGeneratorCrossing: return 9;
    default: return 4;
  }
}

TklITMData* TklANGAngle::Item(int index) const {
  return index >= 0 && index < ItemCount() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

void TklANGAngle::PutItem(int index, TklITMData* item) {
  // An item already at the index is overwritten, not freed.
  if (index < 0) return;
  if (index >= ItemCount()) items_.GrowTo(static_cast<std::size_t>(index) + 1);
  items_[static_cast<std::size_t>(index)] = item;
}

int TklANGAngle::IndexOfItem(const TklITMData* item) const {
  for (int i = 0; i < ItemCount(); ++i)
    if (items_[static_cast<std::size_t>(i)] == item) return i;
  return -1;
}

void TklANGAngle::FreeItem(int index) { delete Item(index); }

void TklANGAngle::RemoveItem(const TklITMData* item) {
  const int i = IndexOfItem(item);
  if (i < 0) return;
  items_[static_cast<std::size_t>(i)] = nullptr;
  // Trailing holes carry no page.
  while (!items_.Empty() && items_.Last() == nullptr) items_.DropLast();
}

void TklANGAngle::ClearItems() {
  while (!items_.Empty()) {
    TklITMData* last = items_.Last();
    if (last == nullptr) {
      items_.DropLast();
      continue;
    }
    // The item's destructor must take it out of the list; otherwise the loop would delete the same
    // pointer again.
    delete last;
  }
}

TqmPointRec TklANGAngle::SurfacePoint(double axial) const {
  const CritereonTyp* part = Part();
  return part != nullptr ? part->FillAnglePoint(face_, axial, angle_, sin_, cos_) : TqmPointRec{};
}
