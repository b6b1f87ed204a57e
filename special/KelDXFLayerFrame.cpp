/*
 * Shows one layer of the importer at a time and writes each edit straight into it: the local flag,
 * the diameter and the layers it matches. The layer holds the settings, so after an edit the
 * handler calls NotifyChanged, which reloads the controls from it and then runs the owner's
 * callback. FillLayers is not part of Refresh and has to run as well when the local flag may have
 * changed, since the combo box marks local layers in its text. Beside the two match list boxes run
 * two vectors that turn a selected row back into a layer.
 */
#include "special/KelDXFLayerFrame.h"

#include "dxf/KelCTLDXFImport.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelPropertyEdits.h"

#include <algorithm>
#include <unordered_set>

namespace {

#define KEL_LAYER_FRAME_EVENT(Name) TklPlatformEvent(this, TKL_OPERATION(TklDXFDuctImportLayerFrame, Name))

// Every layer of the importer but the one.
std::vector<TklCTLLayer*> OtherLayers(TklCTLImporter* importer, const TklCTLLayer* layer) {
  std::vector<TklCTLLayer*> others;
  // A null importer ends the loop at once and gives an empty list. The importer's order is kept,
  // and with it the order of rows in the match lists.
  for (int i = 0; importer && i < importer->LayerCount(); ++i) {
    if (importer->Layer(i) != layer) others.push_back(importer->Layer(i));
  }
  return others;
}

// An index outside the list, such as the -1 that clears a selection, gives null instead of a read
// past the ends.
TklCTLLayer* LayerAtIndex(const std::vector<TklCTLLayer*>& layers, int index) {
  return index >= 0 && index < static_cast<int>(layers.size()) ? layers[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

TklDXFDuctImportLayerFrame::TklDXFDuctImportLayerFrame(TklPlatformComponent* owner) : TklMessengerFrame(owner) {
  SetBounds(0, 0, 270, 330);
  LayerLabel = AddDesignedControl<TklPlatformLabel>(this, this, "LayerLabel", 8, 8, 60, 16);
  LayerLabel->SetCaption("Layer");
  LayerComboBox = AddDesignedControl<TklPlatformComboBox>(this, this, "LayerComboBox", 72, 4, 190, 24);
  LayerComboBox->SetStyle(TklComboBoxStyle::DropDownList);
  LayerComboBox->SetEvent("OnChange", KEL_LAYER_FRAME_EVENT(LayerComboBoxChange));
  IsLocalCheckBox = AddDesignedControl<TklPlatformCheckBox>(this, this, "IsLocalCheckBox", 8, 36, 100, 20);
  IsLocalCheckBox->SetCaption("Local");
  IsLocalCheckBox->SetOnClick(KEL_LAYER_FRAME_EVENT(IsLocalCheckBoxClick));
  DiameterLabel = AddDesignedControl<TklPlatformLabel>(this, this, "DiameterLabel", 8, 64, 60, 16);
  DiameterLabel->SetCaption("Diameter");
  DiameterEdit = AddDesignedControl<TklFloatPropertyEdit>(this, this, "DiameterEdit", 72, 60, 100, 24);
  DiameterEdit->SetOnAccept(KEL_LAYER_FRAME_EVENT(DiameterEditAccept));
  LeftMatchLabel = AddDesignedControl<TklPlatformLabel>(this, this, "LeftMatchLabel", 8, 92, 110, 16);
  LeftMatchLabel->SetCaption("None Match");
  LeftListBox = AddDesignedControl<TklPlatformListBox>(this, this, "LeftListBox", 8, 110, 110, 210);
  LeftListBox->SetOnClick(KEL_LAYER_FRAME_EVENT(LeftListBoxClick));
  RightMatchLabel = AddDesignedControl<TklPlatformLabel>(this, this, "RightMatchLabel", 152, 92, 110, 16);
  RightMatchLabel->SetCaption("Match");
  RightListBox = AddDesignedControl<TklPlatformListBox>(this, this, "RightListBox", 152, 110, 110, 210);
  RightListBox->SetOnClick(KEL_LAYER_FRAME_EVENT(RightListBoxClick));
  MoveRightButton = AddDesignedControl<TklPlatformButton>(this, this, "MoveRightButton", 122, 170, 26, 25);
  MoveRightButton->SetCaption(">");
  MoveRightButton->SetOnClick(KEL_LAYER_FRAME_EVENT(MoveRightButtonClick));
  MoveLeftButton = AddDesignedControl<TklPlatformButton>(this, this, "MoveLeftButton", 122, 200, 26, 25);
  MoveLeftButton->SetCaption("<");
  MoveLeftButton->SetOnClick(KEL_LAYER_FRAME_EVENT(MoveLeftButtonClick));
  // No layer is set yet, so this starts the Local box, the move buttons and the match and diameter
  // labels disabled.
  UpdateEnabled();
}

void TklDXFDuctImportLayerFrame::AlignControls() {
  TklMessengerFrame::AlignControls();
  // These pointers are null until the constructor has made the controls, and MoveLeftButton is the
  // last of them, so an alignment during construction stops here.
  if (!LeftListBox || !RightListBox || !MoveLeftButton) return;
  constexpr int kMargin = 8;
  // Never shorter than the move buttons beside them reach.
  const int bottom = std::max(Height() - kMargin, MoveLeftButton->Top() + MoveLeftButton->Height());
  // With the constructor's bounds the foot is max(330 - 8, 200 + 25) = 322, so a list with its top
  // at 110 becomes 212 high.
  for (TklPlatformListBox* list : {LeftListBox, RightListBox})
    list->SetBounds(list->Left(), list->Top(), list->Width(), bottom - list->Top());
}

void TklDXFDuctImportLayerFrame::SetImporter(TklCTLImporter* importer) {
  importer_ = importer;
  // The layer on show came from the former importer, so it is dropped before anything is filled
  // again.
  layer_ = nullptr;
  FillLayers();
  NotifyChanged();
}

// Choosing a layer is no edit, so the changed handler does not run. Null leaves no row selected
// and both match lists empty.
void TklDXFDuctImportLayerFrame::SetLayer(TklCTLLayer* layer) {
  layer_ = layer;
  FillLayers();
  Refresh();
}

TklCTLLayer* TklDXFDuctImportLayerFrame::LeftSelected() const { return LayerAtIndex(left_, LeftListBox->ItemIndex()); }

TklCTLLayer* TklDXFDuctImportLayerFrame::RightSelected() const {
  return LayerAtIndex(right_, RightListBox->ItemIndex());
}

void TklDXFDuctImportLayerFrame::FillLayers() {
  LayerComboBox->Clear();
  int current = -1;
  for (int i = 0; importer_ && i < importer_->LayerCount(); ++i) {
    TklCTLLayer* layer = importer_->Layer(i);
    // A local layer named DUCT shows as DUCT[L]. Row i has to stay layer i of the importer,
    // because LayerComboBoxChange looks the layer up by row and not by text.
    LayerComboBox->Add(layer->GetName() + (layer->IsLocal() ? "[L]" : ""));
    if (layer == layer_) current = i;
  }
  LayerComboBox->SetItemIndex(current);
}

void TklDXFDuctImportLayerFrame::FillMatchLists() {
  LeftListBox->Clear();
  RightListBox->Clear();
  left_.clear();
  right_.clear();
  if (!layer_) return;
  // Taken once: a drawing may have many layers.
  std::unordered_set<const TklCTLLayer*> matches;
  for (int i = 0; i < layer_->MatchCount(); ++i) matches.insert(layer_->MatchLayer(i));
  // Each other layer goes into exactly one list, and into the vector and the box together, so that
  // row i of a box is element i of its vector. LeftSelected and RightSelected depend on that.
  for (TklCTLLayer* other : OtherLayers(importer_, layer_)) {
    const bool matched = matches.count(other) > 0;
    (matched ? right_ : left_).push_back(other);
    (matched ? RightListBox : LeftListBox)->Add(other->GetName());
  }
}

void TklDXFDuctImportLayerFrame::LoadControls() {
  // While this is set, the Local and diameter handlers return at once. Without it, an event raised
  // by these setters could write back into the layer that is only being shown.
  loading_ = true;
  IsLocalCheckBox->SetChecked(layer_ && layer_->IsLocal());
  if (layer_) DiameterEdit->SetValue(layer_->GetDiameter());
  loading_ = false;
}

void TklDXFDuctImportLayerFrame::UpdateEnabled() {
  // Only labels follow the local state. The diameter edit and the lists stay usable, since
  // accepting a diameter or moving a layer to the right makes the layer local by itself.
  const bool local = layer_ && layer_->IsLocal();
  IsLocalCheckBox->SetEnabled(layer_ != nullptr);
  MoveRightButton->SetEnabled(LeftSelected() != nullptr);
  MoveLeftButton->SetEnabled(RightSelected() != nullptr);
  LeftMatchLabel->SetEnabled(local);
  RightMatchLabel->SetEnabled(local);
  DiameterLabel->SetEnabled(local);
}

// UpdateEnabled comes last because it reads the selection through the lists that FillMatchLists
// has just rebuilt.
void TklDXFDuctImportLayerFrame::Refresh() {
  FillMatchLists();
  LoadControls();
  UpdateEnabled();
}

void TklDXFDuctImportLayerFrame::NotifyChanged() {
  Refresh();
  if (changed_) changed_();
}

// Lets go of the importer and its layer without running the changed handler, which SetImporter
// with null would do.
void TklDXFDuctImportLayerFrame::ClearFrame() {
  importer_ = nullptr;
  layer_ = nullptr;
  FillLayers();
  Refresh();
}

void TklDXFDuctImportLayerFrame::LayerComboBoxChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (loading_ || !importer_) return;
  const int index = LayerComboBox->ItemIndex();
  SetLayer(index >= 0 && index < importer_->LayerCount() ? importer_->Layer(index) : nullptr);
  // Called here and not in SetLayer, so an owner that answers by calling SetLayer does not start a
  // loop.
  if (layerChosen_) layerChosen_(layer_);
}

void TklDXFDuctImportLayerFrame::LeftListBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // At most one of the two lists keeps a selection, so at most one move button is enabled after a
  // click.
  RightListBox->SetItemIndex(-1);
  UpdateEnabled();
}

void TklDXFDuctImportLayerFrame::RightListBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  LeftListBox->SetItemIndex(-1);
  UpdateEnabled();
}

