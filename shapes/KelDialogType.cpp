/*
 * Builds and keeps the groups and fields through which a duct design is edited, addressed from 1.
 * The definition owns its groups and each group its fields, while groups only point at the
 * design's parts and watch for their destruction. On a given design the constructor runs
 * CreateDefaultGroups, then AddApplicableFields, then RefreshValues; a load from file lets the
 * text choose the fields instead and finishes with ApplyGivenValues. Values flow from the design
 * into fields by ReadValue and back by Apply. Groups have to go before the design they point into.
 */
#include "shapes/KelDialogType.h"

#include "engine/KestDuct.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "shapes/KelDialogDrawFields.h"
#include "shapes/KelDialogKinds.h"

#include <algorithm>

namespace {

// The lists of groups and fields are addressed from 1.
template <class T>
T* ItemFromOne(const std::vector<std::unique_ptr<T>>& items, int i) {
  return i >= 1 && i <= static_cast<int>(items.size()) ? items[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

template <class T>
int IndexFromOne(const std::vector<std::unique_ptr<T>>& items, const T* item) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].get() == item) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Out of the list before it goes, so that its end finds the list whole.
template <class T>
void FreeFromOne(std::vector<std::unique_ptr<T>>& items, int i) {
  // An index of 0, which IndexFromOne gives for an item not in the list, ends here, so freeing a
  // foreign or already removed object does nothing.
  if (i < 1 || i > static_cast<int>(items.size())) return;
  std::unique_ptr<T> item = std::move(items[static_cast<std::size_t>(i - 1)]);
  items.erase(items.begin() + (i - 1));
}

}  // namespace

// ---- DialogGroup ----

DialogGroup::DialogGroup(DialogType* definition, TklDialogGroupKind kind, Partyp* element1, Partyp* element2)
    : definition_(definition), kind_(kind), element1_(element1), element2_(element2) {
  // A part that goes leaves the group without its element, never with a
  // reference to a freed part.
  if (element1_) element1_->AddDestroyObserver(this);
  // When both elements are the same part it is observed once, and the destructor makes the same
  // test so that registrations and removals balance.
  if (element2_ && element2_ != element1_) element2_->AddDestroyObserver(this);
}

// ObjectDestroyed has already cleared the pointer of a part that went first, so only parts that
// still exist are asked to drop the observer.
DialogGroup::~DialogGroup() {
  if (element1_) element1_->RemoveDestroyObserver(this);
  if (element2_ && element2_ != element1_) element2_->RemoveDestroyObserver(this);
  // Fields go last first, each announcing its end to what shows it.
  while (!fields_.empty()) fields_.pop_back();
}

// Both pointers are tested independently because one part may stand as both elements.
void DialogGroup::ObjectDestroyed(TklEventObject* object) {
  if (object == element1_) element1_ = nullptr;
  if (object == element2_) element2_ = nullptr;
}

Ductsetyp* DialogGroup::GetDesign() const { return definition_ ? definition_->GetDesign() : nullptr; }

DialogField* DialogGroup::GetField(int i) const { return ItemFromOne(fields_, i); }

int DialogGroup::FieldIndexOf(const DialogField* field) const { return IndexFromOne(fields_, field); }

int DialogGroup::AddField(std::unique_ptr<DialogField> field) {
  field->SetGroup(this);
  fields_.push_back(std::move(field));
  return FieldCount();
}

void DialogGroup::FreeField(int i) { FreeFromOne(fields_, i); }

void DialogGroup::FreeFieldObject(const DialogField* field) { FreeField(FieldIndexOf(field)); }

DialogField* DialogGroup::FirstFieldOfKind(int kind) const {
  for (const auto& field : fields_) {
    if (field->GetKind() == kind) return field.get();
  }
  return nullptr;
}

int DialogGroup::ElementIndex(int which) const {
  const Ductsetyp* design = GetDesign();
  return design ? design->IndexOfPart(GetElement(which)) : 0;
}

