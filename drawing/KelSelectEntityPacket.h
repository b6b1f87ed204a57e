#pragma once
// Picking: the packet holds the question (what to search, where, through
// which view, within which tolerance) and the answer (the closest hit and
// the chain of groups around it). The searched tree draws itself into the
// packet's pick stream, which measures every segment and marker against the
// sight line, so everything drawn as line work is pickable.
//
// Plain groups and lines (TklPickExtents) are picked the quick way when the
// packet and its stream are the plain ones and no filter applies: a line is
// drawn the ordinary way only when a cheap bound says it may be within the
// tolerance, and a group whose extents lie beyond it is passed over whole.
// The bound leaves room for rounding, so the hit and its distance are those
// of the ordinary way.

#include "drawing/KelCADStream.h"

#include <cstdint>
#include <memory>

class TklCADScale;
class TklEntities;
struct TklPickExtents;
struct TklPickSight;
class TklEntity;
class TklObjectFilter;
class TklSelectEntityPacket;
class TklView;

class TklSelectEntityPacketCADStream : public TklCADStream {
 public:
  explicit TklSelectEntityPacketCADStream(TklSelectEntityPacket* packet) : packet_(packet) {}

  // Brackets the drawing of each entity so that hits are attributed to it
  // and to the pick units around it.
  void DrawEntity(TklEntity* entity, const TklDrawMethod& draw) override;
  void DrawEntityFiltered(TklEntity* entity, TklObjectFilter* filter, const TklFilteredDrawMethod& draw) override;
  void DrawPoint(const TqmPointRec& point) override;
  void DrawMarker(const TqmPointRec& point, double size) override;
  void MoveTo(const TqmPointRec& point) override;
  void LineTo(const TqmPointRec& point) override;

  TklView* PacketView() const;
  double PacketSizeFactor() const;
  // Offers the segment as a hit of the entity being drawn; ignored outside any entity.
  void TestSegment(const TqmLineRec& line);
  void ResetCurrentEntity() { current_ = nullptr; }
  TklEntity* CurrentEntity() const { return current_; }

  // Whether the entity can be picked the quick way.
  bool CanPickQuickly(const TklEntity* entity) const;
  // Picks below the plain group the quick way, as drawing it would.
  void PickGroup(TklEntities* group);
  // Groups passed over whole since the count was last cleared.
  int SkippedGroups() const { return skippedGroups_; }
  void ClearSkippedGroups() { skippedGroups_ = 0; }

 private:
  template <class DrawCall>
  void Bracket(TklEntity* entity, DrawCall&& draw);
  void DrawChild(TklEntity* child);
  void PickChildren(TklEntities* group, const TklPickSight& sight, TklPickExtents& found);

  TklSelectEntityPacket* packet_;
  TqmPointRec pen_ = TqmPointRec().Make(0, 0, 0);
  TklEntity* current_ = nullptr;
  int skippedGroups_ = 0;
};

class TklSelectEntityPacket : public TklEventObject {
 public:
  // No target, empty lists, its own stream.
  TklSelectEntityPacket();
  // Stores the five values; the sight line and the tolerance stay zero until Setup.
  static std::unique_ptr<TklSelectEntityPacket> CreateFor(TklEntity* target, TklView* view, std::uint8_t selectFlag,
                                                          const Tqm2DPointRec& devicePoint,
                                                          const TqmPointRec& pickPoint);
  ~TklSelectEntityPacket() override;

  // Prepares the packet for a new pick: the sight line through the pick
  // point, the tolerance from "Selection_Tolerance", no answer and no hits.
  void Setup(TklEntity* target, TklView* view, const TqmPointRec& pickPoint, const Tqm2DPointRec& devicePoint,
             std::uint8_t selectFlag, TklCADScale* scale);

