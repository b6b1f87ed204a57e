#include "model/KelModelLibrary.h"

#include "foundation/KelFoundationLibrary.h"
#include "foundation/KelStartup.h"
#include "model/KestStorage.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 1> kModules{{
    {"KestBank", &KestStorage::Start, &KestStorage::Stop},
}};

}  // namespace

void TklModelLibrary::Start() {
  TklFoundationLibrary::Start();
  TklModuleStartup::StartLibrary("model", kModules);
}
