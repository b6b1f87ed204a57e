#pragma once
// Moving the user coordinates by the XYZ icon: while a coordinate grip of the
// icon is dragged, the icon is previewed where it would go (the connect
// action), and the drop moves the view's user coordinates there. Over a face
// the icon takes the face's placement frame; elsewhere it follows the pointer
// on the cursor plane. A face touched once stays the target until the next
// start.

#include "commands/KelAction.h"
#include "drawing/KelTransformedEntity.h"
#include "views/KelSelectEntityAction.h"

#include <functional>
#include <memory>

class TklCADIconManager;
class TklCADSystem;
class TklGripEntity;

// Matrices are row-vector matrices, applied on the right.
class TklConnectEntityAction : public Tkl2PointAction {
 public:
  using MatrixGetter = std::function<TqmMatrixRec()>;

  // The preview draws the icon manager's recorded drawing; the two getters
  // give the dragged grip's frame and the face placement.
  TklConnectEntityAction(TklCADIconManager* icons, MatrixGetter gripMatrix, MatrixGetter selectMatrix);
  ~TklConnectEntityAction() override;

  TklEntitySource* PreviewSource() const { return source_.get(); }
  TklTransformedEntity* Preview() const { return preview_.get(); }
  TqmMatrixRec GripMatrix() const { return grip_ ? grip_() : TqmMatrixRec().SetIdentity(); }
  TqmMatrixRec SelectMatrix() const { return select_ ? select_() : TqmMatrixRec().SetIdentity(); }
  // With the translate flag: from the anchor (0, 0, 0) to the current point.
  TqmMatrixRec TranslationMatrix();
  // inverse(grip) x select x translation.
  TqmMatrixRec CurrentMatrix();
  bool GetTranslateFlag() const { return translate_; }
  void SetTranslateFlag(bool translate) { translate_ = translate; }
  void Draw(TklDrawPacket* packet) override;

 private:
  MatrixGetter grip_;
  MatrixGetter select_;
  bool translate_ = true;
  std::unique_ptr<TklEntitySource> source_;
  TklOwnedEntity<TklTransformedEntity> preview_;
};

class TklUCSLocateAction : public TklActionSet {
 public:
  explicit TklUCSLocateAction(TklCADSystem* system);
  ~TklUCSLocateAction() override;

  TklEntity* GetGrip() const { return grip_; }
  void SetGrip(TklEntity* grip);
  bool GetTranslateFlag() const { return connect_->GetTranslateFlag(); }
  void SetTranslateFlag(bool translate) { connect_->SetTranslateFlag(translate); }
  bool IsOverFace() const { return transform_->IsFace(); }
  TklEntity* GetHighlightedEntity() const { return select_->Highlighted(); }
  void SelectEntity(TklEntity* entity);
  TqmMatrixRec ResultMatrix() { return connect_->CurrentMatrix(); }
  void Reset() { SelectEntity(nullptr); }
  // The user coordinates become U x R, then the icon is recorded afresh.
  void Apply();
  TklSelectEntityAction* SelectAction() const { return select_; }
  TklConnectEntityAction* ConnectAction() const { return connect_; }
  TklSelectEntityActionTransform* SelectTransform() const { return transform_.get(); }
  // The members track first; then over a face the icon snaps to it without
  // following the pointer.
  void HandleMouseMoved(TklView* view) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklCADSystem* system_;
  TklEntity* grip_ = nullptr;
  // Members of the set, which owns them.
  TklSelectEntityAction* select_;
  TklConnectEntityAction* connect_;
  std::unique_ptr<TklSelectEntityActionTransform> transform_;
};
