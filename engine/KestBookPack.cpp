#include "engine/KestBookPack.h"

#include "engine/KestBookItem.h"
#include "engine/KestBookPool.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestGeneratorAngle.h"
#include "engine/KestPairRelation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr double kPackSameLocation = 1e-9;

TqmVectorRec PackArrayVector(const TqmXYZArray& a) { return TqmVectorRec{a[0], a[1], a[2], 0}; }

TqmXYZArray PackVectorArray(const TqmVectorRec& v) { return {v.X, v.Y, v.Z}; }

// A grid cell of the coincident-point search: far larger than the
// tolerance, and far out coordinates share the outermost cells.
using PackCell = std::array<std::int64_t, 3>;
constexpr double kPackCellSize = 1e-6;
constexpr double kPackCellLimit = 1e15;

// Never decreases as the coordinate grows.
std::int64_t PackCellIndex(double v) {
  const double c = std::floor(v / kPackCellSize);
  return static_cast<std::int64_t>(std::isnan(c) ? 0.0 : std::clamp(c, -kPackCellLimit, kPackCellLimit));
}

PackCell PackCellOf(const TqmPointRec& p) { return {PackCellIndex(p.X), PackCellIndex(p.Y), PackCellIndex(p.Z)}; }

// Element by element, as the arrays' == and < take them, without the call
// to a byte comparison those make for the few bytes of a cell.
bool SameCell(const PackCell& a, const PackCell& b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }
bool CellBefore(const PackCell& a, const PackCell& b) {
  for (std::size_t k = 0; k < 3; ++k)
    if (a[k] != b[k]) return a[k] < b[k];
  return false;
}

// The neighbouring cells, from -1 to 1 along one axis, that may hold a
// coordinate within the tolerance of [low, high], home being the cell of
// both. A cell below the cell of low - margin holds only coordinates below
// that value, as the cell index never decreases; the margin, ten times the
// tolerance and more than the rounding of the subtraction, keeps every such
// coordinate beyond the tolerance once rounded. Most places lie far inside
// their cell, which then needs no neighbour at all.
std::pair<int, int> PackNeighbourSpan(std::int64_t home, double low, double high) {
  const auto margin = [](double v) { return 10 * kPackSameLocation + std::fabs(v) * 1e-15; };
  const std::int64_t below = PackCellIndex(low - margin(low));
  const std::int64_t above = PackCellIndex(high + margin(high));
  return {below < home ? -1 : 0, above > home ? 1 : 0};
}


TqmDirectedLineRec PackLine(const TqmPointRec& from, const TqmVectorRec& direction) {
  return TqmDirectedLineRec{}.Make(from, direction);
}

}  // namespace

// ---- point containers

TklPCTPointContainer* TklPCTPointContainer::Link(int index) const {
  return links_ != nullptr && index >= 0 && index < links_->Count() ? links_->ItemAs<TklPCTPointContainer>(index)
                                                                    : nullptr;
}

void TklPCTPointContainer::AddLink(TklPCTPointContainer* other) {
  if (links_ == nullptr) links_ = std::make_unique<TklCollection>(typeid(TklPCTPointContainer));
  links_->Add(other);
}

void TklPCTPointContainer::ClearLinks() {
  if (links_ != nullptr) links_->Clear();
}

// ---- points

namespace {

// Slots of a wire point; blocks of 2 MiB, each a huge page where the system
// has them.
constexpr std::size_t kPointBlock = std::size_t{2} << 20;

}  // namespace

void* TklPCTPoint::operator new(std::size_t size) { return BookPoolTake<TklPCTWirePoint, kPointBlock>(size); }

void TklPCTPoint::operator delete(void* memory, std::size_t size) noexcept {
  BookPoolGive<TklPCTWirePoint, kPointBlock>(memory, size);
}

TklPCTPoint::TklPCTPoint(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end)
    : TklPCTPoint(pack, lineKind, item, end,
                  item != nullptr ? item->Angle()->SurfacePoint(item->Parameter(end == 1 ? 1 : 0)) : TqmPointRec{}) {}

TklPCTPoint::TklPCTPoint(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end,
                         const TqmPointRec& position)
    : item_(item), end_(end == 1 ? 1 : 0), lineKind_(lineKind), position_(position) {
  TklPCTPoint* first = pack.FirstPoint();
  if (first == nullptr)
    pack.SetFirstPoint(this);
  else
    first->InsertBefore(this);
}

