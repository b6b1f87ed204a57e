#pragma once
// The intervals of a line that lie inside a planar face polygon. The walk
// goes round the polygon once, in its own plane frame (where it winds
// counter-clockwise), records every place where the boundary meets the line
// (crossing an edge, passing through or touching a vertex, running along
// the line), decides at each whether the line goes outside there, and pairs
// the places nearest first into inside intervals along the line. The whole
// infinite line is examined, so distances may lie beyond the line's ends.
//
// Callers make the object, Compute, read the pairs (or LeavesPolygon) and
// free it; it owns everything it made and is private to the thread that
// made it.

#include "drawing/KelFacePolygon.h"
#include "foundation/KelCollection.h"
#include "foundation/KelLine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TklPLCrossingPoints;
class TklPLCrossings;
class TklStream;

class TklPLCrossingBase : public TklEventObject {
 public:
  TklPLCrossingBase();
  // From a process-wide counter; only labels reports.
  std::int32_t Serial() const { return serial_; }
  std::string ReportText() const;
  virtual void WriteReport(TklStream& stream) const { (void)stream; }

 private:
  std::int32_t serial_;
};

// Roles: unpaired, start and end of a pair. Sides: backwards and forwards
// along the line.
enum TklCrossingRole : std::uint8_t { kUnpaired = 0, kPairStart = 1, kPairEnd = 2 };
enum TklCrossingSide : std::uint8_t { kBackward = 1, kForward = 2 };
// Kinds of single point: at a vertex, or inside an edge.
enum TklCrossingKind : std::uint8_t { kAtVertex = 0, kInsideEdge = 1 };

class TklPLCrossingPoint : public TklPLCrossingBase {
 public:
  explicit TklPLCrossingPoint(TklPLCrossings* crossings);
  ~TklPLCrossingPoint() override;

  TklPLCrossings* Crossings() const { return crossings_; }
  std::uint8_t Role() const { return role_; }
  void SetRole(std::uint8_t role) { role_ = role; }
  const TklFacePolygon* Polygon() const;
  TklSurfaceModel* PolygonModel() const;

  // With the own role.
  int VertexIndex() const { return VertexIndexFor(role_); }
  TqmPointRec Position() const { return PositionFor(role_); }
  double Distance() const { return DistanceFor(role_); }
  double Fraction() const { return FractionFor(role_); }
  std::uint8_t Kind() const { return KindFor(role_); }

  // The polygon's neighbour faces at the vertex index, before and after it.
  TklFacePolygon* NeighbourAtIndex() const;
  TklFacePolygon* NeighbourBefore() const;
  TklFacePolygon* NeighbourAfter() const;
  // The faces meeting at this place, filled on request; empty here.
  virtual const TklFaces& AdjacentFaces();

  virtual int VertexIndexFor(std::uint8_t role) const = 0;
  virtual TqmPointRec PositionFor(std::uint8_t role) const = 0;
  // Signed, from the line's start.
  virtual double DistanceFor(std::uint8_t role) const = 0;
  virtual double FractionFor(std::uint8_t role) const = 0;
  virtual bool LeadsOutside(std::uint8_t side) const = 0;
  virtual std::uint8_t KindFor(std::uint8_t role) const = 0;
  // Adds the points that bound inside intervals here.
  virtual void AddEffectiveTo(TklPLCrossingPoints& list) { (void)list; }
  // The same position, and the other's polygon meets this place.
  bool SamePlaceAs(TklPLCrossingPoint& other);
  virtual int OutsideCount() const = 0;

 protected:
  TklFaces& ClearedFaces();

 private:
  TklPLCrossings* crossings_;
  std::unique_ptr<TklFaces> faces_;
  std::uint8_t role_ = kUnpaired;
};

class TklPLCrossingSinglePoint : public TklPLCrossingPoint {
 public:
  TklPLCrossingSinglePoint(TklPLCrossings* crossings, std::uint8_t kind, int index, const TqmPointRec& position);

  void WriteReport(TklStream& stream) const override;
  const TklFaces& AdjacentFaces() override;
  int VertexIndexFor(std::uint8_t) const override { return index_; }
  TqmPointRec PositionFor(std::uint8_t) const override { return position_; }
  double DistanceFor(std::uint8_t role) const override;
  double FractionFor(std::uint8_t role) const override;
  bool LeadsOutside(std::uint8_t side) const override;
  std::uint8_t KindFor(std::uint8_t) const override { return kind_; }
  void AddEffectiveTo(TklPLCrossingPoints& list) override;
  int OutsideCount() const override { return LeadsOutside(kBackward) || LeadsOutside(kForward) ? 1 : 0; }

 private:
  TqmPointRec position_;
  int index_;
  std::uint8_t kind_;
};

// A stretch of the boundary on the line, from vertex First to vertex Second
// (the same vertex where the boundary only touches the line).
class TklPLCrossingLinePoint : public TklPLCrossingPoint {
 public:
  TklPLCrossingLinePoint(TklPLCrossings* crossings, std::unique_ptr<TklPLCrossingSinglePoint> first,
                         std::unique_ptr<TklPLCrossingSinglePoint> second);

