/*
 * Runs the settings start-up against real files in a temporary folder: a preset file beside the
 * program and a configuration file in the per-user folder. A test writes the files it needs, calls
 * LoadSettings, then reads the values through TklStream and TklGBLUtility and compares the bytes
 * of the configuration file. Settings, folders and switches are shared by the whole process, so
 * the fixture redirects them before a test and restarts the modules after it. Files must be
 * written before LoadSettings, and changes reach the disk only once that load has run.
 */
#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelFileName.h"
#include "foundation/KelFoundationLibrary.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelStartup.h"
#include "foundation/KelStream.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"

#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace arc_test_KelSettingsStartupTest {
namespace {

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the \r\n pairs, so line ends can be compared byte for byte. A file that cannot
// be opened reads as an empty string, so comparing with "" does not prove that the file exists.
std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of its statement, so the bytes are on disk
// before the next call reads them.
void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The program folder and the per-user folder are moved into a temporary
// folder; afterwards every module starts afresh, as for a new run.
class KelSettingsStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(ProgramFolder());
    TklFileGlobals::ProgramFolder()->SetPath(ProgramFolder().string());
    TklFileGlobals::AppDataFolder()->SetPath((temp_.Path() / "appdata").string());
  }
  void TearDown() override {
    // Cleared before the restart, so that a -noconfig set by one test does not reach the modules
    // started for the next.
    TklSwitches::SetParameters({});
    TklModuleStartup::StopAll();
    TklFoundationLibrary::Start();
  }
  fs::path ProgramFolder() const { return temp_.Path() / "program"; }
  fs::path ConfigFile() const { return temp_.Path() / "appdata" / "Vandrel" / "AkPro" / "AkPro_Config.dat"; }
  fs::path PresetFile() const { return ProgramFolder() / "AkPro_Preset.dat"; }
  static TklGlobalVariableManager& Manager() { return *TklGlobalVariableManager::Current(); }

  TemporaryFolder temp_;
};

TEST_F(KelSettingsStartupTest, TheConfigurationFileLivesInTheProductFolderOfTheMaker) {
  EXPECT_EQ(TklFileGlobals::ConfigFileName()->FullName(), ConfigFile().string());
}

TEST_F(KelSettingsStartupTest, APresetValueBecomesTheDefaultThatResetReturnsTo) {
  WriteFile(PresetFile(), "Report Decimals = 5\r\n");
  WriteFile(ConfigFile(), "Report Indent = 6\r\n");
  TklGlobalVariableManager::LoadSettings();
  EXPECT_EQ(TklStream::ReportDecimals(), 5);
  EXPECT_EQ(TklStream::ReportIndent(), 6);
  EXPECT_FALSE(Manager().IsModified());
  EXPECT_EQ(Content(ConfigFile()), "Report Indent = 6\r\n");  // loading never writes

  TklStream::SetReportDecimals(7);  // a change now writes the file at once
  EXPECT_NE(Content(ConfigFile()).find("Report Decimals = 7\r\n"), std::string::npos);

  // Decimals go from 7 back to the preset's 5. The indent goes from 6 to the built-in 4, because
  // the preset does not name it and the configuration file's 6 was only a current value.
  TklGlobalVariableManager::ResetCurrentToDefaults();
  EXPECT_EQ(TklStream::ReportDecimals(), 5);
  EXPECT_EQ(TklStream::ReportIndent(), 4);
  EXPECT_NE(Content(ConfigFile()).find("Report Indent = 4\r\n"), std::string::npos);
}

TEST_F(KelSettingsStartupTest, TheStartUpLoadReportsValuesOutOfRangeFromBothFiles) {
  WriteFile(PresetFile(), "Report Indent = 100\r\n");
  WriteFile(ConfigFile(), "Report Decimals = 99\r\n");
  TklGlobalVariableManager::LoadSettings();
  EXPECT_EQ(TklStream::ReportIndent(), 4);
  EXPECT_EQ(TklStream::ReportDecimals(), 2);
  // Asserted, because the two lines below index the list. The preset's problem comes first, as
  // that file is loaded first.
  ASSERT_EQ(Manager().LoadProblems().size(), 2u);
  EXPECT_EQ(Manager().LoadProblems()[0].Subject, "Report Indent");
  EXPECT_EQ(Manager().LoadProblems()[1].Subject, "Report Decimals");
  EXPECT_EQ(Content(ConfigFile()), "Report Decimals = 99\r\n");  // loading never writes
}

TEST_F(KelSettingsStartupTest, MissingFilesAreNoProblemAtStartUp) {
  TklGlobalVariableManager::LoadSettings();
  EXPECT_TRUE(Manager().LoadProblems().empty());
}

TEST_F(KelSettingsStartupTest, NoConfigSkipsTheFileAndNeverWritesIt) {
  TklSwitches::SetParameters({"-noconfig"});
  WriteFile(ConfigFile(), "Report Indent = 6\r\n");
  TklGlobalVariableManager::LoadSettings();
  EXPECT_EQ(TklStream::ReportIndent(), 4);
  TklStream::SetReportIndent(8);
  // The switch blocks an explicit save as well, unlike the Save Configuration setting, which stops
  // only the autosave.
  EXPECT_FALSE(Manager().SaveToFile());
  EXPECT_EQ(Content(ConfigFile()), "Report Indent = 6\r\n");
}

TEST_F(KelSettingsStartupTest, AnEmptyConfigurationFileLeavesTheDefaults) {
  WriteFile(ConfigFile(), "");
  TklGlobalVariableManager::LoadSettings();
  EXPECT_EQ(TklStream::ReportIndent(), 4);
  EXPECT_EQ(TklStream::Point2DFormat(), "<X>, <Y>");
  EXPECT_TRUE(TklGBLUtility::SaveConfigurationOn());
  EXPECT_FALSE(Manager().IsModified());
  EXPECT_EQ(Content(ConfigFile()), "");
}

TEST_F(KelSettingsStartupTest, NothingIsWrittenBeforeTheStartUpLoad) {
  TklStream::SetReportIndent(9);
  EXPECT_FALSE(fs::exists(ConfigFile()));
  EXPECT_FALSE(Manager().SaveToFile());
}

TEST_F(KelSettingsStartupTest, SaveConfigurationOffStopsTheAutosaveButNotAnExplicitSave) {
  TklGlobalVariableManager::LoadSettings();
  ASSERT_FALSE(fs::exists(ConfigFile()));
  TklGBLUtility::SaveConfiguration()->SetValue(false);
  TklStream::SetReportIndent(3);
  EXPECT_FALSE(fs::exists(ConfigFile()));
  EXPECT_TRUE(Manager().SaveToFile());
  EXPECT_NE(Content(ConfigFile()).find("Save Configuration = False\r\nShow As Native = False\r\n"),
            std::string::npos);
  // Removed so that the content checked below can only come from the write that turning the
  // setting on causes.
  fs::remove(ConfigFile());
  TklGBLUtility::SaveConfiguration()->SetValue(true);  // turning it on writes at once
  EXPECT_NE(Content(ConfigFile()).find("Report Indent = 3\r\n"), std::string::npos);
}

TEST_F(KelSettingsStartupTest, ShowAsNativeIsTheSettingTheKeyedTextsRead) {
  EXPECT_FALSE(TklBaseText::ShowAsNative());
  TklGBLUtility::ShowAsNative()->SetValue(true);
  EXPECT_TRUE(TklBaseText::ShowAsNative());
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelSettingsStartupTest
