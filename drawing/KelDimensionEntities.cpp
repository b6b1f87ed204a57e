/*
 * Makes a group of entities behave as one dimension. Simple queries and edits go straight through
 * to the inner group members_, while class counting, filtering, property creation and freeing
 * combine this object's own part with that of its members. The constructor and SetMembers see to
 * it that there is a group, so the forwarding methods use it without a null test.
 */
#include "drawing/KelDimensionEntities.h"

#include "drawing/KelEntities.h"
#include "drawing/KelProperties.h"
#include "foundation/KelStream.h"

TklDimensionEntities::TklDimensionEntities() : TklDimensionEntities(std::string()) {}

TklDimensionEntities::TklDimensionEntities(std::string name)
    : TklDimensionEntity(std::move(name)), members_(new TklEntities) {}

// Without FreeEntity the members stay alive, as with any group.
TklDimensionEntities::~TklDimensionEntities() {
  if (members_) {
    members_->Clear();
    members_.reset();
  }
}

void TklDimensionEntities::SetMembers(TklEntities* group) { members_.reset(group ? group : new TklEntities); }

void TklDimensionEntities::Add(TklEntity* entity) { members_->Add(entity); }

void TklDimensionEntities::AddAll(TklEntities& group) { members_->AddAll(group); }

void TklDimensionEntities::Clear() { members_->Clear(); }

int TklDimensionEntities::Count() const { return members_->Count(); }

TklEntity* TklDimensionEntities::Items(int index) const { return members_->Items(index); }

void TklDimensionEntities::AddMemberProperties(TklEntities& group, TklProperties& properties) {
  for (int i = 0; i < group.Count(); ++i) {
    TklEntity* member = group.Items(i);
    // Tested before IsGroup, because a nested dimension group is itself a dimension and
    // contributes one property holding its members, whereas a plain group is flattened. Members A,
    // a plain group with B and a dimension group D with C give A, B and D, with C under D.
    if (auto* dimension = dynamic_cast<TklDimensionEntity*>(member)) {
      if (TklProperty* property = dimension->CreateProperty()) properties.Add(property);
    } else if (member && member->IsGroup()) {
      AddMemberProperties(*member->AsGroup(), properties);
    }
  }
}

TklProperty* TklDimensionEntities::CreateProperty() {
  auto* properties = new TklProperties(GetName());
  ConnectProperty(properties);
  AddMemberProperties(*members_, *properties);
  return properties;
}

void TklDimensionEntities::Draw(TklCADStream& stream) { members_->Draw(stream); }

void TklDimensionEntities::DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) {
  members_->DrawFiltered(stream, filter);
}

void TklDimensionEntities::RemoveEntity(TklEntity* entity) { members_->RemoveEntity(entity); }

bool TklDimensionEntities::Contains(const TklEntity* entity) const { return members_->Contains(entity); }

TklEntity* TklDimensionEntities::FindByOwner(const TklEventObject* owner) { return members_->FindByOwner(owner); }

int TklDimensionEntities::EntityCount() const { return members_->EntityCount(); }

int TklDimensionEntities::CountOfClasses(const TklClassList& classes) const {
  int count = TklEntity::CountOfClasses(classes);
  for (int i = 0; i < members_->Count(); ++i)
    if (TklEntity* member = members_->Items(i)) count += member->CountOfClasses(classes);
  return count;
}

// Members are tried only if this object itself is not accepted, so an accepted group stands for
// its contents; the answer speaks for this object alone, even when a member was accepted.
bool TklDimensionEntities::CollectFiltered(TklObjectFilter* filter, TklEntities& accepted, TklEntities* rejected) {
  const bool own = TklEntity::CollectFiltered(filter, accepted, rejected);
  if (!own) {
    for (int i = 0; i < members_->Count(); ++i)
      if (TklEntity* member = members_->Items(i)) member->CollectFiltered(filter, accepted, rejected);
  }
  return own;
}

// The members have to be freed here, since the destructor only empties the group.
void TklDimensionEntities::FreeEntity() {
  members_->FreeAll();
  TklDimensionEntity::FreeEntity();
}

void TklDimensionEntities::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklDimensionEntities>(source);
  TklDimensionEntity::Assign(source);
  // The clone is made before reset lets go of the old group, and it gives this object a group of
  // its own instead of sharing the source's.
  members_.reset(static_cast<TklEntities*>(other.members_->Clone().release()));
}

void TklDimensionEntities::Dump(TklStream& stream) {
  TklEntity::Dump(stream);
  stream.Indent();
  members_->Dump(stream);
  stream.Outdent();
}
