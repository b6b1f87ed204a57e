// A design file holds no weld, and neither does an undo snapshot: an undo
// or a redo of a welded design welds the design it reads back, so that it
// shows as it did (the parts cut at their joints), not as overlapping
// straight pipes until the next Weld All. A design in outline stays so.

#include "DimensionTyping.h"
#include "DuctMainWindow.h"
#include "DuctTestSupport.h"
#include "common/OffscreenEnvironment.h"
#include "engine/weld/WeldTaskTestSupport.h"
#include "foundation/KelTranscript.h"
#include "shell/KelMainUtility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct WeldedUndoCase {
  const char* Name;
  // Welded by Weld All before the edit, else outlined by Outline All.
  bool Welded;
  // Selected before the edit (1-based).
  int Selected;
  std::function<void(MainDuctWindow&)> Edit;
};

void PrintTo(const WeldedUndoCase& c, std::ostream* os) { *os << c.Name << (c.Welded ? " welded" : " in outline"); }

namespace {

// What each part shows: its welded solid's lines point by point (the cuts
// where it meets its neighbours included), or "outline".
std::vector<std::string> WeldResults(const Ductsetyp& design) {
  std::vector<std::string> results;
  for (int i = 1; i <= design.PartCount(); ++i) {
    const DuctPartyp& part = *design.GetDuctPart(i);
    const bool welded = part.IsWelded() && part.Solid()->ResultPacks() != nullptr;
    results.push_back(welded ? WeldTaskResultText(part) : std::string("outline"));
  }
  return results;
}

std::vector<std::string> AllOutline(const Ductsetyp& design) {
  return std::vector<std::string>(static_cast<std::size_t>(design.PartCount()), "outline");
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
  // The chain, welded or in outline as the user left it, with nothing to
  // undo before it.
  void StartWith(bool welded) {
    WeldFixtureChain(window.Design(), {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {1000, 1000, 1000}});
    window.Refresh();
    window.Manager()->ResetUndo();
    window.Activate();
    Click(welded ? "WeldAll" : "Outline2");
    window.Activate();
    // Neither a weld nor an outline is an edit to undo.
    ASSERT_FALSE(window.Manager()->CanUndo());
  }
};

TEST_P(WeldedUndo, UndoShowsTheDesignAsBeforeTheEditAndRedoAsAfter) {
  const WeldedUndoCase& c = GetParam();
  ASSERT_NE(window.Window(), nullptr);
  StartWith(c.Welded);
  const std::string before = UndoSavedForm(window.Design());
  const std::vector<std::string> beforeShown = WeldResults(window.Design());
  if (c.Welded) {
    // Every part cut where it meets its neighbour.
    for (const std::string& shown : beforeShown) ASSERT_NE(shown.find("pack"), std::string::npos);
  } else {
    ASSERT_EQ(beforeShown, AllOutline(window.Design()));
  }
  TklParts parts;
  parts.AddPart(window.Design().GetPart(c.Selected));
  window.Manager()->SetSelectedParts(parts);
  window.Activate();
  c.Edit(window);
  RunOffscreenEventLoopOnce();
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  TklPlatformModalDriver::Clear();
  ASSERT_EQ(window.Manager()->GetCurrentCommand(), window.Manager()->GetSelectCommand()) << window.Status();
  const std::string after = UndoSavedForm(window.Design());
  ASSERT_NE(after, before) << "the edit changed nothing";

  Click("Undo1");
  EXPECT_EQ(UndoSavedForm(window.Design()), before);
  EXPECT_EQ(WeldResults(window.Design()), beforeShown);
  EXPECT_EQ(window.Manager()->IsWelded(), c.Welded);

  window.Activate();
  Click("Redo1");
  EXPECT_EQ(UndoSavedForm(window.Design()), after);
  const std::vector<std::string> redone = WeldResults(window.Design());
  EXPECT_EQ(window.Manager()->IsWelded(), c.Welded);
  if (c.Welded) {
    // Welded as a Weld All of the design after the edit welds it.
    window.Activate();
    Click("WeldAll");
    EXPECT_EQ(redone, WeldResults(window.Design()));
    EXPECT_NE(redone, AllOutline(window.Design()));
  } else {
    EXPECT_EQ(redone, AllOutline(window.Design()));
  }

  // And back once more: the state keeps its weld.
  window.Activate();
  Click("Undo1");
  EXPECT_EQ(UndoSavedForm(window.Design()), before);
  EXPECT_EQ(WeldResults(window.Design()), beforeShown);
}

INSTANTIATE_TEST_SUITE_P(
    DuctEdits, WeldedUndo,
    ::testing::ValuesIn([] {
      const WeldedUndoCase edits[] = {
          {"Delete", true, 3,
           [](MainDuctWindow&) {
             PressNextQuestion("OK");
             Click("DeleteParts1");
           }},
          {"Move", true, 3,
           [](MainDuctWindow& w) {
             Click("MoveParts1");
             PickNodeOf(w, w.Part(3)->EndNode(1));
             ActionPick::Select(w.Act(), Pt(1500, 1000, 1000));
           }},
          {"Diameter", true, 2,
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
      };
      std::vector<WeldedUndoCase> cases;
      for (bool welded : {true, false}) {
        for (WeldedUndoCase c : edits) {
          c.Welded = welded;
          cases.push_back(c);
        }
      }
      return cases;
    }()),
    [](const ::testing::TestParamInfo<WeldedUndoCase>& info) {
      return std::string(info.param.Name) + (info.param.Welded ? "Welded" : "InOutline");
    });

// An undo that cannot read its snapshot leaves the design, and how it
// shows, as they were, and says why in a message and on the transcript.
TEST_F(WeldedUndo, AnUndoThatCannotReadItsStateChangesNothingAndSaysWhy) {
  ASSERT_NE(window.Window(), nullptr);
  StartWith(true);
  TklParts parts;
  parts.AddPart(window.Design().GetPart(3));
  window.Manager()->SetSelectedParts(parts);
  window.Activate();
  PressNextQuestion("OK");
  Click("DeleteParts1");
  window.Activate();
  const std::string state = UndoSavedForm(window.Design());
  const std::vector<std::string> shown = WeldResults(window.Design());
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
  EXPECT_EQ(WeldResults(window.Design()), shown);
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
  const std::vector<std::string> openedShown = WeldResults(design);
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
  EXPECT_EQ(WeldResults(design), openedShown);
  EXPECT_TRUE(manager->IsWelded());
}
