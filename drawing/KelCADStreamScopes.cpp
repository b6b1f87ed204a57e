/*
 * Each constructor opens its bracket on the stream and the matching destructor closes it, so
 * scopes nested in one block close in reverse order of opening.
 */
#include "drawing/KelCADStreamScopes.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelLayer.h"

TklLayerScope::TklLayerScope(TklCADStream& stream, std::string_view name)
    : stream_(stream), layer_(TklLayerManager::GlobalNamed(name)) {
  if (layer_ != nullptr) stream_.BeginLayer(layer_);
}

TklLayerScope::~TklLayerScope() {
  if (layer_ != nullptr) stream_.EndLayer();
}

TklSequenceScope::TklSequenceScope(TklCADStream& stream) : stream_(stream) { stream_.BeginSequence(); }

TklSequenceScope::~TklSequenceScope() { stream_.EndSequence(); }
