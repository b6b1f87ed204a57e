#pragma once
// Planar faces of surface models. A face is a fillet polygon whose vertices
// each stand for the edge that starts at them: whether that edge is drawn
// (the edge flag) and which vertex of the neighbouring face runs the same
// edge the other way (the partner). For a linked edge from V(i) to V(i+1) of
// face A, its partner W(k) of face B lies at V(i+1) and W(k+1) at V(i).
//
// Partner references are kept consistent when vertices go: a vertex that is
// destroyed clears every partner reference made to it, so freeing a face
// leaves its neighbours unlinked instead of pointing at freed vertices.
// Setting partners is not thread-safe: worker threads copy faces with
// Clone, which copies no partner.

#include "drawing/KelFilletPolygon.h"
#include "foundation/KelCollection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TklFacePolygon;
class TklFacePositionOptions;
class TklObjectBlock;
class TklPolygon;
class TklSurfaceModel;

class TklFacePolygonVertex : public TklRadiusPolygonVertex {
 public:
  // At the origin, in no face, unlinked, edge flag false; the next serial number.
  TklFacePolygonVertex();
  TklFacePolygonVertex(TklFacePolygon* face, bool edgeFlag, TklFacePolygonVertex* partner, const TqmPointRec& point,
                       double radius);
  ~TklFacePolygonVertex() override;

  // A new default vertex made in the block while it has room, else on the
  // heap; either way freed as any vertex is.
  static std::unique_ptr<TklFacePolygonVertex> MakeIn(TklObjectBlock* block);

  std::unique_ptr<TklPolygonVertex> NewInstance() const override { return std::make_unique<TklFacePolygonVertex>(); }
  TklObjectBlock* MadeInBlock() const override { return block_; }
  // Point, radius and edge flag; the partner is not copied. The other must
  // be a face vertex.
  void Assign(const TklPolygonVertex& other) override;
  // As Assign, and the partner too (one way: the partner is not told).
  std::unique_ptr<TklFacePolygonVertex> CloneLinked() const;
  void AssignLinked(const TklFacePolygonVertex& other);
  void Setup(TklFacePolygon* face, const TqmPointRec& point, bool edgeFlag, TklFacePolygonVertex* partner,
             double radius);

  TklFacePolygon* Face() const { return face_; }
  void SetFace(TklFacePolygon* face) { face_ = face; }
  TklSurfaceModel* SurfaceModel() const;
  bool EdgeFlag() const { return edgeFlag_; }
  void SetEdgeFlag(bool edgeFlag) { edgeFlag_ = edgeFlag; }
  std::int32_t Serial() const { return serial_; }

  TklFacePolygonVertex* Partner() const { return partner_; }
  // One way; LinkEdge of the face links both.
  void SetPartner(TklFacePolygonVertex* partner);
  // Asks for the memory SetPartner changes, ahead of a pass that links
  // vertices lying anywhere.
  void ReadAheadLinks() const {
    __builtin_prefetch(&partner_, 1);
    __builtin_prefetch(&moreReferrers_, 1);
  }
  TklFacePolygon* PartnerFace() const;
  void ReplacePartner(const TklFacePolygonVertex* oldPartner, TklFacePolygonVertex* newPartner);
  virtual void PartnerChangedHook(const TklFacePolygonVertex* oldPartner, TklFacePolygonVertex* newPartner) {
    (void)oldPartner;
    (void)newPartner;
  }

  // The angle about the edge from this face's inside to the partner face's
  // inside, 0..2 pi; false without a partner face.
  bool EdgeAngle(double& angle) const;
  bool OppositeEdgeAngle(double& angle) const;
  bool EdgeAngleAtLeastPi() const;
  bool EdgeAngleBelowPi() const { return !EdgeAngleAtLeastPi(); }
  TqmVectorRec EdgeDirection() const;
  TqmLineRec EdgeLine() const;
  TklFacePolygonVertex* PreviousVertex() const;
  TklFacePolygonVertex* NextVertex() const;
  // Unlinked, or the partner's partner is this vertex.
  bool CheckLinks() const;

 private:
  void AddReferrer(TklFacePolygonVertex* vertex);
  void RemoveReferrer(TklFacePolygonVertex* vertex);

