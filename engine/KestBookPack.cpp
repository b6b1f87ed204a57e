#include "engine/KestBookPack.h"

#include "engine/KestBookItem.h"
#include "engine/KestGeneratorAngle.h"

#include <cmath>

namespace {

constexpr double kPackSameLocation = 1e-9;

}  // namespace

TklPCTPoint::TklPCTPoint(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end)
    : item_(item), end_(end == 1 ? 1 : 0), lineKind_(lineKind) {
  if (item_ != nullptr) position_ = item_->Angle()->SurfacePoint(item_->Parameter(end_));
  TklPCTPoint* first = pack.FirstPoint();
  if (first == nullptr)
    pack.SetFirstPoint(this);
  else
    first->InsertBefore(this);
}

TklPCTPoint::~TklPCTPoint() {
  TklPCKPack* pack = Pack();
  if (pack != nullptr && pack->FirstPoint() == this) pack->SetFirstPoint(Next() != this ? NextPoint() : nullptr);
}

TklPCKPack* TklPCTPoint::Pack() const {
  const auto* list = static_cast<const TklPCTListManager*>(Manager());
  return list != nullptr ? list->Pack() : nullptr;
}

CritereonTyp* TklPCTPoint::Part() const {
  const TklPCKPack* pack = Pack();
  return pack != nullptr ? pack->Part() : nullptr;
}

TklPCTPoint* TklPCTPoint::NextIn(const TklPCKPack& pack) const {
  TklPCTPoint* next = NextPoint();
  return next == pack.FirstPoint() ? nullptr : next;
}

TklPCTPoint* TklPCTPoint::SkipCoincident(int direction) const {
  for (auto* p = static_cast<TklPCTPoint*>(Link(direction)); p != this;
       p = static_cast<TklPCTPoint*>(p->Link(direction)))
    if (!SameLocation(*p)) return p;
  return const_cast<TklPCTPoint*>(this);
}

bool TklPCTPoint::SameLocation(const TklPCTPoint& other) const {
  return std::fabs(position_.X - other.position_.X) <= kPackSameLocation &&
         std::fabs(position_.Y - other.position_.Y) <= kPackSameLocation &&
         std::fabs(position_.Z - other.position_.Z) <= kPackSameLocation;
}

double TklPCTPoint::Parameter() const { return item_ != nullptr ? item_->Parameter(end_) : 0.0; }

TklANGAngle* TklPCTPoint::Angle() const { return item_ != nullptr ? item_->Angle() : nullptr; }

int TklPCTPoint::Face() const { return Angle() != nullptr ? Angle()->Face() : -1; }

double TklPCTPoint::AngleValue() const { return Angle() != nullptr ? Angle()->Angle() : 0.0; }

CritereonTyp* TklPCTPoint::PagePart() const { return item_ != nullptr ? item_->PagePart() : nullptr; }

bool TklPCTPoint::IsJump() const {
  const TklPCTPoint* previous = PreviousPoint();
  if (previous == this || item_ == nullptr || previous->item_ == nullptr || previous->item_ == item_ ||
      previous->end_ == end_)
    return false;
  if (end_ == 1) return previous->item_->Parameter(0) > item_->Parameter(1);
  return item_->Parameter(0) > previous->item_->Parameter(1);
}

TklPCTFlatPoint::TklPCTFlatPoint(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end)
    : TklPCTPoint(pack, lineKind, item, end), developed_(Position()) {}

void TklPCKPack::FreeChain(TklPCKPack* pack) {
  while (pack != nullptr) {
    TklPCKPack* next = pack->next_;
    delete pack;
    pack = next;
  }
}

CritereonTyp* TklPCKPack::Part() const { return manager_ != nullptr ? manager_->Part() : nullptr; }

TklPCTPoint* TklPCKPack::EndPoint(bool first) const {
  TklPCTPoint* start = FirstPoint();
  if (first || start == nullptr) return start;
  return start->PreviousPoint();
}

void TklPCKPack::OffsetChain(double dx, double dy, double dz) {
  for (TklPCKPack* pack = this; pack != nullptr; pack = pack->next_) {
    TklPCTPoint* first = pack->FirstPoint();
    for (TklPCTPoint* p = first; p != nullptr; p = p->NextIn(*pack)) {
      const TqmPointRec d = p->DrawPosition();
      p->SetDrawPosition(TqmPointRec{d.X + dx, d.Y + dy, d.Z + dz, d.W});
    }
  }
}

void TklPCKPack::ExtentsOfChain(TqmExtentsBoxRec& box) const {
  box.ClearExtentsBox();
  for (const TklPCKPack* pack = this; pack != nullptr; pack = pack->next_)
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack))
      box.AddExtentsBoxPoint(p->DrawPosition());
}

TklPCKPack* TklPCKPackManager::AddPack(std::uint8_t kind) {
  auto* pack = new TklPCKPack(this, kind);
  if (last_ == nullptr)
    first_ = pack;
  else
    last_->SetNextPack(pack);
  last_ = pack;
  return pack;
}

void TklPCKPackManager::Relink(const std::vector<TklPCKPack*>& order) {
  first_ = order.empty() ? nullptr : order.front();
  last_ = order.empty() ? nullptr : order.back();
  for (std::size_t i = 0; i < order.size(); ++i) order[i]->SetNextPack(i + 1 < order.size() ? order[i + 1] : nullptr);
}

void TklPCKPackManager::FreePacks() {
  TklPCKPack::FreeChain(first_);
  first_ = nullptr;
  last_ = nullptr;
}

bool TklPCKPackManager::Extents(TqmExtentsBoxRec& box) const {
  if (first_ == nullptr) return false;
  first_->ExtentsOfChain(box);
  return true;
}

void TklPCKPackManager::OffsetAll(double dx, double dy, double dz) {
  if (first_ != nullptr) first_->OffsetChain(dx, dy, dz);
}
