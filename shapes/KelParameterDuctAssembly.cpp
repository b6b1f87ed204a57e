/*
 * Presents a duct design as parts with editable dimensions. The assembly owns the inner design and
 * a dialog definition, and wraps the design's duct parts in order; a wrapper holds dimension
 * groups, and a group makes one dimension per dialog field. An edit travels from the drawn entity
 * to its field, which applies it to the inner design, whose change signal returns to the assembly
 * and renews the wrappers that no longer match. Wrappers, groups and dimensions point at objects
 * they do not own, so they observe their destruction and let go first.
 */
#include "shapes/KelParameterDuctAssembly.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelValueDimensionEntities.h"
#include "engine/KestDuct.h"
#include "foundation/KelArguments.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"
#include "shapes/KelDialogType.h"

#include <algorithm>

namespace {

TklText*& ParametricDesignText() {
  static TklText* text = nullptr;
  return text;
}

// The fallback serves while the module's text is unset, before StartModule or after StopModule.
std::string TextOr(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

}  // namespace

// ---- DuctDimensiontyp ----

DuctDimensiontyp::DuctDimensiontyp(DuctDimensionGrouptyp* group, DialogField* field)
    : Dimensiontyp(field ? field->GetName() : std::string(), group, 0), field_(field) {
  if (field_) field_->AddDestroyObserver(this);
}

DuctDimensiontyp::~DuctDimensiontyp() {
  if (field_) field_->RemoveDestroyObserver(this);
}

// Asks the field while there is one, so the caption follows the field; the name given at
// construction remains for afterwards.
std::string DuctDimensiontyp::GetName() const { return field_ ? field_->GetName() : Dimensiontyp::GetName(); }

DuctDimensionGrouptyp* DuctDimensiontyp::GetDuctGroup() const { return dynamic_cast<DuctDimensionGrouptyp*>(GetGroup()); }

TklDimensionEntity* DuctDimensiontyp::DimensionEntity(TklCADStream& stream) {
  return field_ ? field_->DrawDimension(stream) : nullptr;
}

void DuctDimensiontyp::OnEntityEdited(TklEventObject* sender, TklSIGArgs* args) {
  // The edited entity is expected as the first argument; a signal without arguments is taken to
  // come from the entity itself.
  TklObject* edited = args && args->Count() > 0 ? args->Item(0).Object() : sender;
  const auto* entity = dynamic_cast<const TklFloatDimensionEntity*>(edited);
  const auto* count = dynamic_cast<const TklIntegerDimensionEntity*>(edited);
  if (field_ && (entity || count)) {
    // Only the number of the value's own kind changes: a field of another
    // kind takes no edit.
    TqmDialogValueRec value = field_->Value();
    if (entity) value.Float = entity->DisplayValue();
    if (count) value.Integer = count->Value();
    field_->SetValue(value);
    field_->ApplyAndMatch();
    if (Ductsetyp* design = field_->GetGroup() ? field_->GetGroup()->GetDesign() : nullptr) {
      design->ShowAllSelectedRepresentations();
    }
  }
  Dimensiontyp::OnEntityEdited(sender, args);
}

void DuctDimensiontyp::ObjectDestroyed(TklEventObject* object) {
  if (object != field_) return;
  // Cleared before Release, so that the destructor does not unregister from a field already being
  // destroyed.
  field_ = nullptr;
  Release();
}

// ---- DuctDimensionGrouptyp ----

DuctDimensionGrouptyp::DuctDimensionGrouptyp(Assemblytyp* design, Partyp* part, DialogGroup* group)
    : DimensionGrouptyp(design, part), group_(group) {
  if (group_) group_->AddDestroyObserver(this);
}

DuctDimensionGrouptyp::~DuctDimensionGrouptyp() {
  if (group_) group_->RemoveDestroyObserver(this);
}

void DuctDimensionGrouptyp::BuildDimensions() {
  for (int i = 1; group_ && i <= group_->FieldCount(); ++i) AddDimension(new DuctDimensiontyp(this, group_->GetField(i)));
}

std::string DuctDimensionGrouptyp::GetName() const { return group_ ? group_->GetCaption() : DimensionGrouptyp::GetName(); }

// Part indices start at 1, and 0 stands for a part not found, so 0 matches nothing. A relative
// group between parts 2 and 5 refers to both; a group of another kind refers only to its first
// element.
bool DuctDimensionGrouptyp::RefersToPart(int innerIndex) const {
  return group_ && innerIndex > 0 &&
         (group_->ElementIndex(1) == innerIndex ||
          (group_->GetKind() == TklDialogGroupKind::Relative && group_->ElementIndex(2) == innerIndex));
}

// Cuts the link both ways and hands the dialog group back. The caller can then free the dimension
// group and still decide whether the dialog group goes too, without ObjectDestroyed being called
// for it.
DialogGroup* DuctDimensionGrouptyp::ForgetDialogGroup() {
  DialogGroup* group = group_;
  if (group_) group_->RemoveDestroyObserver(this);
  group_ = nullptr;
  return group;
}

void DuctDimensionGrouptyp::ObjectDestroyed(TklEventObject* object) {
  if (object != group_) return;
  // As with a field, the pointer is cleared first so that the destructor leaves the dying dialog
  // group alone.
  group_ = nullptr;
  Release();
}

// ---- ParameterDuctyp ----

ParameterDuctyp::ParameterDuctyp(ParameterDuctAssemblytyp* design, DuctPartyp* inner, DialogGroup* element,
                                 const std::vector<DialogGroup*>& relatives)
    : design_(design), inner_(inner) {
  if (inner_) {
    inner_->AddDestroyObserver(this);
    inner_->ConnectKind1(this, TklSignalKey(inner_, TKL_OPERATION(TklEventObject, SignalChanged)),
                         TklHandler(this, TKL_OPERATION(ParameterDuctyp, OnDuctPartChanged)));
  }
  // The element group is added first, so a part's own dimensions are drawn ahead of its relative
  // ones.
  if (element) AddGroup(element);
  for (DialogGroup* group : relatives) AddGroup(group);
}

// If inner_ is still set, the wrapper itself is being deleted and takes the inner part and its
// dialog groups along. After Release or the loss of the inner part inner_ is null, and only the
// wrapper goes.
ParameterDuctyp::~ParameterDuctyp() {
  if (inner_ && design_) {
    // The index is read while the part is still in the inner design; the relative groups that name
    // it, in other wrappers too, can only be found by that number.
    const int index = InnerPartIndex();
    design_->ApplyToParametricParts(index);
    FreeGroups(true);
    DuctPartyp* inner = inner_;
    // Detached before the part is deleted, or the part's destruction would call back into this
    // half-destroyed wrapper.
    DetachInner();
    if (Ductsetyp* innerDesign = design_->GetDuctDesign(); innerDesign && innerDesign->IndexOfPart(inner) > 0) {
      innerDesign->DeletePart(innerDesign->IndexOfPart(inner));
    }
  }
  FreeGroups(false);
  DetachInner();
}

void ParameterDuctyp::AddGroup(DialogGroup* group) {
  auto made = DimensionGrouptyp::Create<DuctDimensionGrouptyp>(design_, this, group);
  made->AddDestroyObserver(this);
  // The list keeps plain pointers, which FreeGroupAt frees. A group that is destroyed by another
  // route drops out through ObjectDestroyed.
  groups_.push_back(made.release());
}

// Can be called repeatedly: once inner_ is null it does nothing, which the destructor relies on
// after Release.
void ParameterDuctyp::DetachInner() {
  if (!inner_) return;
  inner_->RemoveDestroyObserver(this);
  inner_->DisconnectTarget(this);
  inner_ = nullptr;
}

// The group leaves the list and loses its observer before it is freed, so its destruction does not
// come back to ObjectDestroyed. The dialog group in the definition survives unless definitionToo
// is set.
void ParameterDuctyp::FreeGroupAt(std::size_t i, bool definitionToo) {
  DuctDimensionGrouptyp* group = groups_[i];
  groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(i));
  group->RemoveDestroyObserver(this);
  DialogGroup* dialog = group->ForgetDialogGroup();
  TklEventObject::FreeIfAssigned(group);
  if (definitionToo && dialog && dialog->GetDefinition()) dialog->GetDefinition()->FreeGroupObject(dialog);
}