  TklFacePolygon* face_ = nullptr;
  TklFacePolygonVertex* partner_ = nullptr;
  // The vertices whose partner is this one, in the order they took it:
  // almost always one, kept in the vertex, so a link allocates nothing;
  // the others in a list of their own, made when a second one comes.
  TklFacePolygonVertex* firstReferrer_ = nullptr;
  std::unique_ptr<std::vector<TklFacePolygonVertex*>> moreReferrers_;
  TklObjectBlock* block_ = nullptr;
  bool edgeFlag_ = false;
  std::int32_t serial_;
};

// Triangles of a face, owned by the list.
using TklTriangleList = std::vector<std::unique_ptr<TklPolygon>>;

class TklFacePolygon : public TklFilletPolygon {
 public:
  // An empty closed face; the next serial number.
  TklFacePolygon();
  // An empty face of the model, not added to it.
  explicit TklFacePolygon(TklSurfaceModel* model);
  // A face through the polygon's points and radii.
  static std::unique_ptr<TklFacePolygon> CreateFromPolygon(const TklFilletPolygon& polygon);

  std::unique_ptr<TklVertexPolygon> NewInstance() const override { return std::make_unique<TklFacePolygon>(); }
  std::unique_ptr<TklFacePolygon> CloneFace() const;
  // Points, radii, edge flags, closed flag, model and name; no partners.
  // The other must be a face.
  void Assign(const TklVertexPolygon& other) override;
  // As Assign, with every vertex's partner (one way).
  std::unique_ptr<TklFacePolygon> CloneLinked() const;
  void AssignLinked(const TklFacePolygon& other);
  // As CloneLinked, but no vertex takes a partner: for a caller that links
  // the copy itself. The vertices are made in the block while it has room.
  std::unique_ptr<TklFacePolygon> CloneUnlinked(TklObjectBlock* block = nullptr) const;
  // The vertex must be a face vertex; it becomes this face's.
  int AddVertex(std::unique_ptr<TklPolygonVertex> vertex) override;
  // Each edge keeps its flag and partner; the normal turns round.
  void ReverseVertices() override;
  void WriteReport(TklStream& stream) const override;
  // A drawn, unlinked face vertex.
  int AddRadiusVertex(const TqmPointRec& point, double radius) override;

