// Closing the main window over two changed designs, an unchanged one, one
// never saved that holds parts (as an import makes), an empty new one, a
// special window and a layout added to a design asks each question once: a
// changed design its save question by file name, the never-saved one by its
// window's caption, the unchanged and the empty one nothing, each view its
// exit question naming its window, and nothing else. Escape at any question stops the
// close with every window open; the keyboard answers every question.

#include "ShownMainWindow.h"
#include "common/ModuleEnvironment.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformModalDriver.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelPartCADComponentFrame.h"
#include "ui/KelMessageDialog.h"
#include "views/DesignPanelTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

PanelLineDesign* TwoLineDesign(const char* description = "") {
  auto* design = new PanelLineDesign;
  design->description = description;
  design->AddLine(0);
  design->AddLine(5);
  return design;
}

// Each question closing asks, answered from the keyboard: the key is chosen
// by the question's text and its place among the questions.
class CloseKeyAnswers {
 public:
  using Chooser = std::function<int(const std::string& question, int place)>;
  explicit CloseKeyAnswers(Chooser choose) : state_(std::make_shared<State>()) {
    state_->Choose = std::move(choose);
    // Room for more questions than the close should ask.
    for (int i = 0; i < 12; ++i)
      TklPlatformModalDriver::DriveNextForm([state = state_](TklPlatformForm& form) {
        const std::string question = form.FindComponent("Message")->Caption();
        const int place = static_cast<int>(state->Asked.size());
        state->Asked.push_back(question);
        form.SendKey(state->Choose(question, place));
        // A key that answered nothing shows as a question left open.
        if (form.ModalResult() == ModalResultNone) state->Unanswered.push_back(question);
      });
  }
  ~CloseKeyAnswers() { TklPlatformModalDriver::Clear(); }
  const std::vector<std::string>& Asked() const { return state_->Asked; }
  const std::vector<std::string>& Unanswered() const { return state_->Unanswered; }

 private:
  struct State {
    Chooser Choose;
    std::vector<std::string> Asked;
    std::vector<std::string> Unanswered;
  };
  std::shared_ptr<State> state_;
};

bool AsksToSave(const std::string& question) { return question.rfind("Save File", 0) == 0; }

}  // namespace

class MainWindowClose : public ::testing::Test {
 protected:
  MainWindowClose() : main_(1) {
    designs_ = TklComponentFrame::CreateDetached<TklPartCADComponentFrame>(main_.Form.get());
    specials_ = ExitFrame("Special");
    layouts_ = ExitFrame("Layout");
    changedA_ = Design("a.k6z", true);
    unchanged_ = Design("c.k6z", false);
    layout_ = layouts_->CreateDesignWindow(TwoLineDesign("Unfolded Elbow"));
    layout_->SetOwnerWindow(changedA_);
    special_ = specials_->CreateDesignWindow(TwoLineDesign("Lobster Design"));
    imported_ = designs_->CreateDesignWindow(TwoLineDesign("Imported Ducts"));
    empty_ = designs_->CreateDesignWindow(new PanelLineDesign);
    changedB_ = Design("b.k6z", true);
  }
  ~MainWindowClose() override {
    TklPlatformModalDriver::Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A frame whose windows ask "Exit the <word><caption>?".
  TklPartCADComponentFrame* ExitFrame(const char* word) {
    auto* frame = TklComponentFrame::CreateDetached<TklPartCADComponentFrame>(main_.Form.get());
    frame->SetFileTypeName(word);
    frame->AskSaveOnClose = false;
    return frame;
  }
  TMDICADChild* Design(const char* name, bool changed) {
    TMDICADChild* window = designs_->CreateDesignWindow(TwoLineDesign());
    window->GetDesignManager()->SetName(File(name));
    if (changed) window->GetDesign()->AddPartAndSignal(std::make_unique<PanelLinePart>(9));
    return window;
  }
  std::string File(const char* name) const { return (folder_.Path() / name).string(); }
  std::vector<TMDICADChild*> Windows() const {
    return {changedA_, unchanged_, layout_, special_, imported_, empty_, changedB_};
  }
  static std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
  }
  std::vector<std::string> ExpectedQuestions() const {
    return Sorted({"Save File<" + File("a.k6z") + ">?", "Save File<" + File("b.k6z") + ">?",
                   "Save File<Design: Imported Ducts>?", "Exit the Special<Design: Lobster Design>?", LayoutQuestion()});
  }
  static std::string LayoutQuestion() { return "Exit the Layout<Design: Unfolded Elbow>?"; }

