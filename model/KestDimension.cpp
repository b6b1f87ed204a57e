/*
 * Draws dimensions into a CAD stream and carries edits of the drawn entities back up. DrawTo
 * connects a dimension to its new entity; a changed value then travels through OnEntityEdited and
 * SignalEdited to the group's OnDimensionEdited, which sends it on with the group added. The group
 * holds its dimensions as plain pointers that it owns, and hears them from AddDimension until
 * RemoveDimension or its own destructor disconnects them.
 */
#include "model/KestDimension.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelDimensionEntities.h"
#include "drawing/KelDimensionEntity.h"
#include "foundation/KelCollection.h"
#include "foundation/KelTranscript.h"

#include <utility>

// The group is only remembered here; the dimension joins it, and is owned and heard by it, through
// AddDimension.
Dimensiontyp::Dimensiontyp(std::string name, DimensionGrouptyp* group, std::int32_t valueIndex)
    : name_(std::move(name)), group_(group), valueIndex_(valueIndex) {}

TklDimensionEntity* Dimensiontyp::DimensionEntity(TklCADStream&) { return nullptr; }

void Dimensiontyp::DrawTo(TklCADStream& stream) {
  TklDimensionEntity* entity = DimensionEntity(stream);
  if (!entity) return;
  entity->SetOwner(this);
  entity->ConnectKind1(this, TklSignalKey(entity, TKL_OPERATION(TklDimensionEntity, SignalValueChanged)),
                       TklHandler(this, TKL_OPERATION(Dimensiontyp, OnEntityEdited)));
  // The entity's SignalEdited leads to OnEntityReleased and so to SignalChanged; only
  // SignalValueChanged above ends in the dimension's own SignalEdited.
  entity->ConnectKind1(this, TklSignalKey(entity, TKL_OPERATION(TklDimensionEntity, SignalEdited)),
                       TklHandler(this, TKL_OPERATION(Dimensiontyp, OnEntityReleased)));
}

void Dimensiontyp::Dump(const std::string& prefix) {
  TqnTranscript::Current()->WriteLine(prefix + ClassName() + "[" + name_ + "]");
}

// The object and the method together are the signal's key. AddDimension connects with the same
// pair, so both places must name the same method.
void Dimensiontyp::SignalEdited(TklSIGArgs* args) { Fire(args, TklSignalKey(this, TKL_OPERATION(Dimensiontyp, SignalEdited))); }

void Dimensiontyp::OnEntityEdited(TklEventObject* sender, TklSIGArgs* args) {
  // Without arguments the sender stands in, since the signals connected in DrawTo come from the
  // entity itself.
  TklObject* entity = args && args->Count() > 0 ? args->Item(0).Object() : sender;
  // The entity must stay first: the group's OnDimensionEdited reads it from item 0.
  SignalEdited(TklSIGArgs::TakeTwo(entity, this));
}

void Dimensiontyp::OnEntityReleased(TklEventObject*, TklSIGArgs*) { SignalChanged(); }

DimensionGrouptyp::DimensionGrouptyp(Assemblytyp* design, Partyp* part)
    : design_(design), part_(part), dimensions_(std::make_unique<TklCollection>(typeid(Dimensiontyp))) {}

DimensionGrouptyp::~DimensionGrouptyp() {
  while (DimensionCount() > 0) {
    auto* dimension = static_cast<Dimensiontyp*>(dimensions_->ExtractAt(DimensionCount() - 1));
    // Disconnected before it is freed, so that its destroyed signal does not call back into a
    // group that is itself being destroyed.
    DisconnectDimension(dimension);
    TklEventObject::FreeIfAssigned(dimension);
  }
}

// The range test comes before the shift, so a negative or too large bit answers false instead of
// shifting by an invalid amount.
bool DimensionGrouptyp::HasOption(int bit) const { return bit >= 0 && bit <= 7 && ((options_ >> bit) & 1u) != 0; }

void DimensionGrouptyp::SetOption(int bit, bool on) {
  if (bit < 0 || bit > 31) return;
  // With options_ at 5, setting bit 1 gives 7 and clearing bit 0 gives 4; the other bits keep
  // their values.
  options_ = on ? (options_ | (1u << bit)) : (options_ & ~(1u << bit));
}

void DimensionGrouptyp::AddDimension(Dimensiontyp* dimension) {
  dimensions_->Add(dimension);
  if (!dimension) return;
  dimension->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(DimensionGrouptyp, OnDimensionDestroyedSignal)));
  dimension->ConnectKind1(this, TklSignalKey(dimension, TKL_OPERATION(TklEventObject, SignalChanged)),
                          TklHandler(this, TKL_OPERATION(DimensionGrouptyp, OnDimensionChanged)));
  dimension->ConnectKind2(this, TklSignalKey(dimension, TKL_OPERATION(Dimensiontyp, SignalEdited)),
                          TklHandler(this, TKL_OPERATION(DimensionGrouptyp, OnDimensionEdited)));
}