  TklSurfaceModel* SurfaceModel() const { return model_; }
  void SetSurfaceModel(TklSurfaceModel* model) { model_ = model; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  std::int32_t Serial() const { return serial_; }

  // ---- Vertices and links
  // The vertex as a face vertex (EklInvalidTypeError otherwise); none when empty.
  TklFacePolygonVertex* FaceVertex(int index) const;
  bool EdgeFlag(int index) const;
  int AddFaceVertex(const TqmPointRec& point, bool edgeFlag, TklFacePolygonVertex* partner, double radius);
  int AddFaceVertexXYZ(double x, double y, double z, bool edgeFlag, TklFacePolygonVertex* partner, double radius);
  // The two vertices become each other's partners.
  void LinkEdge(int index, TklFacePolygon* otherFace, int otherIndex);
  void ReplacePartner(const TklFacePolygonVertex* oldPartner, TklFacePolygonVertex* newPartner);
  void PartnerChangedHookAll(const TklFacePolygonVertex* oldPartner, TklFacePolygonVertex* newPartner);
  int NeighbourCount() const { return VertexCount(); }
  TklFacePolygon* Neighbour(int index) const;
  int IndexOfNeighbour(const TklFacePolygon* face) const;
  bool HasNeighbour(const TklFacePolygon* face) const { return IndexOfNeighbour(face) >= 0; }
  bool NeighboursAdjacent(const TklFacePolygon* face, const TklFacePolygon* other) const;
  TklFacePolygonVertex* VertexTowards(const TklFacePolygon* face, int& index) const;
  bool CheckLinks() const;

  // ---- Shared edges and edge angles
  TqmLineRec SharedEdgeLine(const TklFacePolygon* face, const TklFacePolygon* other) const;
  TqmPointRec SharedEdgeStart(const TklFacePolygon* face, const TklFacePolygon* other) const;
  TqmVectorRec SharedEdgeDirection(const TklFacePolygon* face, const TklFacePolygon* other) const;
  bool EdgeAngleWith(const TklFacePolygon* face, double& angle) const;
  bool OppositeEdgeAngleWith(const TklFacePolygon* face, double& angle) const;
  bool EdgeAngleWithAtLeastPi(const TklFacePolygon* face) const;
  bool EdgeAngleWithBelowPi(const TklFacePolygon* face) const { return !EdgeAngleWithAtLeastPi(face); }

  // ---- Planes and lines
  // The polygon's common local Z in this face's first corner frame; false
  // for 2 points or fewer or when they do not lie in one parallel plane.
  bool PlaneOffsetOf(const TklFilletPolygon& polygon, double& z) const;
  bool IsCoplanarWith(const TklFilletPolygon& polygon) const;
  // Where the polygon's plane crosses this face's plane, between the first
  // two distinct edge hits.
  bool PlaneCrossingSegment(const TklFilletPolygon& polygon, TqmLineRec& line) const;
  // Where the infinite line meets the plane; false when parallel.
  bool IntersectLine(const TqmLineRec& line, TqmPointRec& point) const;
  bool ClassifyLineHit(const TqmLineRec& line, TqmPointRec& point, int& index, TklPointClass& pointClass) const;
  // 0 for a face of 3 vertices or fewer; else 1 on the plane, 3 on the
  // normal's side, 2 behind.
  int SideOfPlane(const TqmPointRec& point) const;

  // ---- Position frames
  // A frame at the point moved by the options' steps (none without
  // options), X along D1 and D2 in its XY plane; D2 is negated at a reflex
  // corner. The second steps of modes 5 to 8 go along the part of D2 at
  // right angles to D1.
  TqmMatrixRec PositionFrame(int index, const TqmPointRec& point, const TklFacePositionOptions* options,
                             const TqmVectorRec& firstDirection, const TqmVectorRec& secondDirection) const;
  // At vertex Index: along the outgoing edge, or back along the incoming one.
  TqmMatrixRec PositionFrameOnEdge(int index, const TklFacePositionOptions* options) const;
  TqmMatrixRec PositionFrameOnIncomingEdge(int index, const TklFacePositionOptions* options) const;
  // At the edge shared with Face, starting where the edge meets Other (or
  // at the shared edge's start without Other); the identity when Other is
  // no neighbour beside that edge. Without Face: on edge 0.
  TqmMatrixRec SharedEdgePositionFrame(const TklFacePolygon* face, const TklFacePolygon* other,
                                       const TklFacePositionOptions* options) const;
  TqmMatrixRec SharedEdgeFrame(const TklFacePolygon* face, const TklFacePolygon* other) const {
    return SharedEdgePositionFrame(face, other, nullptr);
  }

  // ---- Making things of it
  std::unique_ptr<TklPolygon> AsPointPolygon() const;
  void Triangulate(TklTriangleList& list) const { TriangulateInto(list); }
  // A fan around a moving apex, each triangle with the face's winding; a
  // diagonal that leaves the face moves the apex, degenerate triangles are
  // skipped. Each diagonal's test passes the runs of the outline its line
  // surely misses by their boxes; without them (PassRunsByBoxes false) it
  // walks every vertex, to the same triangles.
  void TriangulateInto(TklTriangleList& list, bool passRunsByBoxes = true) const;
  // A closed solid: "BACK" (this face reversed), "FRONT" (moved by
  // Distance along Direction) and one side face per edge named by its
  // number, every edge linked.
  std::unique_ptr<TklSurfaceModel> Extrude(const TqmVectorRec& direction, double distance) const;
  // Reverses the list keeping vertex 0 first; flags and partners stay.
  void ReverseVertexList();

 private:
  void AssignVertices(const TklFacePolygon& other, bool withPartners, TklObjectBlock* block = nullptr);

  TklSurfaceModel* model_ = nullptr;
  std::string name_;
  std::int32_t serial_;
};

class TklFaces : public TklCollection {
 public:
  TklFaces() : TklCollection(typeid(TklFacePolygon)) {}
  int AddFace(TklFacePolygon* face) { return Add(face); }
  // The item as a face (EklInvalidTypeError otherwise).
  TklFacePolygon* Face(int index) const;

 protected:
  std::unique_ptr<TklCollection> NewEmpty() const override { return std::make_unique<TklFaces>(); }
};
