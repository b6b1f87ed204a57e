/*
 * Edits the import settings of one line part of an assembly at a time. The settings live in the
 * part's entity, so a changed setting goes through EditEntity, which makes the entity local,
 * applies the one change and has the controls reloaded from it. A new assembly or object ends in
 * Refresh, which rebuilds the combo box, loads the controls and then sets what is enabled.
 * Choosing a part is reported through one handler, an edit through another.
 */
#include "special/KelDXFObjectFrame.h"

#include "dxf/KelDXFDuctImport.h"
#include "dxf/KelDXFImportPart.h"
#include "model/KestAssembly.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelPropertyEdits.h"

namespace {

#define KEL_OBJECT_FRAME_EVENT(Name) TklPlatformEvent(this, TKL_OPERATION(TklDuctImportObjectFrame, Name))

}  // namespace

TklDuctImportObjectFrame::TklDuctImportObjectFrame(TklPlatformComponent* owner) : TklMessengerFrame(owner) {
  SetBounds(0, 0, 270, 330);
  Label1 = AddDesignedControl<TklPlatformLabel>(this, this, "Label1", 8, 8, 60, 16);
  Label1->SetCaption("Object");
  ObjectComboBox = AddDesignedControl<TklPlatformComboBox>(this, this, "ObjectComboBox", 72, 4, 190, 24);
  ObjectComboBox->SetStyle(TklComboBoxStyle::DropDownList);
  ObjectComboBox->SetEvent("OnChange", KEL_OBJECT_FRAME_EVENT(ObjectComboBoxChange));
  IsLocalCheckBox = AddDesignedControl<TklPlatformCheckBox>(this, this, "IsLocalCheckBox", 8, 36, 100, 20);
  IsLocalCheckBox->SetCaption("Local");
  IsLocalCheckBox->SetOnClick(KEL_OBJECT_FRAME_EVENT(IsLocalCheckBoxClick));
  UseCirclesCheckBox = AddDesignedControl<TklPlatformCheckBox>(this, this, "UseCirclesCheckBox", 8, 62, 20, 20);
  UseCirclesCheckBox->SetOnClick(KEL_OBJECT_FRAME_EVENT(UseCirclesCheckBoxClick));
  UseCirclesLabel = AddDesignedControl<TklPlatformLabel>(this, this, "UseCirclesLabel", 30, 64, 120, 16);
  UseCirclesLabel->SetCaption("Use Circles Dia");
  DiameterLabel = AddDesignedControl<TklPlatformLabel>(this, this, "DiameterLabel", 8, 92, 40, 16);
  DiameterLabel->SetCaption("Dia");
  DiameterEdit = AddDesignedControl<TklFloatPropertyEdit>(this, this, "DiameterEdit", 72, 88, 100, 24);
  // Stays on show until an object with an entity is loaded, as LoadControls leaves the edit alone
  // without one.
  DiameterEdit->SetValue(300);
  DiameterEdit->SetOnAccept(KEL_OBJECT_FRAME_EVENT(DiameterEditAccept));
  MatchObjectGroupBox =
      AddDesignedControl<TklPlatformGroupBox>(this, this, "MatchObjectGroupBox", 8, 120, 160, 70);
  MatchObjectGroupBox->SetCaption("Match");
  GrowRadioButton = AddDesignedControl<TklPlatformRadioButton>(this, MatchObjectGroupBox, "GrowRadioButton", 10,
                                                               20, 120, 20);
  GrowRadioButton->SetCaption("Grow");
  GrowRadioButton->SetOnClick(KEL_OBJECT_FRAME_EVENT(GrowRadioButtonClick));
  TaperRadioButton = AddDesignedControl<TklPlatformRadioButton>(this, MatchObjectGroupBox, "TaperRadioButton", 10,
                                                                42, 120, 20);
  TaperRadioButton->SetCaption("Taper");
  TaperRadioButton->SetOnClick(KEL_OBJECT_FRAME_EVENT(TaperRadioButtonClick));
  CanRingMatchCheckBox =
      AddDesignedControl<TklPlatformCheckBox>(this, this, "CanRingMatchCheckBox", 8, 200, 20, 20);
  CanRingMatchCheckBox->SetOnClick(KEL_OBJECT_FRAME_EVENT(CanRingMatchCheckBoxClick));
  CanRingMatchLabel = AddDesignedControl<TklPlatformLabel>(this, this, "CanRingMatchLabel", 30, 202, 120, 16);
  CanRingMatchLabel->SetCaption("Can Ring Match");
  UpdateEnabled();
}

