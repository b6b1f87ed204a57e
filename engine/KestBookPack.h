#pragma once
// Output lines of the intersection book: a pack is a ring of points with a
// pattern line kind; each point stands for one end of a book item. Wire
// points stay in space; flat points also carry the developed position that
// the flat converter sets. The packs of a book form a chain owned by a pack
// manager, each outline followed by the packs of its developed piece.

#include "drawing/KelExtentsBox.h"
#include "engine/KestRingList.h"
#include "foundation/KelCollection.h"
#include "foundation/KelEulerTransform.h"
#include "foundation/KelLine.h"
#include "foundation/KelVector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CritereonSetTyp;
class CritereonTyp;
class TklANGAngle;
class TklITMData;
class TklPCKPack;
class TklPCKPackManager;
class TklPCTPoint;

// Where a point lies on one side: side 0 is the pack's own part (the
// selector is the point's end, the kind its generator's kind), side 1 the
// part whose page the point's item is on (the neighbour's face and angle
// at the point's end, the item's neighbour selector).
struct TklPointDescription {
  CritereonTyp* Part = nullptr;
  int Face = 0;
  double Angle = 0;
  std::uint8_t Selector = 0;
  std::uint8_t Kind = 0;
};

// Stands for one point of a pack and holds the containers of the points
// of other items at the same place. The pack owns it; a freed container
// leaves every link list it is on.
class TklPCTPointContainer : public TklEventObject {
 public:
  explicit TklPCTPointContainer(TklPCTPoint* point) : point_(point) {}
  // Nil once the point has gone.
  TklPCTPoint* Point() const { return point_; }
  void ForgetPoint() { point_ = nullptr; }
  int LinkCount() const { return links_ != nullptr ? links_->Count() : 0; }
  TklPCTPointContainer* Link(int index) const;
  bool HasLink(const TklPCTPointContainer* other) const { return links_ != nullptr && links_->Contains(other); }
  // The list is made on first use.
  void AddLink(TklPCTPointContainer* other);
  void ClearLinks();

 private:
  TklPCTPoint* point_;
  std::unique_ptr<TklCollection> links_;
};

class TklPCTListManager : public TklDBLListManager {
 public:
  explicit TklPCTListManager(TklPCKPack* pack) : pack_(pack) {}
  // The points ask for their pack while they go.
  ~TklPCTListManager() override { Clear(); }
  TklPCKPack* Pack() const { return pack_; }

 private:
  TklPCKPack* pack_;
};

class TklPCTPoint : public TklDBLList {
 public:
  // Joins the pack's ring after its last point (or becomes its first) and
  // stands at the surface point of the item's generator at that end.
  TklPCTPoint(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end);
  // The same at the position given: the surface point a book has worked out
  // for the item's end.
  TklPCTPoint(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end, const TqmPointRec& position);
  // Moves the pack's first point on, or clears it when alone, and frees
  // the point's container, which leaves its partners' links.
  ~TklPCTPoint() override;

  // A weld makes some hundreds of points for every part: they are kept side
  // by side in a pool of their own, in place of a heap block each, in slots
  // the size of a wire point. A class larger than the pool's slots takes the
  // heap, unless it has a pool of its own.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;

  TklPCTListManager* PointList() const { return static_cast<TklPCTListManager*>(Manager()); }
  void SetPointList(TklPCTListManager* list) { SetManager(list); }
  TklPCKPack* Pack() const;
  CritereonTyp* Part() const;
  // The part's index in its design; 0 without.
  int PartIndex() const;
  CritereonSetTyp* Design() const;
  TklPCTPoint* PointLink(int direction) const { return static_cast<TklPCTPoint*>(Link(direction)); }
  TklPCTPoint* PreviousPoint() const { return static_cast<TklPCTPoint*>(Previous()); }
  TklPCTPoint* NextPoint() const { return static_cast<TklPCTPoint*>(Next()); }
  // The next point, nil when the pack's first comes round.
  TklPCTPoint* NextIn(const TklPCKPack& pack) const;
  // The neighbour in the direction, nil when it is the pack's first.
  TklPCTPoint* StepIn(const TklPCKPack& pack, int direction) const;
  void InsertPointBefore(TklPCTPoint* point) { InsertBefore(point); }
  void InsertPointAfter(TklPCTPoint* point) { InsertAfter(point); }
  // The first point in the direction at another position; this one when
  // all coincide.
  TklPCTPoint* SkipCoincident(int direction) const;

