/*
 * Connects the fields of a relative group to the arithmetic in TklRelativeValues. Each call
 * fetches the pair's indexes afresh from the group, then reads, tests or writes the kind's value
 * for that pair. A write changes element 2, and the parts linked beyond it are carried afterwards
 * from its old axis.
 */
#include "shapes/KelDialogRelativeFields.h"

#include "engine/KestCriterion.h"
#include "engine/KestDuct.h"
#include "engine/KestMatchManager.h"
#include "engine/KestMatchPacket.h"
#include "shapes/KelDialogKinds.h"
#include "shapes/KelDialogPropagation.h"
#include "shapes/KelDialogRelativeValues.h"

std::string DialogRelativeFieldType::GetName() const { return TklDialogKinds::RelativeName(GetKind()); }

bool DialogRelativeFieldType::Pair(int& a, int& b) const {
  const DialogGroup* group = GetGroup();
  if (!group || !group->GetDesign()) return false;
  a = group->ElementIndex(1);
  b = group->ElementIndex(2);
  return a >= 1 && b >= 1;
}

void DialogRelativeFieldType::ReadValue() {
  int a = 0;
  int b = 0;
  if (Pair(a, b)) SetValue(TklRelativeValues::Read(*GetGroup()->GetDesign(), a, b, GetKind()));
}

bool DialogRelativeFieldType::IsHidden() {
  int a = 0;
  int b = 0;
  // Pair must run first: it fills the indexes that the second test uses.
  return !Pair(a, b) || TklRelativeValues::IsHidden(*GetGroup()->GetDesign(), a, b, GetKind());
}

bool DialogRelativeFieldType::IsLocked() {
  // Asking for the lock also refreshes the field's stored value from the design.
  ReadValue();
  int a = 0;
  int b = 0;
  return !Pair(a, b) || TklRelativeValues::IsLocked(*GetGroup()->GetDesign(), a, b, GetKind());
}

void DialogRelativeFieldType::Apply() {
  int a = 0;
  int b = 0;
  if (!Pair(a, b)) return;
  Ductsetyp& design = *GetGroup()->GetDesign();
  CritereonTyp* moved = design.GetCriterion(b);
  if (!moved) return;
  // A copy taken before the write, because the carrying needs the old axis once the conduit has
  // changed.
  const TqmAxisRec before = moved->GetConduit().GetAxis();
  TklRelativeValues::Write(design, a, b, GetKind(), Value());
  moved->SignalChanged();
  // Passing a as the side to leave out keeps element 1 and what hangs on it in place.
  TklDialogPropagation::CarryLinkedParts(GetGroup()->GetDefinition(), design, b, a, before);
}

void DialogRelativeFieldType::ApplyAndMatch() {
  Ductsetyp* design = GetGroup() ? GetGroup()->GetDesign() : nullptr;
  if (!design) return;
  // Made before the change and alive until the matching has ended.
  TklMatchPacket packet(design, 1);
  Apply();
  TklMatchManager::AutoMatch(*design);
}

DialogRelativeGroup::DialogRelativeGroup(DialogType* definition, Partyp* element1, Partyp* element2)
    : DialogGroup(definition, TklDialogGroupKind::Relative, element1, element2) {}

DialogField* DialogRelativeGroup::AddFieldByName(const std::string& name) {
  const int kind = TklDialogKinds::FindRelativeKind(name);
  return kind < 0 ? nullptr : AddFieldOfKind(kind);
}

DialogField* DialogRelativeGroup::AddFieldOfKind(int kind) { return AddNewField<DialogRelativeFieldType>(kind); }

bool DialogRelativeGroup::IsAffectedByPair(int a, int b) const {
  const int first = ElementIndex(1);
  const int second = ElementIndex(2);
  if (!((first == a && second == b) || (first == b && second == a))) return false;
  for (int i = 1; i <= FieldCount(); ++i) {
    // One such field is enough to have the propagation carry this pair rigidly rather than by
    // translation.
    if (TklRelativeValues::IsPairSensitive(GetField(i)->GetKind())) return true;
  }
  return false;
}
