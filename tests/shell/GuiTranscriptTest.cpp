/*
 * Checks the transcript that writes program output into a memo panel: how fragments become lines,
 * how indentation is applied, when a flush brings the host window up, and how the panel is saved.
 * The tests write through TqnGuiTranscript and read the result from the panel's memo. The memo
 * ends in an open line that the next write continues, and most line expectations follow from that.
 * The last test limits the file size of the whole process for a moment, to make a save fail
 * halfway.
 */
#include "common/ModuleEnvironment.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformMemo.h"
#include "shell/KelGuiTranscript.h"
#include "ui/KelDocument.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// One row of the table: what the panel holds at the start, the writes in order, and the full
// content expected afterwards.
struct TranscriptPanelCase {
  const char* Name;
  std::vector<std::string> Before;  // lines already in the panel
  std::vector<std::pair<bool, std::string>> Writes;  // true: WriteLine
  std::vector<std::string> Lines;
};

class TranscriptPanelLines : public ::testing::TestWithParam<TranscriptPanelCase> {};

TEST_P(TranscriptPanelLines, WritesBuildLinesWithAnOpenLastLine) {
  const TranscriptPanelCase& c = GetParam();
  TklTranscriptPanel panel(nullptr);
  // Put straight into the memo, past the transcript, so the transcript meets a panel it did not
  // fill itself.
  for (const std::string& line : c.Before) panel.Memo()->AddLine(line);
  TqnGuiTranscript transcript(nullptr, TqnTranscript::kSignalOnFlush, &panel);
  for (const auto& [whole, text] : c.Writes) {
    if (whole)
      transcript.WriteLine(text);
    else
      transcript.Write(text);
  }
  EXPECT_EQ(panel.Memo()->Lines(), c.Lines);
}

