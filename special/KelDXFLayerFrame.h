#pragma once
// The import dialog's "Layer" page: one layer of the drawing at a time, its
// own diameter while it is local, and the layers it matches with, moved
// between "None Match" and "Match". A local layer with an empty match list
// matches every other layer, and one that matches every other layer is
// reset when it stops being local.
//
// Windowed: a frame. Main thread only.

#include "ui/KelMessengerForm.h"

#include <functional>
#include <vector>

class TklCTLImporter;
class TklCTLLayer;
class TklFloatPropertyEdit;
class TklPlatformButton;
class TklPlatformCheckBox;
class TklPlatformComboBox;
class TklPlatformLabel;
class TklPlatformListBox;

class TklDXFDuctImportLayerFrame : public TklMessengerFrame {
 public:
  using LayerChosen = std::function<void(TklCTLLayer* layer)>;
  using Changed = std::function<void()>;

  explicit TklDXFDuctImportLayerFrame(TklPlatformComponent* owner);

  TklCTLImporter* Importer() const { return importer_; }
  TklCTLLayer* Layer() const { return layer_; }
  void SetLayerChosenHandler(LayerChosen handler) { layerChosen_ = std::move(handler); }
  void SetChangedHandler(Changed handler) { changed_ = std::move(handler); }

  // Not owned: the dialog clears the frame before the importer goes.
  virtual void SetImporter(TklCTLImporter* importer);
  virtual void SetLayer(TklCTLLayer* layer);
  // The layer selected in either list; none when none.
  virtual TklCTLLayer* LeftSelected() const;
  virtual TklCTLLayer* RightSelected() const;
  virtual void FillLayers();
  virtual void FillMatchLists();
  virtual void LoadControls();
  virtual void UpdateEnabled();
  virtual void Refresh();
  // Refresh, then the changed handler.
  virtual void NotifyChanged();
  virtual void ClearFrame();
  // The two match lists reach down to the frame's foot, less a margin,
  // however high the page that holds it is.
  void AlignControls() override;

  void LayerComboBoxChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void LeftListBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void RightListBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void IsLocalCheckBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void MoveRightButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void MoveLeftButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DiameterEditAccept(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformLabel* LayerLabel = nullptr;
  TklPlatformComboBox* LayerComboBox = nullptr;
  TklPlatformCheckBox* IsLocalCheckBox = nullptr;
  TklPlatformLabel* DiameterLabel = nullptr;
  TklFloatPropertyEdit* DiameterEdit = nullptr;
  TklPlatformLabel* LeftMatchLabel = nullptr;
  TklPlatformListBox* LeftListBox = nullptr;
  TklPlatformLabel* RightMatchLabel = nullptr;
  TklPlatformListBox* RightListBox = nullptr;
  TklPlatformButton* MoveRightButton = nullptr;
  TklPlatformButton* MoveLeftButton = nullptr;

 private:
  TklCTLImporter* importer_ = nullptr;
  TklCTLLayer* layer_ = nullptr;
  // The layers the two lists show, in list order.
  std::vector<TklCTLLayer*> left_;
  std::vector<TklCTLLayer*> right_;
  bool loading_ = false;
  LayerChosen layerChosen_;
  Changed changed_;
};
