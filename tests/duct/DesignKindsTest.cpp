#include "DialogTestDesigns.h"
#include "DuctTestSupport.h"
#include "common/ModuleEnvironment.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctToolBarFrame.h"
#include "duct/KelParametricToolBarFrame.h"
#include "engine/KestDuct.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelTranscript.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTextControls.h"
#include "shapes/KelParameterDuctAssembly.h"
#include "shell/KelDesignBrowserForm.h"
#include "shell/KelDesignKinds.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "shell/KelScrolledDesignsPanel.h"
#include "shell/KelTranscriptWindows.h"
#include "ui/KelStartupOptionsForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string NameOf(const std::filesystem::path& file) { return file.filename().string(); }

// Picks the file by name in the next design browser and presses Open,
// after noting the files whose thumbnails show a design.
std::shared_ptr<std::vector<std::string>> BrowseAndOpen(const std::filesystem::path& folder, const std::string& name) {
  auto shown = std::make_shared<std::vector<std::string>>();
  TklPlatformModalDriver::DriveNextForm([shown, folder, name](TklPlatformForm& form) {
    auto& browser = dynamic_cast<TDesignBrowserForm&>(form);
    browser.ApplyFilePath(folder.string());
    TklScrolledDesignFilesPanel* grid = browser.FilesPanel();
    for (int i = 0; i < grid->ThumbnailCount(); ++i)
      if (grid->ThumbnailAt(i)->Design()) shown->push_back(NameOf(grid->ThumbnailAt(i)->DesignManager()->GetName()));
    browser.FileEdit->SetText(name);
    browser.OpenButton->Click();
  });
  return shown;
}

}  // namespace

// The program's main window with its frames made, no file on its command
// line yet.
class DesignKindsTest : public ::testing::Test {
 protected:
  DesignKindsTest()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()),
        mdi_(TklMainUtility::MDITranscript()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    // The transcript in a window of its own, whose lines the test reads.
    TklMainUtility::MDITranscript()->SetValue(1);
    TklSwitches::SetParameters({});
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
  }
  ~DesignKindsTest() override {
    form_.reset();
    TklPlatformModalDriver::Clear();
    // The duct kind as the module registered it, in its place.
    if (ductKind_) TklDesignKinds::Register(*ductKind_);
    TklSwitches::SetParameters(parameters_);
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
    TklMainUtility::MDITranscript()->SetValue(mdi_);
  }
  static TDuctToolBarFrame* Frame() { return TDuctToolBarFrame::Instance(); }
  std::vector<TMDICADChild*> DesignWindows() const { return DesignWindowsOf(*form_); }
  std::filesystem::path CopyOfElbow(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(ElbowFixture(), file);
    return file;
  }
  // The lines of the transcript that hold the text.
  std::size_t TranscriptLinesWith(const std::string& text) const {
    TqnTranscript::Current()->Flush();
    const std::vector<std::string> lines = form_->TranscriptWindow()->Memo()->Lines();
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&text](const std::string& line) { return line.find(text) != std::string::npos; }));
  }
  // The duct kind's reader replaced by one that notes each file's name
  // before it reads as the duct kind reads.
  std::shared_ptr<std::vector<std::string>> NoteDuctReads() {
    ductKind_ = *TklDesignKinds::OfFrame(typeid(TDuctToolBarFrame));
    auto read = std::make_shared<std::vector<std::string>>();
    TklDesignKind noting = *ductKind_;
    noting.Read = [read, original = ductKind_->Read](const std::string& fileName) {
      read->push_back(NameOf(fileName));
      return original(fileName);
    };
    TklDesignKinds::Register(noting);
    return read;
  }

  std::vector<std::string> parameters_;
  bool dontShow_;
  int mdi_;
  std::unique_ptr<TMainForm> form_;
  TemporaryFolder folder_;
  std::optional<TklDesignKind> ductKind_;
};

