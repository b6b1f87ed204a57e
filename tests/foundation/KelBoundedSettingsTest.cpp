/*
 * Checks that the report settings stay within their ranges and that loading a settings file
 * reports trouble in two ways. A value out of range is replaced by the default and listed as a
 * problem of a load that succeeds, while a file that cannot be opened makes the load itself fail
 * with a reason.
 */
#include "common/BoundedSettings.h"
#include "common/ModuleEnvironment.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelStream.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(KelBoundedSettings, TheReportSettingsKeepToTheirRanges) {
  ExpectBoundedSettings({{"Report Decimals", 2, 0, TklStream::kMaxReportDecimals},
                         {"Report Indent", 4, 0, TklStream::kMaxReportIndent}});
}

TEST(KelBoundedSettings, AHugeIndentInTheFileIndentsByTheDefault) {
  TemporaryFolder folder;
  const auto file = folder.Path() / "settings.dat";
  // The stream is a temporary, so the file is written and closed before it is loaded.
  std::ofstream(file, std::ios::binary) << "Report Indent = 2000000000\r\n";
  TklGlobalVariableManager& manager = *TklGlobalVariableManager::Current();
  ASSERT_TRUE(manager.LoadFromPath(file.string()));
  TklStream stream;
  stream.Indent();
  // Four spaces are the default indent of 4.
  EXPECT_EQ(stream.IndentText(), "    ");
  ASSERT_EQ(manager.LoadProblems().size(), 1u);
  EXPECT_EQ(manager.LoadProblems().front().Text(),
            "The value 2000000000 of \"Report Indent\" is out of range; the default is used.");
}

TEST(KelBoundedSettings, AFileThatCannotBeOpenedSaysSo) {
  TemporaryFolder folder;
  const auto missing = (folder.Path() / "missing.dat").string();
  TklGlobalVariableManager& manager = *TklGlobalVariableManager::Current();
  const TklResult<> loaded = manager.LoadFromPath(missing);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.Reason().Failure, TklLoadFailure::CannotOpen);
  EXPECT_EQ(loaded.Reason().Subject, missing);
  // Only refused values are problems of a load that worked.
  EXPECT_TRUE(manager.LoadProblems().empty());
}

}  // namespace
