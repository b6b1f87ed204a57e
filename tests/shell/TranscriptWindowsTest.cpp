/*
 * Checks where the transcript lives and how it comes and goes: in a separate window, or in a
 * minimized child of the main window. The setting handed to the main window picks between the two.
 * Most tests then take the transcript in force from TqnTranscript::Current(), write or flush
 * through it, and read the result back from the memo of the window that shows it. The listings of
 * the main form are read from the same memo. The plain transcript form and the progress form are
 * tested by themselves, without a main window.
 */
#include "ShownMainWindow.h"
#include "platform/KelPlatformClipboard.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformStatusBar.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "shell/KelTranscriptWindows.h"
#include "ui/KelStartupOptionsForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using TranscriptMain = ShownMainWindow;

bool IsSessionLine(const std::string& line, const std::string& text) {
  // The stamp's own text is not compared, just its length. "Design Session Opened: " has 23
  // characters, so a line passes from 32 characters on.
  const std::string head = text + ": ";
  // The date and the time follow.
  return line.rfind(head, 0) == 0 && line.size() > head.size() + 8;
}

}  // namespace

// The parameter is the transcript setting that the main window is built with.
class TranscriptKind : public ::testing::TestWithParam<int> {};

TEST_P(TranscriptKind, NonZeroGivesTheSeparateWindowZeroAMinimizedChild) {
  TranscriptMain main(GetParam());
  TMainForm& form = *main.Form;
  TklTranscriptPanel* panel = nullptr;
  // Exactly one of the two windows may exist. Each branch asserts its own window before using it,
  // because the panel pointer is needed further down.
  if (GetParam() != 0) {
    ASSERT_NE(form.TranscriptWindow(), nullptr);
    EXPECT_EQ(form.TranscriptChild(), nullptr);
    EXPECT_EQ(TqnTranscript::Current(), form.TranscriptWindow()->Transcript());
    EXPECT_EQ(form.ChildCount(), 0);
    panel = form.TranscriptWindow()->Panel();
  } else {
    ASSERT_NE(form.TranscriptChild(), nullptr);
    EXPECT_EQ(form.TranscriptWindow(), nullptr);
    EXPECT_EQ(TqnTranscript::Current(), form.TranscriptChild()->Transcript());
    EXPECT_EQ(TklPlatformMDIArea::AreaOf(form.TranscriptChild()), form.ClientArea);
    EXPECT_EQ(form.TranscriptChild()->WindowState(), TklWindowState::Minimized);
    EXPECT_EQ(form.TranscriptChild()->Caption(), "Transcript");
    panel = form.TranscriptChild()->Panel();
  }
  const std::vector<std::string> lines = panel->Memo()->Lines();
  // Two lines for one entry: the session line was ended, which leaves an empty line open for the
  // next write.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(IsSessionLine(lines[0], "Design Session Opened")) << lines[0];
  EXPECT_EQ(lines[1], "");
  // Showing the main window again opens no second transcript.
  form.Hide();
  form.Show();
  EXPECT_EQ(panel->Memo()->LineCount(), 2);
  // The window goes with the main window; the transcript in force is no longer its.
  main.Form.reset();
  // The cast gives null both when no transcript is in force and when one of another kind is, so
  // either outcome passes.
  EXPECT_EQ(dynamic_cast<TqnGuiTranscript*>(TqnTranscript::Current()), nullptr);
}

// 1 and 2 must behave alike, as the choice is between zero and anything else.
INSTANTIATE_TEST_SUITE_P(Setting, TranscriptKind, ::testing::Values(0, 1, 2));

TEST(TranscriptWindow, ClosingOnlyHidesItAndAFlushBringsItBack) {
  TranscriptMain main(1);
  TTranscriptWindowForm* window = main.Form->TranscriptWindow();
  TqnTranscript* transcript = TqnTranscript::Current();
  // A write alone must not bring up the hidden window; the flush below does that.
  transcript->WriteLine("plain writes leave it as it is");
  EXPECT_FALSE(window->Visible());
  transcript->Flush();
  EXPECT_TRUE(window->Visible());
  // Closing hides the form and does not free it, so the window pointer stays good for the rest of
  // the test.
  window->Close();
  EXPECT_FALSE(window->Visible());
  transcript->Flush();
  EXPECT_TRUE(window->Visible());
  // The window's menu works on the memo.
  static_cast<TklPlatformMenuItem*>(window->FindComponent("SelectAll1"))->Click();
  // Copy takes the selection, so Select All has to come first. The text is searched for and not
  // compared, since the session line is copied along with it.
  static_cast<TklPlatformMenuItem*>(window->FindComponent("Copy1"))->Click();
  EXPECT_NE(TklPlatformClipboard::Text().find("plain writes leave it as it is"), std::string::npos);
  static_cast<TklPlatformMenuItem*>(window->FindComponent("Clear1"))->Click();
  EXPECT_EQ(window->Memo()->LineCount(), 0);
  transcript->ResetLineState();
  static_cast<TklPlatformMenuItem*>(window->FindComponent("Close1"))->Click();
  EXPECT_FALSE(window->Visible());
  EXPECT_EQ(window->Memo()->PopupMenu(), window->PopupMenu1);
}

