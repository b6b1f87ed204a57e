/*
 * Ties each field to the duct part its group holds. Values and the hidden and locked answers are
 * looked up by kind on that part, and an edit travels from the part's conduit to the parts linked
 * to it and, through ApplyAndMatch, to a fresh match of the whole design.
 */
#include "shapes/KelDialogElementFields.h"

#include "engine/KestCriterion.h"
#include "engine/KestDuct.h"
#include "engine/KestMatchManager.h"
#include "shapes/KelDialogElementValues.h"
#include "shapes/KelDialogKinds.h"
#include "shapes/KelDialogPropagation.h"

std::string DialogElementFieldType::GetName() const { return TklDialogKinds::ElementName(GetKind()); }

CritereonTyp* DialogElementFieldType::GetPart() const {
  return GetGroup() ? dynamic_cast<CritereonTyp*>(GetGroup()->GetElement(1)) : nullptr;
}

void DialogElementFieldType::ReadValue() {
  if (const CritereonTyp* part = GetPart()) SetValue(TklElementValues::Read(*part, GetKind()));
}

bool DialogElementFieldType::IsHidden() {
  const CritereonTyp* part = GetPart();
  return !part || TklElementValues::IsHidden(*part, GetKind());
}

bool DialogElementFieldType::IsLocked() {
  ReadValue();
  const CritereonTyp* part = GetPart();
  return !part || TklElementValues::IsLocked(*part, GetGroup()->GetDesign(), GetKind());
}

void DialogElementFieldType::Apply() {
  CritereonTyp* part = GetPart();
  Ductsetyp* design = GetGroup()->GetDesign();
  if (!part || !design) return;
  // The axis is copied before the write because CarryLinkedParts is given the old position to set
  // against the changed conduit; taken after Write it would already hold the new one.
  const TqmAxisRec before = part->GetConduit().GetAxis();
  TklElementValues::Write(*part, GetKind(), Value());
  part->SignalChanged();
  TklDialogPropagation::CarryLinkedParts(GetGroup()->GetDefinition(), *design, design->IndexOfPart(part), 0, before);
}

void DialogElementFieldType::ApplyAndMatch() {
  Apply();
  if (Ductsetyp* design = GetGroup()->GetDesign()) TklMatchManager::AutoMatch(*design);
}

DialogElementGroup::DialogElementGroup(DialogType* definition, Partyp* element)
    : DialogGroup(definition, TklDialogGroupKind::Element, element, nullptr) {}

DialogField* DialogElementGroup::AddFieldByName(const std::string& name) {
  // An unknown or blank name gives -1 and adds nothing. A known one goes through the virtual
  // AddFieldOfKind, so a derived group adds its own field class.
  const int kind = TklDialogKinds::FindElementKind(name);
  return kind < 0 ? nullptr : AddFieldOfKind(kind);
}

DialogField* DialogElementGroup::AddFieldOfKind(int kind) { return AddNewField<DialogElementFieldType>(kind); }
