/*
 * Draws a part through a matrix: each drawing re-aims one kept stream at the target, then sends
 * the source's drawing, or the part's own when there is no source, through it. A change signal of
 * the source is passed on as this part's own, and its destruction clears source_, so connections
 * must follow source_ whenever it is replaced. sourceReferenced_ decides whether a source let go
 * is also freed. EntityPartyp draws a clone of its entity as its own content.
 */
#include "model/KestTransformedPart.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelTransformedCADStream.h"
#include "foundation/KelException.h"

TransformedPartyp::TransformedPartyp()
    : matrix_(IdentityMatrix), stream_(std::make_unique<TklTransformedCADStream>(nullptr, matrix_)) {}

TransformedPartyp::TransformedPartyp(Partyp* source, bool sourceReferenced, const TqmMatrixRec& matrix)
    : sourceReferenced_(sourceReferenced ? 1 : 0),
      matrix_(matrix),
      stream_(std::make_unique<TklTransformedCADStream>(nullptr, matrix)) {
  SetSource(source);
}

TransformedPartyp::~TransformedPartyp() {
  stream_.reset();
  Partyp* source = source_;
  // The pointer is cleared and the handlers are disconnected before an owned source is freed, so
  // that freeing it cannot call back into a part that is being destroyed.
  source_ = nullptr;
  if (source) {
    DisconnectSource(source);
    ReleaseSource(source);
  }
}

std::unique_ptr<Partyp> TransformedPartyp::Create() const { return std::make_unique<TransformedPartyp>(); }

void TransformedPartyp::ReleaseSource(Partyp* source) {
  if (sourceReferenced_ == 0) TklEventObject::FreeIfAssigned(source);
}

void TransformedPartyp::SetSource(Partyp* source) {
  // Replacing an owned source by itself must not free it.
  if (source == source_) return;
  if (Partyp* old = source_) {
    source_ = nullptr;
    DisconnectSource(old);
    ReleaseSource(old);
  }
  source_ = source;
  if (source_) ConnectSource(source_);
}

TklCADStream& TransformedPartyp::PrepareStream(TklCADStream& target) {
  stream_->SetInnerStream(&target);
  // SetMatrix and ApplyMatrix change only matrix_, so the stream must be given the matrix again at
  // each drawing.
  stream_->SetTransform(matrix_);
  return *stream_;
}

// The call names Partyp on purpose: a virtual call would reach DrawRepresentation below, which
// comes back here when there is no source, without end.
void TransformedPartyp::DrawContent(TklCADStream& stream) { Partyp::DrawRepresentation(stream); }

void TransformedPartyp::ConnectSource(Partyp* source) {
  source->ConnectKind2(this, TklSignalKey(source, TKL_OPERATION(TklEventObject, SignalChanged)),
                       TklHandler(this, TKL_OPERATION(TransformedPartyp, OnSourceChanged)));
  source->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TransformedPartyp, OnSourceDestroyed)));
}

// Key and handlers must match those of ConnectSource exactly, or the source would keep calling
// this part.
void TransformedPartyp::DisconnectSource(Partyp* source) {
  source->Disconnect(this, TklSignalKey(source, TKL_OPERATION(TklEventObject, SignalChanged)),
                     TklHandler(this, TKL_OPERATION(TransformedPartyp, OnSourceChanged)));
  source->DisconnectDestroyed(this, TklHandler(this, TKL_OPERATION(TransformedPartyp, OnSourceDestroyed)));
}

void TransformedPartyp::OnSourceChanged(TklEventObject* /*sender*/, TklSIGArgs* /*args*/) { SignalChanged(); }

void TransformedPartyp::OnSourceDestroyed(TklEventObject* sender, TklSIGArgs* /*args*/) {
  if (sender == source_) source_ = nullptr;
}

void TransformedPartyp::Assign(const Partyp& other) {
  const auto* typed = dynamic_cast<const TransformedPartyp*>(&other);
  if (!typed) throw EklInvalidTypeError(other.ClassName());
  if (typed == this) return;
  Partyp::Assign(other);
  matrix_ = typed->matrix_;
  const std::uint8_t flag = typed->sourceReferenced_;
  // Any other flag leaves source and flag as they are, so an owned source
  // is never orphaned.
  if (flag != 0 && flag != 1) return;
  Partyp* source = nullptr;
  if (typed->source_) source = flag == 0 ? typed->source_->Clone().release() : typed->source_;
  // The old source goes by the old flag; the new one is held by the new.
  SetSource(source);
  // Set only after SetSource: if this part owns A (flag 0) and the other references B (flag 1), A
  // is freed under 0, then B is held under 1.
  sourceReferenced_ = flag;
}

void TransformedPartyp::ApplyMatrix(const TqmMatrixRec& matrix) { matrix_ = matrix_.Multiply(matrix); }

void TransformedPartyp::DrawThroughMatrix(TklCADStream& target, void (Partyp::*sourceDraw)(TklCADStream&),
                                          void (TransformedPartyp::*ownDraw)(TklCADStream&)) {
  TklCADStream& stream = PrepareStream(target);
  // Both pointers name virtual methods, so the overrides of the source's class and of this part's
  // subclass are what run.
  if (source_) {
    (source_->*sourceDraw)(stream);
  } else {
    (this->*ownDraw)(stream);
  }
}

void TransformedPartyp::Draw(TklCADStream& stream) {
  DrawThroughMatrix(stream, &Partyp::Draw, &TransformedPartyp::DrawContentForDisplay);
}

void TransformedPartyp::DrawExtra(TklCADStream& stream) {
  DrawThroughMatrix(stream, &Partyp::DrawExtra, &TransformedPartyp::DrawContentExtra);
}

void TransformedPartyp::DrawRepresentation(TklCADStream& stream) {
  DrawThroughMatrix(stream, &Partyp::DrawRepresentation, &TransformedPartyp::DrawContent);
}

TklSurfaceModel* TransformedPartyp::GetSurfaceModel() { return source_ ? source_->GetSurfaceModel() : nullptr; }

// Passing false stores flag 0, so a source set later is owned by this part, while
// TransformedPartyp() starts with flag 1.
EntityPartyp::EntityPartyp() : TransformedPartyp(nullptr, false, IdentityMatrix) {}

EntityPartyp::EntityPartyp(TklOwnedEntity<> entity) : EntityPartyp() { entity_ = std::move(entity); }

EntityPartyp::~EntityPartyp() = default;

std::unique_ptr<Partyp> EntityPartyp::Create() const { return std::make_unique<EntityPartyp>(); }

void EntityPartyp::Assign(const Partyp& other) {
  TransformedPartyp::Assign(other);
  // A plain transformed part passes the base check but has no entity to give; its matrix and
  // source are copied and entity_ stays.
  if (const auto* typed = dynamic_cast<const EntityPartyp*>(&other); typed && typed != this) {
    entity_ = typed->entity_ ? typed->entity_->Clone() : nullptr;
  }
}

TklOwnedEntity<> EntityPartyp::SetEntity(TklOwnedEntity<> entity) {
  TklOwnedEntity<> old = std::move(entity_);
  entity_ = std::move(entity);
  return old;
}

void EntityPartyp::DrawContent(TklCADStream& stream) {
  if (!entity_) return;
  // The released clone goes to the stream, and entity_ stays here for the next drawing.
  stream.AddEntity(entity_->Clone().release(), false);
}
