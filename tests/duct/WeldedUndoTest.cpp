// A design file holds no weld, and neither does an undo snapshot: an undo
// or a redo welds the design it reads back as far as the state showed its
// weld, so that each state shows as it did when it was left (each part cut
// at its joints, or in outline), not as overlapping straight pipes until
// the next Weld All, nor welded where it was not. A part shown welded is
// welded as Weld All welds the design.

#include "DimensionTyping.h"
#include "DuctMainWindow.h"
#include "DuctTestSupport.h"
#include "common/OffscreenEnvironment.h"
#include "foundation/KelTranscript.h"
#include "shell/KelMainUtility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// How the design shows before the edit.
enum class WeldedUndoStart { Welded, InOutline, MiddleOutlined };

struct WeldedUndoCase {
  const char* Name;
  WeldedUndoStart Start;
  // Selected before the edit (1-based).
  int Selected;
  std::function<void(MainDuctWindow&)> Edit;
};

namespace arc_test_welded_undo {

const char* StartName(WeldedUndoStart start) {
  switch (start) {
    case WeldedUndoStart::Welded:
      return "Welded";
    case WeldedUndoStart::InOutline:
      return "InOutline";
    case WeldedUndoStart::MiddleOutlined:
      return "MiddleOutlined";
  }
  return "";
}

}  // namespace arc_test_welded_undo

void PrintTo(const WeldedUndoCase& c, std::ostream* os) {
  *os << c.Name << " " << arc_test_welded_undo::StartName(c.Start);
}

namespace {

// Which parts show their weld.
std::vector<bool> WeldedOf(const std::vector<std::string>& shown) {
  std::vector<bool> welded;
  for (const std::string& part : shown) welded.push_back(part != "outline");
  return welded;
}

void Click(const char* name) {
  TklPlatformMenuItem* item = MainDuctWindow::Item(name);
  ASSERT_NE(item, nullptr) << name;
  ASSERT_TRUE(item->Enabled()) << name;
  item->Click();
}

// Keeps the lines written on the transcript while it lives.
class KeptTranscript : public TqnTranscript {
 public:
  KeptTranscript() : previous_(TqnTranscript::Current()) { TqnTranscript::SetCurrent(this); }
  ~KeptTranscript() override { TqnTranscript::SetCurrent(previous_); }
  void WriteLine(const std::string& text) override { Text += text + "\n"; }
  void Write(const std::string& text) override { Text += text; }
  std::string Text;

 private:
  TqnTranscript* previous_;
};

}  // namespace

// Three parts linked end to end: along X, then Y, then Z, 100 across.
class WeldedUndo : public MainDuctWindowCases<WeldedUndoCase> {
 protected:
  // The chain as the user left it, with nothing to undo before it: welded
  // by Weld All, outlined by Outline All, or welded with the middle part
  // then outlined by Outline Selected.
  void StartWith(WeldedUndoStart start) {
    WeldFixtureChain(window.Design(), {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {1000, 1000, 1000}});
    window.Refresh();
    window.Manager()->ResetUndo();
    window.Activate();
    Click(start == WeldedUndoStart::InOutline ? "Outline2" : "WeldAll");
    if (start == WeldedUndoStart::MiddleOutlined) {
      window.Manager()->SelectPart(window.Design().GetPart(2));
      window.Activate();
      Click("OutlineSelected1");
    }
    window.Activate();
    // Neither a weld nor an outline is an edit to undo.
    ASSERT_FALSE(window.Manager()->CanUndo());
  }
  void Select(int part) {
    window.Manager()->SelectPart(window.Design().GetPart(part));
    window.Activate();
  }
};

