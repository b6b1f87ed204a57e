#pragma once
// The intervals of a line that lie inside a closed surface model. Every
// place where the line meets the solid's surface is recorded once, however
// many faces meet there; faces whose plane holds the line contribute the
// stretches of their own polygon-line crossings. The places are then paired
// nearest first, as the polygon-line crossings pair theirs. The whole
// infinite line is examined.
//
// Build, Compute once, read the pairs or IsInside, free; the object owns
// what it made and is private to the thread that made it.

#include "drawing/KelPLCrossings.h"
#include "drawing/KelSurfaceModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TklSMCrossingPoints;
class TklSMCrossings;
class TklStream;

class TklSMCrossingObject : public TklEventObject {
 public:
  std::string ReportText() const;
  virtual void WriteReport(TklStream& stream) const { (void)stream; }
};

class TklSMCrossingPoint : public TklSMCrossingObject {
 public:
  explicit TklSMCrossingPoint(TklSMCrossings* crossings);

  TklSMCrossings* Crossings() const { return crossings_; }
  std::uint8_t Role() const { return role_; }
  void SetRole(std::uint8_t role) { role_ = role; }
  bool CountsFlag() const { return counts_; }
  void SetCountsFlag(bool counts) { counts_ = counts; }

  // With the own role.
  const TklFacePolygon* Face() const { return FaceFor(role_); }
  TqmPointRec Position() const { return PositionFor(role_); }
  double Distance() const { return DistanceFor(role_); }
  // The faces list, emptied.
  virtual const TklFaces& AdjacentFaces();

  virtual const TklFacePolygon* FaceFor(std::uint8_t role) const = 0;
  virtual TqmPointRec PositionFor(std::uint8_t role) const = 0;
  // Signed, from the line's start.
  virtual double DistanceFor(std::uint8_t role) const = 0;
  virtual bool Counts(std::uint8_t side) const = 0;
  // Adds the points that bound inside intervals here.
  virtual void AddEffectiveTo(TklSMCrossingPoints& list) { (void)list; }
  virtual bool IsAt(const TqmPointRec& point) const {
    (void)point;
    return false;
  }
  bool SamePlaceAs(TklSMCrossingPoint& other);
  virtual void AddedTo(TklSMCrossings* crossings) { (void)crossings; }

 private:
  TklSMCrossings* crossings_;
  std::unique_ptr<TklFaces> faces_;
  std::uint8_t role_ = kUnpaired;
  bool counts_ = true;
};

// Where the line meets one face, on its boundary (class 0) or inside (1).
class TklSMCrossingSinglePoint : public TklSMCrossingPoint {
 public:
  TklSMCrossingSinglePoint(TklSMCrossings* crossings, std::uint8_t pointClass, const TklFacePolygon* face,
                           const TqmPointRec& position);

  void WriteReport(TklStream& stream) const override;
  const TklFacePolygon* FaceFor(std::uint8_t) const override { return face_; }
  TqmPointRec PositionFor(std::uint8_t) const override { return position_; }
  double DistanceFor(std::uint8_t role) const override;
  bool Counts(std::uint8_t) const override { return CountsFlag(); }
  void AddEffectiveTo(TklSMCrossingPoints& list) override;
  bool IsAt(const TqmPointRec& point) const override { return position_.SameAs(point); }
  std::uint8_t PointClass() const { return class_; }

 private:
  TqmPointRec position_;
  const TklFacePolygon* face_;
  std::uint8_t class_;
};

// One end of an inside stretch of a face whose plane holds the line.
class TklSMPolygonCrossingPoint : public TklSMCrossingPoint {
 public:
  TklSMPolygonCrossingPoint(TklSMCrossings* crossings, TklPLCrossingPoint* plPoint, TklPLCrossingPair* plPair);

  void WriteReport(TklStream& stream) const override { plPoint_->WriteReport(stream); }
  const TklFacePolygon* FaceFor(std::uint8_t) const override { return plPoint_->Polygon(); }
  TqmPointRec PositionFor(std::uint8_t role) const override { return plPoint_->PositionFor(role); }
  double DistanceFor(std::uint8_t role) const override { return plPoint_->DistanceFor(role); }
  bool Counts(std::uint8_t side) const override { return CountsFlag() && plPoint_->LeadsOutside(side); }
  // At its stretch's start where the line comes from outside, at its end
  // where the line goes outside.
  void AddEffectiveTo(TklSMCrossingPoints& list) override;
  bool IsAt(const TqmPointRec& point) const override { return plPoint_->Position().SameAs(point); }

 private:
  TklPLCrossingPoint* plPoint_;
  TklPLCrossingPair* plPair_;
};

// The line runs inside a face that holds it, from First to Second.
class TklSMCrossingLinePoint : public TklSMCrossingPoint {
 public:
  TklSMCrossingLinePoint(TklSMCrossings* crossings, std::unique_ptr<TklSMCrossingPoint> first,
                         std::unique_ptr<TklSMCrossingPoint> second);

  TklSMCrossingPoint* First() const { return first_.get(); }
  TklSMCrossingPoint* Second() const { return second_.get(); }

  void WriteReport(TklStream& stream) const override;
  const TklFaces& AdjacentFaces() override { return Of(Role()).AdjacentFaces(); }
  const TklFacePolygon* FaceFor(std::uint8_t role) const override { return Of(role).FaceFor(role); }
  TqmPointRec PositionFor(std::uint8_t role) const override { return Of(role).PositionFor(role); }
  double DistanceFor(std::uint8_t role) const override { return Of(role).DistanceFor(role); }
  bool Counts(std::uint8_t side) const override { return Of(side).Counts(side); }
  void AddEffectiveTo(TklSMCrossingPoints& list) override;
  bool IsAt(const TqmPointRec& point) const override { return first_->IsAt(point) || second_->IsAt(point); }

 private:
  TklSMCrossingPoint& Of(std::uint8_t roleOrSide) const { return roleOrSide == 1 ? *first_ : *second_; }

  std::unique_ptr<TklSMCrossingPoint> first_;
  std::unique_ptr<TklSMCrossingPoint> second_;
};

// One inside interval, from Start to End.
class TklSMCrossingPair : public TklSMCrossingObject {
 public:
  TklSMCrossingPair(TklSMCrossings* crossings, TklSMCrossingPoint* start, TklSMCrossingPoint* end);

  void WriteReport(TklStream& stream) const override;
  TklSMCrossingPoint* Start() const { return start_; }
  TklSMCrossingPoint* End() const { return end_; }
  const TklFacePolygon* StartFace() const { return start_->Face(); }
  TqmPointRec StartPosition() const { return start_->Position(); }
  double StartDistance() const { return start_->Distance(); }
  const TklFacePolygon* EndFace() const { return end_->Face(); }
  TqmPointRec EndPosition() const { return end_->Position(); }
  double EndDistance() const { return end_->Distance(); }
  const TqmLineRec& Line() const;
  TqmVectorRec LineDirection() const;
  bool Involves(const TklSMCrossingPoint* point) const { return point == start_ || point == end_; }
  virtual void AddedTo(TklSMCrossings* crossings) { (void)crossings; }

 private:
  TklSMCrossings* crossings_;
  TklSMCrossingPoint* start_;
  TklSMCrossingPoint* end_;
};

// A list that refers to crossing points.
class TklSMCrossingPoints : public TklCollection {
 public:
  TklSMCrossingPoints() : TklCollection(typeid(TklSMCrossingPoint)) {}
  int AddPoint(TklSMCrossingPoint* point) { return Add(point); }
  TklSMCrossingPoint* Point(int index) const { return ItemAs<TklSMCrossingPoint>(index); }
  // Every point is where the one before it is; true when empty.
  bool AllAtOnePlace() const;