// The command line: the kind of the extension, in any case, opens the file
// maximized in its frame's window; a parametric design opens the definition
// of its name. A file no kind takes, or that is missing, opens nothing and
// says why in the words the user reads.
TEST_F(DesignKindsTest, ACommandLineFileOpensInTheFrameOfItsKindOrSaysWhy) {
  const std::filesystem::path elbow = CopyOfElbow(folder_.Path() / "elbow.k6z");
  const std::filesystem::path upper = CopyOfElbow(folder_.Path() / "UPPER.K6Z");
  const std::filesystem::path chain = folder_.Path() / "chain.p6z";
  WriteParametricChain(chain);
  const std::filesystem::path other = CopyOfElbow(folder_.Path() / "elbow.xyz");
  const std::filesystem::path missing = folder_.Path() / "missing.k6z";
  TklPartCADComponentFrame* duct = Frame();
  TklPartCADComponentFrame* parametric = TParametricToolBarFrame::Instance();
  struct Case {
    std::filesystem::path file;
    TklPartCADComponentFrame* frame;
    std::filesystem::path opens;
    std::string says;
  };
  const Case cases[] = {
      {elbow, duct, elbow, ""},
      {upper, duct, upper, ""},
      {chain, parametric, chain, ""},
      {folder_.Path() / "chain.k6p", parametric, chain, ""},
      {other, nullptr, "", "\"" + other.string() + "\" is not a design file."},
      {missing, nullptr, "", "Cannot open \"" + missing.string() + "\". No file of that name exists."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    TklSwitches::SetParameters({c.file.string()});
    const std::vector<TMDICADChild*> before = DesignWindows();
    const TklResult<> opened = TklPartCADComponentFrame::OpenStartupFileInAllFrames();
    if (!c.frame) {
      ASSERT_FALSE(opened.Ok());
      EXPECT_EQ(TklPartCADComponentFrame::LoadFailedText(opened.Reason()), "File load failed.\n" + c.says);
      EXPECT_EQ(DesignWindows().size(), before.size());
      continue;
    }
    ASSERT_TRUE(opened.Ok()) << opened.Reason().Text();
    TMDICADChild* window = OnlyNewWindow(before, DesignWindows());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetComponentFrame(), c.frame);
    EXPECT_EQ(window->GetDesignName(), c.opens.string());
    EXPECT_EQ(window->WindowState(), TklWindowState::Maximized);
    if (c.frame == parametric) EXPECT_NE(dynamic_cast<ParameterDuctAssemblytyp*>(window->GetDesign()), nullptr);
    else EXPECT_NE(dynamic_cast<Ductsetyp*>(window->GetDesign()), nullptr);
  }
}

// Every road that opens a duct file reads it through the one reader the
// duct kind registered: the open dialog, open as new, the browser's
// thumbnails and its choice, a load into the active window and the command
// line.
TEST_F(DesignKindsTest, EveryRoadReadsADuctFileThroughTheDuctKindsReader) {
  const std::filesystem::path chosen = CopyOfElbow(folder_.Path() / "chosen.k6z");
  const std::filesystem::path fresh = CopyOfElbow(folder_.Path() / "fresh.k6z");
  const std::filesystem::path browsed = folder_.Path() / "browse";
  CopyOfElbow(browsed / "first.k6z");
  CopyOfElbow(browsed / "second.k6z");
  const std::filesystem::path loaded = CopyOfElbow(folder_.Path() / "loaded.k6z");
  const std::filesystem::path named = CopyOfElbow(folder_.Path() / "named.k6z");
  const std::shared_ptr<std::vector<std::string>> read = NoteDuctReads();

  ChooseFile(chosen.string());
  const TklResult<TMDICADChild*> byDialog = Frame()->OpenDesignByDialogInLastFolder();
  ASSERT_TRUE(byDialog) << byDialog.Reason().Text();
  ASSERT_NE(byDialog.Value(), nullptr);
  EXPECT_EQ(byDialog.Value()->GetDesignName(), chosen.string());
  EXPECT_EQ(*read, std::vector<std::string>{"chosen.k6z"});

  ChooseFile(fresh.string());
  ASSERT_TRUE(Frame()->OpenDesignAsNewByDialog());
  EXPECT_EQ(read->back(), "fresh.k6z");

  read->clear();
  const auto shown = BrowseAndOpen(browsed, "second.k6z");
  const TklResult<TMDICADChild*> byBrowser = Frame()->OpenDesignByBrowserInLastFolder();
  ASSERT_TRUE(byBrowser) << byBrowser.Reason().Text();
  TMDICADChild* window = byBrowser.Value();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(*shown, (std::vector<std::string>{"first.k6z", "second.k6z"}));
  // Each thumbnail was read by the reader, then the chosen file.
  ASSERT_GE(read->size(), 3u);
  EXPECT_NE(std::find(read->begin(), read->end() - 1, "first.k6z"), read->end() - 1);
  EXPECT_NE(std::find(read->begin(), read->end() - 1, "second.k6z"), read->end() - 1);
  EXPECT_EQ(read->back(), "second.k6z");
  EXPECT_EQ(window->GetDesignName(), (browsed / "second.k6z").string());

  TklMainUtility::Instance()->SetActiveChild(window);
  window->UpdatePanelOperations();
  read->clear();
  Frame()->LoadIntoActiveWindow(loaded.string());
  EXPECT_EQ(*read, std::vector<std::string>{"loaded.k6z"});

  read->clear();
  TklSwitches::SetParameters({named.string()});
  ASSERT_TRUE(TklPartCADComponentFrame::OpenStartupFileInAllFrames().Ok());
  EXPECT_EQ(*read, std::vector<std::string>{"named.k6z"});
  EXPECT_EQ(DesignWindows().size(), 4u);
}