// In PanelWithLines "a" goes into the empty last line, "b" joins it as "ab", and a new open line
// follows. In EmptyPanel the first fragment "a" keeps a line to itself, and "b" and "c" make "bc".
INSTANTIATE_TEST_SUITE_P(
    GuiTranscript, TranscriptPanelLines,
    ::testing::Values(
        TranscriptPanelCase{"EmptyPanel", {}, {{false, "a"}, {false, "b"}, {true, "c"}}, {"a", "bc", ""}},
        TranscriptPanelCase{"PanelWithLines", {"x", ""}, {{false, "a"}, {true, "b"}}, {"x", "ab", ""}},
        TranscriptPanelCase{"LinesOnly", {}, {{true, "one"}, {true, "two"}}, {"one", "two", ""}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GuiTranscript, IndentationStartsALineButNotItsContinuation) {
  TklTranscriptPanel panel(nullptr);
  TqnGuiTranscript transcript(nullptr, TqnTranscript::kSignalOnFlush, &panel);
  transcript.SetIndentWidthOverride(2);
  // One level at a width of 2 puts two blanks in front of each new line.
  transcript.Indent();
  transcript.WriteLine("x");
  // "a" opens a line and gets the blanks; "b" continues it and gets none, hence "  ab".
  transcript.Write("a");
  transcript.WriteLine("b");
  transcript.WriteLine("c");
  EXPECT_EQ(panel.Memo()->Lines(), (std::vector<std::string>{"  x", "  ab", "  c", ""}));
  // Resetting the line state also empties the memo.
  transcript.ResetLineState();
  EXPECT_EQ(panel.Memo()->LineCount(), 0);
}

TEST(GuiTranscript, AFlushShowsAClosedHostAgainAndSignalsThePanel) {
  auto host = std::make_unique<TklPlatformForm>(nullptr);
  TklTranscriptPanel panel(host.get());
  TqnGuiTranscript transcript(host.get(), TqnTranscript::kSignalOnFlush, &panel);
  int panelSignals = 0;
  struct Counter {
    // Points to a counter outside the struct, so the test can read the number of signals directly.
    int* Count;
    void Changed(TklEventObject*, TklSIGArgs*) { ++*Count; }
  } counter{&panelSignals};
  TklHandler handler(&counter, TKL_OPERATION(Counter, Changed));
  // The key joins the sender and its signal; the same key and handler are needed again to
  // disconnect.
  const TklSignalKey changed(&panel, TKL_OPERATION(TqnTranscriptPanel, SignalChanged));
  panel.GetMessenger()->ConnectHandler(nullptr, changed, handler);

  transcript.WriteLine("plain writes do not show the host");
  EXPECT_FALSE(host->Visible());
  transcript.Flush();
  EXPECT_TRUE(host->Visible());
  EXPECT_TRUE(transcript.HostShown());
  EXPECT_EQ(panelSignals, 1);
  // Hides the window as a user would, to show that the next flush brings it back and signals once
  // more.
  transcript.HideHost();
  EXPECT_FALSE(host->Visible());
  transcript.Flush();
  EXPECT_TRUE(host->Visible());
  EXPECT_EQ(panelSignals, 2);

  // With the options cleared, a flush neither shows the host nor signals, so the count stays at 2.
  transcript.SetOptions(0);
  transcript.HideHost();
  transcript.Flush();
  EXPECT_FALSE(host->Visible());
  EXPECT_EQ(panelSignals, 2);
  // Disconnected while the panel and the counter still exist, since the handler refers to the
  // counter.
  panel.GetMessenger()->DisconnectHandler(nullptr, changed, handler);
}

TEST(GuiTranscript, TheSessionLineIsTheTextTheDateAndTheTime) {
  TklTranscriptPanel panel(nullptr);
  TqnGuiTranscript transcript(nullptr, TqnTranscript::kSignalOnFlush, &panel);
  const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
  TklTranscriptSession::WriteOpened(transcript, when);
  // The expected stamp uses the same system locale as the transcript, so the test does not depend
  // on the language of the machine.
  const QLocale locale = QLocale::system();
  const std::string stamp = (locale.toString(when.date(), QLocale::ShortFormat) + ' ' +
                             locale.toString(when.time(), QLocale::LongFormat))
                                .toStdString();
  // The session line and the open line after it.
  ASSERT_EQ(panel.Memo()->LineCount(), 2);
  EXPECT_EQ(panel.Memo()->GetLine(0), "Design Session Opened: " + stamp);
  EXPECT_NE(stamp.find("07"), std::string::npos);  // the seconds: the long time format
  TklTranscriptSession::WriteClosed(transcript, when);
  // The closing line fills the open line at index 1 instead of adding one.
  EXPECT_EQ(panel.Memo()->GetLine(1), "Design Session Closed: " + stamp);
  EXPECT_EQ(TklTranscriptSession::TranscriptCaption()->GetText(), "Transcript");
}

TEST(GuiTranscript, TheCaptionTextNamesTheFileThePanelSavesTo) {
  TklTranscriptPanel panel(nullptr);
  TqnGuiTranscript transcript(nullptr, TqnTranscript::kSignalOnFlush, &panel);
  transcript.WriteLine("one");
  transcript.Write("two");
  const TemporaryFolder temp;
  const std::string fileName = (temp.Path() / "transcript-save.txt").string();
  // Setting the caption writes the panel's lines to the file of that name at once; no separate
  // save call follows.
  transcript.SetCaption(fileName);
  TklDocument readBack;
  ASSERT_TRUE(readBack.LoadFromFile(fileName));
  EXPECT_EQ(readBack.Lines(), panel.Memo()->Lines());
  EXPECT_FALSE(panel.SaveToFile((temp.Path() / "no-such-folder" / "transcript.txt").string()));
}

// A save that cannot be written to its end (here: past the size a process
// may write) keeps the old file whole.
TEST(GuiTranscript, AFailedSaveKeepsTheOldFile) {
  const TemporaryFolder temp;
  const std::string fileName = (temp.Path() / "transcript-kept.txt").string();
  const std::string old = "old transcript\r\n";
  std::ofstream(fileName, std::ios::binary | std::ios::trunc) << old;
  TklTranscriptPanel panel(nullptr);
  // The 200 lines have 44 characters each, 8800 in all, far beyond the 64 bytes allowed below.
  for (int i = 0; i < 200; ++i) panel.Memo()->AddLine("a line of the transcript that is long enough");
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Lowers the soft limit and keeps the hard one, so that the process may raise the limit again
  // afterwards.
  const rlimit small{64, limit.rlim_max};
  // By default this signal ends the process. Ignored, it lets the write fail with an error that
  // SaveToFile can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = panel.SaveToFile(fileName);
  // Restored before the first expectation, because the limit applies to each file the process
  // writes, including those of the test run.
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved);
  std::ifstream in(fileName, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
  std::error_code ignored;
  // The text goes to a side file first, and a failed save must not leave it behind.
  EXPECT_FALSE(std::filesystem::exists(fileName + ".saving", ignored));
}