  const TqmPointRec& Position() const { return position_; }
  TqmPointRec PositionPoint() const { return TqmPointRec{position_.X, position_.Y, position_.Z, 1}; }
  virtual TqmPointRec DrawPosition() const { return position_; }
  TqmPointRec DrawPositionPoint() const {
    const TqmPointRec p = DrawPosition();
    return TqmPointRec{p.X, p.Y, p.Z, 1};
  }
  // Only a developed position moves.
  virtual void SetDrawPosition(const TqmPointRec& /*position*/) {}
  virtual void SetRotation(double /*rotation*/) {}
  // Positions equal within 1e-9.
  bool SameLocation(const TklPCTPoint& other) const;

  TklITMData* Item() const { return item_; }
  int End() const { return end_; }
  std::uint8_t LineKind() const { return lineKind_; }
  double Parameter() const;
  TklANGAngle* Angle() const;
  int Face() const;
  double AngleValue() const;
  CritereonTyp* PagePart() const;
  // The page part's index in its design; 0 without.
  int PagePartIndex() const;
  bool HasPagePart() const { return PagePart() != nullptr; }
  // The page of the item on its generator; -1 without item.
  int PageIndex() const;
  bool SameItemEnd(const TklPCTPoint& other) const { return item_ == other.item_ && end_ == other.end_; }
  // The previous point stands for the other end of another item and the two
  // intervals do not meet.
  bool IsJump() const;
  static int Opposite(int end) { return end == 0 ? 1 : 0; }

  // ---- description
  void Describe(int side, TklPointDescription& out) const;
  void DescribeSide(int side, CritereonTyp*& part, int& face, double& angle) const;
  // The two points differ in face or in end: a corner of the outline on
  // this part.
  bool DiffersOnThisPart(const TklPCTPoint& other) const { return Face() != other.Face() || end_ != other.end_; }
  bool DiffersOnPagePart(const TklPCTPoint& other) const { return PagePart() != other.PagePart(); }

  // ---- axis and surface
  // The part's axis position of the point (a fraction of its length).
  double AxisPosition() const;
  // The mean of the axis positions over the parts CollectParts gives.
  double MeanAxisPosition() const;
  // On the side's part, with the side's selector; zero without that part.
  TqmVectorRec GeneratorVector(int side) const;
  TqmVectorRec SurfaceNormal(int side) const;
  // This part's radial direction (a flat face's centre direction).
  TqmVectorRec RadialDirection() const;
  // This part's and the page part's normals summed, or this part's alone.
  TqmVectorRec Normal() const;
  // From the position along Normal with a page part, else along the radial
  // direction.
  virtual TqmDirectedLineRec NormalLine() const;
  virtual TqmDirectedLineRec ReverseNormalLine() const;
  // The normal line with the directions of the linked points summed in.
  TqmDirectedLineRec AverageNormalLine() const;
  // The line meets the point's part.
  bool NormalLineHitsPart(const TqmDirectedLineRec& line) const;

  // ---- links between coincident points of different items
  TklPCTPointContainer* Container() const { return container_; }
  // Made and handed to the pack on first use.
  TklPCTPointContainer* EnsureContainer();
  // Not itself, not linked yet, not on the same page at the same place,
  // and no linked point on the other's page.
  bool CanLinkTo(const TklPCTPoint& other) const;
  // Links the other point to this one when allowed; one way.
  void LinkTo(TklPCTPoint& other);
  TklPCTPointContainer* LinkedContainer(int index) const;
  int LinkCount() const { return container_ != nullptr ? container_->LinkCount() : 0; }
  bool IsLinkedTo(const TklPCTPoint& other) const;
  void ClearLinks();
  bool SamePlaceSamePage(const TklPCTPoint& other) const;
  // A point linked to this one is on the other's page.
  bool LinkedToSamePage(const TklPCTPoint& other) const;
  // Adds this part, the page part and those of every linked point, each
  // once.
  void CollectParts(std::vector<CritereonTyp*>& parts) const;
  // Links the point and its previous and next point both ways where they
  // coincide.
  void LinkNeighbours();

 private:
  TklITMData* item_;
  int end_;
  std::uint8_t lineKind_;
  TqmPointRec position_;
  TklPCTPointContainer* container_ = nullptr;
};

class TklPCTWirePoint : public TklPCTPoint {
 public:
  using TklPCTPoint::TklPCTPoint;
};