void TklDXFDuctImportLayerFrame::IsLocalCheckBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (loading_ || !layer_) return;
  const bool local = IsLocalCheckBox->Checked();
  const std::vector<TklCTLLayer*> others = OtherLayers(importer_, layer_);
  // A layer made local with no matches yet starts out matching all the others: in a drawing of 4
  // layers, 3 are added and all show under "Match". A list that already has entries is left as it
  // is.
  if (local && !layer_->IsLocal() && layer_->MatchCount() == 0) {
    layer_->ResetLocal();
    for (TklCTLLayer* other : others) layer_->AddMatchLayer(other);
  } else if (!local && layer_->IsLocal() && layer_->MatchCount() == static_cast<int>(others.size())) {
    // Reached when all the others are still matched, 3 of 3 in a drawing of 4 layers. A shorter
    // list is kept, and is there again when the layer is next made local.
    layer_->ResetLocal();
  }
  // Set after any ResetLocal, so that the check box decides the final flag.
  layer_->SetLocal(local);
  FillLayers();
  NotifyChanged();
}

void TklDXFDuctImportLayerFrame::MoveRightButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklCTLLayer* chosen = LeftSelected();
  if (!layer_ || !chosen) return;
  layer_->AddMatchLayer(chosen);
  layer_->SetLocal(true);
  FillLayers();
  NotifyChanged();
}

void TklDXFDuctImportLayerFrame::MoveLeftButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklCTLLayer* chosen = RightSelected();
  if (!layer_ || !chosen) return;
  layer_->RemoveMatchLayer(chosen);
  // The local flag is not touched here, so the combo box texts need no refill.
  NotifyChanged();
}

void TklDXFDuctImportLayerFrame::DiameterEditAccept(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (loading_ || !layer_) return;
  layer_->SetDiameter(DiameterEdit->GetValue());
  layer_->SetLocal(true);
  FillLayers();
  NotifyChanged();
}

#undef KEL_LAYER_FRAME_EVENT
