#pragma once
// The actions that show what a person is doing in a view: a rubber-band
// line from the anchor to the mouse, a box spanned by the origin and the
// mouse, a coordinate-system triangle under a transform, a cursor cross
// (with a snapped variant), entities drawn at the mouse, entities dragged
// under a transform, and the dimension being placed. All draw in the XOR
// pen mode that the rubber-band protocol sets, so drawing twice erases.
//
// Non-visual: no Qt header may be reached from here.

#include "commands/KelAction.h"
#include "drawing/KelEntity.h"
#include "drawing/KelFacePosition.h"
#include "drawing/KelTransform.h"
#include "foundation/KelLine.h"
#include "foundation/KelMatrix.h"
#include "foundation/KelPrimitive.h"

#include <cstdint>
#include <memory>
#include <vector>

class TklArcDimensionEntity;
class TklContainedEntitySource;
class TklDrawColorPacket;
class TklFacePolygonEntity;
class TklLineDimensionEntity;
class TklTransformedEntity;

// A line from the anchor point to the current point.
class TklLineAction : public Tkl2PointAction {
 public:
  void Draw(TklDrawPacket* packet) override;
};

// Device lines with coinciding pieces merged, so that no XOR stroke cancels
// another. Lines are kept by value: the lists reuse their room.
class TklLinesOverlay : public TklEventObject {
 public:
  void Clear();
  void AddLineRecord(const TqmLineRec& line);
  void AddLineFromPoints(const TqmPointRec& start, const TqmPointRec& end);
  // Device points, z = 0.
  void AddLine2D(const Tqm2DPointRec& start, const Tqm2DPointRec& end);
  int Count() const { return static_cast<int>(added_.size()); }
  const TqmLineRec& Line(int index) const { return added_.at(static_cast<std::size_t>(index)); }
  int MergedCount() const { return static_cast<int>(merged_.size()); }
  const TqmLineRec& MergedLine(int index) const { return merged_.at(static_cast<std::size_t>(index)); }
  // Collinear lines that overlap or touch become one; a line of no length
  // lying on another goes into it.
  void MergeCollinear();

 private:
  std::vector<TqmLineRec> added_;
  std::vector<TqmLineRec> merged_;
};

// The box spanned by the user-coordinate origin and the current point.
class TklBoxAction : public TklAction {
 public:
  void Draw(TklDrawPacket* packet) override;
  const TklLinesOverlay& Overlay() const { return overlay_; }

 private:
  TklLinesOverlay overlay_;
};

// A right triangle in model units (X leg 50, Y leg 25) under a transform.
class TklCoordSystemAction : public TklAction {
 public:
  // The transform, when given, belongs to the action.
  explicit TklCoordSystemAction(std::unique_ptr<TqtTransform> transform = nullptr);
  ~TklCoordSystemAction() override;
  // The external transform when set, else the own one.
  TqtTransform& Transform() const;
  void SetExternalTransform(std::unique_ptr<TqtTransform> transform);
  void GetMatrix(TqmMatrixRec& matrix) const;
  // Into the own transform.
  void SetMatrix(const TqmMatrixRec& matrix);
  void DrawTransformedLine(TklDrawPacket* packet, const TqmLineRec& line);
  void Draw(TklDrawPacket* packet) override;

 private:
  std::unique_ptr<TqtTransform> external_;
  std::unique_ptr<TqtContainedTransform> own_;
};

// The coordinate triangle of a face frame, with the face's outline when a
// face is set. The face snap sets the matrix to the face's frame.
class TklFaceCoordSystemAction : public TklCoordSystemAction {
 public:
  explicit TklFaceCoordSystemAction(std::unique_ptr<TqtTransform> transform = nullptr);
  ~TklFaceCoordSystemAction() override;
  TklFacePolygonEntity* GetFace() const { return face_; }
  // Not owned; watched for destruction.
  void SetFace(TklFacePolygonEntity* face);
  TklFacePositionOptions& Options() const { return *options_; }
  // Copied into the own options.
  void AssignOptions(const TklFacePositionOptions& options) { options_->Assign(options); }
  void Draw(TklDrawPacket* packet) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklFacePolygonEntity* face_ = nullptr;
  std::unique_ptr<TklFacePositionOptions> options_;
};

// A cross of two device strokes through the current point.
class TklCrossAction : public TklAction {
 public:
  explicit TklCrossAction(int size = 20) : size_(size) {}
  int Size() const { return size_; }
  void Draw(TklDrawPacket* packet) override;

 private:
  int size_;
};

// Snapped, the strokes leave the centre open by the gap and a square of
// half-side gap marks it.
class TklSnapCrossAction : public TklCrossAction {
 public:
  explicit TklSnapCrossAction(int size = 20, int gap = 4) : TklCrossAction(size), gap_(gap) {}
  void SetSnapped(bool snapped) { snapped_ = snapped; }
  bool IsSnapped() const { return snapped_; }
  void Draw(TklDrawPacket* packet) override;

 private:
  int gap_;
  bool snapped_ = false;
};

