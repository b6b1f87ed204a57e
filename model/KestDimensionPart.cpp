/*
 * Ties dimension drawing to parts and designs in both directions. Outward, WriteDimensionReport
 * draws a part into a DimensionStreamDatatyp, which turns its dimensions into text lines for the
 * writer. Inward, an edited entity or a group's signal reaches the part or design watching it,
 * which runs its edit hook first and signals the change afterwards. A DimensionPartyp owns its
 * groups through raw pointers in groups_ and undoes each group connection on removal or
 * destruction, while a DimensionAssemblyPartyp only refers to its design and observes its end. The
 * report texts are shared by all of them and are set between Start and Stop.
 */
#include "model/KestDimensionPart.h"

#include "drawing/KelDimensionEntity.h"
#include "foundation/KelCollection.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"
#include "model/KestDimension.h"
#include "model/KestDimensionStream.h"

namespace {

// The pointers are nil before Start and after Stop; Wording then uses the literal its caller
// passes.
struct DimensionTexts {
  TklText* Object = nullptr;
  TklText* Design = nullptr;
  TklText* Description = nullptr;
};

// Built at the first call, so use does not depend on the order in which global objects are
// initialised.
DimensionTexts& Texts() {
  static DimensionTexts texts;
  return texts;
}

std::string Wording(TklText* text, const char* fallback) { return text ? text->GetText() : std::string(fallback); }

// Edits of the entity reach the listener's handler; the tag becomes the
// entity's owner.
template <class Listener>
void WatchEntity(Listener* listener, TklDimensionEntity* entity, TklEventObject* tag) {
  // The report stream returns nil for every dimension, so drawing code can hand its result on
  // without a test of its own.
  if (!entity) return;
  entity->ConnectKind2(listener, TklSignalKey(entity, TKL_OPERATION(TklDimensionEntity, SignalValueChanged)),
                       TklHandler(listener, TKL_OPERATION(Listener, OnDimensionEntityEdited)));
  entity->SetOwner(tag);
}

// The entity of a value-changed signal [entity] goes to the listener's edit
// hook with its name and tag, unless it has no name.
template <class Listener>
void PassNamedEdit(Listener& listener, TklEventObject* sender, TklSIGArgs* args) {
  // A signal with arguments carries the entity as the first one. Without arguments the sender is
  // tried, and a sender of another class gives nil, so no hook runs.
  auto* entity = args && args->Count() > 0 ? args->Item(0).As<TklDimensionEntity>()
                                           : dynamic_cast<TklDimensionEntity*>(sender);
  if (entity && !entity->GetName().empty()) listener.DimensionEdited(entity, entity->GetName(), entity->Owner());
}

}  // namespace

// Works by drawing: DrawRepresentation is virtual, so each kind of part decides which dimensions
// it puts into the stream, and the stream writes one line for each.
void WriteDimensionReport(Partyp& part, const std::string& prefix, TklStream& writer) {
  DimensionStreamDatatyp stream(writer);
  // The writer's stored text and level come back also when drawing fails.
  struct Restore {
    TklStream& Writer;
    std::string Stored;
    bool Indented = false;
    ~Restore() {
      if (Indented) {
        Writer.Outdent();
        Writer.Outdent();
      }
      Writer.SetStoredText(Stored);
    }
  } restore{writer, writer.StoredText()};
  // The previous stored text is already held by restore, so it may be overwritten here. The
  // dimension lines fetch this prefix through WriteStoredText.
  writer.SetStoredText(prefix);
  writer.Indent();
  writer.WriteLine(Wording(Texts().Object, "Object") + ": " + part.GetName());
  writer.Indent();
  // Set only after the second indent, because the destructor takes back two levels together.
  restore.Indented = true;
  part.DrawRepresentation(stream);
}

void DimensionPartyp::Start() {
  auto& texts = Texts();
  texts.Object = CurrentTextClass::CreateText("OBJECT_STR", "Object");
  texts.Design = CurrentTextClass::CreateText("DESIGN_STR", "Design");
  texts.Description = CurrentTextClass::CreateText("DESCRIPTION_STR", "Description");
  TklBooleanGlobalVariable::Create(false, "Regenerate Upate");
}

