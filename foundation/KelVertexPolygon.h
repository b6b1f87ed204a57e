#pragma once
// Closed polygons held as an owned list of vertex objects: the base of the
// drawing model's fillet and face polygons.
//
// The polygon keeps its vertices in a plain array; a vertex freed by anyone
// takes itself out of it as it goes, as a list watching its items would,
// without a connection record per vertex.
//
// Vertex indexes are cyclic: -1 is the last vertex and VertexCount the
// first. An empty polygon has no valid index: WrapIndex gives -1 and Vertex
// gives none.

#include "foundation/KelMatrix.h"
#include "foundation/KelObject.h"
#include "foundation/KelVector.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TklCollection;
class TklStream;
class TklText;
class TklVertexPolygon;

class TklPolygonVertex : public TklEventObject {
 public:
  // At the origin, in no polygon.
  TklPolygonVertex() = default;
  explicit TklPolygonVertex(const TqmPointRec& point) : point_(point) {}
  ~TklPolygonVertex() override;

  // The texts "POINT_STR" and "RADIUS_STR"; registered by the module start-up.
  static void RegisterTexts();
  static void ForgetTexts();
  // The current wordings ("Point", "Radius" by default).
  static std::string PointText();
  static std::string RadiusText();

  // The virtual constructor: a new default vertex of this object's class.
  virtual std::unique_ptr<TklPolygonVertex> NewInstance() const { return std::make_unique<TklPolygonVertex>(); }
  std::unique_ptr<TklPolygonVertex> Clone() const;
  // Copies the point; subclasses copy their own fields after checking the
  // other's class (EklInvalidTypeError).
  virtual void Assign(const TklPolygonVertex& other);

  const TqmPointRec& Point() const { return point_; }
  // Asks for the memory of the vertex's class and point, ahead of a pass
  // that reads vertices lying anywhere.
  void ReadAheadPoint() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&point_);
  }
  virtual void SetPoint(const TqmPointRec& point);
  // Called after every change of the point.
  virtual void PointChanged() {}

  TklVertexPolygon* Polygon() const { return polygon_; }
  void SetPolygon(TklVertexPolygon* polygon) { polygon_ = polygon; }
  // The index in the polygon, -1 without one.
  int IndexInPolygon() const;

  virtual void ScaleAbout(const TqmPointRec& centre, double factor);
  virtual void Transform(const TqmMatrixRec& matrix);
  // "Point:" and the point, on the current line.
  virtual void WriteReport(TklStream& stream) const;

  // The vertex leaves its polygon's list first, then announces its end.
  void SignalDestroyed(TklSIGArgs* callerArgs = nullptr) override;

 private:
  friend class TklVertexPolygon;

  // Whether the polygon's list holds this vertex; the polygon stays named
  // after the vertex has left it, as it always did. First, so that it fills
  // the room the event object's fields leave before the next eight bytes.
  bool listed_ = false;
  TklVertexPolygon* polygon_ = nullptr;
  TqmPointRec point_;
};

// A vertex with a fillet radius.
class TklRadiusPolygonVertex : public TklPolygonVertex {
 public:
  TklRadiusPolygonVertex() = default;
  TklRadiusPolygonVertex(const TqmPointRec& point, double radius) : TklPolygonVertex(point), radius_(radius) {}

  std::unique_ptr<TklPolygonVertex> NewInstance() const override { return std::make_unique<TklRadiusPolygonVertex>(); }
  // The other must be a radius vertex.
  void Assign(const TklPolygonVertex& other) override;

  double Radius() const { return radius_; }
  void SetRadius(double radius) { radius_ = radius; }

  // The radius scales with the point; a transformation keeps it.
  void ScaleAbout(const TqmPointRec& centre, double factor) override;
  // The point's report, then "Radius: " and the radius.
  void WriteReport(TklStream& stream) const override;

 protected:
  // Assign, for a caller that has checked the other's class itself.
  void AssignRadiusVertex(const TklRadiusPolygonVertex& other);

 private:
  double radius_ = 0;
};

class TklVertexPolygon : public TklEventObject {
 public:
  TklVertexPolygon();
  ~TklVertexPolygon() override;

  // The virtual constructor: a new empty polygon of this object's class.
  virtual std::unique_ptr<TklVertexPolygon> NewInstance() const { return std::make_unique<TklVertexPolygon>(); }
  std::unique_ptr<TklVertexPolygon> Clone() const;
  // The other's points: surplus vertices are freed, vertex i assigns from
  // the other's vertex i, missing ones are clones of the other's.
  virtual void Assign(const TklVertexPolygon& other);

  // The report captured as one line.
  std::string ReportText() const;
  // Runs the writer on a string stream and answers its text.
  static std::string CaptureText(const std::function<void(TklStream&)>& writer);
  virtual void WriteReport(TklStream& stream) const;

  void ClearVertices();
  virtual void VerticesChanged() {}
  int WrapIndex(int index) const;
  int VertexCount() const { return static_cast<int>(vertices_.size() - front_); }
  // None for an empty polygon.
  TklPolygonVertex* Vertex(int index) const {
    // Most indices are in range already: wrapped only when not.
    const int i = index >= 0 && index < VertexCount() ? index : WrapIndex(index);
    return i < 0 ? nullptr : vertices_[front_ + static_cast<std::size_t>(i)];
  }
  // Room for this many vertices in all, so adding them moves nothing.
  void ReserveVertices(int count);
  // Appends the vertex, which the polygon owns from then on; its index.
  virtual int AddVertex(std::unique_ptr<TklPolygonVertex> vertex);
  bool ContainsVertex(const TklPolygonVertex* vertex) const;
  int IndexOfVertex(const TklPolygonVertex* vertex) const;
  // Frees the vertex at the index.
  void FreeVertexAt(int index);

  virtual void Transform(const TqmMatrixRec& matrix);
  virtual void ScaleAbout(const TqmPointRec& centre, double factor);
  // The first vertex stays first and the others follow in reverse order.
  virtual void ReverseVertices();

 protected:
  // Reverses the list and moves the new last vertex to the front.
  void ReverseKeepingFirst();
  // Plain reversal of the list.
  void ReverseList();

 private:
  friend class TklPolygonVertex;
  // A listed vertex is going: each of its entries leaves the list.
  void Forget(TklPolygonVertex* vertex);
  // Frees every vertex from the front, each taken out of the list before
  // it goes, so that anything looking on sees the rest.
  void FreeVertices();

  std::vector<TklPolygonVertex*> vertices_;
  // Entries at the front already taken out by FreeVertices.
  std::size_t front_ = 0;
};