TklPCTPoint::~TklPCTPoint() {
  TklPCKPack* pack = Pack();
  if (pack != nullptr && pack->FirstPoint() == this) pack->SetFirstPoint(Next() != this ? NextPoint() : nullptr);
  if (container_ != nullptr) {
    container_->ForgetPoint();
    delete container_;
  }
}

TklPCKPack* TklPCTPoint::Pack() const {
  const auto* list = static_cast<const TklPCTListManager*>(Manager());
  return list != nullptr ? list->Pack() : nullptr;
}

CritereonTyp* TklPCTPoint::Part() const {
  const TklPCKPack* pack = Pack();
  return pack != nullptr ? pack->Part() : nullptr;
}

int TklPCTPoint::PartIndex() const {
  const CritereonTyp* part = Part();
  return part != nullptr ? part->IndexInOwner() : 0;
}

CritereonSetTyp* TklPCTPoint::Design() const {
  const CritereonTyp* part = Part();
  return part != nullptr ? dynamic_cast<CritereonSetTyp*>(part->GetOwner()) : nullptr;
}

TklPCTPoint* TklPCTPoint::NextIn(const TklPCKPack& pack) const {
  TklPCTPoint* next = NextPoint();
  return next == pack.FirstPoint() ? nullptr : next;
}