void ParameterDuctyp::FreeGroups(bool definitionToo) {
  while (!groups_.empty()) FreeGroupAt(groups_.size() - 1, definitionToo);
}

void ParameterDuctyp::ObjectDestroyed(TklEventObject* object) {
  if (object == inner_) {
    // The inner part went: the wrapper goes too, and every group that names
    // the part.
    const Partyp* gone = inner_;
    // Release may delete this wrapper, so what is needed afterwards is copied to locals first.
    // Clearing inner_ keeps Release from unregistering from the dying part and the destructor from
    // deleting it a second time.
    ParameterDuctAssemblytyp* design = design_;
    inner_ = nullptr;
    Release();
    if (design) design->InnerPartGone(gone);
    return;
  }
  // Anything else observed here is a dimension group, which is already being destroyed and only
  // has to leave the list.
  groups_.erase(std::remove(groups_.begin(), groups_.end(), object), groups_.end());
}

void ParameterDuctyp::OnDuctPartChanged(TklEventObject*, TklSIGArgs*) { SignalChanged(); }

int ParameterDuctyp::InnerPartIndex() const {
  const Ductsetyp* inner = design_ ? design_->GetDuctDesign() : nullptr;
  return inner && inner_ ? inner->IndexOfPart(inner_) : 0;
}