// The text layer and the settings manager free what they made.
void DimensionPartyp::Stop() { Texts() = {}; }

TklText* DimensionPartyp::ObjectText() { return Texts().Object; }
TklText* DimensionPartyp::DesignText() { return Texts().Design; }
TklText* DimensionPartyp::DescriptionText() { return Texts().Description; }

DimensionPartyp::DimensionPartyp() : groups_(std::make_unique<TklCollection>(typeid(DimensionGrouptyp))) {}

// Takes the groups out from the last to the first. Each is disconnected before it is freed, so
// that no connection to this half-destroyed part is left behind.
DimensionPartyp::~DimensionPartyp() {
  while (DimensionGroupCount() > 0) {
    auto* group = static_cast<DimensionGrouptyp*>(groups_->ExtractAt(DimensionGroupCount() - 1));
    // ExtractAt has already shortened the collection, so skipping an empty place still brings the
    // loop nearer its end.
    if (!group) continue;
    group->Disconnect(this, TklSignalKey(group, TKL_OPERATION(DimensionGrouptyp, SignalDimensionEdited)),
                      TklHandler(this, TKL_OPERATION(DimensionPartyp, OnDimensionSignal)));
    TklEventObject::FreeIfAssigned(group);
  }
}

// The new part starts without groups; neither these nor their connections are carried over.
std::unique_ptr<Partyp> DimensionPartyp::Create() const { return std::make_unique<DimensionPartyp>(); }

// A null group is ignored, which lets DrawDimensions use the stored groups without testing them.
// From release on, groups_ holds the only pointer by which the group is later freed.
void DimensionPartyp::AddDimensionGroup(std::unique_ptr<DimensionGrouptyp> group) {
  if (!group) return;
  DimensionGrouptyp* added = group.release();
  groups_->Add(added);
  added->ConnectKind1(this, TklSignalKey(added, TKL_OPERATION(DimensionGrouptyp, SignalDimensionEdited)),
                      TklHandler(this, TKL_OPERATION(DimensionPartyp, OnDimensionSignal)));
}

std::unique_ptr<DimensionGrouptyp> DimensionPartyp::RemoveDimensionGroup(DimensionGrouptyp* group) {
  // A group that is not in the list belongs to someone else; wrapping it in a unique_ptr would
  // give it a second owner.
  if (!HasDimensionGroup(group)) return nullptr;
  groups_->Remove(group);
  group->Disconnect(this, TklSignalKey(group, TKL_OPERATION(DimensionGrouptyp, SignalDimensionEdited)),
                    TklHandler(this, TKL_OPERATION(DimensionPartyp, OnDimensionSignal)));
  return std::unique_ptr<DimensionGrouptyp>(group);
}

int DimensionPartyp::DimensionGroupCount() const { return groups_->Count(); }

DimensionGrouptyp* DimensionPartyp::GetDimensionGroup(int index) const {
  if (index < 0 || index >= DimensionGroupCount()) return nullptr;
  return groups_->ItemAs<DimensionGrouptyp>(index);
}

bool DimensionPartyp::HasDimensionGroup(const DimensionGrouptyp* group) const {
  return group && groups_->Contains(group);
}

void DimensionPartyp::DrawDimensions(TklCADStream& stream) {
  for (int i = 0; i < DimensionGroupCount(); ++i) GetDimensionGroup(i)->Draw(stream);
}

void DimensionPartyp::WatchDimensionEntity(TklDimensionEntity* entity, TklEventObject* tag) {
  WatchEntity(this, entity, tag);
}

// The change is signalled even when the entity has no name and the hook was therefore passed over.
void DimensionPartyp::OnDimensionEntityEdited(TklEventObject* sender, TklSIGArgs* args) {
  PassNamedEdit(*this, sender, args);
  SignalChanged();
}

// The group's signal carries the dimension as argument 1 and the group as argument 2, the reverse
// of the hook's order. With fewer than three arguments the hook is left out, but the change is
// still signalled.
void DimensionPartyp::OnDimensionSignal(TklEventObject*, TklSIGArgs* args) {
  if (args && args->Count() >= 3) {
    DimensionChanged(args->Item(2).As<DimensionGrouptyp>(), args->Item(1).As<Dimensiontyp>());
  }
  SignalChanged();
}

