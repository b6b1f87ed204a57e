/*
 * Drives a part frame through the ways a design file reaches it: the command line, the open dialog
 * and a direct load. The frame classes, design kinds, command line parameters and modal hooks are
 * state shared by the whole process, so the fixture empties or saves them before each test and
 * puts the shell's own registrations back afterwards. A file name is matched to a design kind by
 * extension, the kind reads the file, and the frame then makes a window for the design. Dialogs
 * are answered by hooks that must be queued before the call that shows the dialog.
 */
#include "ShownMainWindow.h"
#include "common/ModuleEnvironment.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformModalDriver.h"
#include "model/KestAssembly.h"
#include "shell/KelDesignKinds.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainToolBarFrame.h"
#include "shell/KelPartCADComponentFrame.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "shell/web/KelWebBrowserToolBarFrame.h"
#include "ui/KelMessageDialog.h"
#include "foundation/KelTranscript.h"
#include "platform/KelPlatformMemo.h"
#include "shell/KelTranscriptWindows.h"

#include <QWidget>
#include <QWindow>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A design window that keeps the file name it was given, and notes each
// name given to it.
class NamedChild : public TMDICADChild {
 public:
  // The list is borrowed, not owned, so it has to outlive the window.
  NamedChild(TklPlatformComponent* owner, std::vector<std::string>* named) : TMDICADChild(owner), named_(named) {}
  bool HasFileName() const override { return !FileName.empty(); }
  void SetDesignFileName(const std::string& fileName) override {
    FileName = fileName;
    // An empty name clears FileName without being noted, so the list holds real names only.
    if (!fileName.empty()) named_->push_back(fileName);
  }
  std::string FileName;

 private:
  std::vector<std::string>* named_;
};

// The frame of a design type of ".tst" files; the windows it opens, and
// the designs they show, are kept for the test.
class TestTypeFrame : public TklPartCADComponentFrame {
 public:
  explicit TestTypeFrame(TklPlatformComponent* owner) : TklPartCADComponentFrame(owner) {
    SetFileTypeName("Test");
    SetExtension(".tst");
  }
  // Takes over the raw design pointer and hands back a window that this frame goes on owning; the
  // caller must not delete either of them.
  TMDICADChild* CreateDesignWindow(Assemblytyp* design) override {
    Designs.emplace_back(design);
    // The window gets no owner component, so the unique_ptr is what deletes it.
    Windows.push_back(std::make_unique<NamedChild>(nullptr, &Opened));
    return Windows.back().get();
  }
  // The files opened into windows, in order.
  std::vector<std::string> Opened;
  // Members are destroyed in reverse order: the windows go first, then the designs they show, then
  // the Opened list the windows point into. Keep this order of declaration.
  std::vector<std::unique_ptr<Assemblytyp>> Designs;
  std::vector<std::unique_ptr<NamedChild>> Windows;
};

// The kind of ".tst" files, opened by the test frame: a file holding
// "good" reads, any other fails as truncated.
TklDesignKind TestKind() {
  // The kind holds addresses of type_info objects, which live as long as the program, so copies of
  // the kind may share them.
  return TklDesignKind{.FrameClass = &typeid(TestTypeFrame),
                       .DesignClass = &typeid(Assemblytyp),
                       .Extensions = {".tst"},
                       .CommandLineExtension = {},
                       .Read = [](const std::string& fileName) -> TklResult<std::unique_ptr<Assemblytyp>> {
                         std::ifstream in(fileName);
                         std::string word;
                         in >> word;
                         // A file that cannot be read leaves the word empty and fails here as
                         // well. The "0" is the position that later appears in the text "it ends
                         // at byte 0".
                         if (word != "good") return TklLoadError::Of(TklLoadFailure::Truncated, fileName, "0");
                         return std::make_unique<Assemblytyp>();
                       }};
}

// Adds no behaviour; it exists to have a typeid of its own. The fixture registers no design kind
// for it, so it also serves as a frame that can read nothing.
class OtherTypeFrame : public TklPartCADComponentFrame {
 public:
  using TklPartCADComponentFrame::TklPartCADComponentFrame;
};