void TklDuctImportObjectFrame::SetAssembly(Assemblytyp* assembly) {
  assembly_ = assembly;
  // The chosen part came from the former assembly, so it is dropped before Refresh reads it.
  object_ = nullptr;
  Refresh();
}

void TklDuctImportObjectFrame::SetObject(TklDXFImportLinePart* part) {
  object_ = part;
  Refresh();
}

TklCTLDuctLineEntity* TklDuctImportObjectFrame::CurrentEntity() const {
  return object_ ? object_->Entity() : nullptr;
}

TklCTLDuctLine* TklDuctImportObjectFrame::CurrentCentreLine() const {
  return object_ ? object_->CentreLine() : nullptr;
}

int TklDuctImportObjectFrame::ObjectCount() const { return assembly_ ? assembly_->PartCount() : 0; }

TklDXFImportLinePart* TklDuctImportObjectFrame::ObjectAt(int index) const {
  // Rows count from 0 and parts from 1, so row 0 is part 1. With nothing selected, -1 becomes 0,
  // which is outside the range of parts.
  if (!assembly_ || !assembly_->IsValidPartIndex(index + 1)) return nullptr;
  // FillObjects lists parts of every class, but one that is not a line part gives null here, and
  // picking its row leaves no object chosen.
  return dynamic_cast<TklDXFImportLinePart*>(assembly_->GetPart(index + 1));
}

// Taper needs its button checked and Grow's unchecked; both or neither count as Grow.
std::uint8_t TklDuctImportObjectFrame::GetMatchChoice() const {
  return TaperRadioButton->Checked() && !GrowRadioButton->Checked() ? TklDXFDuctImporter::kTaper
                                                                      : TklDXFDuctImporter::kGrow;
}

// Any value other than kTaper checks Grow, the same fallback as in GetMatchChoice.
void TklDuctImportObjectFrame::SetMatchChoice(std::uint8_t choice) {
  (choice == TklDXFDuctImporter::kTaper ? TaperRadioButton : GrowRadioButton)->SetChecked(true);
}

void TklDuctImportObjectFrame::LoadControls() {
  // Setting a box or radio button may raise the event that a user's click does. The click handlers
  // return while this is set; otherwise merely showing an object could make its entity local
  // through EditEntity.
  loading_ = true;
  TklCTLDuctLineEntity* entity = CurrentEntity();
  IsLocalCheckBox->SetChecked(entity && entity->IsLocal());
  // Without an entity only the Local box is cleared, and the other controls keep the values last
  // shown.
  if (entity) {
    DiameterEdit->SetValue(entity->GetDiameter());
    UseCirclesCheckBox->SetChecked(entity->GetUseCircles());
    SetMatchChoice(entity->GetMatchType());
    CanRingMatchCheckBox->SetChecked(entity->CanRingMatch());
  }
  loading_ = false;
}

void TklDuctImportObjectFrame::UpdateEnabled() {
  TklCTLDuctLineEntity* entity = CurrentEntity();
  // Of the controls that edit, only the Local box is switched on and off. For the other settings
  // the labels alone show the state, and the ring match label also needs the entity to be local.
  IsLocalCheckBox->SetEnabled(object_ != nullptr);
  UseCirclesLabel->SetEnabled(entity != nullptr);
  DiameterLabel->SetEnabled(entity != nullptr);
  CanRingMatchLabel->SetEnabled(entity && entity->IsLocal());
}

void TklDuctImportObjectFrame::FillObjects() {
  ObjectComboBox->Clear();
  int current = -1;
  // Row i holds part i + 1, the pairing that ObjectAt reverses. Leaving a part out here would make
  // every later row pick the wrong object.
  for (int i = 0; i < ObjectCount(); ++i) {
    Partyp* part = assembly_->GetPart(i + 1);
    ObjectComboBox->Add(part->GetName());
    if (part == object_) current = i;
  }
  ObjectComboBox->SetItemIndex(current);
}

void TklDuctImportObjectFrame::Refresh() {
  FillObjects();
  LoadControls();
  UpdateEnabled();
}

void TklDuctImportObjectFrame::NotifyChanged() {
  Refresh();
  // Runs after the refresh, so the handler finds the controls in step with the entity. It may be
  // unset.
  if (changed_) changed_();
}

// With both pointers null, Refresh touches neither the assembly nor a part, and no handler is
// called.
void TklDuctImportObjectFrame::ClearFrame() {
  assembly_ = nullptr;
  object_ = nullptr;
  Refresh();
}

void TklDuctImportObjectFrame::ObjectComboBoxChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (loading_) return;
  SetObject(ObjectAt(ObjectComboBox->ItemIndex()));
  // Gets null when the row gives no line part. SetObject does not call this handler, so an owner
  // may call SetObject from it without a loop.
  if (objectChosen_) objectChosen_(object_);
}

void TklDuctImportObjectFrame::IsLocalCheckBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (loading_) return;
  // The flag is written only when the object has a centre line. The refresh runs either way, so
  // without one the box goes back to what the entity holds.
  if (CurrentCentreLine()) CurrentEntity()->SetLocal(IsLocalCheckBox->Checked());
  NotifyChanged();
}

// An edit is enough to make the line local; the Local box need not be checked first. With no
// entity nothing is written, yet the refresh and the changed handler still run.
void TklDuctImportObjectFrame::EditEntity(const std::function<void(TklCTLDuctLineEntity&)>& edit) {
  if (TklCTLDuctLineEntity* entity = CurrentEntity()) {
    entity->SetLocal(true);
    edit(*entity);
  }
  NotifyChanged();
}

void TklDuctImportObjectFrame::UseCirclesCheckBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (loading_) return;
  const bool use = UseCirclesCheckBox->Checked();
  EditEntity([use](TklCTLDuctLineEntity& entity) { entity.SetUseCircles(use); });
}

void TklDuctImportObjectFrame::CanRingMatchCheckBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (loading_) return;
  const bool can = CanRingMatchCheckBox->Checked();
  EditEntity([can](TklCTLDuctLineEntity& entity) { entity.SetCanRingMatch(can); });
}

void TklDuctImportObjectFrame::GrowRadioButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Only a button that is checked writes its type, so an event from Grow losing its check cannot
  // put kGrow over a Taper just chosen.
  if (loading_ || !GrowRadioButton->Checked()) return;
  EditEntity([](TklCTLDuctLineEntity& entity) { entity.SetMatchType(TklDXFDuctImporter::kGrow); });
}

void TklDuctImportObjectFrame::TaperRadioButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (loading_ || !TaperRadioButton->Checked()) return;
  EditEntity([](TklCTLDuctLineEntity& entity) { entity.SetMatchType(TklDXFDuctImporter::kTaper); });
}

void TklDuctImportObjectFrame::DiameterEditAccept(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Taken from the edit before the entity changes. The refresh then shows the diameter the entity
  // returns, which need not be the one typed.
  const double diameter = DiameterEdit->GetValue();
  EditEntity([diameter](TklCTLDuctLineEntity& entity) { entity.SetDiameter(diameter); });
}

#undef KEL_OBJECT_FRAME_EVENT