TEST_P(WeldedUndo, UndoAndRedoShowEachStateAsItShowedWhenLeft) {
  const WeldedUndoCase& c = GetParam();
  ASSERT_NE(window.Window(), nullptr);
  StartWith(c.Start);
  const std::string before = UndoSavedForm(window.Design());
  const std::vector<std::string> beforeShown = ShownWelds(window.Design());
  const TklWeldedStateRec beforeWeld = window.Manager()->ShowsWelded();
  for (std::size_t i = 0; i < beforeShown.size(); ++i) {
    const bool outlined =
        c.Start == WeldedUndoStart::InOutline || (c.Start == WeldedUndoStart::MiddleOutlined && i == 1);
    // A welded part is cut where it meets its neighbour.
    if (outlined) {
      ASSERT_EQ(beforeShown[i], "outline") << i;
    } else {
      ASSERT_NE(beforeShown[i].find("pack"), std::string::npos) << i;
    }
  }
  ASSERT_EQ(window.Manager()->IsWelded(), c.Start == WeldedUndoStart::Welded);
  Select(c.Selected);
  c.Edit(window);
  RunOffscreenEventLoopOnce();
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  TklPlatformModalDriver::Clear();
  ASSERT_EQ(window.Manager()->GetCurrentCommand(), window.Manager()->GetSelectCommand()) << window.Status();
  window.Activate();
  const std::string after = UndoSavedForm(window.Design());
  ASSERT_NE(after, before) << "the edit changed nothing";
  const std::vector<std::string> afterShown = ShownWelds(window.Design());
  const TklWeldedStateRec afterWeld = window.Manager()->ShowsWelded();

  Click("Undo1");
  EXPECT_EQ(UndoSavedForm(window.Design()), before);
  EXPECT_EQ(ShownWelds(window.Design()), beforeShown);
  EXPECT_TRUE(window.Manager()->ShowsWelded() == beforeWeld);

  window.Activate();
  Click("Redo1");
  EXPECT_EQ(UndoSavedForm(window.Design()), after);
  // The same parts welded, each as Weld All welds it, the others in outline.
  EXPECT_EQ(WeldedOf(ShownWelds(window.Design())), WeldedOf(afterShown));
  EXPECT_TRUE(window.Manager()->ShowsWelded() == afterWeld);

  // And back once more: the state keeps its weld.
  window.Activate();
  Click("Undo1");
  EXPECT_EQ(UndoSavedForm(window.Design()), before);
  EXPECT_EQ(ShownWelds(window.Design()), beforeShown);
}

INSTANTIATE_TEST_SUITE_P(
    DuctEdits, WeldedUndo,
    ::testing::ValuesIn([] {
      const WeldedUndoCase edits[] = {
          {"Delete", WeldedUndoStart::Welded, 3,
           [](MainDuctWindow&) {
             PressNextQuestion("OK");
             Click("DeleteParts1");
           }},
          {"Move", WeldedUndoStart::Welded, 3,
           [](MainDuctWindow& w) {
             Click("MoveParts1");
             PickNodeOf(w, w.Part(3)->EndNode(1));
             ActionPick::Select(w.Act(), Pt(1500, 1000, 1000));
           }},
          {"Diameter", WeldedUndoStart::Welded, 2,
           [](MainDuctWindow&) {
             TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
               auto& designer = dynamic_cast<TPartEditForm&>(form);
               TypeIntoDimension(designer.DimensionEditor(), "Diameter", "150");
               // The neighbours follow the new end.
               designer.ReMatchRadioButton->SetChecked(true);
               designer.OKButton->Click();
             });
             Click("EditPart1");
           }},
          // A new part joined to the end of the chain: the new joint is not
          // welded yet.
          {"CreatePart", WeldedUndoStart::Welded, 3,
           [](MainDuctWindow& w) {
             Click("CreatePart1");
             SnapToNode(w, w.Part(3)->EndNode(1));
             AcceptNextPartDesigner();
             ActionPick::Select(w.Act(), Pt(2000, 1000, 1000));
             PressMatch(w);
             ASSERT_EQ(w.Design().PartCount(), 4);
             EXPECT_EQ(ShownWelds(w.Design()).back(), "outline");
           }},
      };
      std::vector<WeldedUndoCase> cases;
      for (WeldedUndoStart start : {WeldedUndoStart::Welded, WeldedUndoStart::InOutline,
                                    WeldedUndoStart::MiddleOutlined}) {
        for (WeldedUndoCase c : edits) {
          c.Start = start;
          cases.push_back(c);
        }
      }
      return cases;
    }()),
    [](const ::testing::TestParamInfo<WeldedUndoCase>& info) {
      return std::string(info.param.Name) + arc_test_welded_undo::StartName(info.param.Start);
    });