// ---- DialogType: groups ----

DialogType::DialogType() { ResetNames(); }

DialogType::DialogType(Ductsetyp* design) : design_(design) {
  ResetNames();
  CreateDefaultGroups();
  if (status_ == 0) AddApplicableFields();
  RefreshValues();
}

// The groups go first because their destructors call RemoveDestroyObserver on parts of the design;
// freeing the owned design earlier would make each part notify its groups instead.
DialogType::~DialogType() {
  FreeAllGroups();
  ownedDesign_.reset();
}

// Only ownership moves: design_ and the groups still point at the design, so the caller must keep
// it alive while this definition uses it.
std::unique_ptr<Ductsetyp> DialogType::TakeDesign() { return std::move(ownedDesign_); }

// A design passed to the constructor is only forgotten here, since ownedDesign_ is empty in that
// case.
void DialogType::FreeDesign() {
  FreeAllGroups();
  ownedDesign_.reset();
  design_ = nullptr;
}

DialogGroup* DialogType::GetGroup(int i) const { return ItemFromOne(groups_, i); }

int DialogType::IndexOfGroup(const DialogGroup* group) const { return IndexFromOne(groups_, group); }

int DialogType::AddGroup(std::unique_ptr<DialogGroup> group) {
  groups_.push_back(std::move(group));
  return GroupCount();
}

void DialogType::FreeGroup(int i) { FreeFromOne(groups_, i); }

void DialogType::FreeGroupObject(const DialogGroup* group) { FreeGroup(IndexOfGroup(group)); }

void DialogType::FreeAllGroups() {
  while (!groups_.empty()) {
    // The group leaves the list before it is destroyed, so code reached from its destructor never
    // finds a half-destroyed group in groups_.
    std::unique_ptr<DialogGroup> group = std::move(groups_.back());
    groups_.pop_back();
  }
}

void DialogType::FreeGroupsOfPart(const Partyp* part) {
  // Counting down keeps the indexes still to be visited valid, because a removal shifts only the
  // groups behind it.
  for (int i = GroupCount(); i >= 1; --i) {
    const DialogGroup* group = GetGroup(i);
    const bool relative = group->GetKind() == TklDialogGroupKind::Relative;
    const Partyp* first = group->GetElement(1);
    const Partyp* second = group->GetElement(2);
    if (!first || first == part || (relative && (!second || second == part))) FreeGroup(i);
  }
}

void DialogType::ResetNames() {
  title_.clear();
  const std::string base = TklFileGlobals::DefaultBaseName();
  SetDefinitionPath(base + ".p6z");
  designPath_ = base + ".k6p";
  status_ = 0;
  readError_ = {};
  pushedBack_ = false;
  buffered_.clear();
}

void DialogType::SetDefinitionPath(const std::string& path) {
  definitionPath_ = path;
  TklGlobalVariableManager* manager = TklGlobalVariableManager::Current();
  // Without a manager, or when the name is missing or belongs to another type of variable, only
  // definitionPath_ is set.
  if (auto* setting = manager ? dynamic_cast<TklStringGlobalVariable*>(manager->FindByName("Ex_Dialog_Name"))
                              : nullptr) {
    setting->SetValue(path);
  }
}

// ---- default groups and fields ----

