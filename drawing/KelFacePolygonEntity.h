#pragma once
// One face of a surface model in the entity world: it draws the face's
// drawn edges, hands out grips, moves its face, and gives snap positions.
// For snapping it keeps a current edge and a direction along it; the corner
// is where that walk starts. The entity watches its face and frees itself
// when the face goes, so the groups holding it lose it.

#include "drawing/KelEntities.h"
#include "drawing/KelFacePosition.h"

#include <cstdint>
#include <string>

class TklFacePolygon;
class TklFacePolygonVertex;
class TklLineEntity;
class TklObjectFilter;
class TklSurfaceModel;

class TklSurfaceModelCreator;

class TklFacePolygonEntity : public TklEntity {
 public:
  TklFacePolygonEntity();
  // Added to the creator's group first, then the face and its model are
  // taken and watched.
  TklFacePolygonEntity(TklSurfaceModelCreator& creator, TklFacePolygon* face);
  ~TklFacePolygonEntity() override;
  ARCLUME_ENTITY_CLASS(TklFacePolygonEntity)

  void ObjectDestroyed(TklEventObject* object) override;
  void Draw(TklCADStream& stream) override;
  bool HasReferencePoint() const override { return VertexCount() > 0; }
  TqmPointRec GetReferencePoint() const override;
  bool HasFrame() const override { return EdgeCount() > 0; }
  TqmLineRec GetFrame() const override;
  bool IsFaceEntity() const override { return true; }
  TklEntity* AsFaceEntity() override { return this; }
  void Assign(const TklEntity& source) override;
  void AddGrips(TklEntities& group) override;
  void Transform(const TqmMatrixRec& matrix) override;
  void Scale(const TqmPointRec& centre, double factor) override;

  // ---- Corner and edges (indices wrap; i the edge index, d the direction)
  // X along the current edge, XY the face plane; the identity for i < 0.
  virtual TqmMatrixRec EdgeFrame() const;
  // P(i + d).
  virtual TqmPointRec CornerPointOf() const;
  // From the corner to P(i + 1 - d).
  virtual TqmLineRec CurrentEdgeLine() const;
  // From the corner along the other edge there.
  virtual TqmLineRec OtherEdgeLine() const;
  // A unit line from the corner in the face plane, at right angles to the
  // current edge.
  virtual TqmLineRec PerpendicularLine() const;
  virtual bool HasFace() const;
  // The origin for a negative edge index.
  virtual TqmPointRec CornerPoint() const;
  virtual std::string FaceName() const;
  virtual TqmVectorRec FaceNormal() const;
  virtual TklFacePolygonVertex* CurrentFaceVertex() const;
  virtual void SetEdgeIndex(int index);
  virtual void SetDirection(std::uint8_t direction);
  int EdgeIndex() const { return edgeIndex_; }
  std::uint8_t Direction() const { return direction_; }
  virtual TklFacePolygon* NeighbourFace() const;
  // The last edge whose neighbour is Face becomes current (no signal).
  virtual void SelectEdgeTowards(const TklFacePolygon* face);
  virtual TklFacePolygon* FaceBeforeCorner() const;
  virtual TklFacePolygon* FlipIfAfter(const TklFacePolygon* face);
  virtual TklFacePolygon* FaceAfterEdge() const;
  virtual TklFacePolygon* FlipIfBefore(const TklFacePolygon* face);
  // Where the other entity's face runs the current edge back.
  virtual bool EdgeBackFrom(const TklFacePolygonEntity& other, int& index) const;
  static void FlattenFace(TklFacePolygon& face);
  // The vector points to the back of the face (local Z below the tolerance).
  static bool PointsBehind(const TklFacePolygon& face, const TqmVectorRec& vector);
  // The same, with the inverse of the face's plane frame already made.
  static bool PointsBehindFrame(const TqmMatrixRec& planeToLocal, const TqmVectorRec& vector);
  virtual int EdgeCount() const;
  virtual int VertexCount() const;
  virtual TqmPointRec VertexPoint(int index) const;
  virtual TklFacePolygonVertex* FaceVertex(int index) const;
  // The entity's own line entity set to edge Index (not a new object).
  virtual TklLineEntity* EdgeLineEntity(int index) const;
  virtual void DrawAllEdges(TklCADStream& stream) const;

  // ---- Snap positions
  virtual TqmVectorRec PositionOffset(const TklFacePositionOptions& options) const;
  virtual TqmMatrixRec PositionFrame(const TklFacePositionOptions& options) const;
  virtual TqmPointRec PositionPoint(const TklFacePositionOptions& options) const;

  // The edge-changed signal; the firing owns the arguments.
  virtual void SignalEdgeChanged(TklSIGArgs* args);

  TklFacePolygon* Face() const { return face_; }
  TklSurfaceModel* SurfaceModel() const { return model_; }
  bool DrawsAllEdges() const { return drawAllEdges_ == 1; }
  void SetDrawAllEdges(bool drawAll) { drawAllEdges_ = drawAll ? 1 : 0; }
  TklEntities& FaceEntities() { return *faceEntities_; }

  // One entity per face of the model, in order, added to the group.
  static void CreateFaceEntities(TklSurfaceModel* model, TklEntities& group);
  // A new group of them; the caller owns it.
  static TklOwnedEntity<TklEntities> FaceEntitiesOf(TklSurfaceModel* model);

  // The program-wide class filter "Faces".
  static TklObjectFilter* FaceEntityFilter();
  // The mode texts and the "Faces" filter.
  static void StartModule();
  static void StopModule();

 private:
  void Watch(TklSurfaceModel* model, TklFacePolygon* face);

  TklSurfaceModel* model_ = nullptr;
  TklFacePolygon* face_ = nullptr;
  TklOwnedEntity<TklEntities> faceEntities_;
  std::int32_t edgeIndex_ = 0;
  std::uint8_t direction_ = 0;
  std::uint8_t drawAllEdges_ = 0;
  std::uint8_t extraFlag_ = 0;
  TklOwnedEntity<TklLineEntity> lineEntity_;
};

// Hands each new face entity to its group.
class TklSurfaceModelCreator {
 public:
  TklSurfaceModelCreator(TklSurfaceModel* model, TklEntities& group) : model_(model), group_(group) {}
  void AddEntity(TklEntity* entity);
  TklSurfaceModel* Model() const { return model_; }

 private:
  TklSurfaceModel* model_;
  TklEntities& group_;
};