TklPCTPoint* TklPCTPoint::StepIn(const TklPCKPack& pack, int direction) const {
  TklPCTPoint* step = PointLink(direction);
  return step == pack.FirstPoint() ? nullptr : step;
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

int TklPCTPoint::PagePartIndex() const {
  const CritereonTyp* part = PagePart();
  return part != nullptr ? part->IndexInOwner() : 0;
}

int TklPCTPoint::PageIndex() const { return item_ != nullptr ? item_->IndexInAngle() : -1; }

bool TklPCTPoint::IsJump() const {
  const TklPCTPoint* previous = PreviousPoint();
  if (previous == this || item_ == nullptr || previous->item_ == nullptr || previous->item_ == item_ ||
      previous->end_ == end_)
    return false;
  if (end_ == 1) return previous->item_->Parameter(0) > item_->Parameter(1);
  return item_->Parameter(0) > previous->item_->Parameter(1);
}

// ---- description

void TklPCTPoint::Describe(int side, TklPointDescription& out) const {
  out = TklPointDescription{};
  if (side == 0) {
    out.Part = Part();
    out.Face = Face();
    out.Angle = AngleValue();
    out.Selector = static_cast<std::uint8_t>(end_);
    out.Kind = Angle() != nullptr ? Angle()->Kind() : 0;
  } else if (item_ != nullptr) {
    out.Part = PagePart();
    out.Face = item_->NeighbourFace(end_);
    out.Angle = item_->NeighbourAngle(end_);
    out.Selector = item_->NeighbourSelector();
  }
}

void TklPCTPoint::DescribeSide(int side, CritereonTyp*& part, int& face, double& angle) const {
  TklPointDescription d;
  Describe(side, d);
  part = d.Part;
  face = d.Face;
  angle = d.Angle;
}

// ---- axis and surface

double TklPCTPoint::AxisPosition() const {
  const CritereonTyp* part = Part();
  return part != nullptr ? part->AxisPositionOfPoint(PositionPoint()) : 0.0;
}

double TklPCTPoint::MeanAxisPosition() const {
  std::vector<CritereonTyp*> parts;
  CollectParts(parts);
  if (parts.empty()) return 0.0;
  double sum = 0;
  for (const CritereonTyp* part : parts) sum += part->AxisPositionOfPoint(PositionPoint());
  return sum / static_cast<double>(parts.size());
}

TqmVectorRec TklPCTPoint::GeneratorVector(int side) const {
  TklPointDescription d;
  Describe(side, d);
  return d.Part != nullptr ? d.Part->GeneratorVectorAt(d.Selector, d.Face, d.Angle) : TqmVectorRec{};
}

TqmVectorRec TklPCTPoint::SurfaceNormal(int side) const {
  TklPointDescription d;
  Describe(side, d);
  return d.Part != nullptr ? d.Part->SurfaceNormalAt(d.Face, d.Angle) : TqmVectorRec{};
}

TqmVectorRec TklPCTPoint::RadialDirection() const {
  const CritereonTyp* part = Part();
  return part != nullptr && Angle() != nullptr ? part->OddPieceRadialDirectionAt(Face(), AngleValue()) : TqmVectorRec{};
}

TqmVectorRec TklPCTPoint::Normal() const {
  if (!HasPagePart()) return SurfaceNormal(0);
  return SurfaceNormal(0).Plus(SurfaceNormal(1)).Normalized();
}

TqmDirectedLineRec TklPCTPoint::NormalLine() const {
  return PackLine(PositionPoint(), HasPagePart() ? Normal() : RadialDirection());
}

TqmDirectedLineRec TklPCTPoint::ReverseNormalLine() const {
  TqmDirectedLineRec line = NormalLine();
  line.Direction = line.Direction.Negated();
  return line;
}

TqmDirectedLineRec TklPCTPoint::AverageNormalLine() const {
  TqmDirectedLineRec line = NormalLine();
  TqmVectorRec sum = line.Direction;
  for (int i = 0; i < LinkCount(); ++i) {
    const TklPCTPoint* linked = LinkedContainer(i)->Point();
    if (linked != nullptr) sum = sum.Plus(linked->NormalLine().Direction);
  }
  return PackLine(line.Point, sum);
}

bool TklPCTPoint::NormalLineHitsPart(const TqmDirectedLineRec& line) const {
  CritereonTyp* part = Part();
  TqmPairRelationRec relation;
  return part != nullptr && part->IntersectWithLine(line, relation);
}

// ---- links

TklPCTPointContainer* TklPCTPoint::EnsureContainer() {
  TklPCKPack* pack = Pack();
  if (container_ == nullptr && pack != nullptr) {
    container_ = new TklPCTPointContainer(this);
    pack->AddContainer(container_);
  }
  return container_;
}

bool TklPCTPoint::IsLinkedTo(const TklPCTPoint& other) const {
  return container_ != nullptr && other.container_ != nullptr && container_->HasLink(other.container_);
}

bool TklPCTPoint::SamePlaceSamePage(const TklPCTPoint& other) const {
  return SameLocation(other) && PageIndex() == other.PageIndex();
}

bool TklPCTPoint::LinkedToSamePage(const TklPCTPoint& other) const {
  for (int i = 0; i < LinkCount(); ++i) {
    const TklPCTPoint* linked = LinkedContainer(i)->Point();
    if (linked != nullptr && linked->PageIndex() == other.PageIndex()) return true;
  }
  return false;
}

bool TklPCTPoint::CanLinkTo(const TklPCTPoint& other) const {
  return &other != this && !IsLinkedTo(other) && !SamePlaceSamePage(other) && !LinkedToSamePage(other);
}

void TklPCTPoint::LinkTo(TklPCTPoint& other) {
  if (!CanLinkTo(other) || EnsureContainer() == nullptr || other.EnsureContainer() == nullptr) return;
  container_->AddLink(other.container_);
}

TklPCTPointContainer* TklPCTPoint::LinkedContainer(int index) const {
  return container_ != nullptr ? container_->Link(index) : nullptr;
}

void TklPCTPoint::ClearLinks() {
  if (container_ != nullptr) container_->ClearLinks();
}

void TklPCTPoint::CollectParts(std::vector<CritereonTyp*>& parts) const {
  const auto add = [&parts](CritereonTyp* part) {
    if (part != nullptr && std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
  };
  add(Part());
  add(PagePart());
  for (int i = 0; i < LinkCount(); ++i) {
    const TklPCTPoint* linked = LinkedContainer(i)->Point();
    if (linked == nullptr) continue;
    add(linked->Part());
    add(linked->PagePart());
  }
}

void TklPCTPoint::LinkNeighbours() {
  for (TklPCTPoint* beside : {PreviousPoint(), NextPoint()}) {
    if (beside == this || !SameLocation(*beside)) continue;
    LinkTo(*beside);
    beside->LinkTo(*this);
  }
}

// ---- flat points

void* TklPCTFlatPoint::operator new(std::size_t size) { return BookPoolTake<TklPCTFlatPoint, kPointBlock>(size); }

void TklPCTFlatPoint::operator delete(void* memory, std::size_t size) noexcept {
  BookPoolGive<TklPCTFlatPoint, kPointBlock>(memory, size);
}

TklPCTFlatPoint::TklPCTFlatPoint(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end)
    : TklPCTPoint(pack, lineKind, item, end), developed_(Position()) {}

TklPCTFlatPoint::TklPCTFlatPoint(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end,
                                 const TqmPointRec& position)
    : TklPCTPoint(pack, lineKind, item, end, position), developed_(Position()) {}

TqmVectorRec TklPCTFlatPoint::DevelopedDirection() const {
  TqmXYZArray v{1, 0, 0};
  TqmEulerTransformRec{}.MakeRotation(2, Rotation()).TransformVector(v);
  if (Part() != nullptr && End() == 0) v = {-v[0], -v[1], -v[2]};
  return PackArrayVector(v);
}

TqmEulerTransformRec TklPCTFlatPoint::DevelopmentFrame() const {
  const CritereonTyp* part = Part();
  if (part == nullptr) return TqmEulerTransformRec{};
  const TqmXYZArray origin{0, 0, 0};
  const TqmXYZArray generator = PackVectorArray(part->GeneratorVectorAt(Opposite(End()), Face(), AngleValue()));
  const TqmXYZArray normal = PackVectorArray(part->SurfaceNormalAt(Face(), AngleValue()));
  const TqmEulerTransformRec a = TqmEulerTransformRec{}.MakeFromThreePoints(origin, generator, normal);
  const TqmEulerTransformRec b =
      TqmEulerTransformRec{}.MakeFromThreePoints(origin, PackVectorArray(DevelopedDirection()), {0, 0, 1});
  return a.ThenInverseOf(b);
}

TqmVectorRec TklPCTFlatPoint::DevelopVector(const TqmVectorRec& vector) const {
  TqmXYZArray v = PackVectorArray(vector);
  DevelopmentFrame().TransformVector(v);
  return PackArrayVector(v).Normalized();
}

TqmDirectedLineRec TklPCTFlatPoint::NormalLine() const {
  return PackLine(DrawPositionPoint(), DevelopVector(TklPCTPoint::NormalLine().Direction));
}

TqmDirectedLineRec TklPCTFlatPoint::ReverseNormalLine() const {
  TqmDirectedLineRec line = NormalLine();
  line.Direction = line.Direction.Negated();
  return line;
}

// ---- packs

TklPCKPack::~TklPCKPack() {
  points_.Clear();
  if (containers_ != nullptr) containers_->FreeItems();
}

void TklPCKPack::AddContainer(TklPCTPointContainer* container) {
  if (containers_ == nullptr) containers_ = std::make_unique<TklCollection>(typeid(TklPCTPointContainer));
  containers_->Add(container);
}

void* TklPCKPack::operator new(std::size_t size) { return BookPoolTake<TklPCKPack>(size); }

void TklPCKPack::operator delete(void* memory, std::size_t size) noexcept { BookPoolGive<TklPCKPack>(memory, size); }

CritereonSetTyp* TklPCKPack::Design() const { return manager_ != nullptr ? manager_->Design() : nullptr; }

TklPCTPointContainer* TklPCKPack::ContainerOf(const TklPCTPoint& point) const {
  return point.Pack() == this ? point.Container() : nullptr;
}

namespace {

using PackPlaceKey = std::array<double, 3>;

// A point with a coordinate that is not a number or infinite coincides with
// nothing, itself included.
bool PackFinite(const TqmPointRec& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

// Adding 0 makes -0 the same key as 0, as == takes them.
PackPlaceKey PackKeyOf(const TqmPointRec& p) { return {p.X + 0.0, p.Y + 0.0, p.Z + 0.0}; }

// A finite point of a pack: its grid cell, its exact place and its index in
// ring order. Sorted, the points of a cell follow each other, and within it
// those of a place, in ring order.
struct PackEntry {
  PackCell Cell;
  PackPlaceKey At;
  std::size_t Index;

  bool operator<(const PackEntry& other) const {
    if (!SameCell(Cell, other.Cell)) return CellBefore(Cell, other.Cell);
    if (At != other.At) return At < other.At;
    return Index < other.Index;
  }
};

// The first point of one page among some points.
struct PackFirst {
  int Page;
  std::size_t Index;
};

// The points of a pack at one exact position: a place, entries [Begin,
// End). Every two of its points coincide, so they are linked as a group.
// Its firsts, [FirstsBegin, FirstsEnd) of the place firsts, hold each
// page's first member.
struct PackPlace {
  std::size_t Begin, End;
  std::size_t FirstsBegin, FirstsEnd;
};

// How the places of one cell coincide with those of another.
enum class PackReach { None, Whole, Part };

// The places of one grid cell, [PlacesBegin, PlacesEnd), the box round them
// and each page's first point among them, [FirstsBegin, FirstsEnd) of the
// cell firsts.
struct PackCellPlaces {
  PackCell Key;
  std::size_t PlacesBegin, PlacesEnd;
  std::array<double, 3> Low;
  std::array<double, 3> High;
  std::size_t FirstsBegin = 0, FirstsEnd = 0;

  // Whole when every two places of both cells lie within the tolerance on
  // each axis, None when no two do. Rounding keeps the order of the
  // differences, so the boxes decide as the points' own differences would.
  PackReach Reach(const PackCellPlaces& other) const {
    bool whole = true;
    for (std::size_t k = 0; k < 3; ++k) {
      if (other.Low[k] - High[k] > kPackSameLocation || Low[k] - other.High[k] > kPackSameLocation) {
        return PackReach::None;
      }
      whole = whole && std::max(High[k], other.High[k]) - std::min(Low[k], other.Low[k]) <= kPackSameLocation;
    }
    return whole ? PackReach::Whole : PackReach::Part;
  }
};

// Each page's first point of the firsts merged into it, by page number, so
// that merging costs the same at any number of pages.
class PackPageFirsts {
 public:
  // Pages from -1 to last; the storage of an earlier use is kept.
  void Reset(int last) {
    best_.assign(static_cast<std::size_t>(last) + 2, kNone);
    touched_.clear();
  }

  void Merge(const PackFirst* begin, const PackFirst* end) {
    for (const PackFirst* f = begin; f != end; ++f) {
      std::size_t& best = best_[static_cast<std::size_t>(f->Page + 1)];
      if (best == kNone) touched_.push_back(f->Page);
      best = std::min(best, f->Index);
    }
  }
  void Merge(const std::vector<PackFirst>& firsts) { Merge(firsts.data(), firsts.data() + firsts.size()); }

  // Empties the merged firsts into the list, in ring order.
  void Take(std::vector<PackFirst>& out) {
    out.clear();
    for (const int page : touched_) {
      std::size_t& best = best_[static_cast<std::size_t>(page + 1)];
      out.push_back(PackFirst{page, best});
      best = kNone;
    }
    touched_.clear();
    std::sort(out.begin(), out.end(), [](const PackFirst& a, const PackFirst& b) { return a.Index < b.Index; });
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> best_;
  std::vector<int> touched_;
};

// Up to this many points a pack links its points by trying every pair: a
// pair costs a comparison of three coordinates, a point of the linking by
// places some hundreds of instructions (sorting, grid cells, page firsts).
// The outline of an elbow's piece, some 75 points, is far cheaper by pairs.
constexpr std::size_t kPackPairwiseLimit = 96;
// The swept pairs name their points by a byte.
static_assert(kPackPairwiseLimit <= 256);

void LinkCoincidentPairs(TklPCTPoint* const* points, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t j = i + 1; j < count; ++j) {
      if (!points[i]->SameLocation(*points[j])) continue;
      points[i]->LinkTo(*points[j]);
      points[j]->LinkTo(*points[i]);
    }
}

// Below this many points the pairs are tried one by one.
constexpr std::size_t kPackSweepFrom = 16;

// As LinkCoincidentPairs, trying only the pairs whose x fall in the same or
// neighbouring grid cells: two x within the tolerance lie at most one cell
// apart, as the cells are far wider than it and their index never
// decreases. Each point is tried against the earlier points of its cell and
// of the cells either side, found through a small table of chains, so a
// pack costs a few probes a point and no sorting of its points. The pairs
// that coincide are linked in the order the loop over every pair takes
// them. A point whose x is not a number coincides with nothing.
void LinkCoincidentPairsByCell(TklPCTPoint* const* points, std::size_t count) {
  constexpr std::size_t kSlots = 256;
  constexpr std::uint8_t kEnd = 0xFF;
  static_assert(kPackPairwiseLimit < kEnd && kSlots >= 2 * kPackPairwiseLimit);
  const auto slotOf = [](std::int64_t cell) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(cell) * 0x9E3779B97F4A7C15ULL) >> 56);
  };
  std::array<std::uint8_t, kSlots> head;
  head.fill(kEnd);
  std::array<std::int64_t, kPackPairwiseLimit> cellOf;
  std::array<std::uint8_t, kPackPairwiseLimit> next;
  // Kept from pack to pack on the thread.
  thread_local std::vector<std::pair<std::uint8_t, std::uint8_t>> coinciding;
  coinciding.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const TklPCTPoint& p = *points[i];
    const double x = p.Position().X;
    if (std::isnan(x)) continue;
    const std::int64_t cell = PackCellIndex(x);
    cellOf[i] = cell;
    for (std::int64_t near = cell - 1; near <= cell + 1; ++near)
      for (std::uint8_t j = head[slotOf(near)]; j != kEnd; j = next[j])
        if (cellOf[j] == near && points[j]->SameLocation(p))
          coinciding.emplace_back(j, static_cast<std::uint8_t>(i));
    std::uint8_t& first = head[slotOf(cell)];
    next[i] = first;
    first = static_cast<std::uint8_t>(i);
  }
  std::sort(coinciding.begin(), coinciding.end());
  for (const auto& [i, j] : coinciding) {
    points[i]->LinkTo(*points[j]);
    points[j]->LinkTo(*points[i]);
  }
}

