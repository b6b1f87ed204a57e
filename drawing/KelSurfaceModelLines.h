#pragma once
// The drawn edges of surface-model faces as line holders, for hidden-line
// removal: each line knows its face and edge, and the pieces cut from it
// know them too.

#include "foundation/KelLineHolder.h"
#include "foundation/KelLinesSource.h"

#include <cstddef>
#include <memory>

class TklFacePolygon;
class TklFacePolygonVertex;
class TklFaces;
class TklSurfaceModel;

class TqmSurfaceModelLine : public TqmContainedLine {
 public:
  // The face's edge line.
  TqmSurfaceModelLine(TklFacePolygon* face, int edgeIndex);

  // A piece of the same face and edge holding the value.
  std::unique_ptr<TqmLine> CreateHolder(const TqmLineRec& value) const override;
  // Face and start vertex are forgotten when the face belongs to the model.
  void ForgetModel(const TklSurfaceModel* model);
  // The face is the line's or the partner face of its start vertex.
  bool BelongsToFace(const TklFacePolygon* face) const;

  TklFacePolygon* Face() const { return face_; }
  int EdgeIndex() const { return edgeIndex_; }
  TklFacePolygonVertex* StartVertex() const { return startVertex_; }

 protected:
  TqmSurfaceModelLine(TklFacePolygon* face, int edgeIndex, TklFacePolygonVertex* startVertex,
                      const TqmLineRec& value);

 private:
  TklFacePolygon* face_;
  int edgeIndex_;
  TklFacePolygonVertex* startVertex_;
};

// A hidden-line pass makes a piece for every cut of an edge, by the hundred
// thousand in a large model: pieces are kept side by side in a pool of
// their own, in place of a heap block each.
class TqmSurfaceModelSubLine final : public TqmSurfaceModelLine {
 public:
  TqmSurfaceModelSubLine(TklFacePolygon* face, int edgeIndex, TklFacePolygonVertex* startVertex,
                         const TqmLineRec& value)
      : TqmSurfaceModelLine(face, edgeIndex, startVertex, value) {}

  static void* operator new(std::size_t size);
  static void operator delete(void* memory) noexcept;
};

// One line per drawn edge of the faces; watches the model of the first face
// and lets every line forget it when it goes.
class TklSurfaceModelLinesSource : public TklContainedLinesSource {
 public:
  explicit TklSurfaceModelLinesSource(const TklFaces& faces);
  ~TklSurfaceModelLinesSource() override;

  void ObjectDestroyed(TklEventObject* object) override;
  void SetModel(TklSurfaceModel* model);
  void ForgetModel(const TklSurfaceModel* model);
  TklSurfaceModel* Model() const { return model_; }

 private:
  TklSurfaceModel* model_ = nullptr;
};
