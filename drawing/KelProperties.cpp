/*
 * Implements the branch nodes of a property tree: each group owns its members through a collection
 * and answers tree-wide requests by asking itself first and then its members in order. Expanding,
 * searching, revealing and dumping all recurse through the members' virtual methods, so nested
 * groups and leaves are handled alike.
 */
#include "drawing/KelProperties.h"

#include "foundation/KelCollection.h"
#include "foundation/KelTranscript.h"

TklProperties::TklProperties(std::string name)
    : TklProperty(std::move(name)), members_(std::make_unique<TklCollection>(typeid(TklProperty))) {
  // A member may go before the group (a dimension frees its property): it
  // leaves the group then, so the group never frees it twice.
  members_->SetWatchesItems(true);
}

TklProperties::~TklProperties() {
  if (members_) members_->FreeItems();
}

std::string TklProperties::GetCaption() const { return (expanded_ ? "-" : "+") + GetName(); }

std::string TklProperties::ValueToText(TqmPrimitive*) const { return text_; }

// Any text is accepted, and it is stored without passing through ValueStored.
bool TklProperties::SetText(const std::string& text) {
  text_ = text;
  return true;
}

void TklProperties::ExpandAll() {
  SetExpanded(true);
  for (int i = 0; i < Count(); ++i) Items(i)->ExpandAll();
}

void TklProperties::CollapseAll() {
  SetExpanded(false);
  for (int i = 0; i < Count(); ++i) Items(i)->CollapseAll();
}

// The search goes down first and opens groups on the way back up. The property found resets
// expanded to false, and each collapsed ancestor then sets it to true. If a collapsed group holds
// an open group with the property in it, only the outer one is opened and expanded ends up true.
// When nothing is found, expanded keeps the caller's value.
bool TklProperties::Reveal(const TklProperty* property, bool& expanded) {
  if (!property) return false;
  if (property == this) {
    expanded = false;
    return true;
  }
  for (int i = 0; i < Count(); ++i) {
    if (!Items(i)->Reveal(property, expanded)) continue;
    if (!IsExpanded()) {
      expanded = true;
      SetExpanded(true);
    }
    return true;
  }
  return false;
}

bool TklProperties::Contains(const TklProperty* property) const {
  if (property == this) return true;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Contains(property)) return true;
  return false;
}

TklProperty* TklProperties::Find(const TklProperty* property) {
  if (!property) return nullptr;
  if (property == this) return this;
  for (int i = 0; i < Count(); ++i)
    if (TklProperty* found = Items(i)->Find(property)) return found;
  return nullptr;
}

void TklProperties::Dump(const std::string& prefix) const {
  if (TqnTranscript* transcript = TklDebug::Transcript())
    transcript->WriteLine(prefix + ClassName() + "[" + (expanded_ ? "True" : "False") + "]");
  for (int i = 0; i < Count(); ++i) Items(i)->Dump("  " + prefix);
}

int TklProperties::Count() const { return members_->Count(); }

void TklProperties::Add(TklProperty* property) { members_->Add(property); }

TklProperty* TklProperties::Items(int index) const { return members_->ItemAs<TklProperty>(index); }

void TklProperties::Clear() { members_->Clear(); }

int TklProperties::LeafCount() const {
  int count = 0;
  for (int i = 0; i < Count(); ++i) {
    TklProperty* member = Items(i);
    // A nested group counts by its own leaves, not as one: two plain members beside a group of
    // three give 5, and an empty group adds 0.
    count += member->IsGroup() ? member->AsGroup()->LeafCount() : 1;
  }
  return count;
}