// A duct file that cannot be read fails alike on every road: the window
// behind keeps its design, no window opens, the last folder stays, and the
// user reads "File load failed." and the reader's reason, in the message
// and the transcript.
TEST_F(DesignKindsTest, ADamagedDuctFileSaysTheSameReasonOnEveryRoadAndChangesNothing) {
  const std::filesystem::path damaged = folder_.Path() / "inner" / "damaged.k6z";
  std::filesystem::create_directories(damaged.parent_path());
  std::ofstream(damaged, std::ios::binary) << "no design";
  const TklResult<std::unique_ptr<Ductsetyp>> refused = Ductsetyp::LoadDuctDesign(damaged);
  ASSERT_FALSE(refused.Ok());
  const std::string reason = refused.Reason().Text();
  ASSERT_NE(reason.find(damaged.string()), std::string::npos);
  const std::string says = "File load failed.\n" + reason;

  const TklResult<TMDICADChild*> opened = Frame()->LoadDesignFile(ElbowFixture().string());
  ASSERT_TRUE(opened.Ok()) << opened.Reason().Text();
  TMDICADChild* behind = opened.Value();
  Assemblytyp* design = behind->GetDesign();
  const int parts = design->PartCount();
  TklMainUtility::Instance()->SetActiveChild(behind);
  behind->UpdatePanelOperations();
  const std::string start = (folder_.Path() / "start").string();
  Frame()->SetLastFolder(start);

  std::vector<std::string> messages;
  auto shown = NextMessageText();
  ChooseFile(damaged.string());
  const TklResult<TMDICADChild*> byDialog = Frame()->OpenDesignByDialogInLastFolder();
  ASSERT_FALSE(byDialog);
  EXPECT_EQ(byDialog.Reason().Text(), reason);
  messages.push_back(*shown);

  shown = NextMessageText();
  ChooseFile(damaged.string());
  EXPECT_FALSE(Frame()->OpenDesignAsNewByDialog());
  messages.push_back(*shown);

  // The browser comes first, then the message.
  BrowseAndOpen(damaged.parent_path(), "damaged.k6z");
  shown = NextMessageText();
  const TklResult<TMDICADChild*> byBrowser = Frame()->OpenDesignByBrowserInLastFolder();
  ASSERT_FALSE(byBrowser);
  EXPECT_EQ(byBrowser.Reason().Text(), reason);
  messages.push_back(*shown);

  shown = NextMessageText();
  Frame()->LoadIntoActiveWindow(damaged.string());
  messages.push_back(*shown);

  for (const std::string& message : messages) EXPECT_NE(message.find(says), std::string::npos) << message;
  TklSwitches::SetParameters({damaged.string()});
  const TklResult<> named = TklPartCADComponentFrame::OpenStartupFileInAllFrames();
  ASSERT_FALSE(named.Ok());
  EXPECT_EQ(TklPartCADComponentFrame::LoadFailedText(named.Reason()), says);

  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(DesignWindows(), std::vector<TMDICADChild*>{behind});
  EXPECT_EQ(behind->GetDesign(), design);
  EXPECT_EQ(design->PartCount(), parts);
  EXPECT_EQ(Frame()->LastFolder(), start);
  EXPECT_EQ(FileBytes(damaged), "no design");
  // Each of the four windowed roads told the transcript too.
  EXPECT_EQ(TranscriptLinesWith(reason), 4u);
}