  virtual TklEntity* TargetEntity() const { return target_; }
  virtual void SetTargetEntity(TklEntity* target) { target_ = target; }
  virtual Tqm2DPointRec GetMargins() const { return devicePoint_; }
  virtual void SetMargins(const Tqm2DPointRec& devicePoint) { devicePoint_ = devicePoint; }
  virtual TqmPointRec GetPickPoint() const { return pickPoint_; }
  virtual void SetPickPoint(const TqmPointRec& point) { pickPoint_ = point; }
  virtual TqmPointRec GetPickPointXYZ() const;
  virtual void AssignPickPoint(const TqmPointRec& point) { pickPoint_ = point; }
  virtual TklView* View() const { return view_; }
  virtual void SetView(TklView* view) { view_ = view; }
  virtual TklEntity* BestHit() const { return bestHit_; }
  virtual void SetBestHit(TklEntity* hit) { bestHit_ = hit; }
  virtual double BestDistance() const { return bestDistance_; }
  virtual void SetBestDistance(double distance) { bestDistance_ = distance; }
  virtual TqmPointRec GetModelPickPoint() const { return modelPickPoint_; }
  virtual void SetModelPickPoint(const TqmPointRec& point) { modelPickPoint_ = point; }
  virtual std::uint8_t SelectFlag() const { return selectFlag_; }
  virtual void SetSelectFlag(std::uint8_t flag) { selectFlag_ = flag; }
  virtual std::uint8_t SecondFlag() const { return secondFlag_; }
  virtual void SetSecondFlag(std::uint8_t flag) { secondFlag_ = flag; }
  // The first entity of the hit list that is selectable; nil when none.
  virtual TklEntity* FirstSelectableHit() const;
  // The scale's model units per device unit; 1.0 without a scale.
  virtual double SizeFactor() const;
  // (1, 0, 0) without a view.
  virtual TqmVectorRec GetViewDirection() const;
  virtual void GetPickRay(TqmMatrixRec& matrix) const;
  // No best hit and an empty hit list (the entities are not freed).
  virtual void ClearHits();
  // Runs the pick; the best hit fires its hit signal with the packet.
  virtual TklEntity* Execute();
  virtual bool TestEntity(TklEntity* entity, TklObjectFilter* filter);
  virtual bool IsPickUnit(const TklEntity* entity) const;
  // The distance from the sight line to the nearest point of the segment,
  // and whether that point lies past the segment's middle.
  virtual bool MeasureLine(const TqmLineRec& line, double& distance, bool& beyondMiddle) const;
  virtual bool MeasurePoint(const TqmPointRec& point, double& distance) const;
  // Takes the hit when it is within the tolerance and strictly closer than
  // the best so far; the earlier of two equal hits stays.
  virtual bool OfferHit(TklEntity* entity, double distance);
  virtual void RecordHit(TklEntity* entity);
  virtual void AddHit(TklEntity* entity);
  // The hit list from the best hit back to its first entry: the outermost
  // pick unit first, the entity actually hit last.
  virtual TklEntities& HitPath();
  int HitPathCount() const;
  TklEntity* HitPathItem(int index) const;
  TklEntity* FirstHitPathItem() const;
  // The stored owner; the object is stored when none was.
  virtual TklEventObject* ClaimOwner(TklEventObject* owner);
  virtual void SetOwner(TklEventObject* owner) { owner_ = owner; }
  void EnterPickUnit() { ++pickUnitDepth_; }
  void LeavePickUnit() { --pickUnitDepth_; }
  bool InsidePickUnit() const { return pickUnitDepth_ > 0; }

  TklSelectEntityPacketCADStream& Stream() const { return *stream_; }
  TklObjectFilter* Filter() const { return filter_; }
  void SetFilter(TklObjectFilter* filter) { filter_ = filter; }
  TklCADScale* CADScale() const { return scale_; }
  double Tolerance() const { return tolerance_; }
  const TqmDirectedLineRec& SightLine() const { return sightLine_; }
  TklEntities& HitList() const { return *hitList_; }

  // The "Selection_Tolerance" setting, in device units.
  static double SelectionTolerance();
  static void RegisterSettings();
  static void ForgetSettings();

 private:
  std::unique_ptr<TklSelectEntityPacketCADStream> stream_;
  TklObjectFilter* filter_ = nullptr;
  TklEntity* target_ = nullptr;
  TklView* view_ = nullptr;
  TklCADScale* scale_ = nullptr;
  Tqm2DPointRec devicePoint_;
  TqmPointRec pickPoint_;
  TqmDirectedLineRec sightLine_;
  TklEventObject* owner_ = nullptr;
  double tolerance_ = 0;
  TklEntity* bestHit_ = nullptr;
  double bestDistance_ = 0;
  TqmPointRec modelPickPoint_;
  std::uint8_t selectFlag_ = 0;
  std::uint8_t secondFlag_ = 0;
  std::unique_ptr<TklEntities> hitList_;
  std::unique_ptr<TklEntities> hitPath_;
  int pickUnitDepth_ = 0;
};

// The selection options of the view panels: a mode and two further options,
// each firing the changed signal when set.
class TklCADSelectOptions : public TklEventObject {
 public:
  TklCADSelectOptions() = default;
  TklCADSelectOptions(std::uint8_t mode, std::uint8_t third) : mode_(mode), third_(third) {}

  std::uint8_t Mode() const { return mode_; }
  void SetMode(std::uint8_t value);
  std::uint8_t SecondOption() const { return second_; }
  void SetSecondOption(std::uint8_t value);
  std::uint8_t ThirdOption() const { return third_; }
  void SetThirdOption(std::uint8_t value);

 private:
  std::uint8_t mode_ = 0;
  std::uint8_t second_ = 0;
  std::uint8_t third_ = 0;
};