  TklPLCrossingSinglePoint* First() const { return first_.get(); }
  TklPLCrossingSinglePoint* Second() const { return second_.get(); }

  void WriteReport(TklStream& stream) const override;
  const TklFaces& AdjacentFaces() override;
  int VertexIndexFor(std::uint8_t role) const override { return Of(role).VertexIndexFor(role); }
  TqmPointRec PositionFor(std::uint8_t role) const override { return Of(role).PositionFor(role); }
  double DistanceFor(std::uint8_t role) const override { return Of(role).DistanceFor(role); }
  double FractionFor(std::uint8_t role) const override { return Of(role).FractionFor(role); }
  bool LeadsOutside(std::uint8_t side) const override { return Of(side).LeadsOutside(side); }
  std::uint8_t KindFor(std::uint8_t role) const override { return Of(role).KindFor(role); }
  // First where the line comes from outside, Second where it goes outside.
  void AddEffectiveTo(TklPLCrossingPoints& list) override;
  int OutsideCount() const override;

 private:
  TklPLCrossingSinglePoint& Of(std::uint8_t roleOrSide) const { return roleOrSide == 1 ? *first_ : *second_; }

  std::unique_ptr<TklPLCrossingSinglePoint> first_;
  std::unique_ptr<TklPLCrossingSinglePoint> second_;
};

// One inside interval, from Start to End.
class TklPLCrossingPair : public TklPLCrossingBase {
 public:
  TklPLCrossingPair(TklPLCrossings* crossings, TklPLCrossingPoint* start, TklPLCrossingPoint* end);

  void WriteReport(TklStream& stream) const override;
  TklPLCrossingPoint* Start() const { return start_; }
  TklPLCrossingPoint* End() const { return end_; }
  int StartIndex() const { return start_->VertexIndex(); }
  TqmPointRec StartPosition() const { return start_->Position(); }
  double StartDistance() const { return start_->Distance(); }
  double StartFraction() const { return start_->Fraction(); }
  int EndIndex() const { return end_->VertexIndex(); }
  TqmPointRec EndPosition() const { return end_->Position(); }
  double EndDistance() const { return end_->Distance(); }
  double EndFraction() const { return end_->Fraction(); }
  const TqmLineRec& Line() const;
  TqmVectorRec LineDirection() const;
  bool Involves(const TklPLCrossingPoint* point) const { return point == start_ || point == end_; }

 private:
  TklPLCrossings* crossings_;
  TklPLCrossingPoint* start_;
  TklPLCrossingPoint* end_;
};

// A list that refers to crossing points.
class TklPLCrossingPoints : public TklCollection {
 public:
  TklPLCrossingPoints() : TklCollection(typeid(TklPLCrossingPoint)) {}
  int AddPoint(TklPLCrossingPoint* point) { return Add(point); }
  TklPLCrossingPoint* Point(int index) const { return ItemAs<TklPLCrossingPoint>(index); }
  // Every point is where the one before it is; true when empty.
  bool AllAtOnePlace() const;

 protected:
  std::unique_ptr<TklCollection> NewEmpty() const override { return std::make_unique<TklPLCrossingPoints>(); }
};

// Boxes round runs of a polygon's vertices, in a balanced tree over their
// order, so that a line's walk round the polygon can pass a whole run the
// line surely does not reach: many lines tested against one polygon then
// cost what each line meets, not the whole outline each. Made from the
// polygon in its plane frame; the vertices must not change afterwards.
class TklOutlineBoxes {
 public:
  explicit TklOutlineBoxes(const TklFacePolygon& planeClone);
  int VertexCount() const { return count_; }
  // The first position from From to To (positions wrap round the outline,
  // past the last vertex or below 0) whose vertex is not surely on the given
  // side of the line; To + 1 when all are. From itself for a side other than
  // 1 or 2, or an outline without vertices.
  int FirstNotSurelyOn(int from, int to, int side, const TklLineSides& sides) const;

 private:
  int FirstNotSurelyIn(int node, int nodeFirst, int nodeLast, int from, int to, int side,
                       const TklLineSides& sides) const;

  int count_ = 0;
  int leaves_ = 1;
  // Per node of the tree (node 1 the root, node k's halves 2k and 2k + 1).
  std::vector<TqmCoords4> low_;
  std::vector<TqmCoords4> high_;
};

class TklPLCrossings : public TklPLCrossingBase {
 public:
  TklPLCrossings(const TklFacePolygon* polygon, const TqmLineRec& line);
  // With the polygon already taken into its plane frame, so that many lines
  // can be tested against one polygon; the clone must outlive this object.
  TklPLCrossings(const TklFacePolygon* polygon, const TqmLineRec& line, const TklFacePolygon& planeClone,
                 const TqmMatrixRec& planeFrame);
  ~TklPLCrossings() override;