// Answers the next message box with OK and keeps its text.
std::shared_ptr<std::string> NextMessageText() {
  // The text is shared between the hook and the caller, because the hook runs after this function
  // has returned. If no box ever appears, the caller still reads "(none shown)".
  auto text = std::make_shared<std::string>("(none shown)");
  TklPlatformModalDriver::DriveNextForm([text](TklPlatformForm& form) {
    *text = static_cast<TklMessageForm&>(form).ClipboardText();
    dynamic_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
  });
  return text;
}

// Queues the answer to the next file dialog, so call it before the action that opens one. The name
// is captured by value since the caller's string may be gone by then.
void ChooseNextFile(const std::string& name) {
  TklPlatformModalDriver::DriveNextFileDialog([name](TklPlatformFileDialog& dialog) {
    dialog.EnterFileName(name);
    dialog.PressOk();
  });
}

}  // namespace

class PartFrameTest : public ::testing::Test {
 protected:
  // The parameters are copied before any test replaces them, and the destructor puts them back.
  PartFrameTest() : parameters_(TklSwitches::Parameters()) {
    // With the registry emptied, the first class a test registers gets index 0, which the
    // ToolbarAt calls below count on.
    TklPartCADComponentFrame::ForgetToolbarClasses();
    // The shell's own suite knows no design kind but the test's.
    TklDesignKinds::Forget();
    TklDesignKinds::Register(TestKind());
  }
  ~PartFrameTest() override {
    // Drops hooks that a failed test left unused; otherwise they would answer a dialog in a later
    // test.
    TklPlatformModalDriver::Clear();
    TklPartCADComponentFrame::ForgetToolbarClasses();
    TklDesignKinds::Forget();
    // The shell's own registrations, as at start.
    TMainToolBarFrame::StartModule();
    TklPartCADComponentFrame::RegisterToolbarClass<TWebBrowserToolBarFrame>();
    TklPartCADComponentFrame::RegisterToolbarClass<TPatternToolBarFrame>();
    TklSwitches::SetParameters(parameters_);
  }
  // Returns the full path of the written file. The stream is a temporary that closes at the end of
  // its statement, so the content is on disk before the path is returned.
  std::string Write(const char* name, const char* content) const {
    const std::string path = (folder_.Path() / name).string();
    std::ofstream(path) << content;
    return path;
  }

  TemporaryFolder folder_;
  std::vector<std::string> parameters_;
};

TEST_F(PartFrameTest, TheFilterNamesTheTypeAndItsExtension) {
  TklPlatformForm owner(nullptr);
  auto* frame = TklComponentFrame::CreateDetached<TklPartCADComponentFrame>(&owner);
  EXPECT_EQ(frame->FileTypeName(), "Design");
  EXPECT_EQ(frame->GetOpenFilter(), "Design Files (*.*)|*.*");
  // The extension carries its own dot, and the filter puts a star before it: ".k6z" becomes
  // "*.k6z".
  frame->SetExtension(".k6z");
  EXPECT_EQ(frame->GetOpenFilter(), "Design Files (*.k6z)|*.k6z");
  EXPECT_EQ(frame->GetSaveFilter(), "Design Files (*.k6z)|*.k6z");
  EXPECT_EQ(frame->GetDocumentWord(), "Design");
}

