#include "common/ModuleEnvironment.h"
#include "foundation/KelException.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformFileFilter.h"
#include "platform/KelPlatformModalDriver.h"

#include <QApplication>
#include <QFileDialog>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

void Touch(const std::filesystem::path& file) { std::ofstream(file) << "x"; }

const char* const kFilter = "Data Interchange File (*.dxf)|*.dxf|Text File (*.txt)|*.txt";

}  // namespace

TEST(PlatformFileFilter, PairsOfDescriptionAndPatterns) {
  struct Case {
    const char* Filter;
    std::vector<TklFileFilterRec> Expected;
    std::vector<std::string> NameFilters;
  };
  const std::vector<Case> cases{
      {"", {}, {}},
      {"Text File (*.txt)|*.txt",
       {{"Text File (*.txt)", {"*.txt"}}},
       {"Text File (*.txt)"}},
      {"Designs|*.k6z;*.grd|All|*.*",
       {{"Designs", {"*.k6z", "*.grd"}}, {"All", {"*.*"}}},
       {"Designs (*.k6z *.grd)", "All (*.*)"}},
      {"Lonely description", {{"Lonely description", {"*"}}}, {"Lonely description (*)"}},
      {"Gaps|*.a; ;*.b|", {{"Gaps", {"*.a", "*.b"}}}, {"Gaps (*.a *.b)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Filter);
    const auto filters = TklPlatformFileFilter::Parse(c.Filter);
    EXPECT_EQ(filters, c.Expected);
    std::vector<std::string> names;
    for (const auto& filter : filters) names.push_back(TklPlatformFileFilter::NameFilter(filter));
    EXPECT_EQ(names, c.NameFilters);
  }
}

TEST(PlatformFileDialog, AnOpenDialogTakesBackTheChosenFileAndFilter) {
  TemporaryFolder folder;
  Touch(folder.Path() / "duct.dxf");
  Touch(folder.Path() / "report.txt");
  TklPlatformOpenDialog dialog(nullptr);
  dialog.SetTitle("Import");
  dialog.SetFilter(kFilter);
  dialog.SetInitialDir(folder.Path().string() + "/");
  EXPECT_EQ(dialog.InitialDir(), folder.Path().string());
  EXPECT_EQ(dialog.FilterIndex(), 1);
  bool showing = false;
  QString title;
  QStringList filters;
  TklPlatformModalDriver::DriveNextFileDialog([&](TklPlatformFileDialog& shown) {
    showing = shown.IsShowing();
    if (auto* qt = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      title = qt->windowTitle();
      filters = qt->nameFilters();
    }
    shown.ChooseFilter(2);
    shown.EnterFileName("report.txt");
    shown.PressOk();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_TRUE(showing);
  EXPECT_EQ(title, "Import");
  EXPECT_EQ(filters, (QStringList{"Data Interchange File (*.dxf)", "Text File (*.txt)"}));
  EXPECT_FALSE(dialog.IsShowing());
  EXPECT_EQ(std::filesystem::path(dialog.FileName()), folder.Path() / "report.txt");
  EXPECT_EQ(dialog.FilterIndex(), 2);
  EXPECT_EQ(dialog.Files().size(), 1u);
}

TEST(PlatformFileDialog, ASaveDialogAddsTheDefaultExtensionAndWritesNothing) {
  TemporaryFolder folder;
  TklPlatformSaveDialog dialog(nullptr);
  dialog.SetFilter(kFilter);
  dialog.SetFilterIndex(2);
  dialog.SetDefaultExt(".txt");
  dialog.SetInitialDir(folder.Path().string());
  EXPECT_EQ(dialog.DefaultExt(), "txt");
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& shown) {
    shown.EnterFileName("pattern");
    shown.PressOk();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(std::filesystem::path(dialog.FileName()), folder.Path() / "pattern.txt");
  EXPECT_EQ(dialog.FilterIndex(), 2);
  EXPECT_FALSE(dialog.ExtensionDiffers());
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& shown) {
    shown.EnterFileName("pattern.dxf");
    shown.PressOk();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(std::filesystem::path(dialog.FileName()), folder.Path() / "pattern.dxf");
  EXPECT_TRUE(dialog.ExtensionDiffers());
}

TEST(PlatformFileDialog, CancelAndFailuresLeaveTheFieldsAsTheyWere) {
  TemporaryFolder folder;
  TklPlatformOpenDialog dialog(nullptr);
  dialog.SetFilter(kFilter);
  dialog.SetInitialDir(folder.Path().string());
  dialog.SetFileName("before.dxf");
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& shown) {
    shown.ChooseFilter(2);
    shown.PressCancel();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "before.dxf");
  EXPECT_EQ(dialog.FilterIndex(), 1);

  // Opening a file that is not there: the driver's error reaches the caller
  // once the dialog has closed.
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& shown) {
    shown.EnterFileName("missing.dxf");
    shown.PressOk();
  });
  EXPECT_THROW(dialog.Execute(), EklException);
  EXPECT_FALSE(dialog.IsShowing());
  EXPECT_EQ(dialog.FileName(), "before.dxf");
}

TEST(PlatformFileDialog, InitialFoldersLoseATrailingSeparatorButTheRootKeepsIt) {
  TklPlatformOpenDialog dialog(nullptr);
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/tmp/designs/", "/tmp/designs"}, {"/tmp/designs", "/tmp/designs"}, {"/", "/"},
      {"C:\\", "C:\\"}, {"C:\\Designs\\", "C:\\Designs"}};
  for (const auto& [given, kept] : cases) {
    dialog.SetInitialDir(given);
    EXPECT_EQ(dialog.InitialDir(), kept) << given;
  }
}
