/*
 * Ties a dimension's value to the property that edits it and to the grips that move it. The
 * constructor makes the value attribute, and LinkProperty binds it both ways to the property's.
 * The end of an edit comes back through NotifyEdited, which signals and then lets the dimension
 * go. A grip's hit runs from the connection made in ConnectGrip through GripMoved to
 * SignalGripMoved.
 */
#include "drawing/KelDimensionEntity.h"

#include "drawing/KelArrowHeadEntity.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelProperty.h"

// Delegates so that valueAttribute_, which has no initializer of its own, is set on this path too.
TklDimensionEntity::TklDimensionEntity() : TklDimensionEntity(std::string()) {}

TklDimensionEntity::TklDimensionEntity(std::string name) : name_(std::move(name)) {
  valueAttribute_ =
      AddAttribute(this, typeid(TqmPrimitive), TklAttributeGetter(this, TKL_OPERATION(TklDimensionEntity, AttributeValue)),
                   TklAttributeSetter(this, TKL_OPERATION(TklDimensionEntity, AttributeSetValue)));
}

TklDimensionEntity::~TklDimensionEntity() = default;

// Each arrow is a short-lived arrow head of its own, so drawing dimensions
// shares no state between streams.
void TklDimensionEntity::DrawArrowHead(TklCADStream& stream, const TqmPointRec& tip, const TqmVectorRec& direction,
                                       bool reversed) {
  TklArrowHeadEntity arrow(tip, direction, stream.SizeFactor(), reversed ? 1 : 0);
  arrow.Draw(stream);
}

void TklDimensionEntity::ClearChoices() {
  if (choices_) choices_->clear();
}

int TklDimensionEntity::AddChoice(const std::string& text) {
  // The list is made with the first choice; ClearChoices empties it but keeps it, so the next
  // index is 0 again.
  if (!choices_) choices_ = std::make_unique<std::vector<std::string>>();
  choices_->push_back(text);
  return static_cast<int>(choices_->size()) - 1;
}

void TklDimensionEntity::ConnectGrip(TklEntity* grip, TklEventObject* tag) {
  if (!grip) return;
  grip->ConnectKind2(this, TklSignalKey(grip, TKL_OPERATION(TklEntity, SignalHit)), TklHandler(this, TKL_OPERATION(TklDimensionEntity, GripMoved)));
  grip->SetOwner(tag);
}

void TklDimensionEntity::GripMoved(TklEventObject*, TklSIGArgs* args) {
  // Without arguments the grip is null, and the signal still goes out with the dimension alone.
  TklObject* grip = args && args->Count() > 0 ? args->Item(0).Object() : nullptr;
  SignalGripMoved(TklSIGArgs::TakeTwo(this, grip));
}

void TklDimensionEntity::SignalValueChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklDimensionEntity, SignalValueChanged)));
}

void TklDimensionEntity::SignalGripMoved(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklDimensionEntity, SignalGripMoved)));
}

void TklDimensionEntity::ConnectProperty(TklProperty* property) {
  if (!property) return;
  property->SetTag(this);
  AddDestroyObserver(property);
  ConnectDestroyed(property, TklHandler(property, TKL_OPERATION(TklProperty, ReleaseHandler)));
  property->ConnectHandler(this, TklSignalKey(property, TKL_OPERATION(TklProperty, SignalChanged)),
                           TklHandler(this, TKL_OPERATION(TklDimensionEntity, NotifyEdited)));
}

void TklDimensionEntity::LinkProperty(TklProperty* property) {
  if (!property) return;
  ConnectProperty(property);
  valueAttribute_->Bind(property->ValueAttribute(), TklAttributeToAttributeConnection::kTwoWay);
}

void TklDimensionEntity::SignalEdited(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklDimensionEntity, SignalEdited)));
}

void TklDimensionEntity::NotifyEdited(TklEventObject*, TklSIGArgs*) {
  // The signal goes first because listeners still need the dimension it carries. The release is
  // deferred since this runs inside a signal of the property, which is freed with the dimension.
  SignalEdited();
  DeferredFree();
}

void TklDimensionEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklDimensionEntity>(source);
  TklEntity::Assign(source);
  // The choices are not taken over; the target keeps its own.
  name_ = other.name_;
}
