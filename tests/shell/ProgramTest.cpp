#include "common/ModuleEnvironment.h"
#include "common/ProgramFolderAt.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelFileDirectory.h"
#include "foundation/KelInitializer.h"
#include "foundation/KelMainThreadQueue.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTimer.h"
#include "shell/KelMainForm.h"
#include "shell/KelProgram.h"
#include "shell/KelSplash.h"
#include "shell/KelTranscriptWindows.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "foundation/KelStream.h"
#include "foundation/KelTranscript.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformMemo.h"
#include "ui/KelMessengerForm.h"
#include "ui/KelProductIdentity.h"
#include "ui/KelTranslationManager.h"

#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's folder and the application-data folder in a temporary
// folder for a test's scope, and back when it ends, whatever it asserted.
class ProgramFoldersIn {
 public:
  explicit ProgramFoldersIn(const std::filesystem::path& root)
      : program_(root.string()), appData_(TklFileGlobals::AppDataFolder()), before_(appData_->Path()) {
    appData_->SetPath((root / "appdata").string());
  }
  ~ProgramFoldersIn() { appData_->SetPath(before_); }
  ProgramFoldersIn(const ProgramFoldersIn&) = delete;
  ProgramFoldersIn& operator=(const ProgramFoldersIn&) = delete;

 private:
  ProgramFolderAt program_;
  TklFileRootDirectory* appData_;
  std::string before_;
};


// Sets the command line for one test and puts the old one back.
class CommandLineScope {
 public:
  explicit CommandLineScope(std::vector<std::string> parameters) : saved_(TklSwitches::Parameters()) {
    TklSwitches::SetParameters(std::move(parameters));
  }
  ~CommandLineScope() { TklSwitches::SetParameters(saved_); }

 private:
  std::vector<std::string> saved_;
};

}  // namespace

struct SplashTimeCase {
  const char* Name;
  std::vector<std::string> Parameters;
  int Interval;
};

class SplashTime : public ::testing::TestWithParam<SplashTimeCase> {};

TEST_P(SplashTime, OnlyAValueAboveTheShortestTimeCounts) {
  CommandLineScope line(GetParam().Parameters);
  EXPECT_EQ(TSplashBaseForm::SplashTime(), GetParam().Interval);
  std::unique_ptr<TSplashForm> splash(TklMessengerForm::Create<TSplashForm>(nullptr));
  EXPECT_EQ(splash->Timer1->Interval(), GetParam().Interval);
  EXPECT_FALSE(splash->Timer1->Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Splash, SplashTime,
    ::testing::Values(SplashTimeCase{"None", {}, 3600}, SplashTimeCase{"Equal", {"-splashtime3600"}, 3600},
                      SplashTimeCase{"Shorter", {"-splashtime3000"}, 3600},
                      SplashTimeCase{"NotANumber", {"-splashtimeabc"}, 3600},
                      SplashTimeCase{"Longer", {"-splashtime5000"}, 5000},
                      SplashTimeCase{"OtherSwitches", {"-noexe", "-show"}, 3600},
                      SplashTimeCase{"LongerWithOthers", {"-noexe", "-splashtime5000", "-show"}, 5000}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Splash, ShowsTheVersionAndTheMakerAndOnlyItsTimerClosesIt) {
  CommandLineScope line({"-noexe", "-show"});
  int intervalShown = 0;
  bool runningAfterInput = false;
  bool enabledWhenShown = false;
  std::string version;
  std::string developer;
  std::string title;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    auto& splash = dynamic_cast<TSplashForm&>(form);
    intervalShown = splash.Timer1->Interval();
    enabledWhenShown = splash.Timer1->Enabled();
    version = splash.VersionLabel->Caption();
    developer = splash.DeveloperLabel->Caption();
    // Keys and clicks change nothing.
    splash.SendKey(KeyEscape);
    splash.SendKey(KeyReturn);
    splash.SendKey('A');
    TklPlatformInput::SendClick(splash.VersionLabel, TklMouseButton::Left, 0, 2, 2);
    TklPlatformInput::SendClick(splash.ProductLabel, TklMouseButton::Left, 0, 2, 2);
    runningAfterInput = splash.IsModal() && splash.Visible() && splash.ModalResult() == ModalResultNone;
    splash.Timer1->Tick();
  });
  TklProgramStarter().ShowSplash();
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(intervalShown, 3600);
  EXPECT_TRUE(enabledWhenShown);
  EXPECT_TRUE(runningAfterInput);
  EXPECT_EQ(version, "Version 6.21" + TklVersion::EditionLetter());
  EXPECT_EQ(TklVersion::EditionLetter().size(), 1u);
  EXPECT_EQ(developer, "Developed By: Vandrel Ltd");
}