  TemporaryFolder folder_;
  ShownMainWindow main_;
  TklPartCADComponentFrame* designs_ = nullptr;
  TklPartCADComponentFrame* specials_ = nullptr;
  TklPartCADComponentFrame* layouts_ = nullptr;
  TMDICADChild* changedA_ = nullptr;
  TMDICADChild* unchanged_ = nullptr;
  TMDICADChild* layout_ = nullptr;
  TMDICADChild* special_ = nullptr;
  TMDICADChild* imported_ = nullptr;
  TMDICADChild* empty_ = nullptr;
  TMDICADChild* changedB_ = nullptr;
};

TEST_F(MainWindowClose, EachDesignWithUnsavedWorkIsAskedByNameAndEachViewItsExitQuestionOnce) {
  // Y saves the first design, N leaves the second and the never-saved one;
  // Y leaves each view.
  CloseKeyAnswers answers([this](const std::string& question, int) {
    return question == "Save File<" + File("a.k6z") + ">?" || question.rfind("Exit the ", 0) == 0 ? 'Y' : 'N';
  });
  main_.Form->Close();
  EXPECT_EQ(Sorted(answers.Asked()), ExpectedQuestions());
  EXPECT_TRUE(answers.Unanswered().empty());
  // The layout is asked just before the design it shows.
  const auto place = [&answers](const std::string& question) {
    return std::find(answers.Asked().begin(), answers.Asked().end(), question) - answers.Asked().begin();
  };
  EXPECT_EQ(place(LayoutQuestion()) + 1, place("Save File<" + File("a.k6z") + ">?"));
  for (TMDICADChild* window : Windows()) EXPECT_EQ(window->CloseState(), 2);
  EXPECT_EQ(TMainForm::Instance(), nullptr);  // the program ends
  EXPECT_TRUE(std::filesystem::exists(File("a.k6z")));
  EXPECT_FALSE(std::filesystem::exists(File("b.k6z")));
  EXPECT_FALSE(std::filesystem::exists(File("c.k6z")));
}

TEST_F(MainWindowClose, EscapeAtAnyQuestionStopsTheCloseWithEveryWindowOpenAndTheNextCloseAsksAgain) {
  for (int stop = 0; stop < 5; ++stop) {
    SCOPED_TRACE(stop);
    {
      CloseKeyAnswers answers([stop](const std::string& question, int place) {
        if (place == stop) return KeyEscape;
        return AsksToSave(question) ? static_cast<int>('N') : static_cast<int>('Y');
      });
      main_.Form->Close();
      EXPECT_EQ(answers.Asked().size(), static_cast<std::size_t>(stop + 1));
      EXPECT_TRUE(answers.Unanswered().empty());
    }
    EXPECT_EQ(TMainForm::Instance(), main_.Form.get());
    EXPECT_FALSE(main_.Form->AllChildrenClosing());
    for (TMDICADChild* window : Windows()) {
      EXPECT_FALSE(window->IsReleased());
      EXPECT_FALSE(window->CloseAnswered());
    }
    EXPECT_EQ(layout_->GetOwnerWindow(), changedA_);
  }
  // Nothing was saved, and closing all children asks the same five again.
  CloseKeyAnswers answers([](const std::string& question, int) { return AsksToSave(question) ? 'N' : 'Y'; });
  EXPECT_TRUE(main_.Form->CloseAllChildren());
  EXPECT_EQ(Sorted(answers.Asked()), ExpectedQuestions());
  for (TMDICADChild* window : Windows()) EXPECT_EQ(window->CloseState(), 2);
}

// Closing one design by itself still asks about its views first.
TEST_F(MainWindowClose, ClosingADesignAloneAsksAboutItsViewAndAClosedViewIsNotCountedAgain) {
  {
    CloseKeyAnswers answers([](const std::string&, int) { return 'Y'; });
    layout_->Close();
    EXPECT_EQ(answers.Asked(), (std::vector<std::string>{LayoutQuestion()}));
    // Already going: closing it again asks nothing.
    layout_->Close();
    EXPECT_EQ(answers.Asked().size(), 1u);
  }
  CloseKeyAnswers answers([](const std::string&, int) { return 'N'; });
  changedA_->Close();
  EXPECT_EQ(answers.Asked(), (std::vector<std::string>{"Save File<" + File("a.k6z") + ">?"}));
  EXPECT_EQ(changedA_->CloseState(), 2);
}