// The grid cells of a pack's places by their keys: open addressing over a
// table of a power of two, at most half full.
class PackCellTable {
 public:
  // Empty, with room for the cells; the storage of an earlier use is kept.
  void Reset(std::size_t cells) {
    std::size_t size = 16;
    while (size < 2 * cells) size *= 2;
    slots_.assign(size, kEmpty);
    mask_ = size - 1;
  }

  void Add(const PackCell& key, std::size_t cell) {
    std::size_t slot = Hash(key) & mask_;
    while (slots_[slot] != kEmpty) slot = (slot + 1) & mask_;
    slots_[slot] = cell;
  }

  // The index of the cell of the key among those added; kEmpty when none.
  template <class Cells>
  std::size_t Find(const PackCell& key, const Cells& cells) const {
    for (std::size_t slot = Hash(key) & mask_; slots_[slot] != kEmpty; slot = (slot + 1) & mask_)
      if (SameCell(cells[slots_[slot]].Key, key)) return slots_[slot];
    return kEmpty;
  }

  static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);

 private:
  static std::size_t Hash(const PackCell& key) {
    std::uint64_t h = 0;
    for (const std::int64_t v : key) h = (h ^ static_cast<std::uint64_t>(v)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }

  std::vector<std::size_t> slots_;
  std::size_t mask_ = 0;
};

