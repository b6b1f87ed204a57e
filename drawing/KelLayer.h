#pragma once
// Layers name groups of output; producers hand them to BeginLayer. One
// program-wide manager holds the six standard layers.

#include "foundation/KelCollection.h"
#include "foundation/KelObject.h"

#include <memory>
#include <string>
#include <string_view>

class TklLayerManager;

class TklLayer : public TklEventObject {
 public:
  // Registers the layer with the manager when one is given (the manager
  // then owns it).
  TklLayer(TklLayerManager* manager, int code, std::string name);

  const std::string& Name() const { return name_; }
  int Code() const { return code_; }
  TklLayerManager* Manager() const { return manager_; }
  void SetManager(TklLayerManager* manager) { manager_ = manager; }

 private:
  TklLayerManager* manager_ = nullptr;
  int code_;
  std::string name_;
};

class TklLayerManager : public TklEventObject {
 public:
  TklLayerManager();
  // Frees the layers.
  ~TklLayerManager() override;

  // Appends the layer (the manager owns it), sets its manager, returns its index.
  int AddLayer(TklLayer* layer);
  TklLayer* Layer(int index) const { return layers_->ItemAs<TklLayer>(index); }
  int Count() const { return layers_->Count(); }

  // The program-wide manager with "Profile", "Wire", "Radial", "Seam",
  // "Surface" and "OppSeam".
  static TklLayerManager* Global();
  // The global manager's layer of that name; none without the manager.
  static TklLayer* GlobalNamed(std::string_view name);
  static void CreateGlobal();
  static void FreeGlobal();

 private:
  std::unique_ptr<TklCollection> layers_;
};
