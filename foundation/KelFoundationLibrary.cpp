#include "foundation/KelFoundationLibrary.h"

#include "foundation/KelStartup.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 0> kModules{};

}  // namespace

void TklFoundationLibrary::Start() { TklModuleStartup::StartLibrary("foundation", kModules); }
