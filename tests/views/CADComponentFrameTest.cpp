#include "DesignPanelTestSupport.h"

#include "common/ModuleEnvironment.h"
#include "common/ProgramFolderAt.h"
#include "common/RecordingTranscript.h"
#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileGlobals.h"
#include "platform/KelPlatformFileDialog.h"
#include "views/KelCADComponentFrame.h"

#include <deque>
#include <fstream>
#include <stdexcept>
#include <iterator>

// A frame whose save dialog offers a chosen name, or is given up.
class NamingFrame : public TklCADComponentFrame {
 public:
  using TklCADComponentFrame::TklCADComponentFrame;
  bool AskSaveFileName(TklDesignManager*, std::string& fileName) override {
    ++asked;
    if (!next.empty()) {
      fileName = next.front();
      next.pop_front();
      return true;
    }
    if (offered.empty()) return false;
    fileName = offered;
    return true;
  }
  std::string offered;
  // Offered first, one a time.
  std::deque<std::string> next;
  int asked = 0;
};

namespace {

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

class CADComponentFrameTest : public DesignPanelFixture {
 protected:
  CADComponentFrameTest() {
    frame_ = TklComponentFrame::CreateDetached<NamingFrame>(form_.get());
    panel_->SetToolbarFrame(frame_);
  }
  std::string File(const char* name) const { return (folder_.Path() / name).string(); }
  // A line added: the design has changes to save.
  void Edit() const { design_->AddPartAndSignal(std::make_unique<PanelLinePart>(9)); }

  TemporaryFolder folder_;
  NamingFrame* frame_ = nullptr;
};

TEST_F(CADComponentFrameTest, TheSaveQuestionOfAChangedNamedDesignFollowsTheAnswerAndASavedOneIsNotAsked) {
  const std::string name = File("named.duct");
  Manager().SetName(name);
  Edit();
  struct Case {
    const char* button;
    int result;
    bool written;
  };
  for (const Case& c : {Case{"Cancel", TklCADComponentFrame::kKeepOpen, false},
                        Case{"No", TklCADComponentFrame::kCloseUnsaved, false},
                        Case{"Yes", TklCADComponentFrame::kClose, true}}) {
    NextMessage question(c.button);
    EXPECT_EQ(panel_->AskCloseQuestion(), c.result) << c.button;
    EXPECT_TRUE(question.Says("Save File<" + name + ">?")) << question.Text();
    EXPECT_TRUE(question.Says("Yes   No   Cancel")) << question.Text();
    EXPECT_EQ(std::filesystem::exists(name), c.written) << c.button;
  }
  EXPECT_EQ(Manager().GetName(), name);
  // Saved: nothing left to ask about.
  EXPECT_EQ(panel_->AskCloseQuestion(), TklCADComponentFrame::kClose);
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

// Asked is what only a save keeps: a change, or parts without a file of
// their own. The question names the file, else the window by its caption.
TEST_F(CADComponentFrameTest, ADesignIsAskedAboutWhenOnlyASaveKeepsItsWorkAndNamedByFileElseByCaption) {
  form_->SetCaption("Design: imported");
  const std::string named = File("named.duct");
  struct Case {
    const char* Name;
    std::string FileName;
    bool Changed, Empty;
    std::string Question;  // empty: closes unasked
  };
  const Case cases[] = {
      {"saved, unchanged", named, false, false, ""},
      {"saved, changed", named, true, false, "Save File<" + named + ">?"},
      {"never saved, holding parts", "", false, false, "Save File<Design: imported>?"},
      {"never saved, empty", "", false, true, ""},
      {"never saved, emptied", "", true, true, "Save File<Design: imported>?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* design = new PanelLineDesign;
    if (!c.Empty) design->AddLine(0);
    // The panel frees the design of its manager only: the one replaced goes
    // after its manager.
    std::unique_ptr<Assemblytyp> replaced(Manager().GetDesign());
    panel_->SetDesignManager(TklDesignManager::CreateFor(design, TklDesignManager::kUndoOption));
    replaced.reset();
    Manager().SetName(c.FileName);
    if (c.Changed) Manager().SetBusy(true);
    EXPECT_EQ(frame_->HasUnsavedWork(&Manager()), !c.Question.empty());
    if (c.Question.empty()) {
      EXPECT_EQ(panel_->AskCloseQuestion(), TklCADComponentFrame::kClose);
      continue;
    }
    NextMessage question("No");
    EXPECT_EQ(panel_->AskCloseQuestion(), TklCADComponentFrame::kCloseUnsaved);
    EXPECT_TRUE(question.Says(c.Question + "\r\n")) << question.Text();
  }
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  // A frame that always asks asks of a saved, unchanged design too.
  Manager().SetName(named);
  Manager().SetBusy(false);
  frame_->AlwaysAskSave = true;
  NextMessage question("No");
  EXPECT_EQ(panel_->AskCloseQuestion(), TklCADComponentFrame::kCloseUnsaved);
  EXPECT_TRUE(question.Says("Save File<" + named + ">?")) << question.Text();
}

// A design opened from the program's Library is a template: it has no file
// a save may write, so closing asks by caption, and Save asks for a name.
TEST_F(CADComponentFrameTest, ATemplateFromTheLibraryIsNeverWrittenOverBySaveOrClose) {
  ProgramFolderAt program(folder_.Path().string());
  ASSERT_TRUE(program.Moved());
  const std::filesystem::path shipped = folder_.Path() / "Library" / "Parametric" / "tee.duct";
  std::filesystem::create_directories(shipped.parent_path());
  ASSERT_TRUE(frame_->SaveDesignToFile(&Manager(), shipped.string()));
  const std::string before = FileBytes(shipped);
  form_->SetCaption("Parametric: tee");
  EXPECT_FALSE(frame_->HasFileName(&Manager()));
  EXPECT_TRUE(frame_->HasUnsavedWork(&Manager()));
  {
    NextMessage question("Yes");
    // The name is given up: nothing is written and the window stays.
    EXPECT_EQ(panel_->AskCloseQuestion(), TklCADComponentFrame::kKeepOpen);
    EXPECT_TRUE(question.Says("Save File<Parametric: tee>?")) << question.Text();
    EXPECT_EQ(frame_->asked, 1);
  }
  EXPECT_FALSE(frame_->SaveDesign(&Manager()));
  EXPECT_EQ(frame_->asked, 2);
  EXPECT_EQ(FileBytes(shipped), before);
  // Saved elsewhere, the design has a file of its own.
  frame_->offered = File("tee.duct");
  EXPECT_TRUE(frame_->SaveDesign(&Manager()));
  EXPECT_TRUE(frame_->HasFileName(&Manager()));
  EXPECT_EQ(FileBytes(shipped), before);
}

// The program's own Library keeps its bytes: Save As, the overwrite
// question and the save dialog of an export refuse a file there (an
// existing one, a new one, one reached through a link) and say why, and
// the user names another place.
TEST_F(CADComponentFrameTest, NoSaveOrExportWritesIntoTheLibraryAndTheUserIsToldWhyAndAskedAgain) {
  ProgramFolderAt program(folder_.Path().string());
  ASSERT_TRUE(program.Moved());
  const std::filesystem::path library = folder_.Path() / "Library" / "Parametric";
  std::filesystem::create_directories(library);
  const std::filesystem::path shipped = library / "tee.duct";
  WriteBytes(shipped, "shipped template");
  const std::filesystem::path link = folder_.Path() / "shortcut";
  std::filesystem::create_directory_symlink(library, link);
  Edit();

  frame_->next = {shipped.string(), (library / "new.duct").string(), (link / "linked.duct").string(),
                  File("mine.duct")};
  NextMessage first("OK"), second("OK"), third("OK");
  EXPECT_TRUE(frame_->SaveDesignAs(&Manager()));
  EXPECT_EQ(frame_->asked, 4);
  EXPECT_TRUE(first.Says("File <" + shipped.string() + "> lies in the program's Library folder")) << first.Text();
  EXPECT_TRUE(first.Says("Choose another folder.")) << first.Text();
  EXPECT_TRUE(second.Says("File <" + (library / "new.duct").string() + ">")) << second.Text();
  EXPECT_TRUE(third.Says("File <" + (link / "linked.duct").string() + ">")) << third.Text();
  EXPECT_EQ(FileBytes(shipped), "shipped template");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(library), std::filesystem::directory_iterator()), 1);
  EXPECT_EQ(Manager().GetName(), File("mine.duct"));
  EXPECT_TRUE(std::filesystem::exists(File("mine.duct")));

  // Asked to write over a shipped file, the answer is the reason, not the
  // question.
  NextMessage refused("OK");
  EXPECT_FALSE(TklCADComponentFrame::ConfirmOverwriteFile(shipped.string()));
  EXPECT_TRUE(refused.Says("lies in the program's Library folder")) << refused.Text();
  EXPECT_FALSE(refused.Says("Overwrite file?")) << refused.Text();

  // An export's save dialog comes back after the refusal; a name elsewhere
  // is taken, and one of an existing file asked about.
  TklPlatformSaveDialog dialog(form_.get());
  for (const std::filesystem::path& name : {library / "export.dxf", folder_.Path() / "export.dxf"})
    TklPlatformModalDriver::DriveNextFileDialog([name](TklPlatformFileDialog& d) {
      d.EnterFileName(name.string());
      d.PressOk();
    });
  NextMessage exportRefused("OK");
  EXPECT_TRUE(TklCADComponentFrame::ChooseFileToWrite(dialog));
  EXPECT_EQ(dialog.FileName(), (folder_.Path() / "export.dxf").string());
  EXPECT_TRUE(exportRefused.Says("File <" + (library / "export.dxf").string() + "> lies in the program's Library"))
      << exportRefused.Text();
  // Giving up in the dialog after a refusal writes nothing.
  TklPlatformModalDriver::DriveNextFileDialog([&library](TklPlatformFileDialog& d) {
    d.EnterFileName((library / "export.dxf").string());
    d.PressOk();
  });
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& d) { d.PressCancel(); });
  NextMessage again("OK");
  EXPECT_FALSE(TklCADComponentFrame::ChooseFileToWrite(dialog));
  EXPECT_TRUE(again.Says("lies in the program's Library folder")) << again.Text();
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0);
}

TEST_F(CADComponentFrameTest, AnUnnamedDesignSavesUnderTheChosenNameAndStaysOpenWhenTheNameIsGivenUp) {
  Edit();
  {
    NextMessage question("Yes");
    EXPECT_EQ(panel_->AskCloseQuestion(), TklCADComponentFrame::kKeepOpen);
    EXPECT_TRUE(question.Says("Save File\r\n")) << question.Text();
    EXPECT_EQ(frame_->asked, 1);
  }
  frame_->offered = File("chosen.duct");
  NextMessage question("Yes");
  EXPECT_EQ(panel_->AskCloseQuestion(), TklCADComponentFrame::kClose);
  EXPECT_TRUE(std::filesystem::exists(frame_->offered));
  EXPECT_EQ(Manager().GetName(), frame_->offered);
}

TEST_F(CADComponentFrameTest, NoToOverwritingWritesNothingAndKeepsTheWindow) {
  Edit();
  frame_->offered = File("taken.duct");
  WriteBytes(frame_->offered, "older design");
  NextMessage question("Yes");
  NextMessage overwrite("No");
  EXPECT_EQ(panel_->AskCloseQuestion(), TklCADComponentFrame::kKeepOpen);
  EXPECT_TRUE(overwrite.Says("File <" + frame_->offered + "> already exists. Overwrite file?")) << overwrite.Text();
  EXPECT_EQ(FileBytes(frame_->offered), "older design");
  EXPECT_FALSE(Manager().HasName());
  NextMessage again("No");
  EXPECT_FALSE(frame_->SaveDesignAs(&Manager()));
  EXPECT_EQ(FileBytes(frame_->offered), "older design");
}

TEST_F(CADComponentFrameTest, TheExitQuestionClosesOnYesAndKeepsTheWindowOnNo) {
  frame_->AskSaveOnClose = false;
  for (const auto& [button, result] : {std::pair{"Yes", TklCADComponentFrame::kClose},
                                       std::pair{"No", TklCADComponentFrame::kKeepOpen}}) {
    NextMessage question(button);
    EXPECT_EQ(panel_->AskCloseQuestion(), result) << button;
    EXPECT_TRUE(question.Says("Exit the Design?")) << question.Text();
  }
  // Several windows of the kind ask in turn: each names itself, and a
  // caption that begins with the word names it once.
  for (const auto& [caption, asked] :
       {std::pair{"Special: Lobster Design", "Exit the Design<Special: Lobster Design>?"},
        std::pair{"Design: Lobster Design", "Exit the Design<Lobster Design>?"},
        std::pair{"Designs: Lobster Design", "Exit the Design<Designs: Lobster Design>?"},
        std::pair{"Lobster Design: Design", "Exit the Design<Lobster Design: Design>?"}}) {
    form_->SetCaption(caption);
    NextMessage question("No");
    EXPECT_EQ(panel_->AskCloseQuestion(), TklCADComponentFrame::kKeepOpen);
    EXPECT_TRUE(question.Says(std::string("\n") + asked + "\r\n")) << question.Text();
  }
  EXPECT_EQ(frame_->asked, 0);
  frame_->AskExitOnClose = false;
  EXPECT_EQ(panel_->AskCloseQuestion(), TklCADComponentFrame::kClose);
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

TEST_F(CADComponentFrameTest, ASaveThatCannotBeWrittenKeepsTheOldFileAndNameAndTheWindow) {
  const std::string name = File("kept.duct");
  ASSERT_TRUE(frame_->SaveDesignToFile(&Manager(), name));
  const std::string before = FileBytes(name);
  ASSERT_FALSE(before.empty());
  static_cast<PanelLinePart*>(design_->GetPart(1))->failWrite = true;
  Edit();
  {
    NextMessage question("Yes");
    NextMessage failure("OK");
    EXPECT_EQ(panel_->AskCloseQuestion(), TklCADComponentFrame::kKeepOpen);
    // The part refused to be written: no system error to name.
    EXPECT_TRUE(failure.Says("Failed to save file <" + name + ">\nCannot write \"" + name + "\".")) << failure.Text();
  }
  EXPECT_EQ(FileBytes(name), before);
  EXPECT_EQ(Manager().GetName(), name);
  NextMessage failure("OK");
  EXPECT_FALSE(frame_->SaveDesignToFile(&Manager(), File("other.duct")));
  EXPECT_EQ(Manager().GetName(), name);
  EXPECT_FALSE(std::filesystem::exists(File("other.duct")));
}

// The system's reason reaches the user and the caller: a folder that is
// missing, or a file where a folder should be. Nothing is written, and the
// design keeps its name.
TEST_F(CADComponentFrameTest, AFailedSaveAsNamesTheFileAndTheSystemsReason) {
  const std::string name = File("kept.duct");
  ASSERT_TRUE(frame_->SaveDesignToFile(&Manager(), name));
  const std::string before = FileBytes(name);
  const struct {
    std::string file;
    std::string why;
  } cases[] = {
      {File("missing") + "/design.duct", "No such file or directory"},
      {name + "/design.duct", "Not a directory"},
  };
  for (const auto& c : cases) {
    frame_->offered = c.file;
    RecordingTranscript transcript;
    NextMessage failure("OK");
    EXPECT_FALSE(frame_->SaveDesignAs(&Manager())) << c.file;
    const std::string reason = "Cannot write \"" + c.file + "\": " + c.why + ".";
    EXPECT_TRUE(failure.Says("Failed to save file <" + c.file + ">\n" + reason)) << failure.Text();
    // The reason stays on the transcript after the message is closed.
    EXPECT_EQ(transcript.Lines, (std::vector<std::string>{"Failed to save file <" + c.file + ">", reason})) << c.file;
    NextMessage again("OK");
    const TklResult<> saved = frame_->SaveDesignToFile(&Manager(), c.file);
    EXPECT_FALSE(saved.Ok());
    EXPECT_EQ(saved.Reason().Text(), reason);
    EXPECT_EQ(Manager().GetName(), name);
    EXPECT_FALSE(std::filesystem::exists(c.file));
  }
  EXPECT_EQ(FileBytes(name), before);
}

TEST_F(CADComponentFrameTest, TheFrameFollowsThePanelAndAnswersItsChain) {
  panel_->UpdateOperations();
  EXPECT_EQ(frame_->GetDesignPanel(), panel_);
  EXPECT_EQ(frame_->GetDesignManager(), &Manager());
  EXPECT_EQ(frame_->GetDesign(), design_);
  EXPECT_EQ(frame_->GetConditions(), panel_->GetConditions());
  EXPECT_EQ(frame_->GetDocumentWord(), "Design");
  frame_->SetDesignPanel(nullptr);
  EXPECT_EQ(frame_->GetDesignManager(), nullptr);
  EXPECT_EQ(frame_->GetDesign(), nullptr);
  EXPECT_EQ(frame_->GetView(), nullptr);
  EXPECT_EQ(frame_->GetConditions(), nullptr);
}

// Declares one condition of its own, or fails while declaring.
class DeclaringFrame : public TklCADComponentFrame {
 public:
  using TklCADComponentFrame::TklCADComponentFrame;
  void DefineConditions() override {
    if (fail) throw std::runtime_error("declaring failed");
    boundWhileDeclaring = GetDesignPanel();
    GetConditions()->AddCondition(new TklCondition(nullptr, "FrameOwn", "The frame's own."));
  }
  bool fail = false;
  TklDesignCADPanel* boundWhileDeclaring = nullptr;
};

TEST_F(CADComponentFrameTest, AFrameDeclaresIntoThePanelsTablesAndIsForgottenWhenItGoes) {
  auto* declaring = TklComponentFrame::CreateDetached<DeclaringFrame>(form_.get());
  panel_->SetToolbarFrame(declaring);
  EXPECT_EQ(declaring->boundWhileDeclaring, panel_);
  const TklConditions& conditions = *panel_->GetConditions();
  ASSERT_EQ(conditions.Count(), 26);
  EXPECT_EQ(conditions.GetCondition(25)->Name(), "FrameOwn");
  // A failing declaration leaves the binding as it was.
  declaring->SetDesignPanel(nullptr);
  declaring->fail = true;
  EXPECT_THROW(declaring->RebuildForPanel(panel_), std::runtime_error);
  EXPECT_EQ(declaring->GetDesignPanel(), nullptr);
  declaring->fail = false;
  delete declaring;
  EXPECT_EQ(panel_->GetToolbarFrame(), nullptr);
  EXPECT_EQ(panel_->GetConditions()->Count(), 25);
  EXPECT_EQ(panel_->AskCloseQuestion(), TklCADComponentFrame::kClose);
}
