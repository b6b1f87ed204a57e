/*
 * Exercises the writers of report text: file and string streams that indent and format labelled
 * values, the transcript that signals its viewers, and the hook that receives debug messages.
 * Expected texts are compared byte for byte, including the \r\n of file streams. Number formats,
 * translated wording, the current transcript and the message hook are shared by the whole process,
 * so a test that changes one puts it back, or later tests would see different text.
 */
#include "foundation/KelFileException.h"
#include "foundation/KelFileStream.h"
#include "foundation/KelStringStream.h"
#include "foundation/KelText.h"
#include "foundation/KelTranscript.h"

#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace arc_test_KelStreamTest {
namespace {

namespace fs = std::filesystem;

namespace {

TqmVectorRec Vector(double x, double y, double z) { return TqmVectorRec().Make(x, y, z); }

// What a report writes into a file stream, read back once the stream is gone.
std::string Report(const std::function<void(TklFileStream&)>& write) {
  // Declared first and so destroyed last: the folder outlives both the stream and the reader.
  TemporaryFolder temp;
  const fs::path file = temp.Path() / "report.txt";
  {
    TklFileStream stream(file.string());
    write(stream);
  }
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KelStream, ALabelledValueStaysMidLineAndTheLineEndsWithoutNewIndentation) {
  EXPECT_EQ(Report([](TklFileStream& s) {
              s.Indent();
              // The flag that ends the line comes before the value here and in WriteLabelledInt64,
              // but after it in WriteLabelledInteger and WriteLabelledBoolean. So "Welded: ",
              // false, true writes the value False and then ends the line.
              s.WriteLabelledFloat("Length: ", false, 2.5);
              EXPECT_TRUE(s.IsMidLine());
              s.WriteLine(" mm");
              s.WriteLabelledInteger("Parts: ", 3, true);
              s.WriteLabelledBoolean("Welded: ", false, true);
              s.WriteLabelledInt64("Bytes: ", true, 5000000000);
            }),
            "    Length: 2.50 mm\r\n    Parts: 3\r\n    Welded: False\r\n    Bytes: 5000000000\r\n");
}

TEST(KelStream, IndentationIsLevelTimesWidth) {
  EXPECT_EQ(Report([](TklFileStream& s) {
              s.Indent();
              s.Indent();
              // Two levels of four blanks give eight; with the width overridden to 0 the same two
              // levels give none.
              s.WriteLine("A");
              s.SetIndentWidthOverride(0);
              s.WriteLine("A");
              s.SetIndentWidthOverride(-1);
              // Outdent returns the new level, which may fall below zero: from 2 it gives 1, 0 and
              // -1. A negative level yields an empty indentation.
              EXPECT_EQ(s.Outdent(), 1);
              EXPECT_EQ(s.Outdent(), 0);
              EXPECT_EQ(s.Outdent(), -1);
              EXPECT_EQ(s.IndentText(), "");
              s.WriteLine("B");
            }),
            "        A\r\nA\r\nB\r\n");
}

// Puts the report settings back after a test has changed them.
class KelStreamSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    TklStream::SetCustomizesPoint2D(false);
    TklStream::SetPoint2DFormat("<X>, <Y>");
    TklStream::SetCustomizesPoint3D(false);
    TklStream::SetPoint3DFormat("<X>, <Y>, <Z>");
    TklStream::SetReportDecimals(2);
  }
};

TEST_F(KelStreamSettingsTest, PointsUseTheCustomLayoutOnlyWhenItIsOn) {
  TklStringStream s;
  s.WriteLabelledVector2D("", Vector(1, 2, 3), false);
  EXPECT_EQ(s.Text(), "1.00, 2.00");
  TklStream::SetPoint2DFormat("X=<X> Y=<Y>");
  // Empties the text as well, so each check sees only the call just before it.
  s.ResetLineState();
  s.WriteLabelledVector2D("", Vector(1, 2, 3), false);
  EXPECT_EQ(s.Text(), "1.00, 2.00");
  TklStream::SetCustomizesPoint2D(true);
  s.ResetLineState();
  s.WriteLabelledPoint2D("P ", TqmPointRec().Make(1, 2, 3), false);
  EXPECT_EQ(s.Text(), "P X=1.00 Y=2.00");
  TklStream::SetCustomizesPoint3D(true);
  TklStream::SetPoint3DFormat("(<X> <Y>)");
  TklStream::SetReportDecimals(1);
  EXPECT_EQ(TklStream::PointText(Vector(1, 2, 3), true), "(1.0 2.0)");  // no <Z>: Z is left out
  s.ResetLineState();
  // The custom 3D layout is still on, yet this call writes all three coordinates in the plain
  // layout; only the change to one decimal shows.
  s.WriteLabelledPoint("", TqmPointRec().Make(1, 2, 3), false);
  EXPECT_EQ(s.Text(), "1.0, 2.0, 3.0");
}