TEST_F(PartFrameTest, EveryRegistrationMakesOneFrameAndAClassRegisteredTwiceFindsTheLater) {
  int madeSecond = 0;
  TklPartCADComponentFrame::RegisterToolbarClass<OtherTypeFrame>();
  TklPartCADComponentFrame::RegisterToolbarClass<TestTypeFrame>();
  // The factory holds a reference to the local counter, so it must not run after this test; the
  // fixture's destructor forgets it.
  TklPartCADComponentFrame::RegisterToolbarClass(typeid(OtherTypeFrame), [&](TklPlatformComponent* owner) {
    ++madeSecond;
    return TklComponentFrame::CreateDetached<OtherTypeFrame>(owner);
  });
  // OtherTypeFrame sits at 0 and 2 and TestTypeFrame at 1. The lookup answers 2, the later entry,
  // and -1 for a class that was not registered.
  EXPECT_EQ(TklPartCADComponentFrame::FindToolbarFactory(typeid(OtherTypeFrame)), 2);
  EXPECT_EQ(TklPartCADComponentFrame::FindToolbarFactory(typeid(TestTypeFrame)), 1);
  EXPECT_EQ(TklPartCADComponentFrame::FindToolbarFactory(typeid(TklPartCADComponentFrame)), -1);
  // Registering alone makes no frame; the entry stays null until CreateToolbarsFor runs.
  EXPECT_EQ(TklPartCADComponentFrame::ToolbarAt(0), nullptr);
  {
    TklPlatformForm owner(nullptr);
    TklPartCADComponentFrame::CreateToolbarsFor(&owner);
    ASSERT_EQ(TklPartCADComponentFrame::ToolbarCount(), 3);
    // The counting factory belongs to entry 2 alone. A count of 1 shows that entry 0 was made by
    // its own registration and not by the later one.
    EXPECT_EQ(madeSecond, 1);
    EXPECT_TRUE(dynamic_cast<OtherTypeFrame*>(TklPartCADComponentFrame::ToolbarAt(0)));
    EXPECT_TRUE(dynamic_cast<TestTypeFrame*>(TklPartCADComponentFrame::ToolbarAt(1)));
    EXPECT_EQ(TklPartCADComponentFrame::ToolbarClassAt(2), typeid(OtherTypeFrame));
    EXPECT_NE(TklPartCADComponentFrame::ToolbarAt(0), TklPartCADComponentFrame::ToolbarAt(2));
  }
  // The frames went with their owner.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TklPartCADComponentFrame::ToolbarAt(i), nullptr);
}

TEST_F(PartFrameTest, TheMainWindowMakesTheRegisteredFramesAndOpensTheCommandLineFileWhenShown) {
  TklPartCADComponentFrame::RegisterToolbarClass<OtherTypeFrame>();
  TklPartCADComponentFrame::RegisterToolbarClass<TestTypeFrame>();
  // The upper case name shows that the extension is matched in any case on the command line too.
  const std::string good = Write("GOOD.TST", "good");
  // The parameters must be in place before the main window is made, since it is the window's
  // showing that opens the file.
  TklSwitches::SetParameters({"-noSplash", good});
  ShownMainWindow window(0);
  // TestTypeFrame was registered second, hence index 1.
  auto* frame = dynamic_cast<TestTypeFrame*>(TklPartCADComponentFrame::ToolbarAt(1));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Opened, std::vector<std::string>{good});
  ASSERT_EQ(frame->Windows.size(), 1u);
  // A file from the command line opens maximized, unlike one opened through LoadDesignFile, as the
  // last test checks.
  EXPECT_EQ(frame->Windows[0]->WindowState(), TklWindowState::Maximized);
  bool shown = false;
  for (int i = 0; i < window.Form->ToolbarFrameCount(); ++i) shown |= window.Form->ToolbarFrameAt(i) == frame;
  EXPECT_TRUE(shown);
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