// Undoes the three connections of AddDimension with the same keys and handlers. A signal connected
// there needs its counterpart here, because both removal and the destructor rely on this method.
void DimensionGrouptyp::DisconnectDimension(Dimensiontyp* dimension) {
  if (!dimension) return;
  dimension->DisconnectDestroyed(this, TklHandler(this, TKL_OPERATION(DimensionGrouptyp, OnDimensionDestroyedSignal)));
  dimension->Disconnect(this, TklSignalKey(dimension, TKL_OPERATION(TklEventObject, SignalChanged)),
                        TklHandler(this, TKL_OPERATION(DimensionGrouptyp, OnDimensionChanged)));
  dimension->Disconnect(this, TklSignalKey(dimension, TKL_OPERATION(Dimensiontyp, SignalEdited)),
                        TklHandler(this, TKL_OPERATION(DimensionGrouptyp, OnDimensionEdited)));
}

std::unique_ptr<Dimensiontyp> DimensionGrouptyp::RemoveDimension(Dimensiontyp* dimension) {
  // Membership is checked first because the caller receives ownership: a dimension of another
  // group must not end up with two owners. Null is not a member and gives null back.
  if (!HasDimension(dimension)) return nullptr;
  dimensions_->Remove(dimension);
  DisconnectDimension(dimension);
  return std::unique_ptr<Dimensiontyp>(dimension);
}

int DimensionGrouptyp::DimensionCount() const { return dimensions_->Count(); }

Dimensiontyp* DimensionGrouptyp::GetDimension(int index) const {
  if (index < 0 || index >= DimensionCount()) return nullptr;
  return dimensions_->ItemAs<Dimensiontyp>(index);
}

bool DimensionGrouptyp::HasDimension(const Dimensiontyp* dimension) const {
  return dimension && dimensions_->Contains(dimension);
}

void DimensionGrouptyp::DrawAllDimensions(TklCADStream& stream) {
  // The count is read again on each pass, and GetDimension checks the index, so the loop follows
  // the collection if drawing changes it.
  for (int i = 0; i < DimensionCount(); ++i) {
    if (Dimensiontyp* dimension = GetDimension(i)) dimension->DrawTo(stream);
  }
}

void DimensionGrouptyp::DrawNamedDimension(TklCADStream& stream) {
  // The stream may give no group entity; then there is nothing to connect, but the dimensions are
  // still drawn and the group is still ended.
  if (TklDimensionEntities* group = stream.BeginDimensionGroup(GetName())) {
    group->SetOwner(this);
    group->ConnectKind1(this, TklSignalKey(group, TKL_OPERATION(TklDimensionEntity, SignalEdited)),
                        TklHandler(this, TKL_OPERATION(DimensionGrouptyp, OnGroupEntityReleased)));
  }
  // Ends the group when the scope is left, also when drawing a dimension throws, so the stream's
  // begin and end stay paired.
  struct Closer {
    TklCADStream& Stream;
    ~Closer() { Stream.EndDimensionGroup(); }
  } closer{stream};
  DrawAllDimensions(stream);
}

void DimensionGrouptyp::Draw(TklCADStream& stream) {
  if (HasOption(0)) {
    DrawAllDimensions(stream);
  } else {
    DrawNamedDimension(stream);
  }
}

void DimensionGrouptyp::SignalDimensionDestroyed(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(DimensionGrouptyp, SignalDimensionDestroyed)));
}

void DimensionGrouptyp::SignalDimensionChanged(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(DimensionGrouptyp, SignalDimensionChanged)));
}

void DimensionGrouptyp::SignalDimensionEdited(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(DimensionGrouptyp, SignalDimensionEdited)));
}

// Does nothing, unlike the release of a dimension's entity, which is reported as a change.
void DimensionGrouptyp::OnGroupEntityReleased(TklEventObject*, TklSIGArgs*) {}

void DimensionGrouptyp::OnDimensionDestroyedSignal(TklEventObject* sender, TklSIGArgs*) {
  SignalDimensionDestroyed(TklSIGArgs::TakeOne(sender));
}

void DimensionGrouptyp::OnDimensionChanged(TklEventObject* sender, TklSIGArgs*) {
  SignalDimensionChanged(TklSIGArgs::TakeOne(sender));
}

void DimensionGrouptyp::OnDimensionEdited(TklEventObject* sender, TklSIGArgs* args) {
  // No fallback to the sender here: it is the dimension, not an entity, so listeners get null in
  // the entity's place when no arguments came.
  TklObject* entity = args && args->Count() > 0 ? args->Item(0).Object() : nullptr;
  SignalDimensionEdited(TklSIGArgs::TakeThree(entity, sender, this));
}