void DialogType::CreateDefaultGroups() {
  FreeAllGroups();
  if (!design_) return;
  const int count = design_->PartCount();
  groups_.reserve(static_cast<std::size_t>(count) * 2);
  const std::string object = TklDialogKinds::ElementLabel(0);
  const std::string link = TklDialogKinds::RelativeLabel(0);
  for (int i = 1; i <= count; ++i) {
    auto group = std::make_unique<DialogDrawElementFieldGroup>(this, design_->GetPart(i));
    group->SetCaption(" " + object + ":" + std::to_string(i));
    AddGroup(std::move(group));
  }
  // The pairs come from each part's own links, so the cost follows the
  // links rather than every pair of parts; in order of i, then of j.
  std::vector<int> partners;
  for (int i = 1; i <= count; ++i) {
    const Partyp* part = design_->GetPart(i);
    partners.clear();
    for (int n = 1; n <= part->NodeCount(); ++n) {
      const LinkNodetyp* node = part->GetNode(n);
      for (int k = 1; k <= node->LinkCount(); ++k) {
        // Links whose partner gives no index from 1, and links of a part to itself, make no pair.
        const int j = design_->IndexOfPartID(node->GetLink(k)->GetPartnerID());
        if (j >= 1 && j != i) partners.push_back(j);
      }
    }
    // Two parts may be joined by several links, and unique drops only adjacent repeats, so the
    // sort must come first: partners 5, 2, 5 of part 1 become 2, 5 and give the pairs 1-2 and 1-5.
    std::sort(partners.begin(), partners.end());
    partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
    for (int j : partners) {
      auto group = std::make_unique<DialogDrawRelativeFieldGroup>(this, design_->GetPart(i), design_->GetPart(j));
      group->SetCaption(" " + link + ":" + std::to_string(i) + "-" + std::to_string(j));
      AddGroup(std::move(group));
    }
  }
}

// One spare field tries the kinds in turn and stays in the group as soon as a kind is neither
// hidden nor locked. If kinds 1 and 3 of three apply, the first spare stays as 1, a second is
// tried as 2, then stays as 3. Kinds the group already holds are skipped, so a repeated call adds
// no duplicates.
void DialogType::AddApplicableFields() {
  if (status_ != 0) return;
  for (const auto& group : groups_) {
    DialogField* spare = nullptr;
    for (int kind = 1; kind <= group->KindCount(); ++kind) {
      if (group->HasFieldOfKind(kind)) continue;
      if (!spare) spare = group->AddSpareField();
      spare->SetKind(kind);
      if (!spare->IsHidden() && !spare->IsLocked()) spare = nullptr;
    }
    // A spare left over here was rejected for the last kind it tried and must not remain as a
    // field.
    if (spare) group->FreeFieldObject(spare);
  }
  RefreshValues();
}

void DialogType::RefreshValues() {
  for (const auto& group : groups_) {
    for (int i = 1; i <= group->FieldCount(); ++i) {
      DialogField* field = group->GetField(i);
      const TqmDialogValueRec before = field->Value();
      field->ReadValue();
      // The flag is only ever raised here; a refresh that finds the same value leaves an earlier
      // mark standing.
      if (!field->Value().Equals(before)) field->SetChangedFlag(true);
    }
  }
}

// The given values live only in the fields until Apply writes them, so the refresh must come after
// the whole loop; done earlier, ReadValue would replace them with the design's values.
void DialogType::ApplyGivenValues() {
  for (const auto& group : groups_) {
    for (int i = 1; i <= group->FieldCount(); ++i) {
      DialogField* field = group->GetField(i);
      if (field->IsGiven()) field->Apply();
    }
  }
  RefreshValues();
}

DialogGroup* DialogType::FindElementGroup(int index) const {
  for (const auto& group : groups_) {
    if (group->GetKind() == TklDialogGroupKind::Element && group->ElementIndex(1) == index) return group.get();
  }
  return nullptr;
}

// Matches are appended to whatever the list already holds; the caller clears it if needed.
void DialogType::CollectRelativeGroups(int index, std::vector<DialogGroup*>& list) const {
  for (const auto& group : groups_) {
    if (group->GetKind() == TklDialogGroupKind::Relative && group->ElementIndex(1) == index) list.push_back(group.get());
  }
}

bool DialogType::IsPairConstrained(int a, int b) const {
  return std::any_of(groups_.begin(), groups_.end(), [a, b](const auto& group) { return group->IsAffectedByPair(a, b); });
}