// Told once the main window is on the screen, never before it: the user
// sees whose message it is. The message says why, and so does the
// transcript.
TEST_F(PartFrameTest, ACommandLineFileThatCannotBeOpenedOpensNothingAndSaysWhyOnceTheMainWindowShows) {
  TklPartCADComponentFrame::RegisterToolbarClass<TestTypeFrame>();
  const std::string missing = (folder_.Path() / "missing.tst").string();
  const std::string folder = (folder_.Path() / "x.tst").string();
  // The folder's name ends in ".tst", so its extension matches the kind and the refusal can come
  // only from its being a folder.
  std::filesystem::create_directories(folder);
  struct Case {
    std::string file;
    std::string says;
  };
  const std::string failed = "File load failed.\nCannot open \"";
  // The first two cases give the whole sentence. The last two give just the start of the message,
  // and the separate check for the file name covers the rest. "other.xyz" holds readable content
  // but has an extension no kind takes.
  for (const Case& c : {Case{missing, failed + missing + "\". No file of that name exists."},
                        Case{folder, failed + folder + "\". It is a folder, not a design file."},
                        Case{Write("bad.tst", "bad"), "File load failed.\n\""},
                        Case{Write("other.xyz", "good"), "File load failed.\n\""}}) {
    SCOPED_TRACE(c.file);
    TklSwitches::SetParameters({c.file});
    auto text = std::make_shared<std::string>("(none shown)");
    auto mainOnScreen = std::make_shared<bool>(false);
    // Captured by reference because the hook is queued before the main window exists. If the
    // message came while the window was still being made, this would be null and mainOnScreen
    // would stay false.
    TMainForm* shownMain = nullptr;
    TklPlatformModalDriver::DriveNextForm([text, mainOnScreen, &shownMain](TklPlatformForm& form) {
      *text = static_cast<TklMessageForm&>(form).ClipboardText();
      QWidget* main = shownMain ? shownMain->Widget() : nullptr;
      *mainOnScreen = main && main->isVisible() && main->windowHandle() && main->windowHandle()->isExposed();
      dynamic_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
    });
    ShownMainWindow window(1);
    shownMain = window.Form.get();
    // Making the window must not show the message yet; it comes from the event loop afterwards.
    EXPECT_EQ(*text, "(none shown)");
    // Runs the event loop until the hook has been used, which is the moment the message box was
    // answered.
    EXPECT_TRUE(QTest::qWaitFor([] { return TklPlatformModalDriver::PendingFormHooks() == 0; }));
    EXPECT_TRUE(*mainOnScreen);
    EXPECT_NE(text->find(c.says), std::string::npos) << *text;
    EXPECT_NE(text->find(c.file), std::string::npos) << *text;
    EXPECT_TRUE(static_cast<TestTypeFrame*>(TklPartCADComponentFrame::ToolbarAt(0))->Opened.empty());
    // Flushed first so that the memo holds the message before its lines are read.
    TqnTranscript::Current()->Flush();
    const std::vector<std::string> lines = window.Form->TranscriptWindow()->Memo()->Lines();
    // The memo is searched line by line, so the heading up to the line break is cut off: for the
    // missing file the search text starts at "Cannot open".
    const std::string said = c.says.substr(c.says.find('\n') + 1);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&said](const std::string& line) { return line.find(said) != std::string::npos; }),
              lines.end());
  }
  TklSwitches::SetParameters({"-noSplash"});
  ShownMainWindow none(0);
  EXPECT_TRUE(static_cast<TestTypeFrame*>(TklPartCADComponentFrame::ToolbarAt(0))->Opened.empty());
}