// The working lists of the linking by places. A weld links the points of
// every pack of every part, one pack after another on one thread: the lists
// are kept from pack to pack, so that a pack costs no allocation once the
// lists have grown to the largest pack seen.
struct PackLinkScratch {
  std::vector<TklPCTPoint*> Points;
  std::vector<PackEntry> Entries;
  std::vector<int> PageOf;
  std::vector<PackPlace> Places;
  std::vector<PackFirst> PlaceFirsts;
  std::vector<PackCellPlaces> Cells;
  std::vector<PackFirst> CellFirsts;
  std::vector<PackFirst> Firsts;
  std::vector<PackFirst> FromWholeCells;
  std::vector<const PackCellPlaces*> PartlyNear;
  PackPageFirsts Merged;
  PackCellTable Table;
};

}  // namespace

void TklPCKPack::LinkCoincidentPoints() {
  // Most packs are lines or outlines of some dozens of points at most, for
  // which building the places costs more than trying every pair. Both give each point the same links
  // in the same order: a point only ever adds to its own list, trying the
  // points it coincides with in ring order and keeping the first of each
  // other page. So the order in which points take their links is free.
  std::array<TklPCTPoint*, kPackPairwiseLimit> few;
  std::size_t count = 0;
  TklPCTPoint* p = FirstPoint();
  for (; p != nullptr && count < few.size(); p = p->NextIn(*this)) few[count++] = p;
  if (p == nullptr) {
    if (count < kPackSweepFrom)
      LinkCoincidentPairs(few.data(), count);
    else
      LinkCoincidentPairsByCell(few.data(), count);
    return;
  }
  thread_local PackLinkScratch scratch;
  std::vector<TklPCTPoint*>& points = scratch.Points;
  points.assign(few.begin(), few.end());
  for (; p != nullptr; p = p->NextIn(*this)) points.push_back(p);
  // A point links to the first point it meets in ring order on each other
  // page, among the points that coincide with it; later points of a page it
  // holds are passed over. So only each page's first point of a place
  // matters, and the cost grows with the points and their pages, not with
  // the pairs of points that share a place.
  std::vector<PackEntry>& entries = scratch.Entries;
  entries.clear();
  entries.reserve(points.size());
  std::vector<int>& pageOf = scratch.PageOf;
  pageOf.assign(points.size(), 0);
  int lastPage = -1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TqmPointRec& at = points[i]->Position();
    if (!PackFinite(at)) continue;
    entries.push_back(PackEntry{PackCellOf(at), PackKeyOf(at), i});
    pageOf[i] = points[i]->PageIndex();
    lastPage = std::max(lastPage, pageOf[i]);
  }
  std::sort(entries.begin(), entries.end());
  PackPageFirsts& merged = scratch.Merged;
  merged.Reset(lastPage);
  // At most one place, one cell and one page's first of each per entry.
  std::vector<PackPlace>& places = scratch.Places;
  places.clear();
  places.reserve(entries.size());
  std::vector<PackFirst>& placeFirsts = scratch.PlaceFirsts;
  placeFirsts.clear();
  placeFirsts.reserve(entries.size());
  std::vector<PackCellPlaces>& cells = scratch.Cells;
  cells.clear();
  cells.reserve(entries.size());
  std::vector<PackFirst>& cellFirsts = scratch.CellFirsts;
  cellFirsts.clear();
  cellFirsts.reserve(entries.size());
  std::vector<PackFirst>& firsts = scratch.Firsts;
  for (std::size_t e = 0; e < entries.size();) {
    const std::size_t begin = e;
    while (e < entries.size() && SameCell(entries[e].Cell, entries[begin].Cell) && entries[e].At == entries[begin].At)
      ++e;
    const std::size_t firstsBegin = placeFirsts.size();
    if (e - begin == 1) {
      // Most places hold one point, the first of its page there.
      placeFirsts.push_back(PackFirst{pageOf[entries[begin].Index], entries[begin].Index});
    } else {
      for (std::size_t m = begin; m < e; ++m) {
        const PackFirst member{pageOf[entries[m].Index], entries[m].Index};
        merged.Merge(&member, &member + 1);
      }
      merged.Take(firsts);
      placeFirsts.insert(placeFirsts.end(), firsts.begin(), firsts.end());
    }
    places.push_back(PackPlace{begin, e, firstsBegin, placeFirsts.size()});
    const PackPlaceKey& at = entries[begin].At;
    if (cells.empty() || !SameCell(cells.back().Key, entries[begin].Cell)) {
      cells.push_back(PackCellPlaces{entries[begin].Cell, places.size() - 1, places.size(), at, at});
    } else {
      PackCellPlaces& cell = cells.back();
      cell.PlacesEnd = places.size();
      for (std::size_t k = 0; k < 3; ++k) {
        cell.Low[k] = std::min(cell.Low[k], at[k]);
        cell.High[k] = std::max(cell.High[k], at[k]);
      }
    }
  }
  // Each cell's firsts: each page's first point over its places.
  // A place's firsts are already in ring order, one for each page: a cell
  // of one place takes them as they are.
  for (PackCellPlaces& cell : cells) {
    cell.FirstsBegin = cellFirsts.size();
    if (cell.PlacesEnd - cell.PlacesBegin == 1) {
      const PackPlace& place = places[cell.PlacesBegin];
      cellFirsts.insert(cellFirsts.end(), placeFirsts.begin() + static_cast<std::ptrdiff_t>(place.FirstsBegin),
                        placeFirsts.begin() + static_cast<std::ptrdiff_t>(place.FirstsEnd));
    } else {
      for (std::size_t s = cell.PlacesBegin; s < cell.PlacesEnd; ++s)
        merged.Merge(placeFirsts.data() + places[s].FirstsBegin, placeFirsts.data() + places[s].FirstsEnd);
      merged.Take(firsts);
      cellFirsts.insert(cellFirsts.end(), firsts.begin(), firsts.end());
    }
    cell.FirstsEnd = cellFirsts.size();
  }
  // Places fall into grid cells much larger than the tolerance, so two
  // coinciding places lie in the same or in neighbouring cells. Places a
  // hair apart, as rounding leaves the points where many generators meet,
  // share a cell whose box is within the tolerance: every place of it
  // coincides with every other, and the cell is taken as a whole.
  // The table of cells is made when a cell first looks beyond itself.
  PackCellTable& table = scratch.Table;
  bool tableMade = false;
  const auto cellAt = [&cells, &table, &tableMade](const PackCell& key) -> const PackCellPlaces* {
    if (!tableMade) {
      table.Reset(cells.size());
      for (std::size_t c = 0; c < cells.size(); ++c) table.Add(cells[c].Key, c);
      tableMade = true;
    }
    const std::size_t found = table.Find(key, cells);
    return found != PackCellTable::kEmpty ? &cells[found] : nullptr;
  };
  std::vector<PackFirst>& fromWholeCells = scratch.FromWholeCells;
  std::vector<const PackCellPlaces*>& partlyNear = scratch.PartlyNear;
  for (const PackCellPlaces& cell : cells) {
    const PackCell& home = cell.Key;
    // Each page's first point in the neighbouring cells that coincide with
    // the whole cell; the cells that coincide with part of it are searched
    // place by place. Cells whose places all lie beyond the tolerance of
    // this cell's box are not looked up; they would reach none of its
    // places.
    partlyNear.clear();
    std::array<std::pair<int, int>, 3> span;
    bool alone = true;
    for (std::size_t k = 0; k < 3; ++k) {
      span[k] = PackNeighbourSpan(home[k], cell.Low[k], cell.High[k]);
      alone = alone && span[k].first == 0 && span[k].second == 0 && cell.High[k] - cell.Low[k] <= kPackSameLocation;
    }
    if (alone) {
      // No other cell within reach, and the cell coincides with itself as
      // a whole: its points reach its own firsts, already in ring order.
      // Points of a cell with one page link to none.
      if (cell.FirstsEnd - cell.FirstsBegin < 2) continue;
      for (std::size_t m = places[cell.PlacesBegin].Begin; m < places[cell.PlacesEnd - 1].End; ++m) {
        const std::size_t i = entries[m].Index;
        for (std::size_t f = cell.FirstsBegin; f < cell.FirstsEnd; ++f)
          if (cellFirsts[f].Page != pageOf[i]) points[i]->LinkTo(*points[cellFirsts[f].Index]);
      }
      continue;
    }
    for (int dx = span[0].first; dx <= span[0].second; ++dx)
      for (int dy = span[1].first; dy <= span[1].second; ++dy)
        for (int dz = span[2].first; dz <= span[2].second; ++dz) {
          const PackCellPlaces* other = cellAt(PackCell{home[0] + dx, home[1] + dy, home[2] + dz});
          if (other == nullptr) continue;
          switch (cell.Reach(*other)) {
            case PackReach::None: break;
            case PackReach::Whole:
              merged.Merge(cellFirsts.data() + other->FirstsBegin, cellFirsts.data() + other->FirstsEnd);
              break;
            case PackReach::Part: partlyNear.push_back(other); break;
          }
        }
    merged.Take(fromWholeCells);
    for (std::size_t s = cell.PlacesBegin; s < cell.PlacesEnd; ++s) {
      const PackPlace& place = places[s];
      const TklPCTPoint& here = *points[entries[place.Begin].Index];
      const std::vector<PackFirst>* reached = &fromWholeCells;
      if (!partlyNear.empty()) {
        merged.Merge(fromWholeCells);
        for (const PackCellPlaces* near : partlyNear)
          for (std::size_t t = near->PlacesBegin; t < near->PlacesEnd; ++t)
            if (here.SameLocation(*points[entries[places[t].Begin].Index]))
              merged.Merge(placeFirsts.data() + places[t].FirstsBegin, placeFirsts.data() + places[t].FirstsEnd);
        merged.Take(firsts);
        reached = &firsts;
      }
      for (std::size_t m = place.Begin; m < place.End; ++m) {
        const std::size_t i = entries[m].Index;
        for (const PackFirst& first : *reached)
          if (first.Page != pageOf[i]) points[i]->LinkTo(*points[first.Index]);
      }
    }
  }
}

void TklPCKPack::LinkCoincidentPointsPairwise() {
  std::vector<TklPCTPoint*> points;
  for (TklPCTPoint* p = FirstPoint(); p != nullptr; p = p->NextIn(*this)) points.push_back(p);
  LinkCoincidentPairs(points.data(), points.size());
}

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

CritereonSetTyp* TklPCKPackManager::Design() const {
  return part_ != nullptr ? dynamic_cast<CritereonSetTyp*>(part_->GetOwner()) : nullptr;
}

void TklPCKPackManager::LinkAllCoincidentPoints() {
  for (TklPCKPack* pack = first_; pack != nullptr; pack = pack->NextPack()) pack->LinkCoincidentPoints();
}
