#pragma once
// The recording stream: everything a producer draws becomes entities,
// grouped the way the producer opened and closed groups. A part drawn
// through DrawOwnedGroup becomes one selectable group owned by the part,
// whose hit signal reaches the listener.

#include "drawing/KelDimensionCADStream.h"
#include "drawing/KelEntity.h"

#include <vector>

class TklEntities;

class TklDesignCADStream : public TklDimensionCADStream {
 public:
  // Opens the root group. The listener's handler hears picks of owned groups.
  explicit TklDesignCADStream(TklObject* listener = nullptr, const TklHandler& handler = {});
  // Frees the groups still open (a recording that failed).
  ~TklDesignCADStream() override;

  // The open groups, the root first; EklListIndexError outside them.
  virtual TklEntities* Group(int index) const;
  virtual int GroupCount() const { return static_cast<int>(groups_.size()); }
  // A new group, now the current one.
  virtual TklEntities* OpenGroup();
  // Takes the current group out of the open list and appends it to the
  // group that is current after it; answers the closed group.
  virtual TklEntities* CloseGroup();
  virtual TklEntities* CurrentGroup() const { return groups_.empty() ? nullptr : groups_.back(); }
  // Closes and hands over the root group at the end of a recording.
  virtual TklOwnedEntity<TklEntities> Result();
  virtual void AddToCurrentGroup(TklEntity* entity);
  // Into the open dimension group when there is one, else the current group.
  virtual void AddDimension(TklEntity* dimension);

  // The recording entry points; a failing producer propagates its error and
  // nothing is returned.
  static TklOwnedEntity<TklEntities> RecordEntitiesFor(TklObject* listener, const TklHandler& handler,
                                                       const TklEntityProducer& producer);
  static TklOwnedEntity<TklEntities> RecordEntities(const TklEntityProducer& producer);

  void MoveTo(const TqmPointRec& point) override;
  void LineTo(const TqmPointRec& point) override;
  void DrawText(const std::string& text, const TqmPointRec& anchor, int xOffset, int yOffset, double margin,
                TklAlignment horizontal, TklAlignment vertical) override;
  void DrawFrameText(const TqmLineRec& line, const std::string& text, double margin, TklAlignment horizontal,
                     TklAlignment vertical) override;
  void DrawFace(const TqmPointListRec& points) override;
  void DrawPolyline(TklPolygon* polygon, bool keep) override;
  void DrawPolygon(TklPolygon* polygon, bool keep) override;
  void DrawCircleThrough3Points(const TqmPointRec& p1, const TqmPointRec& p2, const TqmPointRec& p3) override;
  void DrawCircle(const TqmPointRec& centre, const TqmVectorRec& normal, double radius) override;
  void DrawArcThrough3Points(const TqmPointRec& centre, const TqmPointRec& start, const TqmPointRec& end) override;
  void DrawArc(const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start, const TqmPointRec& end,
               double radius) override;
  // Adopts the entity (it must be a TklEntity: EklInvalidTypeError and
  // nothing recorded otherwise); it is neither drawn nor freed.
  TklCADEntity* AddEntity(TklCADEntity* entity, bool keep) override;
  // Each dimension operation records its dimension entity through
  // AddDimension and returns it.
  TklDimensionEntity* AddFloatDimension(const std::string& name, const TklUnit* unit, double value,
                                        const TklMeasurement* measurement) override;
  TklDimensionEntity* AddDialogDimension(const std::string& name, TklEventObject* value,
                                         std::unique_ptr<TklEventObject> dialogHandler) override;
  // A dimension group recorded in the current group; the dimensions added
  // until EndDimensionGroup go into it.
  TklDimensionEntities* BeginDimensionGroup(const std::string& name) override;
  // Answers the open dimension group and closes it (it stays recorded).
  TklDimensionEntities* EndDimensionGroup() override;
  void DrawWithColorPacket(TklDrawColorPacket* packet, const TklDrawMethod& producer) override;
  void DrawOwnedGroup(TklEventObject* tag, TklEventObject* owner, const TklGroupProducer& producer) override;
  void DrawGroup(TklEventObject* tag, TklEventObject* owner, const TklGroupProducer& producer) override;

  const TqmPointRec& PenPosition() const { return pen_; }
  TklEntities* OpenDimensionGroup() const { return dimensionGroup_; }

 protected:
  // The dimension operations record their group here: it becomes the open
  // dimension group (already recorded in the current group by the caller).
  void SetOpenDimensionGroup(TklEntities* group) { dimensionGroup_ = group; }

 private:
  // Opens a group, runs the producer and closes the group, also on failure.
  TklEntities* RecordGroup(TklEventObject* tag, TklEventObject* owner, const TklGroupProducer& producer);
  // Adds the entity to the current group and hands it back.
  template <class T>
  T* Record(T* entity) {
    AddToCurrentGroup(entity);
    return entity;
  }

  // Records the dimension through AddDimension and hands it back.
  TklDimensionEntity* TakeDimension(TklDimensionEntity* dimension) override;

  TqmPointRec pen_ = TqmPointRec().Make(0, 0, 0);
  std::vector<TklEntities*> groups_;
  TklObject* listener_;
  TklHandler handler_;
  TklEntities* dimensionGroup_ = nullptr;
};
