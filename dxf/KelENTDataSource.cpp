/*
 * Owns the layers and entities and hands out raw pointers to them. Each object has its own heap
 * allocation, so these pointers stay good while the vectors grow. Entities and the name map refer
 * to layers by address, and no method here removes a layer.
 */
#include "dxf/KelENTDataSource.h"

#include "drawing/KelCADStream.h"
#include "foundation/KelException.h"


void TklENTEntity::Draw(TklCADStream& /*stream*/) {}

void TklENTLineEntity::Draw(TklCADStream& stream) { stream.DrawLine(line_.StartPoint(), line_.EndPoint()); }

// Pointers to entities end here; the layers stay, and so do pointers to them.
void TklENTDataSource::FreeEntities() { entities_.clear(); }

void TklENTDataSource::ResetEntityLinks() {
  for (const auto& entity : entities_) entity->SetCentreLine(nullptr);
}

TklENTEntity* TklENTDataSource::AddEntity(std::unique_ptr<TklENTEntity> entity) {
  entities_.push_back(std::move(entity));
  return entities_.back().get();
}

TklENTEntity* TklENTDataSource::Entity(int index) const {
  // With 3 entities, 0 to 2 pass and 3 throws.
  if (index < 0 || index >= EntityCount()) throw EklListIndexError(index);
  return entities_[static_cast<std::size_t>(index)].get();
}

int TklENTDataSource::EntityCount() const { return static_cast<int>(entities_.size()); }

TklENTLayer* TklENTDataSource::AddLayer(std::unique_ptr<TklENTLayer> layer) {
  // The first layer of a name keeps the map entry: a second "A" joins the list, but FindLayer
  // still gives the first. This must come before the move below, which leaves the argument null.
  layersByName_.try_emplace(layer->Name(), layer.get());
  layers_.push_back(std::move(layer));
  return layers_.back().get();
}

int TklENTDataSource::LayerCount() const { return static_cast<int>(layers_.size()); }

TklENTLayer* TklENTDataSource::Layer(int index) const {
  if (index < 0 || index >= LayerCount()) throw EklListIndexError(index);
  return layers_[static_cast<std::size_t>(index)].get();
}

TklENTLayer* TklENTDataSource::FindLayer(const std::string& name) const {
  const auto found = layersByName_.find(name);
  return found == layersByName_.end() ? nullptr : found->second;
}

TklENTLayer* TklENTDataSource::LayerNamed(const std::string& name) {
  if (TklENTLayer* layer = FindLayer(name)) return layer;
  return AddLayer(std::make_unique<TklENTLayer>(name));
}

void TklENTDataSource::DrawEntities(TklCADStream& stream) {
  for (const auto& entity : entities_) entity->Draw(stream);
}