// Starts the program as its entry does, but with the settings and the
// program's folders in a temporary folder; the splash is closed by its timer
// fired by hand, and a call queued from a start-up callback checks the
// caption and closes the main window, which ends the message loop.
TEST(Program, StartsOffscreenShowsItsCaptionAndEndsWhenTheMainWindowCloses) {
  TemporaryFolder temp;
  const ProgramFoldersIn folders(temp.Path());
  CommandLineScope line({"-noconfig", "-nolanguage", "-noupdate", "-nowelcome"});

  bool splashShown = false;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    splashShown = dynamic_cast<TSplashForm*>(&form) != nullptr;
    if (auto* splash = dynamic_cast<TSplashForm*>(&form)) splash->Timer1->Tick();
  });
  std::string titleDuringStartUp;
  std::string caption;
  std::string titleAfter;
  bool visible = false;
  TklInitializerManager::Instance()->Register([&] {
    titleDuringStartUp = TklPlatformApplication::Instance()->Title();
    TklMainThreadQueue::Post([&] {
      TMainForm* main = TMainForm::Instance();
      ASSERT_NE(main, nullptr);
      caption = main->Caption();
      visible = main->Visible();
      titleAfter = TklPlatformApplication::Instance()->Title();
      main->Close();
    });
  });
  TklGlimdenProgram program;
  const int code = program.Run();
  // A start-up dialog the window's activation showed was cancelled.
  TklPlatformModalDriver::Clear();

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(splashShown);
  EXPECT_EQ(titleDuringStartUp, "Arclume Pro");
  EXPECT_EQ(titleAfter, "Arclume Pro");
  EXPECT_TRUE(visible);
  EXPECT_EQ(caption, "Arclume Pro 6.21" + TklVersion::EditionLetter());
  EXPECT_EQ(TMainForm::Instance(), nullptr);
  EXPECT_EQ(TklProgramValues::HelpFileName(), "Morvane.chm");
  EXPECT_EQ(TklProgramValues::ManualFileName(), "Morvane.pdf");
  EXPECT_EQ(TklProgramValues::DesignLibraryFolder(), "Library\\Designs");
  EXPECT_EQ(TklProgramValues::ParametricLibraryFolder(), "Library\\Parametric");
}

// Values of the settings file out of range or that cannot be read (no
// number, no unit) and a language the settings name whose file is gone: the
// program starts on the defaults and in its own texts, and once its main
// window is on the screen says why in one warning, in the file's order, which
// the transcript keeps. The settings file is not written, and the language
// setting keeps its name.
TEST(Program, TellsOnceWhatTheSettingsAskedThatStartUpCouldNotDo) {
  TemporaryFolder temp;
  const ProgramFoldersIn folders(temp.Path());
  const std::filesystem::path config = temp.Path() / "appdata" / "Vandrel" / "AkPro" / "AkPro_Config.dat";
  std::filesystem::create_directories(config.parent_path());
  const std::string held =
      "Report Decimals = 99\r\nReport Indent = four\r\nGlobal_Length_Unit = furlong\r\n"
      "Language Name = Klingon\r\nDont Show Startup Dialog = True\r\n";
  std::ofstream(config, std::ios::binary) << held;
  CommandLineScope line({"-noupdate", "-nowelcome"});

  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    if (auto* splash = dynamic_cast<TSplashForm*>(&form)) splash->Timer1->Tick();
  });
  auto told = std::make_shared<std::vector<std::string>>();
  TklPlatformModalDriver::DriveNextForm([told](TklPlatformForm& form) {
    told->push_back(form.FindComponent("Message")->Caption());
    dynamic_cast<TklPlatformButton&>(*form.FindComponent("OK")).Click();
  });
  TklGlimdenProgram program;
  std::unique_ptr<TklPlatformForm> main = program.Open();
  EXPECT_TRUE(QTest::qWaitFor([] { return TklPlatformModalDriver::PendingFormHooks() == 0; }));
  TklPlatformModalDriver::Clear();

  const std::vector<std::string> lines{
      "The value 99 of \"Report Decimals\" is out of range; the default is used.",
      "The value \"four\" of \"Report Indent\" cannot be read and is ignored.",
      "The value \"furlong\" of \"Global_Length_Unit\" cannot be read and is ignored.",
      "The language \"Klingon\" could not be loaded, so the program starts in its default language.",
      "No language file for \"Klingon\" was found in the program's folder."};
  std::string expected;
  for (const std::string& text : lines) expected += (expected.empty() ? "" : "\n") + text;
  EXPECT_EQ(*told, std::vector<std::string>{expected});
  TqnTranscript::Current()->Flush();
  auto* shown = dynamic_cast<TMainForm*>(main.get());
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->TranscriptWindow(), nullptr);
  const std::vector<std::string> transcript = shown->TranscriptWindow()->Memo()->Lines();
  for (const std::string& text : lines) {
    EXPECT_EQ(std::count_if(transcript.begin(), transcript.end(),
                            [&text](const std::string& kept) { return kept.find(text) != std::string::npos; }),
              1)
        << text;
  }
  EXPECT_EQ(TklStream::ReportDecimals(), 2);
  EXPECT_EQ(TklStream::ReportIndent(), 4);
  EXPECT_EQ(TklUnits::GlobalLengthUnit()->ValueText(), "mm");
  EXPECT_EQ(TklTranslationManager::Instance()->CurrentLanguage(), nullptr);
  EXPECT_EQ(TklTranslationManager::LanguageNameSetting()->Value(), "Klingon");
  std::ifstream file(config, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), held);

  main.reset();
  // The settings as the suite had them, the file no longer written.
  TklGlobalVariableManager::Current()->SetFileLocked(true);
  TklGlobalVariableManager::ResetCurrentToDefaults();
}