 protected:
  std::unique_ptr<TklCollection> NewEmpty() const override { return std::make_unique<TklSMCrossingPoints>(); }
};

class TklSMCrossings : public TklSMCrossingObject {
 public:
  TklSMCrossings(const TklSurfaceModel* model, const TqmLineRec& line);
  ~TklSMCrossings() override;

  void WriteReport(TklStream& stream) const override;
  const TklSurfaceModel* Model() const { return model_; }
  const TqmLineRec& Line() const { return line_; }
  TqmVectorRec LineDirection() const { return line_.UnitDirection(); }

  // FindCrossings, then MakePairs; meant to run once.
  void Compute();
  bool FindCrossings();
  // The stretches of faces whose plane holds the line.
  void AddInPlaneCrossings();
  // The faces the line meets, each place once.
  void AddPlaneHits();
  TklPLCrossings* KeepPLCrossings(std::unique_ptr<TklPLCrossings> crossings);
  TklSMCrossingPoints& EffectivePoints();
  // Some point is at the position (only the position is compared).
  bool HasPointAt(const TqmPointRec& point) const;

  void MakePairs();
  TklSMCrossingPoint* NearestUnpaired(std::uint8_t role, const TklSMCrossingPoint* except);
  bool IsPaired(const TklSMCrossingPoint* point) const { return point->Role() != kUnpaired; }

  std::unique_ptr<TklSMCrossingSinglePoint> MakeSinglePoint(const TqmPointRec& point, const TklFacePolygon* face,
                                                            std::uint8_t pointClass);
  std::unique_ptr<TklSMCrossingLinePoint> MakeLinePoint(std::unique_ptr<TklSMCrossingPoint> first,
                                                        std::unique_ptr<TklSMCrossingPoint> second);
  TklSMCrossingSinglePoint* AddSinglePoint(const TqmPointRec& point, const TklFacePolygon* face,
                                           std::uint8_t pointClass);
  // First stays first; kept among the points (the line-point list stays empty).
  TklSMCrossingLinePoint* AddLinePoint(std::unique_ptr<TklSMCrossingPoint> first,
                                       std::unique_ptr<TklSMCrossingPoint> second);
  TklSMCrossingPoint* AddPoint(std::unique_ptr<TklSMCrossingPoint> point);
  int PointCount() const { return static_cast<int>(points_.size()); }
  TklSMCrossingPoint* Point(int index) const { return points_.at(static_cast<std::size_t>(index)).get(); }
  bool HasPoint(const TklSMCrossingPoint* point) const;
  TklSMCrossingLinePoint* AddLinePointEntry(std::unique_ptr<TklSMCrossingLinePoint> linePoint);
  int LinePointCount() const { return static_cast<int>(linePoints_.size()); }
  TklSMCrossingLinePoint* LinePoint(int index) const { return linePoints_.at(static_cast<std::size_t>(index)); }
  TklSMCrossingPair* AddPair(std::unique_ptr<TklSMCrossingPair> pair);
  int PairCount() const { return static_cast<int>(pairs_.size()); }
  TklSMCrossingPair* Pair(int index) const { return pairs_.at(static_cast<std::size_t>(index)).get(); }
  bool HasPair(const TklSMCrossingPair* pair) const;

  // Inside an interval; OnBoundary at an interval's end; false without pairs.
  bool IsInside(const TqmPointRec& point, bool onBoundary) const;

  void WritePoints(TklStream& stream) const;
  void WritePairs(TklStream& stream) const;

 private:
  const TklSurfaceModel* model_;
  TqmLineRec line_;
  std::vector<std::unique_ptr<TklSMCrossingPoint>> points_;
  std::vector<std::unique_ptr<TklSMCrossingPair>> pairs_;
  std::vector<TklSMCrossingLinePoint*> linePoints_;
  std::unique_ptr<TklSMCrossingPoints> effective_;
  std::vector<std::unique_ptr<TklPLCrossings>> keptPL_;
};