DuctDimensionGrouptyp* ParameterDuctyp::GetElementDimensionGroup() const {
  for (DuctDimensionGrouptyp* group : groups_) {
    if (group->GetDialogGroup() && group->GetDialogGroup()->GetKind() == TklDialogGroupKind::Element) return group;
  }
  return nullptr;
}

int ParameterDuctyp::RelativeDimensionGroupCount() const {
  return static_cast<int>(std::count_if(groups_.begin(), groups_.end(), [](const DuctDimensionGrouptyp* group) {
    return group->GetDialogGroup() && group->GetDialogGroup()->GetKind() == TklDialogGroupKind::Relative;
  }));
}

bool ParameterDuctyp::HasDimensionGroup(const DimensionGrouptyp* group) const {
  return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

// Takes the wrapper out of its assembly but keeps the inner part and the definition's groups.
// DetachInner must come before DeletePart: with inner_ null, the destructor skips deleting the
// inner part. The wrapper must not be used after this call.
void ParameterDuctyp::Release() {
  FreeGroups(false);
  DetachInner();
  if (Assemblytyp* owner = GetOwner(); owner && owner->IndexOfPart(this) > 0) {
    owner->DeletePart(owner->IndexOfPart(this));
  }
}

void ParameterDuctyp::RemoveGroupsOfPart(int innerIndex) {
  // Runs from the back because FreeGroupAt erases: removing place 1 of three moves the last group
  // to place 1, and that one has already been looked at.
  for (std::size_t i = groups_.size(); i-- > 0;) {
    DuctDimensionGrouptyp* group = groups_[i];
    DialogGroup* dialog = group->GetDialogGroup();
    if (!dialog || dialog->GetKind() != TklDialogGroupKind::Relative || !group->RefersToPart(innerIndex)) continue;
    FreeGroupAt(i, true);
  }
}

// A group that has no dimensions is removed from the definition as well, so a later save no longer
// contains it.
void ParameterDuctyp::DropEmptyGroups() {
  for (std::size_t i = groups_.size(); i-- > 0;) {
    if (groups_[i]->DimensionCount() == 0) FreeGroupAt(i, true);
  }
}

std::string ParameterDuctyp::GetName() const { return inner_ ? inner_->GetName() : Partyp::GetName(); }

void ParameterDuctyp::WriteReport(const std::string& prefix, TklStream& writer) const {
  WriteDimensionReport(const_cast<ParameterDuctyp&>(*this), prefix, writer);
}

void ParameterDuctyp::Draw(TklCADStream& stream) {
  if (inner_) inner_->Draw(stream);
}

void ParameterDuctyp::DrawRepresentation(TklCADStream& stream) {
  if (inner_) inner_->DrawRepresentation(stream);
  DrawDimensions(stream);
}

void ParameterDuctyp::DrawDimensions(TklCADStream& stream) {
  // A copy: drawing never changes the groups, but a group may go meanwhile.
  const std::vector<DuctDimensionGrouptyp*> groups = groups_;
  for (DuctDimensionGrouptyp* group : groups) {
    // A group freed during the loop is no longer in groups_, so its address is looked up there
    // before it is used.
    if (HasDimensionGroup(group)) group->Draw(stream);
  }
}

bool ParameterDuctyp::ShowSelectedRepresentation() { return inner_ && inner_->ShowSelectedRepresentation(); }

bool ParameterDuctyp::ShowRequestedRepresentation() { return inner_ && inner_->ShowRequestedRepresentation(); }

// ---- ParameterDuctAssemblytyp ----

ParameterDuctAssemblytyp::ParameterDuctAssemblytyp() = default;

ParameterDuctAssemblytyp::ParameterDuctAssemblytyp(std::unique_ptr<Ductsetyp> design) {
  SetDuctDesign(std::move(design));
  BuildFromDuctDesign();
}

ParameterDuctAssemblytyp::~ParameterDuctAssemblytyp() {
  // Wrappers go first, while the inner parts and dialog groups they observe still exist; then the
  // definition, and the inner design last.
  ClearParametricParts();
  definition_.reset();
  SetDuctDesign(nullptr);
}

std::unique_ptr<Assemblytyp> ParameterDuctAssemblytyp::CreateEmpty() const {
  return std::make_unique<ParameterDuctAssemblytyp>();
}

void ParameterDuctAssemblytyp::SetDuctDesign(std::unique_ptr<Ductsetyp> design) {
  // The old design is disconnected before the assignment destroys it. The wrappers are not touched
  // here: callers clear them before exchanging a design and build new ones after.
  if (inner_) inner_->DisconnectTarget(this);
  inner_ = std::move(design);
  if (inner_) {
    inner_->ConnectKind1(this, TklSignalKey(inner_.get(), TKL_OPERATION(TklEventObject, SignalChanged)),
                         TklHandler(this, TKL_OPERATION(ParameterDuctAssemblytyp, OnDuctDesignChanged)));
  }
}

ParameterDuctyp* ParameterDuctAssemblytyp::GetParametricPart(int i) const {
  return dynamic_cast<ParameterDuctyp*>(GetPart(i));
}

// Appends wrappers for the inner parts from the given index on, counted from 1. The wrappers
// before that index must already be in place, since new ones go to the end.
void ParameterDuctAssemblytyp::AddWrappers(int from) {
  if (!inner_) return;
  const int count = inner_->PartCount();
  // The groups of each part, found in one pass over the definition.
  std::vector<DialogGroup*> elements(static_cast<std::size_t>(count) + 1, nullptr);
  std::vector<std::vector<DialogGroup*>> relatives(static_cast<std::size_t>(count) + 1);
  for (int g = 1; definition_ && g <= definition_->GroupCount(); ++g) {
    DialogGroup* group = definition_->GetGroup(g);
    const int first = group->ElementIndex(1);
    // A group whose first element lies outside the design's parts is not shown.
    if (first < 1 || first > count) continue;
    if (group->GetKind() == TklDialogGroupKind::Element) {
      // The first element group found for a part is the one shown. With an element group and a
      // relative group (1, 2) for part 1, both land in part 1's wrapper, and part 2 shows nothing
      // of the relative one.
      if (!elements[static_cast<std::size_t>(first)]) elements[static_cast<std::size_t>(first)] = group;
    } else {
      // Relative and special groups show with their first element.
      relatives[static_cast<std::size_t>(first)].push_back(group);
    }
  }
  for (int i = std::max(from, 1); i <= count; ++i) {
    auto* inner = dynamic_cast<DuctPartyp*>(inner_->GetPart(i));
    if (!inner) continue;
    AddPartAndSignal(std::make_unique<ParameterDuctyp>(this, inner, elements[static_cast<std::size_t>(i)],
                                                       relatives[static_cast<std::size_t>(i)]));
  }
}

void ParameterDuctAssemblytyp::BuildFromDuctDesign() {
  // Cleared while the old definition still exists, because the wrappers' groups point into it.
  // Without an inner design the assembly ends up with no parts and no definition.
  ClearParametricParts();
  definition_.reset();
  if (!inner_) return;
  definition_ = std::make_unique<DialogType>(inner_.get());
  AddWrappers();
  UpdateParametricParts();
}

TklResult<> ParameterDuctAssemblytyp::LoadDefinition(const std::string& path) {
  // Loaded into a separate object, so a failed load returns with the present design, definition
  // and wrappers unchanged.
  auto definition = std::make_unique<DialogType>();
  if (TklResult<> loaded = definition->LoadFromFile(path); !loaded) return loaded;
  ClearParametricParts();
  definition_.reset();
  // The loaded design moves into this assembly, while the definition that describes it is kept
  // beside it.
  SetDuctDesign(definition->TakeDesign());
  definition_ = std::move(definition);
  AddWrappers();
  UpdateParametricParts();
  SignalChanged();
  return {};
}

TklResult<std::unique_ptr<ParameterDuctAssemblytyp>> ParameterDuctAssemblytyp::LoadFromDefinitionFile(
    const std::string& path) {
  auto design = std::make_unique<ParameterDuctAssemblytyp>();
  if (TklResult<> loaded = design->LoadDefinition(path); !loaded) return loaded.Reason();
  return design;
}

TklResult<> ParameterDuctAssemblytyp::SaveToFiles(const std::string& path) {
  if (!definition_) return TklLoadError::CannotWriteFile(path, {});
  return definition_->SaveToFiles(path);
}

void ParameterDuctAssemblytyp::ClearParametricParts() {
  while (PartCount() > 0) {
    auto* wrapper = dynamic_cast<ParameterDuctyp*>(GetPart(PartCount()));
    if (wrapper) {
      // Release rather than DeletePart: deleting a wrapper that still has its inner part would
      // delete that part from the inner design. Each round removes the last part, so the loop
      // ends.
      wrapper->Release();
    } else {
      DeletePart(PartCount());
    }
  }
}

// Makes the wrappers anew from the definition as it stands, unlike BuildFromDuctDesign, which
// derives a new definition from the design.
void ParameterDuctAssemblytyp::RebuildParametricParts() {
  ClearParametricParts();
  AddWrappers();
  UpdateParametricParts();
}

void ParameterDuctAssemblytyp::ApplyToParametricParts(int innerIndex) {
  for (int i = 1; i <= PartCount(); ++i) {
    if (ParameterDuctyp* wrapper = GetParametricPart(i)) wrapper->RemoveGroupsOfPart(innerIndex);
  }
}

void ParameterDuctAssemblytyp::UpdateParametricParts() {
  for (int i = 1; i <= PartCount(); ++i) {
    if (ParameterDuctyp* wrapper = GetParametricPart(i)) wrapper->DropEmptyGroups();
  }
}

// Called once the part's own wrapper has let go. Groups in other wrappers that show a freed dialog
// group observe it and remove themselves.
void ParameterDuctAssemblytyp::InnerPartGone(const Partyp* part) {
  if (definition_) definition_->FreeGroupsOfPart(part);
}

void ParameterDuctAssemblytyp::DeleteDimension(Dimensiontyp* dimension) {
  // A dimension of another kind has no dialog field; it becomes null here, and DeleteField ignores
  // it.
  auto* duct = dynamic_cast<DuctDimensiontyp*>(dimension);
  DeleteField(duct ? duct->GetField() : nullptr);
}

void ParameterDuctAssemblytyp::DeleteField(DialogField* field) {
  // The group is fetched before the field is freed, as it is needed to see whether that was its
  // last field; an emptied group leaves the definition too.
  DialogGroup* group = field ? field->GetGroup() : nullptr;
  if (!group) return;
  group->FreeFieldObject(field);
  if (group->FieldCount() == 0 && group->GetDefinition()) group->GetDefinition()->FreeGroupObject(group);
  SignalChanged();
}

void ParameterDuctAssemblytyp::OnDuctDesignChanged(TklEventObject*, TklSIGArgs*) {
  // The wrappers follow the inner design's parts; the definition, which may
  // have come from a file, is kept as it is.
  // Only the wrappers from the first that no longer matches are made again:
  // a rebuild of some parts (a bend's segments) may come from an edit of a
  // dimension that an earlier wrapper shows, which must outlive it.
  int kept = 0;
  // Counts the leading wrappers that still stand for the same parts. If parts A, B, C become A, B,
  // D, E, two are kept, C's wrapper is released, and wrappers are added from index 3 for D and E.
  while (inner_ && kept < PartCount() && kept < inner_->PartCount()) {
    const ParameterDuctyp* wrapper = GetParametricPart(kept + 1);
    if (!wrapper || wrapper->GetDuctPart() != inner_->GetPart(kept + 1)) break;
    ++kept;
  }
  // When the count equals both totals, only values have changed; the wrappers stay and the change
  // is just passed on.
  if (!inner_ || kept != PartCount() || kept != inner_->PartCount()) {
    while (PartCount() > kept) {
      auto* wrapper = dynamic_cast<ParameterDuctyp*>(GetPart(PartCount()));
      if (wrapper) {
        wrapper->Release();
      } else {
        DeletePart(PartCount());
      }
    }
    AddWrappers(kept + 1);
    UpdateParametricParts();
  }
  SignalChanged();
}

void ParameterDuctAssemblytyp::ShowRepresentationOfAll(int r) {
  if (inner_) inner_->ShowRepresentationOfAll(r);
}

void ParameterDuctAssemblytyp::ScaleAllAbout(const TqmPointRec& point, double factor) {
  if (inner_) inner_->ScaleAllAbout(point, factor);
  SignalChanged();
}

std::string ParameterDuctAssemblytyp::GetDescription() const { return definition_ ? definition_->GetTitle() : ""; }

void ParameterDuctAssemblytyp::WriteReport(const std::string& prefix, TklStream& writer) const {
  writer.WriteLine(prefix + TextOr(ParametricDesignText(), "Parametric Design"));
  const std::string description = GetDescription();
  if (!description.empty()) {
    writer.WriteLine(prefix + TextOr(DimensionPartyp::DescriptionText(), "Description") + ": " + description);
  }
  for (int i = 1; i <= PartCount(); ++i) GetPart(i)->WriteReport(prefix, writer);
}

void ParameterDuctAssemblytyp::StartModule() {
  ParametricDesignText() = CurrentTextClass::CreateText("PARAMETERIC_DESIGN_STR", "Parametric Design");
}

// The text layer frees the text.
void ParameterDuctAssemblytyp::StopModule() { ParametricDesignText() = nullptr; }
