/*
 * Works out where a dragged icon would land, previews it there and applies the result to the user
 * coordinates. On a mouse move the set's members track first, then the translate flag is chosen by
 * whether the transform has a face. The connect action combines grip, face and pointer matrices on
 * demand, so preview and Apply use the same formula.
 */
#include "views/KelUCSLocateAction.h"

#include "drawing/KelDrawPacket.h"
#include "drawing/KelDrawPacketCADStream.h"
#include "views/KelCADSystem.h"
#include "views/KelIconManager.h"

// ---- TklConnectEntityAction

TklConnectEntityAction::TklConnectEntityAction(TklCADIconManager* icons, MatrixGetter gripMatrix,
                                               MatrixGetter selectMatrix)
    : grip_(std::move(gripMatrix)),
      select_(std::move(selectMatrix)),
      source_(std::make_unique<TklCADIconManagerEntitiesSource>(icons, 0)) {
  // The callback computes the matrix afresh whenever it is called, so the preview follows grip,
  // face and pointer without being updated.
  preview_ = TklTransformedEntity::CreateOnSource(
      source_.get(), true, std::make_unique<TqtMethodTransform>([this](TqmMatrixRec& matrix) { matrix = CurrentMatrix(); }));
}

// The preview refers to source_ and calls back into this object, so it goes first.
TklConnectEntityAction::~TklConnectEntityAction() { preview_.reset(); }

TqmMatrixRec TklConnectEntityAction::TranslationMatrix() {
  if (!translate_) return TqmMatrixRec().SetIdentity();
  const TqmPointRec to = GetCurrentPoint();
  const TqmPointRec from = GetAnchorPoint();
  return TqmMatrixRec().MakeTranslationXYZ(to.X - from.X, to.Y - from.Y, to.Z - from.Z);
}

// The leftmost matrix acts first. With a grip at (10, 0, 0), no face and the pointer at (15, 2,
// 0), the grip's origin goes to (0, 0, 0) and then to (15, 2, 0). Over a face the translation is
// the identity and the origin lands on the face frame.
TqmMatrixRec TklConnectEntityAction::CurrentMatrix() {
  return GripMatrix().Inverse().Multiply(SelectMatrix()).Multiply(TranslationMatrix());
}

void TklConnectEntityAction::Draw(TklDrawPacket* packet) {
  auto* entityPacket = dynamic_cast<TklEntityDrawPacket*>(packet);
  if (entityPacket && preview_) preview_->Draw(entityPacket->Stream());
}

// ---- TklUCSLocateAction

TklUCSLocateAction::TklUCSLocateAction(TklCADSystem* system) : system_(system) {
  auto select =
      std::make_unique<TklSelectEntityAction>(std::make_unique<TklCADSystemEntitySource>(system, 5), true, nullptr);
  select_ = select.get();
  transform_ = std::make_unique<TklSelectEntityActionTransform>(select_);
  auto connect = std::make_unique<TklConnectEntityAction>(
      system->GetIconManager(),
      [this] {
        auto* grip = dynamic_cast<TklGripEntity*>(grip_);
        return grip ? grip->GetTransform() : TqmMatrixRec().SetIdentity();
      },
      [this] {
        TqmMatrixRec matrix;
        transform_->GetMatrix(matrix);
        return matrix;
      });
  connect_ = connect.get();
  AddAction(select.release());
  AddAction(connect.release());
  // Sent once both members are in the set; with a zero anchor the translation equals the current
  // point.
  BroadcastAnchorPoint(TqmPointRec().Make(0, 0, 0));
}

TklUCSLocateAction::~TklUCSLocateAction() { SetGrip(nullptr); }

void TklUCSLocateAction::SetGrip(TklEntity* grip) {
  if (grip == grip_) return;
  if (grip_) grip_->RemoveDestroyObserver(this);
  grip_ = grip;
  if (grip) grip->AddDestroyObserver(this);
}

// Both must be set: if only the transform were cleared, its next GetEntity would adopt the
// remaining highlight again.
void TklUCSLocateAction::SelectEntity(TklEntity* entity) {
  select_->HighlightChanged(entity);
  transform_->SetEntity(entity);
}

void TklUCSLocateAction::HandleMouseMoved(TklView* view) {
  TklActionSet::HandleMouseMoved(view);
  SetTranslateFlag(!IsOverFace());
}

void TklUCSLocateAction::Apply() {
  // Taken before the coordinates and icons change, as it depends on the current grip. A user shift
  // of (10, 0, 0) and a result of (5, 2, 0) give (15, 2, 0).
  const TqmMatrixRec result = ResultMatrix();
  TqmMatrixRec user;
  system_->GetUCSMatrix(user);
  system_->SetUCSMatrix(user.Multiply(result));
  system_->ResetIcons();
}

void TklUCSLocateAction::ObjectDestroyed(TklEventObject* object) {
  if (object == grip_) grip_ = nullptr;
  TklActionSet::ObjectDestroyed(object);
}
