#pragma once
// Output lines of the intersection book: a pack is a ring of points with a
// pattern line kind; each point stands for one end of a book item. Wire
// points stay in space; flat points also carry the developed position that
// the flat converter sets. The packs of a book form a chain owned by a pack
// manager, each outline followed by the packs of its developed piece.

#include "drawing/KelExtentsBox.h"
#include "engine/KestRingList.h"
#include "foundation/KelVector.h"

#include <cstdint>
#include <vector>

class CritereonTyp;
class TklANGAngle;
class TklITMData;
class TklPCKPack;
class TklPCKPackManager;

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
  // Moves the pack's first point on, or clears it when alone.
  ~TklPCTPoint() override;

  TklPCKPack* Pack() const;
  CritereonTyp* Part() const;
  TklPCTPoint* PreviousPoint() const { return static_cast<TklPCTPoint*>(Previous()); }
  TklPCTPoint* NextPoint() const { return static_cast<TklPCTPoint*>(Next()); }
  // The next point, nil when the pack's first comes round.
  TklPCTPoint* NextIn(const TklPCKPack& pack) const;
  // The first point in the direction at another position; this one when
  // all coincide.
  TklPCTPoint* SkipCoincident(int direction) const;

  const TqmPointRec& Position() const { return position_; }
  virtual TqmPointRec DrawPosition() const { return position_; }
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
  bool SameItemEnd(const TklPCTPoint& other) const { return item_ == other.item_ && end_ == other.end_; }
  // The previous point stands for the other end of another item and the two
  // intervals do not meet.
  bool IsJump() const;

 private:
  TklITMData* item_;
  int end_;
  std::uint8_t lineKind_;
  TqmPointRec position_;
};

class TklPCTWirePoint : public TklPCTPoint {
 public:
  using TklPCTPoint::TklPCTPoint;
};

class TklPCTFlatPoint : public TklPCTPoint {
 public:
  TklPCTFlatPoint(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end);
  TqmPointRec DrawPosition() const override { return developed_; }
  void SetDrawPosition(const TqmPointRec& position) override { developed_ = position; }
  void SetRotation(double rotation) override { rotation_ = rotation; }
  double Rotation() const { return rotation_; }

 private:
  TqmPointRec developed_;
  double rotation_ = 0;
};

class TklPCKPack {
 public:
  TklPCKPack(TklPCKPackManager* manager, std::uint8_t kind) : manager_(manager), points_(this), kind_(kind) {}
  ~TklPCKPack() = default;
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

 private:
  CritereonTyp* part_;
  TklPCKPack* first_ = nullptr;
  TklPCKPack* last_ = nullptr;
};
