/*
 * Keeps file types in a manager's list and finds them by name with a linear search. A type adds
 * itself to a manager while it is being constructed, and lookups go through one global pointer
 * that a manager clears when it goes away.
 */
#include "foundation/KelFileType.h"

namespace {

TklFileTypeManager*& GlobalManager() {
  static TklFileTypeManager* manager = nullptr;
  return manager;
}

}  // namespace

TklFileType::TklFileType(std::string extension, std::string name, std::string description,
                         TklFileTypeManager* manager)
    : extension_(std::move(extension)), name_(std::move(name)), description_(std::move(description)) {
  // With neither a given nor a global manager the type is registered nowhere, and a later
  // SetGlobal does not add it.
  if (!manager) manager = TklFileTypeManager::Global();
  if (manager) manager->Add(this);
}

TklFileType* TklFileType::FindType(const std::string& name) {
  TklFileTypeManager* manager = TklFileTypeManager::Global();
  return manager ? manager->FindByName(name) : nullptr;
}

TklFileTypeManager::TklFileTypeManager() : types_(typeid(TklFileType)) {}

TklFileTypeManager::~TklFileTypeManager() {
  if (GlobalManager() == this) GlobalManager() = nullptr;
}

void TklFileTypeManager::FreeWithTypes() {
  // The types go first, while the list still exists. Nothing may touch this object after the last
  // statement.
  types_.ReleaseItems();
  if (GlobalManager() == this) GlobalManager() = nullptr;
  FreeIfAssigned(this);
}

TklFileType* TklFileTypeManager::FindByName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i)
    if (TklFileType* type = Item(i); type && type->Name() == name) return type;
  return nullptr;
}

TklFileTypeManager* TklFileTypeManager::Global() { return GlobalManager(); }

void TklFileTypeManager::SetGlobal(TklFileTypeManager* manager) { GlobalManager() = manager; }
