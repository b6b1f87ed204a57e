/*
 * Builds and looks up drawing layers, with one program-wide manager held in a function-local
 * static. A layer constructed with a manager registers itself through AddLayer, which sets the
 * back pointer and passes ownership on. Global therefore returns null before CreateGlobal and
 * after FreeGlobal.
 */
#include "drawing/KelLayer.h"

namespace {

std::unique_ptr<TklLayerManager>& GlobalManager() {
  static std::unique_ptr<TklLayerManager> manager;
  return manager;
}

}  // namespace

TklLayer::TklLayer(TklLayerManager* manager, int code, std::string name) : code_(code), name_(std::move(name)) {
  if (manager) manager->AddLayer(this);
}

TklLayerManager::TklLayerManager() : layers_(std::make_unique<TklCollection>(typeid(TklLayer))) {}

TklLayerManager::~TklLayerManager() { layers_->FreeItems(); }

int TklLayerManager::AddLayer(TklLayer* layer) {
  layer->SetManager(this);
  return layers_->Add(layer);
}

TklLayerManager* TklLayerManager::Global() { return GlobalManager().get(); }

// Compares names exactly, case included, and the first match in index order wins when names
// repeat.
TklLayer* TklLayerManager::GlobalNamed(std::string_view name) {
  const TklLayerManager* layers = Global();
  if (layers == nullptr) return nullptr;
  for (int i = 0; i < layers->Count(); ++i)
    if (layers->Layer(i) != nullptr && layers->Layer(i)->Name() == name) return layers->Layer(i);
  return nullptr;
}

// Replaces the old manager only once all six layers are in, which frees its layers and invalidates
// pointers to them.
void TklLayerManager::CreateGlobal() {
  auto manager = std::make_unique<TklLayerManager>();
  new TklLayer(manager.get(), 7, "Profile");
  new TklLayer(manager.get(), 7, "Wire");
  new TklLayer(manager.get(), 1, "Radial");
  new TklLayer(manager.get(), 4, "Seam");
  new TklLayer(manager.get(), 2, "Surface");
  new TklLayer(manager.get(), 3, "OppSeam");
  GlobalManager() = std::move(manager);
}

void TklLayerManager::FreeGlobal() { GlobalManager().reset(); }
