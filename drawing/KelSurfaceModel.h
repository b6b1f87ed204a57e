#pragma once
// Surface models: closed solids described by planar faces linked edge to
// edge. The model owns its faces and frees them with itself.

#include "drawing/KelFacePolygon.h"
#include "foundation/KelObject.h"

#include <memory>
#include <string>
#include <vector>

class TklSurfaceModelFacesSource;

class TklSurfaceModelBase : public TklEventObject {
 public:
  virtual void SurfaceModelHook() {}
};

class TklSurfaceModel : public TklSurfaceModelBase {
 public:
  TklSurfaceModel();
  ~TklSurfaceModel() override;

  // The virtual constructor: a new empty model of this object's class.
  virtual std::unique_ptr<TklSurfaceModel> NewInstance() const { return std::make_unique<TklSurfaceModel>(); }
  // A model of the same class with linked copies of the faces.
  std::unique_ptr<TklSurfaceModel> Clone() const;
  // Appends linked copies of the other's faces; partners within the other
  // move to the copies.
  void AssignFrom(const TklSurfaceModel& other);

  void ReplacePartner(const TklFacePolygonVertex* oldPartner, TklFacePolygonVertex* newPartner);
  void PartnerChangedHookAll(const TklFacePolygonVertex* oldPartner, TklFacePolygonVertex* newPartner);

  // The model owns the face from then on; answers it.
  TklFacePolygon* AddFace(std::unique_ptr<TklFacePolygon> face);
  // Takes the face out and hands it to the caller; none when it is not here.
  std::unique_ptr<TklFacePolygon> RemoveFace(TklFacePolygon* face);
  // Takes every face out and hands them to the caller.
  [[nodiscard]] std::vector<std::unique_ptr<TklFacePolygon>> Clear();
  void FreeFaces();
  int FaceCount() const { return faces_->Count(); }
  TklFacePolygon* Face(int index) const { return faces_->Face(index); }
  const TklFaces& Faces() const { return *faces_; }
  bool ContainsFace(const TklFacePolygon* face) const { return faces_->Contains(face); }
  bool HasFace(const TklFacePolygon* face) const { return faces_->IndexOf(face) >= 0; }
  // Case-sensitive; none when no face has the name.
  TklFacePolygon* FindFace(const std::string& name) const;
  // The faces change owner: every face of the other is added here.
  void TakeFacesFrom(TklSurfaceModel& other);

  void Transform(const TqmMatrixRec& matrix);
  void ScaleAbout(const TqmPointRec& centre, double factor);
  // Moves face i along its normal by Distance + Distance * Factor * i.
  void Explode(double factor, double distance);
  // Reverses every face.
  void InvertFaces();

  // Links every edge to the first edge of another face (in model order)
  // that runs the same way back; edges without one stay unlinked.
  void LinkEdges();
  // The first edge of another face equal to the face's edge reversed.
  bool FindOppositeEdge(const TklFacePolygon* face, int index, int& otherIndex, TklFacePolygon*& otherFace) const;

  // Every edge of every face is linked both ways within this model.
  bool IsClosed() const;
  // Every link is mutual.
  bool Validate() const;
  // Inside the closed solid, along the vertical line through the point;
  // OnBoundary is the answer on the surface there.
  bool ContainsPoint(const TqmPointRec& point, bool onBoundary) const;

 private:
  std::unique_ptr<TklFaces> faces_;
};

// The sources of faces for hidden-line removal.
class TklFacesSource : public TklEventObject {
 public:
  virtual int FaceCount() const = 0;
  virtual TklFacePolygon* Face(int index) const = 0;
};

// Holds faces of its own list; unless reference-only it owns them.
class TklContainedFacesSource : public TklFacesSource {
 public:
  TklContainedFacesSource(const TklFaces& faces, bool referenceOnly);
  ~TklContainedFacesSource() override;

  int FaceCount() const override { return faces_->Count(); }
  TklFacePolygon* Face(int index) const override { return faces_->Face(index); }
  bool IsReferenceOnly() const { return referenceOnly_; }
  // Frees the held faces unless reference-only, then holds the given ones.
  void SetFaces(const TklFaces& faces);
  void AddFace(TklFacePolygon* face) { faces_->AddFace(face); }
  void RemoveFace(TklFacePolygon* face) { faces_->Remove(face); }

 private:
  void FreeHeldFaces();

  std::unique_ptr<TklFaces> faces_;
  bool referenceOnly_;
};

class TklSurfaceModelFacesSource : public TklFacesSource {
 public:
  explicit TklSurfaceModelFacesSource(TklSurfaceModel* model) : model_(model) {}
  int FaceCount() const override { return model_ ? model_->FaceCount() : 0; }
  TklFacePolygon* Face(int index) const override { return model_->Face(index); }

 private:
  TklSurfaceModel* model_;
};

// Reverses every face of a model, remembering the faces handled.
class TklFacesInvertManager : public TklSurfaceModelBase {
 public:
  explicit TklFacesInvertManager(TklSurfaceModel* model);
  ~TklFacesInvertManager() override;

  void MarkDone(TklFacePolygon* face) { done_->AddFace(face); }
  bool IsDone(const TklFacePolygon* face) const { return done_->Contains(face); }
  void InvertFace(TklFacePolygon* face) { face->ReverseVertices(); }
  void Run();

 private:
  std::unique_ptr<TklSurfaceModelFacesSource> source_;
  std::unique_ptr<TklFaces> done_;
};
