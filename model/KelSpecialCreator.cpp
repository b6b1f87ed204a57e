/*
 * Makes designs by name: a linear search finds the creator, whose maker function builds the
 * design. Loading a file takes the name from its first line, goes through the same search, then
 * feeds the new design line by line. Global returns null until Start has run and again after Stop.
 */
#include "model/KelSpecialCreator.h"

#include "foundation/KelCollection.h"
#include "foundation/KelFileReader.h"
#include "foundation/KelString.h"
#include "model/KestSpecial.h"

#include <system_error>

namespace {

// Built on first use, so it doesn't depend on the initialisation order of other globals.
std::unique_ptr<TklSpecialCreatorManager>& GlobalManager() {
  static std::unique_ptr<TklSpecialCreatorManager> manager;
  return manager;
}

constexpr std::string_view kDesignTypePrefix = "DesignType=";

}  // namespace

// Calling an empty std::function would throw, hence the test.
std::unique_ptr<SpecialAssemblytyp> TklSpecialCreator::CreateDesign() const { return make_ ? make_() : nullptr; }

TklSpecialCreatorManager::TklSpecialCreatorManager()
    : creators_(std::make_unique<TklCollection>(typeid(TklSpecialCreator))) {}

TklSpecialCreatorManager::~TklSpecialCreatorManager() { creators_->FreeItems(); }

void TklSpecialCreatorManager::Add(std::unique_ptr<TklSpecialCreator> creator) {
  if (creator) creators_->Add(creator.release());
}

int TklSpecialCreatorManager::Count() const { return creators_->Count(); }

TklSpecialCreator* TklSpecialCreatorManager::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return creators_->ItemAs<TklSpecialCreator>(index);
}

TklSpecialCreator* TklSpecialCreatorManager::Find(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    // Item can't return null here because i stays below Count.
    if (TklSpecialCreator* creator = Item(i); creator->Name() == name) return creator;
  }
  return nullptr;
}

std::unique_ptr<SpecialAssemblytyp> TklSpecialCreatorManager::CreateDesign(const std::string& name) const {
  TklSpecialCreator* creator = Find(name);
  return creator ? creator->CreateDesign() : nullptr;
}

std::unique_ptr<SpecialAssemblytyp> TklSpecialCreatorManager::LoadDesignFile(
    const std::filesystem::path& fileName) const {
  // With the error code, a failed status query gives false instead of throwing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return nullptr;
  TklTextFileReader reader(fileName.string());
  if (reader.AtEnd()) return nullptr;
  std::string name;
  if (!TklString::StripPrefix(reader.ReadLine(), kDesignTypePrefix, name)) return nullptr;
  std::unique_ptr<SpecialAssemblytyp> design = CreateDesign(name);
  if (!design) return nullptr;
  while (!reader.AtEnd()) design->ReadDesignLine(reader.ReadLine());
  return design;
}

TklSpecialCreatorManager* TklSpecialCreatorManager::Global() { return GlobalManager().get(); }

// A second Start replaces the manager and frees the earlier one, so pointers obtained from Global
// before it dangle.
void TklSpecialCreatorManager::Start() { GlobalManager() = std::make_unique<TklSpecialCreatorManager>(); }

void TklSpecialCreatorManager::Stop() { GlobalManager().reset(); }