TEST_F(PartFrameTest, TheOpenDialogKeepsTheLastFolderOnAFailureAndADesignOpenedAsNewHasNoName) {
  TklPlatformForm owner(nullptr);
  auto* frame = TklComponentFrame::CreateDetached<TestTypeFrame>(&owner);
  // No dialog yet: nothing chosen, no window and nothing to tell.
  const TklResult<TMDICADChild*> none = frame->OpenDesignByDialog(folder_.Path().string());
  // Having nothing to open counts as success with a null window. A failed result is kept for a
  // file that was chosen and could not be opened, so callers must check both.
  ASSERT_TRUE(none);
  EXPECT_EQ(none.Value(), nullptr);
  TklPlatformOpenDialog dialog(&owner);
  frame->SetOpenDialog(&dialog);
  // A recognisable value that no successful open could produce, so any change to the last folder
  // shows.
  frame->SetLastFolder("start");
  const std::string bad = Write("bad.tst", "bad");
  // Two dialogs follow one call: the file dialog, then the failure message. Both answers must be
  // queued before it.
  ChooseNextFile(bad);
  auto text = NextMessageText();
  const TklResult<TMDICADChild*> failed = frame->OpenDesignByDialogInLastFolder();
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.Reason().Text().find(bad), std::string::npos) << failed.Reason().Text();
  EXPECT_NE(text->find("File load failed.\n" + failed.Reason().Text()), std::string::npos) << *text;
  EXPECT_EQ(frame->LastFolder(), "start");
  // The frame gave the dialog its own filter, built from the type name "Test" and the extension
  // ".tst".
  EXPECT_EQ(dialog.Filter(), "Test Files (*.tst)|*.tst");
  // Cancelled: no window, the last folder as it was, and no message.
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& d) { d.PressCancel(); });
  const TklResult<TMDICADChild*> cancelled = frame->OpenDesignByDialogInLastFolder();
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled.Value(), nullptr);
  EXPECT_TRUE(frame->Windows.empty());
  EXPECT_EQ(frame->LastFolder(), "start");
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);

  const std::string good = Write("good.tst", "good");
  ChooseNextFile(good);
  const TklResult<TMDICADChild*> opened = frame->OpenDesignByDialogInLastFolder();
  ASSERT_TRUE(opened);
  ASSERT_NE(opened.Value(), nullptr);
  ASSERT_EQ(frame->Windows.size(), 1u);
  EXPECT_EQ(frame->Windows[0].get(), opened.Value());
  EXPECT_TRUE(opened.Value()->HasFileName());
  // Success stores the folder of the chosen file, without the file name.
  EXPECT_EQ(frame->LastFolder(), folder_.Path().string());
  ChooseNextFile(good);
  ASSERT_TRUE(frame->OpenDesignAsNewByDialog());
  // The same file was read, but the window does not keep its name, so the design counts as
  // unnamed.
  EXPECT_FALSE(frame->Windows.back()->HasFileName());
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& d) { d.PressCancel(); });
  // Cancelling tests false here, whereas OpenDesignByDialogInLastFolder answers a cancel with a
  // successful null. The count stays at 2: one window for each of the two opens.
  EXPECT_FALSE(frame->OpenDesignAsNewByDialog());
  EXPECT_EQ(frame->Windows.size(), 2u);
}

// A file named on the command line goes to the first kind registered for
// its extension, in any case of it, as the frames were once offered it in
// registration order; a kind registered again for its frame keeps its
// place.
TEST_F(PartFrameTest, AFileGoesToTheFirstKindRegisteredForItsExtension) {
  // Shares ".tst" with the test kind to force a choice between them, and has ".oth" to itself. Its
  // design class differs from Assemblytyp so that OfDesign can tell the two kinds apart. No file
  // is read in this test, so Read stays empty.
  TklDesignKinds::Register(TklDesignKind{.FrameClass = &typeid(OtherTypeFrame),
                                         .DesignClass = &typeid(TklPartCADComponentFrame),
                                         .Extensions = {".tst", ".oth"},
                                         .CommandLineExtension = {},
                                         .Read = {}});
  struct Case {
    const char* file;
    const std::type_info* frame;
  };
  const auto takes = [](const Case& c) {
    const TklDesignKind* kind = TklDesignKinds::OfFile(c.file);
    return kind ? kind->FrameClass : nullptr;
  };
  // Only the last extension of the file name counts: "folder.oth/A.TST" goes by ".TST" and not by
  // the folder's ".oth", and "c.tst.bak" finds no kind. A name without a dot, or with nothing
  // after it, finds none either.
  for (const Case& c : {Case{"a.tst", &typeid(TestTypeFrame)}, Case{"folder.oth/A.TST", &typeid(TestTypeFrame)},
                        Case{"b.Oth", &typeid(OtherTypeFrame)}, Case{"c.tst.bak", nullptr}, Case{"tst", nullptr},
                        Case{"d.", nullptr}}) {
    SCOPED_TRACE(c.file);
    const std::type_info* frame = takes(c);
    // Equal pointers also cover the case where both are null. Otherwise the type_info objects are
    // compared by value, since one type may have more than one type_info address.
    EXPECT_TRUE(frame == c.frame || (frame && c.frame && *frame == *c.frame));
  }
  // Comparing addresses shows that the lookup returns the registered entry itself, here the second
  // one.
  EXPECT_EQ(TklDesignKinds::OfDesign(typeid(TklPartCADComponentFrame)), &TklDesignKinds::At(1));
  EXPECT_EQ(TklDesignKinds::OfDesign(typeid(OtherTypeFrame)), nullptr);

  TklDesignKind again = TestKind();
  // Same frame class, other extension: the entry at 0 is replaced as a whole. ".tst" is dropped
  // from it, so "a.tst" now falls to the kind at 1.
  again.Extensions = {".new"};
  TklDesignKinds::Register(again);
  ASSERT_EQ(TklDesignKinds::Count(), 2);
  EXPECT_EQ(*TklDesignKinds::At(0).FrameClass, typeid(TestTypeFrame));
  EXPECT_EQ(*TklDesignKinds::OfFile("a.tst")->FrameClass, typeid(OtherTypeFrame));
  EXPECT_EQ(*TklDesignKinds::OfFile("a.NEW")->FrameClass, typeid(TestTypeFrame));
  EXPECT_EQ(TklDesignKinds::OfFrame(typeid(TklPartCADComponentFrame)), nullptr);
}

// The frame's kind reads the file and the frame sets the window up; when
// nothing opens the answer says why, as the open dialog then shows it.
TEST_F(PartFrameTest, LoadDesignFileOpensThroughTheFramesKindOrSaysWhyNothingOpened) {
  TklPlatformForm owner(nullptr);
  auto* frame = TklComponentFrame::CreateDetached<TestTypeFrame>(&owner);
  auto* other = TklComponentFrame::CreateDetached<OtherTypeFrame>(&owner);
  const std::string good = Write("good.tst", "good");
  const std::string bad = Write("bad.tst", "bad");
  const std::string missing = (folder_.Path() / "missing.tst").string();
  const std::string folder = (folder_.Path() / "folder.tst").string();
  std::filesystem::create_directories(folder);
  struct Case {
    TklPartCADComponentFrame* frame;
    std::string file;
    std::string says;
  };
  // A frame of no kind refuses even a file another kind reads.
  for (const Case& c : {Case{other, good, "\"" + good + "\" is not a Design file."},
                        Case{frame, missing, "Cannot open \"" + missing + "\"."},
                        Case{frame, folder, "Cannot open \"" + folder + "\"."},
                        Case{frame, bad, "\"" + bad + "\" is truncated: it ends at byte 0."}}) {
    SCOPED_TRACE(c.file);
    const TklResult<TMDICADChild*> opened = c.frame->LoadDesignFile(c.file);
    ASSERT_FALSE(opened.Ok());
    // The reason is compared whole. For a missing file or a folder it ends after the name; the
    // sentence on the cause, seen in the command line test, is not part of it.
    EXPECT_EQ(opened.Reason().Text(), c.says);
    EXPECT_EQ(TklPartCADComponentFrame::LoadFailedText(opened.Reason()), "File load failed.\n" + c.says);
  }
  // A refused file leaves neither a window nor a design behind, because CreateDesignWindow is
  // reached only after a good read.
  EXPECT_TRUE(frame->Windows.empty());
  EXPECT_TRUE(frame->Designs.empty());

  const TklResult<TMDICADChild*> opened = frame->LoadDesignFile(good);
  ASSERT_TRUE(opened.Ok()) << opened.Reason().Text();
  ASSERT_EQ(frame->Windows.size(), 1u);
  EXPECT_EQ(opened.Value(), frame->Windows[0].get());
  EXPECT_EQ(frame->Windows[0]->FileName, good);
  EXPECT_EQ(frame->Designs.size(), 1u);
  // Opened, not started: the window keeps the state it was made in.
  EXPECT_NE(frame->Windows[0]->WindowState(), TklWindowState::Maximized);
}