// An undo that cannot read its snapshot leaves the design, and how it
// shows, as they were, and says why in a message and on the transcript.
TEST_F(WeldedUndo, AnUndoThatCannotReadItsStateChangesNothingAndSaysWhy) {
  ASSERT_NE(window.Window(), nullptr);
  StartWith(WeldedUndoStart::Welded);
  TklParts parts;
  parts.AddPart(window.Design().GetPart(3));
  window.Manager()->SetSelectedParts(parts);
  window.Activate();
  PressNextQuestion("OK");
  Click("DeleteParts1");
  window.Activate();
  const std::string state = UndoSavedForm(window.Design());
  const std::vector<std::string> shown = ShownWelds(window.Design());
  // The state before the delete, cut short: its records end in the middle.
  TklUndoClipboard* previous = window.Manager()->UndoManager()->PeekUndo();
  ASSERT_NE(previous, nullptr);
  std::vector<std::uint8_t> kept;
  for (std::size_t i = 1; i <= previous->Size() / 2; ++i) kept.push_back(previous->ByteAt(i));
  ASSERT_TRUE(previous->Replace(kept.data(), kept.size()));

  KeptTranscript transcript;
  const auto message = NextMessageText();
  Click("Undo1");
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_NE(message->find("could not be undone"), std::string::npos) << *message;
  EXPECT_EQ(UndoSavedForm(window.Design()), state);
  EXPECT_EQ(ShownWelds(window.Design()), shown);
  EXPECT_EQ(window.Design().PartCount(), 2);
  // The reason, the same in both.
  const std::size_t line = message->find('\n', message->find("could not be undone"));
  ASSERT_NE(line, std::string::npos) << *message;
  const std::string reason = message->substr(line + 1, message->find_first_of("\r\n", line + 1) - line - 1);
  EXPECT_FALSE(reason.empty()) << *message;
  EXPECT_NE(transcript.Text.find(reason), std::string::npos) << transcript.Text << "\n--\n" << *message;
  EXPECT_NE(transcript.Text.find("the design is unchanged"), std::string::npos) << transcript.Text;
}

// A design opened in a window is welded as the window opens: that weld is
// the state the first undo comes back to.
TEST_F(WeldedUndo, TheWeldADesignOpensWithIsTheOneUndoComesBackTo) {
  auto opened = std::make_unique<Ductsetyp>();
  WeldFixtureDesign("tee", *opened);
  TMDICADChild* child = TDuctToolBarFrame::Instance()->CreateDesignWindow(opened.release());
  ASSERT_NE(child, nullptr);
  auto* manager = dynamic_cast<TklDuctDesignManager*>(child->GetDesignManager());
  auto& design = *dynamic_cast<Ductsetyp*>(child->GetDesign());
  const auto activate = [child] {
    TklMainUtility::Instance()->SetActiveChild(child);
    child->UpdatePanelOperations();
  };
  activate();
  const std::vector<std::string> openedShown = ShownWelds(design);
  ASSERT_EQ(openedShown.size(), 2u);
  for (const std::string& shown : openedShown) ASSERT_NE(shown.find("pack"), std::string::npos);
  TklParts branch;
  branch.AddPart(design.GetPart(2));
  manager->SetSelectedParts(branch);
  activate();
  PressNextQuestion("OK");
  Click("DeleteParts1");
  ASSERT_EQ(design.PartCount(), 1);
  Click("Undo1");
  EXPECT_EQ(ShownWelds(design), openedShown);
  EXPECT_TRUE(manager->IsWelded());
}