class TklPCTFlatPoint : public TklPCTPoint {
 public:
  TklPCTFlatPoint(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end);
  TklPCTFlatPoint(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end, const TqmPointRec& position);
  // Larger than a wire point's slot: a development's points have a pool of
  // their own.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;
  TqmPointRec DrawPosition() const override { return developed_; }
  void SetDrawPosition(const TqmPointRec& position) override { developed_ = position; }
  void SetRotation(double rotation) override { rotation_ = rotation; }
  double Rotation() const { return rotation_; }
  // The developed x direction turned by the rotation, reversed for end 0
  // of a point on a part.
  TqmVectorRec DevelopedDirection() const;
  // Carries the generator direction here onto the developed direction and
  // the surface normal onto z; the identity without part.
  TqmEulerTransformRec DevelopmentFrame() const;
  // The vector through the development frame, as a unit direction.
  TqmVectorRec DevelopVector(const TqmVectorRec& vector) const;
  // From the developed position along the developed 3D direction.
  TqmDirectedLineRec NormalLine() const override;
  TqmDirectedLineRec ReverseNormalLine() const override;

 private:
  TqmPointRec developed_;
  double rotation_ = 0;
};

class TklPCKPack {
 public:
  TklPCKPack(TklPCKPackManager* manager, std::uint8_t kind) : manager_(manager), points_(this), kind_(kind) {}
  // The points go first, each with its container.
  ~TklPCKPack();
  // A book's result holds dozens of packs for every part: they are kept in
  // a pool of their own (engine/KestBookPool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;
  TklPCKPack(const TklPCKPack&) = delete;
  TklPCKPack& operator=(const TklPCKPack&) = delete;

  // Frees the pack and every pack after it.
  static void FreeChain(TklPCKPack* pack);

  CritereonTyp* Part() const;
  TklPCKPackManager* Manager() const { return manager_; }
  std::uint8_t Kind() const { return kind_; }
  void SetKind(std::uint8_t kind) { kind_ = kind; }
  TklPCTPoint* FirstPoint() const { return static_cast<TklPCTPoint*>(points_.First()); }
  void SetFirstPoint(TklPCTPoint* point) { points_.SetFirst(point); }
  TklPCTListManager& Points() { return points_; }
  TklPCKPack* NextPack() const { return next_; }
  void SetNextPack(TklPCKPack* pack) { next_ = pack; }
  CritereonSetTyp* Design() const;
  // The pack owns the container.
  void AddContainer(TklPCTPointContainer* container);
  int ContainerCount() const { return containers_ != nullptr ? containers_->Count() : 0; }
  TklPCTPointContainer* Container(int index) const { return containers_->ItemAs<TklPCTPointContainer>(index); }
  // Nil when the point has none or is not of this pack.
  TklPCTPointContainer* ContainerOf(const TklPCTPoint& point) const;
  // Links, both ways, every two points of the pack at the same place: each
  // point to the first point in ring order of every other page that
  // coincides with it. Points are gathered by exact position and grid cell,
  // so the cost grows with the points, not with the pairs that coincide.
  void LinkCoincidentPoints();
  // The same by trying every pair of points in ring order, as the reference
  // the linking by places is compared with.
  void LinkCoincidentPointsPairwise();
  // The first point, or the last; the first when the pack holds no other.
  TklPCTPoint* EndPoint(bool first) const;
  // Moves the draw position of every point of this and every following
  // pack: developed positions move, wire points stay.
  void OffsetChain(double dx, double dy, double dz);
  // The box of every draw position of this and every following pack.
  void ExtentsOfChain(TqmExtentsBoxRec& box) const;

 private:
  TklPCKPackManager* manager_;
  TklPCTListManager points_;
  // Made with the first container: most packs link no point.
  std::unique_ptr<TklCollection> containers_;
  std::uint8_t kind_;
  TklPCKPack* next_ = nullptr;
};

class TklPCKPackManager {
 public:
  explicit TklPCKPackManager(CritereonTyp* part) : part_(part) {}
  ~TklPCKPackManager() { FreePacks(); }
  TklPCKPackManager(const TklPCKPackManager&) = delete;
  TklPCKPackManager& operator=(const TklPCKPackManager&) = delete;

  CritereonTyp* Part() const { return part_; }
  TklPCKPack* FirstPack() const { return first_; }
  // Appends a new pack of the kind to the chain.
  TklPCKPack* AddPack(std::uint8_t kind);
  void FreePacks();
  // Puts the packs of the chain in the given order; it holds each of them.
  void Relink(const std::vector<TklPCKPack*>& order);
  // False when there is no pack.
  bool Extents(TqmExtentsBoxRec& box) const;
  void OffsetAll(double dx, double dy, double dz);
  CritereonSetTyp* Design() const;
  void LinkAllCoincidentPoints();

 private:
  CritereonTyp* part_;
  TklPCKPack* first_ = nullptr;
  TklPCKPack* last_ = nullptr;
};
