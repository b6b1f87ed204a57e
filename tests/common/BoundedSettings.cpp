/*
 * Drives the process-wide settings manager through one-line settings files and checks what each
 * load leaves behind: the setting's value and the manager's list of load problems. Both checkers
 * run the same cycle per case: look the setting up, load good values, load bad ones, then reset.
 * The manager must exist before either is called, and a failed ASSERT returns at once, leaving the
 * setting as last loaded.
 */
#include "common/BoundedSettings.h"

#include "common/ModuleEnvironment.h"
#include "foundation/KelGlobalVariables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

namespace {

// Loads one line "name = text" into the global manager.
bool LoadLine(const std::filesystem::path& file, const std::string& name, const std::string& text) {
  // The temporary stream is destroyed at the end of this statement, so the line is flushed and the
  // file closed before the load reads it. Opening truncates, so earlier lines are gone.
  std::ofstream(file, std::ios::binary) << name << " = " << text << "\r\n";
  return TklGlobalVariableManager::Current()->LoadFromPath(file.string()).Ok();
}

}  // namespace

void ExpectBoundedSettings(const std::vector<BoundedSettingCase>& cases) {
  TklGlobalVariableManager* manager = TklGlobalVariableManager::Current();
  ASSERT_NE(manager, nullptr);
  TemporaryFolder folder;
  const auto file = folder.Path() / "settings.dat";
  for (const BoundedSettingCase& c : cases) {
    auto* setting = dynamic_cast<TklIntegerGlobalVariable*>(manager->FindByName(c.Name));
    // Null also when the name belongs to a setting of another type.
    ASSERT_NE(setting, nullptr) << c.Name;
    EXPECT_EQ(setting->DefaultValue(), c.Default) << c.Name;
    for (std::int32_t good : {c.Lowest, c.Highest}) {
      ASSERT_TRUE(LoadLine(file, c.Name, std::to_string(good))) << c.Name;
      EXPECT_EQ(setting->Value(), good) << c.Name;
      EXPECT_TRUE(manager->LoadProblems().empty()) << c.Name;
    }
    // Computed in 64 bits, since one past a limit of the 32-bit range would overflow.
    const std::int64_t beyond[] = {std::int64_t{c.Lowest} - 1, std::int64_t{c.Highest} + 1, 2000000000,
                                   std::numeric_limits<std::int32_t>::min()};
    for (std::int64_t bad : beyond) {
      // With bounds 0 to 2147483647, 2000000000 is a legal value and is skipped, while -1 and
      // 2147483648 are still tried.
      if (bad >= c.Lowest && bad <= c.Highest) continue;
      const std::string text = std::to_string(bad);
      // Moves the value off the default left by the previous bad load; otherwise a load that
      // changed nothing would pass, as it still does where Lowest equals Default.
      ASSERT_TRUE(LoadLine(file, c.Name, std::to_string(c.Lowest))) << c.Name;
      // An out-of-range value must not fail the load itself; it shows only in LoadProblems, which
      // must hold this load's problem alone.
      ASSERT_TRUE(LoadLine(file, c.Name, text)) << c.Name;
      EXPECT_EQ(setting->Value(), c.Default) << c.Name << " = " << text;
      ASSERT_EQ(manager->LoadProblems().size(), 1u) << c.Name << " = " << text;
      const TklLoadError& problem = manager->LoadProblems().front();
      EXPECT_EQ(problem.Failure, TklLoadFailure::ValueOutOfRange) << c.Name;
      EXPECT_EQ(problem.Subject, c.Name);
      EXPECT_EQ(problem.Detail, text);
    }
    // The manager outlives this call, so later tests would otherwise see the last value loaded
    // here.
    setting->ResetToDefault();
  }
}

void ExpectBoundedFloatSettings(const std::vector<BoundedFloatCase>& cases) {
  TklGlobalVariableManager* manager = TklGlobalVariableManager::Current();
  ASSERT_NE(manager, nullptr);
  TemporaryFolder folder;
  const auto file = folder.Path() / "settings.dat";
  for (const BoundedFloatCase& c : cases) {
    auto* setting = dynamic_cast<TklFloatGlobalVariable*>(manager->FindByName(c.Name));
    ASSERT_NE(setting, nullptr) << c.Name;
    EXPECT_EQ(setting->DefaultValue(), c.Default) << c.Name;
    for (const auto& [text, value] : c.Good) {
      ASSERT_TRUE(LoadLine(file, c.Name, text)) << c.Name;
      EXPECT_EQ(setting->Value(), value) << c.Name << " = " << text;
      EXPECT_TRUE(manager->LoadProblems().empty()) << c.Name << " = " << text;
    }
    for (const std::string& text : c.Bad) {
      // Needs at least one good text whenever there are bad ones, ideally one that differs from
      // the default.
      ASSERT_TRUE(LoadLine(file, c.Name, c.Good.front().first)) << c.Name;
      ASSERT_TRUE(LoadLine(file, c.Name, text)) << c.Name;
      EXPECT_EQ(setting->Value(), c.Default) << c.Name << " = " << text;
      ASSERT_EQ(manager->LoadProblems().size(), 1u) << c.Name << " = " << text;
      EXPECT_EQ(manager->LoadProblems().front().Failure, TklLoadFailure::ValueOutOfRange) << c.Name;
      // The problem must quote the text exactly as the file spelled it, not a reformatted number.
      EXPECT_EQ(manager->LoadProblems().front().Detail, text);
    }
    setting->ResetToDefault();
  }
}