TEST(TranscriptChild, ClosingHidesItAFlushTakesTheActiveWindowsStateAndTheMainWindowClosesTheSession) {
  TranscriptMain main(0);
  TMainForm& form = *main.Form;
  TTranscriptChildForm* child = form.TranscriptChild();
  TqnTranscript* transcript = TqnTranscript::Current();
  // Closed, it comes back with the next flush.
  child->Close();
  EXPECT_FALSE(child->Visible());
  transcript->Flush();
  EXPECT_TRUE(child->Visible());
  // Made without an owner. The test deletes it itself further down, before the main window closes.
  auto* design = TklMessengerForm::Create<TMDICADChild>(nullptr);
  form.ClientArea->AddChild(design);
  design->Show();
  design->SetWindowState(TklWindowState::Maximized);
  form.ClientArea->ActivateChild(design);
  // The child is already visible here, so this flush shows that the state is taken over from the
  // active window even when nothing has to be brought back.
  transcript->Flush();
  EXPECT_EQ(child->RememberedState(), TklWindowState::Maximized);
  EXPECT_EQ(child->WindowState(), TklWindowState::Maximized);
  child->Close();
  EXPECT_FALSE(child->Visible());
  delete design;

  form.Close();
  // Closing ends the session and clears the instance, but main.Form still holds the form, so the
  // child and its memo can be read below.
  EXPECT_EQ(TMainForm::Instance(), nullptr);
  const std::vector<std::string> lines = child->Panel()->Memo()->Lines();
  // One line for the opening, one for the closing and the empty open line. The closes and flushes
  // above wrote nothing of their own.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(IsSessionLine(lines[0], "Design Session Opened")) << lines[0];
  EXPECT_TRUE(IsSessionLine(lines[1], "Design Session Closed")) << lines[1];
  EXPECT_EQ(lines[2], "");
}

TEST(TranscriptForm, AppendsToTheLastLineOrAddsTheFirst) {
  std::unique_ptr<TTranscriptForm> form(TklMessengerForm::Create<TTranscriptForm>(nullptr));
  // The memo is empty, so "a" becomes the first line and "b" joins it as "ab". AddLine puts "c" on
  // a line of its own, and NewLine leaves an empty last line.
  form->AppendText("a");
  form->AppendText("b");
  form->AddLine("c");
  form->NewLine();
  EXPECT_EQ(form->Memo->Lines(), (std::vector<std::string>{"ab", "c", ""}));
  form->Clear();
  EXPECT_EQ(form->Memo->LineCount(), 0);
  EXPECT_EQ(form->Caption(), "Transcript");
}

TEST(ProgressForm, CarriesABarFromZeroToAHundred) {
  std::unique_ptr<TProgressForm> form(TklMessengerForm::Create<TProgressForm>(nullptr));
  EXPECT_EQ(form->Caption(), "Processing");
  EXPECT_TRUE(form->StayOnTop());
  EXPECT_EQ(form->ProgressBar->Min(), 0);
  EXPECT_EQ(form->ProgressBar->Max(), 100);
}

TEST(MainFormListings, GoToTheTranscriptWhichIsEmptiedFirst) {
  TranscriptMain main(1);
  TklPlatformMemo* memo = main.Form->TranscriptWindow()->Memo();
  main.Form->DumpFormToTranscript();
  const std::vector<std::string> captions = memo->Lines();
  // Exactly one empty string means that no blank line stands between the captions.
  EXPECT_EQ(std::count(captions.begin(), captions.end(), std::string()), 1);  // the open last line only
  EXPECT_NE(std::find_if(captions.begin(), captions.end(),
                         [](const std::string& line) { return line.find("Show Editor") != std::string::npos; }),
            captions.end());
  main.Form->DumpMenuHelp1();
  const std::vector<std::string> lines = memo->Lines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.find("ViewShowEditor.HelpContext") != std::string::npos; }),
            lines.end());
  // The count has to fall below that of the menu help listing. Had the operations been added under
  // that listing, the memo would have grown, so a smaller count proves that it was emptied first.
  main.Form->DumpOperationsToTranscript();
  // The unbound items (Exit, Save Configuration, ...) have click handlers of their own.
  EXPECT_LT(memo->LineCount(), static_cast<int>(lines.size()));
}
