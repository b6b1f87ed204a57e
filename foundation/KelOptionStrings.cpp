/*
 * Keeps names in the order added, so an entry's position is its index; reads outside the list
 * answer empty or null.
 */
#include "foundation/KelOptionStrings.h"

TklStringListOptionStrings::TklStringListOptionStrings(std::initializer_list<std::string> names) {
  // A skipped name uses up no index: from "A", "", "B" the list gives B index 1.
  for (const std::string& name : names)
    if (!name.empty()) AddName(name);
}

std::string TklStringListOptionStrings::Name(int index) const {
  return index >= 0 && index < Count() ? names_[static_cast<std::size_t>(index)].Name : std::string();
}

TklObject* TklStringListOptionStrings::NameObject(int index) const {
  return index >= 0 && index < Count() ? names_[static_cast<std::size_t>(index)].Object : nullptr;
}

int TklStringListOptionStrings::AddNameWithObject(const std::string& name, TklObject* object) {
  names_.push_back({name, object});
  return Count() - 1;
}
