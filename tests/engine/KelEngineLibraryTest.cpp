/*
 * Checks that the engine's modules started after the design model and in their own fixed order,
 * that both libraries count as started, and that another start leaves the list of modules as it
 * was.
 */
#include "engine/KelEngineLibrary.h"
#include "foundation/KelStartup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A missing name gives -1, which is greater than no earlier position, so the order check below
// also fails for a module that never started.
std::ptrdiff_t Position(const std::vector<std::string>& modules, const std::string& name) {
  const auto at = std::find(modules.begin(), modules.end(), name);
  return at == modules.end() ? -1 : at - modules.begin();
}

TEST(TklEngineLibrary, StartsAfterTheDesignModelInItsOwnOrder) {
  const std::vector<std::string> modules = TklModuleStartup::StartedModules();
  const std::vector<std::string> engine{"KestStatus", "KestDXFOutput", "KestConstants", "KestLineKindNames", "KestEndRecords",
                                        "KestConduit", "KestEndRelation", "KestPartWalk", "KestMatchChoices",
                                        "KestCriterion", "KestCriterionSet", "KestIntersectionBook"};
  std::ptrdiff_t previous = Position(modules, "KestPart");
  ASSERT_GE(previous, 0);
  for (const std::string& name : engine) {
    const std::ptrdiff_t at = Position(modules, name);
    // Only the relative order counts: other modules may stand between two of these.
    EXPECT_GT(at, previous) << name;
    previous = at;
  }
  EXPECT_TRUE(TklModuleStartup::IsLibraryStarted("engine"));
  EXPECT_TRUE(TklModuleStartup::IsLibraryStarted("model"));
  // Starting again starts nothing twice.
  TklEngineLibrary::Start();
  EXPECT_EQ(TklModuleStartup::StartedModules(), modules);
}

}  // namespace
