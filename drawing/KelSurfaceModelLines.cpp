#include "drawing/KelSurfaceModelLines.h"

#include "drawing/KelFacePolygon.h"
#include "drawing/KelSurfaceModel.h"
#include "foundation/KelSlotPool.h"
#include "foundation/KelSlotPoolThreadCache.h"

#include <bit>

TqmSurfaceModelLine::TqmSurfaceModelLine(TklFacePolygon* face, int edgeIndex)
    : TqmContainedLine(face->EdgeLine(edgeIndex)),
      face_(face),
      edgeIndex_(edgeIndex),
      startVertex_(face->FaceVertex(edgeIndex)) {}

TqmSurfaceModelLine::TqmSurfaceModelLine(TklFacePolygon* face, int edgeIndex, TklFacePolygonVertex* startVertex,
                                         const TqmLineRec& value)
    : TqmContainedLine(value), face_(face), edgeIndex_(edgeIndex), startVertex_(startVertex) {}

std::unique_ptr<TqmLine> TqmSurfaceModelLine::CreateHolder(const TqmLineRec& value) const {
  return std::make_unique<TqmSurfaceModelSubLine>(face_, edgeIndex_, startVertex_, value);
}

void TqmSurfaceModelLine::ForgetModel(const TklSurfaceModel* model) {
  if (face_ && face_->SurfaceModel() == model) {
    face_ = nullptr;
    startVertex_ = nullptr;
  }
}

bool TqmSurfaceModelLine::BelongsToFace(const TklFacePolygon* face) const {
  return face == face_ || (startVertex_ && startVertex_->PartnerFace() == face);
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooledPieces = false;
#else
constexpr bool kPooledPieces = true;
#endif

// Never destroyed: pieces freed at exit may come back after every other
// static has gone. Blocks of 2 MiB, each a huge page where the system has
// them, so that the pieces of a large pass fault in a few pages.
TklSlotPool& PiecePool() {
  static TklSlotPool& pool = *new TklSlotPool(std::bit_ceil(sizeof(TqmSurfaceModelSubLine)), std::size_t{2} << 20);
  return pool;
}

// A pass makes some hundred thousand pieces and frees as many: each thread
// takes and gives them through slots of its own, the pool's lock once a
// batch.
using PieceSlots = TklSlotPoolThreadCache<PiecePool>;

}  // namespace

// The class is final: every size asked is its own.
void* TqmSurfaceModelSubLine::operator new(std::size_t size) {
  if (!kPooledPieces) return ::operator new(size);
  return PieceSlots::Take();
}

void TqmSurfaceModelSubLine::operator delete(void* memory) noexcept {
  if (!kPooledPieces) {
    ::operator delete(memory);
    return;
  }
  PieceSlots::Give(memory);
}

TklSurfaceModelLinesSource::TklSurfaceModelLinesSource(const TklFaces& faces) {
  if (faces.Count() > 0) SetModel(faces.Face(0)->SurfaceModel());
  for (int i = 0; i < faces.Count(); ++i) {
    TklFacePolygon* face = faces.Face(i);
    for (int j = 0; j < face->EdgeCount(); ++j) {
      if (face->EdgeFlag(j)) AddLine(std::make_unique<TqmSurfaceModelLine>(face, j));
    }
  }
}

TklSurfaceModelLinesSource::~TklSurfaceModelLinesSource() { SetModel(nullptr); }

void TklSurfaceModelLinesSource::ObjectDestroyed(TklEventObject* object) {
  if (object && object == model_) {
    ForgetModel(model_);
    model_ = nullptr;
  }
  TklContainedLinesSource::ObjectDestroyed(object);
}

void TklSurfaceModelLinesSource::SetModel(TklSurfaceModel* model) {
  if (model_) model_->RemoveDestroyObserver(this);
  model_ = model;
  if (model_) model_->AddDestroyObserver(this);
}

void TklSurfaceModelLinesSource::ForgetModel(const TklSurfaceModel* model) {
  for (int i = 0; i < LineCount(); ++i) {
    if (auto* line = dynamic_cast<TqmSurfaceModelLine*>(Line(i))) line->ForgetModel(model);
  }
}