void DimensionPartyp::WriteReport(const std::string& prefix, TklStream& writer) const {
  // Drawing re-aims the part's own stream; the part itself does not change.
  WriteDimensionReport(const_cast<DimensionPartyp&>(*this), prefix, writer);
}

// Draws nothing when there is no source.
void DimensionPartyp::Draw(TklCADStream& stream) {
  if (Partyp* source = GetSource()) source->Draw(stream);
}

void DimensionPartyp::DrawRepresentation(TklCADStream& stream) {
  DrawTransformedRepresentation(stream);
  DrawDimensions(stream);
}

bool DimensionPartyp::ShowSelectedRepresentation() {
  Partyp* source = GetSource();
  return source && source->ShowSelectedRepresentation();
}

bool DimensionPartyp::ShowRequestedRepresentation() {
  Partyp* source = GetSource();
  return source && source->ShowRequestedRepresentation();
}

// The description is not carried over to the new design.
std::unique_ptr<Assemblytyp> DimensionAssemblytyp::CreateEmpty() const {
  return std::make_unique<DimensionAssemblytyp>();
}

void DimensionAssemblytyp::WatchDimensionEntity(TklDimensionEntity* entity, TklEventObject* tag) {
  WatchEntity(this, entity, tag);
}

void DimensionAssemblytyp::OnDimensionEntityEdited(TklEventObject* sender, TklSIGArgs* args) {
  PassNamedEdit(*this, sender, args);
  // The change is reported against part 1, whichever entity was edited.
  SignalPartChanged(GetPart(1));
}

void DimensionAssemblytyp::WriteReport(const std::string& prefix, TklStream& writer) const {
  writer.WriteLine(prefix + Wording(Texts().Design, "Design"));
  if (!description_.empty()) {
    writer.WriteLine(prefix + Wording(Texts().Description, "Description") + ": " + description_);
  }
  Assemblytyp::WriteReport(prefix, writer);
}

// Observing the design lets ObjectDestroyed clear the pointer in time. The destructor ends the
// observation, since the design would otherwise notify a part that is gone.
DimensionAssemblyPartyp::DimensionAssemblyPartyp(DimensionAssemblytyp* design) : design_(design) {
  if (design_) design_->AddDestroyObserver(this);
}

DimensionAssemblyPartyp::~DimensionAssemblyPartyp() {
  if (design_) design_->RemoveDestroyObserver(this);
}

// The new part stands for the same design and registers as an observer of its own; the name is not
// copied.
std::unique_ptr<Partyp> DimensionAssemblyPartyp::Create() const {
  return std::make_unique<DimensionAssemblyPartyp>(design_);
}

// Once design_ is nil, drawing does nothing and the destructor does not call into the dead design.
// The base class is told in every case, as it may follow other objects.
void DimensionAssemblyPartyp::ObjectDestroyed(TklEventObject* object) {
  if (object == design_) design_ = nullptr;
  TransformedPartyp::ObjectDestroyed(object);
}

void DimensionAssemblyPartyp::DrawRepresentation(TklCADStream& stream) {
  if (!design_) return;
  design_->DrawContent(stream);
  design_->DrawDimensions(stream);
}

void DimensionAssemblyPartyp::Draw(TklCADStream& stream) {
  if (design_) design_->DrawForDisplay(stream);
}

// The result is nil both without a design and for a design that keeps the base version of
// CreatePatternPart.
std::unique_ptr<Partyp> DimensionAssemblyPartyp::CreatePatternPart() const {
  return design_ ? design_->CreatePatternPart() : nullptr;
}

// A design that holds the part standing for it would come back here
// without end: such a part adds nothing of its own.
void DimensionAssemblyPartyp::AddPatternPartsTo(Assemblytyp& design) {
  if (design_ && design_ != GetOwner()) design_->AddPatternPartsTo(design);
}

void DimensionAssemblyPartyp::WriteReport(const std::string& prefix, TklStream& writer) const {
  WriteDimensionReport(const_cast<DimensionAssemblyPartyp&>(*this), prefix, writer);
}