TEST(KelStream, BooleansUseTheTranslatedWording) {
  TklGlobalText* trueText = TklGlobalText::Find("TRUE_LANG_STR");
  trueText->SetTranslatedText("Ja");
  // Read before the translation is taken back, because the entry found by its key is shared with
  // other users of the wording.
  const std::string text = TklStream::BooleanText(true);
  trueText->SetTranslatedText("");
  EXPECT_EQ(text, "Ja");
  EXPECT_EQ(TklStream::BooleanText(false), "False");
}

TEST(KelStringStream, EveryLineEndIsOneBlank) {
  TklStringStream s;
  s.Indent();
  s.WriteLine("a");
  s.Write("b");
  s.WriteLine("c");
  // The indentation leaves no trace here: "a" and its line end, then "b" and "c" joined on one
  // line with a second line end, give "a bc ".
  EXPECT_EQ(s.Text(), "a bc ");
  s.NewLine();
  EXPECT_TRUE(s.IsMidLine());
  EXPECT_EQ(s.Text(), "a bc  ");
}

TEST(KelFileStream, AFileStreamOnAMissingFolderRaisesFileOpen) {
  TemporaryFolder temp;
  try {
    TklFileStream stream((temp.Path() / "missing" / "report.txt").string());
    FAIL() << "opened a file in a missing folder";
  } catch (const EkxFileStreamException& error) {
    EXPECT_STREQ(error.what(), "File Open");
  }
}

TEST(KelTranscript, WritingMarksTheTranscriptAndFlushingTellsItsViewers) {
  TqnTranscript transcript;
  struct Viewer : TklEventObject {
    // Counts only signals that carry no arguments, so a signal with arguments would leave the
    // count at 0 and fail the test.
    void Refresh(TklEventObject*, TklSIGArgs* args) { refreshes += args->Count() == 0; }
    int refreshes = 0;
  } viewer;
  transcript.ConnectHandler(&viewer, TklSignalKey(&transcript, TKL_OPERATION(TqnTranscript, SignalTranscriptChanged)),
                            TklHandler(&viewer, TKL_OPERATION(Viewer, Refresh)));
  EXPECT_FALSE(transcript.IsUpdated());
  transcript.Write("x");
  EXPECT_TRUE(transcript.IsUpdated());
  transcript.Flush();
  EXPECT_EQ(viewer.refreshes, 1);
  transcript.SetOptions(0);
  // Drops the mark left by the first write, so that the last check shows what WriteLine does with
  // the options at 0: no mark, and no further signal from Flush.
  transcript.ClearUpdated();
  transcript.WriteLine("y");
  transcript.Flush();
  EXPECT_FALSE(transcript.IsUpdated());
  EXPECT_EQ(viewer.refreshes, 1);
}

TEST(KelTranscript, TheDefaultTranscriptIsCurrentUnlessAnotherIsSet) {
  TqnTranscript* standard = CurrentTranscript();
  ASSERT_NE(standard, nullptr);
  TqnTranscript window;
  TqnTranscript::SetCurrent(&window);
  EXPECT_EQ(CurrentTranscript(), &window);
  // Null brings the standard transcript back, and takes the local window out of use before it goes
  // out of scope.
  TqnTranscript::SetCurrent(nullptr);
  EXPECT_EQ(CurrentTranscript(), standard);
  ASSERT_NE(DebugTranscript(), nullptr);
  EXPECT_EQ(TklEventObject::TraceTranscript(), DebugTranscript());
}

std::vector<std::string> shownMessages;
void RecordMessage(const std::string& message) { shownMessages.push_back(message); }

TEST(KelDebug, MessagesGoThroughTheInstalledHook) {
  shownMessages.clear();
  const TklMessageHook previous = TklDebug::SetMessageHook(&RecordMessage);
  TklDebug::ShowMessage("Done");
  TklDebug::ShowUnsupportedFeature();
  // The earlier hook goes back before the check, so later messages no longer land in this list.
  TklDebug::SetMessageHook(previous);
  EXPECT_EQ(shownMessages,
            (std::vector<std::string>{"Done", "This feature is unsupported in the pre-release version. Contact the "
                                              "program vendor for more information."}));
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelStreamTest
