// Leaving a session of five windows: two designs changed through the menus,
// one only opened, a special window and a layout of one of the designs.
// Exit asks each changed design whether to save it, by its name, and each
// special or layout window whether to leave it, by its caption, once;
// Escape at any of them keeps the program and every window; Close All asks
// the same and empties the document area. The questions are answered from
// the keyboard.
//
// Leaving a session of designs never saved: one opened from the parametric
// library, one imported from a DXF drawing, one converted from the
// parametric, beside a changed design, an unchanged one and two special
// windows. Each never-saved design is asked about by its window's caption,
// as a changed one by its file; nothing is lost unasked.

#include "DialogTestDesigns.h"
#include "RoadFixture.h"
#include "duct/KelDuctToolBarFrame.h"
#include "duct/KelParametricToolBarFrame.h"
#include "special/KelDXFDuctImportDlg.h"
#include "foundation/KelGlobalVariables.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformMenu.h"
#include "shell/KelPartCADComponentFrame.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

TklPlatformMenuItem* DuctItem(const std::string& name) {
  return dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->FindComponent(name));
}

bool IsSaveQuestion(const std::string& question) { return question.rfind("Save File", 0) == 0; }

// The questions a close asks, each answered by a key: Y to leave a window,
// N not to save a design, Escape at the place given (-1: nowhere).
class KeyedQuestions {
 public:
  explicit KeyedQuestions(int escapeAt) : asked_(std::make_shared<std::vector<std::string>>()) {
    for (int i = 0; i < 12; ++i)
      TklPlatformModalDriver::DriveNextForm([asked = asked_, escapeAt](TklPlatformForm& form) {
        const std::string question = form.FindComponent("Message")->Caption();
        const int place = static_cast<int>(asked->size());
        asked->push_back(question);
        form.SendKey(place == escapeAt ? KeyEscape : IsSaveQuestion(question) ? 'N' : 'Y');
        // A key that answered nothing leaves the question open; noted, then closed.
        if (form.ModalResult() == ModalResultNone) {
          asked->push_back("unanswered: " + question);
          form.Close();
        }
      });
  }
  ~KeyedQuestions() { TklPlatformModalDriver::Clear(); }
  std::vector<std::string> Sorted() const {
    std::vector<std::string> sorted = *asked_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  std::size_t Count() const { return asked_->size(); }

 private:
  std::shared_ptr<std::vector<std::string>> asked_;
};

}  // namespace

class CloseRoads : public RoadTest {
 protected:
  // "Additional CAD Pages" off while the test runs: a layout opens a window.
  CloseRoads() : pagesBefore_(TklPartCADComponentFrame::AdditionalCADPages()->Value()) {
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(false);
  }
  ~CloseRoads() override { TklPartCADComponentFrame::AdditionalCADPages()->SetValue(pagesBefore_); }

  // File > Open > "Open 3D-CAD Design" on a copy of the elbow of that name.
  TMDICADChild* OpenCopy(const char* name) {
    const std::string file = File(name);
    std::filesystem::copy_file(ElbowFixture(), file, std::filesystem::copy_options::overwrite_existing);
    return OpenedBy([file] {
      StartEntryNamed("Open 3D-CAD Design");
      ChooseFile(file);
      Main().Open1->Click();
    });
  }
  std::string File(const char* name) const { return (folder_.Path() / name).string(); }
  // Edit > Select All, then Edit > Cut Parts.
  static void CutEverything(TMDICADChild* window) {
    Main().ClientArea->ActivateChild(window);
    DuctItem("SelectAll1")->Click();
    DuctItem("CutSelected1")->Click();
  }

  // The five windows, each on the screen.
  void OpenTheSession() {
    changedA_ = OpenCopy("a.k6z");
    ASSERT_TRUE(Shown(changedA_));
    EXPECT_FALSE(changedA_->GetDesignManager()->IsBusy());  // only opened
    layout_ = OpenedBy([] { DuctItem("UnfoldAll")->Click(); });
    ASSERT_TRUE(Shown(layout_));
    ASSERT_EQ(layout_->GetOwnerWindow(), changedA_);
    unchanged_ = OpenCopy("c.k6z");
    ASSERT_TRUE(Shown(unchanged_));
    special_ = OpenedBy([] {
      StartEntryNamed("Create Swept (Lobster) Bend");
      Main().New1->Click();
    });
    ASSERT_TRUE(Shown(special_));
    changedB_ = OpenCopy("b.k6z");
    ASSERT_TRUE(Shown(changedB_));
    CutEverything(changedA_);
    CutEverything(changedB_);
    // Exit must not end the program in this suite: without the two changes
    // it would ask too little to be stopped where the test stops it.
    ASSERT_TRUE(changedA_->GetDesignManager()->IsBusy());
    ASSERT_TRUE(changedB_->GetDesignManager()->IsBusy());
    EXPECT_FALSE(unchanged_->GetDesignManager()->IsBusy());
    SettleScreen();
  }
  std::vector<TMDICADChild*> Session() const { return {changedA_, layout_, unchanged_, special_, changedB_}; }
  std::vector<std::string> FourQuestions() const {
    std::vector<std::string> four{"Save File<" + File("a.k6z") + ">?", "Save File<" + File("b.k6z") + ">?",
                                  "Exit the Special<Lobster Design>?",
                                  "Exit the Layout<Pattern: 1 of [" + File("a.k6z") + "]>?"};
    std::sort(four.begin(), four.end());
    return four;
  }
  ::testing::AssertionResult EveryWindowOpen() const {
    for (TMDICADChild* window : Session()) {
      if (window->IsReleased()) return ::testing::AssertionFailure() << window->Caption() << " closed";
      if (!window->Visible()) return ::testing::AssertionFailure() << window->Caption() << " hidden";
    }
    return ::testing::AssertionSuccess();
  }

  bool pagesBefore_;
  TemporaryFolder folder_;
  TMDICADChild* changedA_ = nullptr;
  TMDICADChild* layout_ = nullptr;
  TMDICADChild* unchanged_ = nullptr;
  TMDICADChild* special_ = nullptr;
  TMDICADChild* changedB_ = nullptr;
};

TEST_F(CloseRoads, ExitAndCloseAllAskEachChangedDesignAndEachViewOnceAndEscapeKeepsEveryWindow) {
  ASSERT_NO_FATAL_FAILURE(OpenTheSession());
  // Window > Close All first, which never ends the program: Escape at the
  // fourth question; every question was asked, none twice.
  {
    KeyedQuestions questions(3);
    DuctItem("CloseAll1")->Click();
    ASSERT_EQ(questions.Sorted(), FourQuestions());
  }
  ASSERT_TRUE(EveryWindowOpen());
  // File > Exit, Escape at the first question: nothing more is asked.
  {
    KeyedQuestions questions(0);
    DuctItem("Exit1")->Click();
    EXPECT_EQ(questions.Count(), 1u);
  }
  ASSERT_EQ(TMainForm::Instance(), &Main());
  ASSERT_TRUE(EveryWindowOpen());
  // File > Exit, Escape at the fourth: the same four questions.
  {
    KeyedQuestions questions(3);
    DuctItem("Exit1")->Click();
    EXPECT_EQ(questions.Sorted(), FourQuestions());
  }
  ASSERT_EQ(TMainForm::Instance(), &Main());
  EXPECT_TRUE(EveryWindowOpen());
  // Close All answered throughout: every window goes.
  {
    KeyedQuestions questions(-1);
    DuctItem("CloseAll1")->Click();
    EXPECT_EQ(questions.Sorted(), FourQuestions());
  }
  SettleScreen();
  EXPECT_TRUE(DocumentAreaIsEmpty());
  // No was the answer to both: neither file changed.
  EXPECT_EQ(FileBytes(File("a.k6z")), FileBytes(ElbowFixture()));
  EXPECT_EQ(FileBytes(File("b.k6z")), FileBytes(ElbowFixture()));
}

namespace {

// Two lines meeting at a corner, on one layer.
constexpr const char* kCornerDucts =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nDucts\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n0\n"
    "0\nLINE\n8\nDucts\n10\n1000\n20\n0\n30\n0\n11\n1000\n21\n800\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

TklPlatformMenuItem* ParametricItem(const std::string& name) {
  return dynamic_cast<TklPlatformMenuItem*>(TParametricToolBarFrame::Instance()->FindComponent(name));
}

// "Save File<caption>?" of a window whose design has no file.
std::string SaveQuestionOf(const TMDICADChild* window) {
  std::string caption = window->Caption();
  while (!caption.empty() && (caption.back() == ' ' || caption.back() == ':')) caption.pop_back();
  return "Save File<" + caption + ">?";
}

}  // namespace

TEST_F(CloseRoads, ExitAsksOnceForEachDesignNeverSavedThatHoldsPartsByItsCaptionAndEscapeKeepsEveryWindow) {
  WriteParametricChain(File("chain.p6z"));
  std::ofstream(File("corner.dxf"), std::ios::binary) << kCornerDucts;
  // File > New > "New Parametric Library Design", the chain chosen.
  TMDICADChild* parametric = OpenedBy([this] {
    StartEntryNamed("New Parametric Library Design");
    ChooseFile(File("chain.p6z"));
    Main().New1->Click();
  });
  ASSERT_TRUE(Shown(parametric));
  // Parametric > Convert to Design.
  TMDICADChild* converted = OpenedBy([] { ParametricItem("ConvertToDesign1")->Click(); });
  ASSERT_TRUE(Shown(converted));
  // File > Open > "Import DXF (Center Lines)", OK on the preview.
  TMDICADChild* imported = OpenedBy([this] {
    StartEntryNamed("Import DXF (Center Lines)");
    ChooseFile(File("corner.dxf"));
    TklPlatformModalDriver::DriveNextForm(
        [](TklPlatformForm& form) { dynamic_cast<TDXFDuctImportForm&>(form).OKButton->Click(); });
    Main().Open1->Click();
  });
  ASSERT_TRUE(Shown(imported));
  TMDICADChild* unchanged = OpenCopy("c.k6z");
  ASSERT_TRUE(Shown(unchanged));
  TMDICADChild* changed = OpenCopy("b.k6z");
  ASSERT_TRUE(Shown(changed));
  CutEverything(changed);
  TMDICADChild* lobster = OpenedBy([] {
    StartEntryNamed("Create Swept (Lobster) Bend");
    Main().New1->Click();
  });
  ASSERT_TRUE(Shown(lobster));
  TMDICADChild* ellipse = OpenedBy([] {
    StartEntryNamed("Create Ellipse");
    Main().New1->Click();
  });
  ASSERT_TRUE(Shown(ellipse));
  SettleScreen();
  const std::vector<TMDICADChild*> session{parametric, converted, imported, unchanged, changed, lobster, ellipse};
  // None of the three has a file.
  for (TMDICADChild* window : {parametric, converted, imported}) {
    EXPECT_FALSE(window->HasFileName()) << window->Caption();
    EXPECT_FALSE(window->GetDesign()->IsEmpty()) << window->Caption();
  }
  // Three windows without file, three captions that tell them apart.
  EXPECT_NE(parametric->Caption(), converted->Caption());
  EXPECT_NE(parametric->Caption(), imported->Caption());
  EXPECT_NE(converted->Caption(), imported->Caption());
  std::vector<std::string> expected{SaveQuestionOf(parametric), SaveQuestionOf(converted), SaveQuestionOf(imported),
                                    "Save File<" + File("b.k6z") + ">?",
                                    "Exit the Special<Lobster Design>?", "Exit the Special<Ellipse>?"};
  std::sort(expected.begin(), expected.end());
  // Two special windows, two questions that tell them apart.
  EXPECT_NE(lobster->Caption(), ellipse->Caption());
  // File > Exit from the parametric window, Escape at the last question:
  // all six asked, none twice, and every window stays.
  Main().ClientArea->ActivateChild(parametric);
  {
    KeyedQuestions questions(5);
    ParametricItem("Exit1")->Click();
    EXPECT_EQ(questions.Sorted(), expected);
  }
  ASSERT_EQ(TMainForm::Instance(), &Main());
  for (TMDICADChild* window : session) {
    EXPECT_FALSE(window->IsReleased()) << window->Caption();
    EXPECT_TRUE(window->Visible()) << window->Caption();
  }
  // Window > Close All answered throughout (No to each save): every window
  // goes, the changed design's file as it was.
  {
    KeyedQuestions questions(-1);
    DuctItem("CloseAll1")->Click();
    EXPECT_EQ(questions.Sorted(), expected);
  }
  SettleScreen();
  EXPECT_TRUE(DocumentAreaIsEmpty());
  EXPECT_EQ(FileBytes(File("b.k6z")), FileBytes(ElbowFixture()));
}