// Entities drawn as they are. Borrowed entities stay the caller's; others
// are freed with the action.
class TklEntityAction : public Tkl2PointAction {
 public:
  TklEntityAction(TklEntity* entities, bool borrowed);
  ~TklEntityAction() override;
  TklContainedEntitySource& Source() const { return *source_; }
  TklEntity* Entity() const;
  // The action takes the entities on the same terms as at construction.
  void SetEntities(TklEntity* entities);
  void Draw(TklDrawPacket* packet) override;

 private:
  void DropEntities();
  std::unique_ptr<TklContainedEntitySource> source_;
  bool borrowed_;
};

// Entities drawn under the base matrix followed by the move from the anchor
// to the current point (the base alone when fixed).
class TklTransformEntityAction : public Tkl2PointAction {
 public:
  // Unless kept, the entities are freed with the action.
  TklTransformEntityAction(TklEntity* entities, bool keepEntities, bool fixed);
  ~TklTransformEntityAction() override;

  void GetTransformMatrix(TqmMatrixRec& matrix);
  // Becomes the matrix until the next move.
  void SetTransformMatrix(const TqmMatrixRec& matrix);
  void GetBaseMatrix(TqmMatrixRec& matrix) const { matrix = base_; }
  void SetBaseMatrix(const TqmMatrixRec& matrix);
  // The translation from the anchor to the current point.
  void MoveMatrix(TqmMatrixRec& matrix);
  void SetFixed(bool fixed);
  bool IsFixed() const { return fixed_; }
  TklEntity* Entities() const;
  void SetEntities(TklEntity* entities);
  void ComputeMatrix(TqmMatrixRec& matrix);
  virtual void SignalMatrixChanged(TklSIGArgs* callerArgs = nullptr);
  void PointMoved() override;
  void Draw(TklDrawPacket* packet) override;

 private:
  void ReleaseEntities();
  bool stale_ = true;
  bool keep_;
  TklOwnedEntity<TklTransformedEntity> transformed_;
  TqmMatrixRec base_;
  bool fixed_;
  TqmMatrixRec cached_;
};

// Draws its dimension with the dimension-action colours (state 6 pen
// 0x00FF00FF), putting the packet's own colours back however drawing ends.
class TklDimensionAction : public TklAction {
 public:
  // The packet the dimension actions draw with; none before the commands
  // library starts.
  static TklDrawColorPacket* ColorPacket();
  static void CreateColorPacket();
  static void FreeColorPacket();

 protected:
  void DrawDimension(TklDrawPacket* packet, TklEntity& dimension);
};

// A line dimension with one end following the mouse.
class TklLineDimensionAction : public TklDimensionAction {
 public:
  // A working copy of the dimension; handle false moves the start, true the end.
  TklLineDimensionAction(const TklLineDimensionEntity& dimension, bool handle);
  // A new line dimension on the line.
  TklLineDimensionAction(const TqmLineRec& line, bool handle);
  ~TklLineDimensionAction() override;

  // Set up again in place: a new line dimension on the line, as the second
  // constructor makes it.
  void CreateOnLine(const TqmLineRec& line, bool handle);
  const TklLineDimensionEntity* GivenDimension() const { return given_; }
  TklLineDimensionEntity& WorkingCopy() const { return *copy_; }
  bool Handle() const { return handle_; }
  // The working copy's line length.
  double Length() const { return length_->Value(); }
  const TqmFloat& LengthFunction() const { return *length_; }
  void PointTracked(TklView* view, const Tqm2DPointRec& pixel, const TqmPointRec& point) override;
  void Draw(TklDrawPacket* packet) override;

 private:
  const TklLineDimensionEntity* given_ = nullptr;
  TklOwnedEntity<TklLineDimensionEntity> copy_;
  bool handle_;
  std::unique_ptr<TqmFunctionFloat> length_;
};

// An arc dimension being placed.
class TklAngleDimensionAction : public TklDimensionAction {
 public:
  // Unnamed, value 0, on the quarter circle of radius 1 about Z from (1, 0, 0).
  TklAngleDimensionAction();
  // On the arc about the centre from start to end, on the side of the normal.
  TklAngleDimensionAction(const TqmPointRec& centre, const TqmPointRec& start, const TqmPointRec& end,
                          const TqmVectorRec& normal, double radius);
  // The default arc dimension taking the dimension's geometry.
  static std::unique_ptr<TklAngleDimensionAction> CreateFrom(const TklArcDimensionEntity& dimension);
  ~TklAngleDimensionAction() override;

  // Set up again in place on the arc, as the second constructor makes it.
  void CreateFromArc(const TqmPointRec& centre, const TqmPointRec& start, const TqmPointRec& end,
                     const TqmVectorRec& normal, double radius);
  TklArcDimensionEntity& Dimension() const { return *dimension_; }
  void Draw(TklDrawPacket* packet) override;

 private:
  TklOwnedEntity<TklArcDimensionEntity> dimension_;
};

// The makers behind the dimension entities' grip actions.
void RegisterDimensionGripActions();
void UnregisterDimensionGripActions();
