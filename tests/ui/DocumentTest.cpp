/*
 * Checks the document that streams write into and the one shared clipboard document that collects
 * reports. Text goes in through AddLine, a file or an attached stream, and comes out by line, by
 * character position or through WriteTo into a LineStream, which records it for comparison. The
 * clipboard outlives a test, so its test clears it before and after use.
 */
#include "UiEnvironment.h"

#include "ui/KelDocument.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Collects what is written to it, line by line.
class LineStream : public TklBaseStream {
 public:
  // Pending goes in front and is then emptied, so Write("a") followed by WriteLine("b") records
  // the single line "ab".
  void WriteLine(const std::string& text) override { Lines.push_back(Pending + text), Pending.clear(); }
  void Write(const std::string& text) override { Pending += text; }
  void NewLine() override { WriteLine(""); }
  std::vector<std::string> Lines;
  std::string Pending;
};

}  // namespace

TEST(Document, StreamJoinsWritesIntoOneIndentedLine) {
  TklDocument document;
  TklDocumentStream stream(&document);
  stream.SetIndentWidthOverride(2);
  stream.Indent();
  stream.Write("a");
  stream.Write("b");
  stream.WriteLine("c");
  // Blank lines leave no trace here: with two NewLine calls between abc and d the document still
  // holds two lines.
  stream.NewLine();
  stream.NewLine();
  stream.WriteLine("d");
  ASSERT_EQ(document.LineCount(), 2);
  EXPECT_EQ(document.GetLine(0), "  abc");
  EXPECT_EQ(document.GetLine(1), "  d");
  stream.ResetLineState();
  EXPECT_EQ(document.LineCount(), 0);
}

TEST(Document, CharAtCountsOverJoinedLines) {
  TklDocument document;
  char c = 0;
  EXPECT_FALSE(document.CharAt(1, c));
  document.AddLine("ab");
  document.AddLine("");
  document.AddLine("cd");
  struct Case {
    int Position;
    bool Found;
    char Char;
  };
  // Positions start at 1 and line ends take none: ab holds 1 and 2, the empty line nothing, so c
  // is at 3 and 5 is past the end.
  for (const Case& k : {Case{0, false, 0}, Case{1, true, 'a'}, Case{3, true, 'c'}, Case{4, true, 'd'},
                        Case{5, false, 0}}) {
    c = 0;
    EXPECT_EQ(document.CharAt(k.Position, c), k.Found) << k.Position;
    EXPECT_EQ(c, k.Char) << k.Position;
  }
}

TEST(Document, LoadsFileLinesAndWritesToAStream) {
  TemporaryFolder folder;
  const auto file = folder.Path() / "lines.txt";
  // CR LF, LF and a lone CR each end a line, and the last line needs no ending, which makes four.
  std::ofstream(file, std::ios::binary) << "one\r\ntwo\nthree\rfour";
  TklDocument document;
  document.AddLine("old");
  ASSERT_TRUE(document.LoadFromFile(file.string()));
  ASSERT_EQ(document.LineCount(), 4);
  EXPECT_EQ(document.GetLine(3), "four");
  EXPECT_FALSE(document.LoadFromFile((folder.Path() / "missing.txt").string()));
  EXPECT_EQ(document.LineCount(), 4);
  LineStream out;
  document.WriteTo(out);
  // WriteTo puts an empty line of its own before the first line of the document.
  EXPECT_EQ(out.Lines, (std::vector<std::string>{"", "one", "two", "three", "four"}));
}

TEST(DocumentClipboard, CollectsReportsAndEmptyClipboardWritesOneEmptyLine) {
  TklDocumentClipboard* clipboard = TklDocumentClipboard::Instance();
  ASSERT_NE(clipboard, nullptr);
  clipboard->Clear();
  LineStream empty;
  clipboard->WriteTo(empty);
  EXPECT_EQ(empty.Lines, std::vector<std::string>{""});
  clipboard->Stream()->WriteLine("Length 10");
  LineStream out;
  clipboard->WriteTo(out);
  EXPECT_EQ(out.Lines, (std::vector<std::string>{"", "Length 10"}));
  clipboard->Clear();
  EXPECT_EQ(clipboard->Document()->LineCount(), 0);
}