  void WriteReport(TklStream& stream) const override;
  const TklFacePolygon* Polygon() const { return polygon_; }
  const TqmLineRec& Line() const { return line_; }
  const TqmLineRec& LocalLine() const { return localLine_; }
  const TqmMatrixRec& PlaneFrame() const { return frame_; }
  // The polygon in its plane frame.
  const TklFacePolygon& PlaneClone() const { return *clone_; }
  TqmVectorRec LineDirection() const { return line_.UnitDirection(); }
  // Boxes made from the plane clone, kept by the caller while this object
  // computes: the walk then passes the runs of vertices the line surely
  // does not reach, with the same result.
  void UseOutlineBoxes(const TklOutlineBoxes* boxes) { boxes_ = boxes; }

  // FindCrossings, then MakePairs when it found any; false for a polygon of
  // fewer than 3 vertices or one lying wholly on the line.
  bool Compute();
  // The list is rebuilt from every point in order.
  TklPLCrossingPoints& EffectivePoints();

  std::unique_ptr<TklPLCrossingSinglePoint> MakeSinglePoint(const TqmPointRec& localPoint, int index,
                                                            std::uint8_t kind);
  std::unique_ptr<TklPLCrossingLinePoint> MakeLinePoint(std::unique_ptr<TklPLCrossingSinglePoint> first,
                                                        std::unique_ptr<TklPLCrossingSinglePoint> second);
  TklPLCrossingSinglePoint* AddSinglePoint(const TqmPointRec& localPoint, int index, std::uint8_t kind);
  // The one nearer the line's start becomes First (A when equal).
  TklPLCrossingLinePoint* AddLinePoint(std::unique_ptr<TklPLCrossingSinglePoint> a,
                                       std::unique_ptr<TklPLCrossingSinglePoint> b);

  TklPLCrossingPoint* AddPoint(std::unique_ptr<TklPLCrossingPoint> point);
  int PointCount() const { return static_cast<int>(points_.size()); }
  TklPLCrossingPoint* Point(int index) const { return points_.at(static_cast<std::size_t>(index)).get(); }
  TklPLCrossingLinePoint* AddLinePointEntry(std::unique_ptr<TklPLCrossingLinePoint> linePoint);
  int LinePointCount() const { return static_cast<int>(linePoints_.size()); }
  TklPLCrossingLinePoint* LinePoint(int index) const { return linePoints_.at(static_cast<std::size_t>(index)); }
  TklPLCrossingPair* AddPair(std::unique_ptr<TklPLCrossingPair> pair);
  int PairCount() const { return static_cast<int>(pairs_.size()); }
  TklPLCrossingPair* Pair(int index) const { return pairs_.at(static_cast<std::size_t>(index)).get(); }

  bool FindCrossings();
  // The first vertex off the line, with its side; false when all lie on it.
  bool FirstOffLineVertex(int& side, int& index, TqmPointRec& point) const;
  // The vertices nearest and farthest along the line; false without vertices.
  bool ExtremeVertices(int& minIndex, TqmPointRec& minPoint, double& minDistance, int& maxIndex,
                       TqmPointRec& maxPoint, double& maxDistance) const;
  // The last vertex of the run on the line starting at Index, and the side
  // of the vertex after it.
  bool RunEnd(int startIndex, int index, int& side, int& lastIndex) const;
  void MakePairs();
  // The unpaired effective point nearest the line's start, Except apart; of
  // equal distances the later one; none when there is none.
  TklPLCrossingPoint* NearestUnpaired(std::uint8_t role, const TklPLCrossingPoint* except);
  bool IsPaired(const TklPLCrossingPoint* point) const;
  bool HasPoint(const TklPLCrossingPoint* point) const;
  bool HasPair(const TklPLCrossingPair* pair) const;
  // For a segment whose ends lie on the boundary: true unless the inside
  // intervals cover the whole segment.
  bool LeavesPolygon() const;
  int OutsideCount() const;
  // Whether the line leaves the polygon at vertex Index going to the side.
  bool LeavesAtVertex(int index, std::uint8_t side) const;

  void WritePoints(TklStream& stream) const;
  void WritePairs(TklStream& stream) const;

 private:
  int SideAt(int index) const;

  const TklFacePolygon* polygon_;
  TqmLineRec line_;
  std::unique_ptr<TklFacePolygon> ownClone_;
  const TklFacePolygon* clone_;
  TqmMatrixRec frame_;
  TqmLineRec localLine_;
  std::vector<int> sides_;
  // With outline boxes the sides are asked of the line as the walk needs
  // them, instead of all at once.
  const TklOutlineBoxes* boxes_ = nullptr;
  std::optional<TklLineSides> lineSides_;
  std::vector<std::unique_ptr<TklPLCrossingPoint>> points_;
  std::vector<TklPLCrossingLinePoint*> linePoints_;
  std::vector<std::unique_ptr<TklPLCrossingPair>> pairs_;
  std::unique_ptr<TklPLCrossingPoints> effective_;
};
