/*
 * Runs print jobs into PDF files in a temporary folder and checks what the user is asked, what is
 * written and what the printer set-up looks like afterwards. The answers are queued on the modal
 * driver before TklPrintJob::Begin is called, because Begin opens its dialogs and waits for them
 * itself. When Begin returns true a document is open, and the test ends it before reading the file
 * back. The last two tests need no job: they compare the wording of failures and the colours used
 * on paper.
 */
#include "PdfReadBack.h"
#include "ViewsTestSupport.h"

#include "common/ModuleEnvironment.h"
#include "foundation/KelLoadError.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCanvas.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPrinter.h"
#include "ui/KelMessageDialog.h"
#include "views/KelPrintJob.h"
#include "views/KelPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

// A printer whose set-up names a PDF file but not its name, as on a machine
// without a printer.
class PrintJobTest : public ::testing::Test {
 protected:
  PrintJobTest() { printer_.Platform().SetPrintToUnnamedFile(); }
  // A hook that no dialog used, such as the message hook of the cancelled job, would otherwise
  // answer a dialog of the next test.
  ~PrintJobTest() override { TklPlatformModalDriver::Clear(); }
  std::filesystem::path Pdf() const { return folder_.Path() / "job.pdf"; }
  // The next message's text; it is closed with OK.
  static std::shared_ptr<std::string> ReadNextMessage() {
    // The text is shared with the hook, which runs after this function has returned. Its starting
    // value lets a test tell that no message appeared from a message that was empty.
    auto text = std::make_shared<std::string>("(none shown)");
    TklPlatformModalDriver::DriveNextForm([text](TklPlatformForm& form) {
      *text = static_cast<TklMessageForm&>(form).ClipboardText();
      dynamic_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
    });
    return text;
  }

  // Read in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
  // empty string.
  static std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Declared before the printer, so it is destroyed after it: the folder outlives whatever the
  // printer still does with a file in it.
  TemporaryFolder folder_;
  TklPrinter printer_;
};

TEST_F(PrintJobTest, WithoutADestinationTheUserNamesAPdfFileForThisJobOnly) {
  std::string title, filter;
  // Capturing the local strings by reference works here because the hook runs inside Begin, while
  // they are still alive.
  TklPlatformModalDriver::DriveNextFileDialog([&](TklPlatformFileDialog& dialog) {
    title = dialog.Title();
    filter = dialog.Filter();
    dialog.EnterFileName(Pdf().string());
    dialog.PressOk();
  });
  // Without an open document the canvas below would have no page to draw on, so a failed start
  // ends the test here.
  ASSERT_TRUE(TklPrintJob::Begin(printer_));
  // A white pen of a dark screen draws black on the paper.
  TklPrinterCanvas canvas(&printer_);
  canvas.SetPenColor(ColorWhite);
  canvas.SetFontColor(ColorYellow);
  // The canvas hands back the colour it prints with, not the one it was given.
  EXPECT_EQ(canvas.PenColor(), ColorBlack);
  EXPECT_EQ(canvas.FontColor(), ColorBlack);
  canvas.DrawLine(100, 100, 400, 100);
  printer_.EndDocument();
  EXPECT_EQ(title, "Print to PDF File");
  EXPECT_EQ(filter, "PDF File (*.pdf)|*.pdf");
  EXPECT_EQ(PdfPageCount(Pdf()), 1);
  int left = 0, top = 0, right = 0, bottom = 0;
  // The black line has to show on the page read back. Only its presence is tested, not the corners
  // of the box.
  EXPECT_TRUE(RasterizePdf(Pdf(), 72).DarkBox(left, top, right, bottom));
  // The folder of the chosen file is remembered although the file itself is forgotten as a
  // destination.
  EXPECT_EQ(TklPrintJob::LastFolder(), folder_.Path().string());
  // The next job asks again.
  EXPECT_FALSE(printer_.Platform().HasDestination());
}

// A PDF file of the name typed (its extension added) exists: No writes
// nothing and starts no job; Yes writes over it.
TEST_F(PrintJobTest, AnExistingPdfFileIsWrittenOverOnlyWhenTheUserAgrees) {
  std::filesystem::create_directories(Pdf().parent_path());
  std::ofstream(Pdf(), std::ios::binary) << "older";
  // The path without its extension, ending in "job". The question must name job.pdf, which shows
  // that the extension is added before the file is looked for.
  const std::string typed = (Pdf().parent_path() / Pdf().stem()).string();
  // No has to come first: it needs the old bytes still in place, and Yes replaces them.
  for (const char* answer : {"No", "Yes"}) {
    SCOPED_TRACE(answer);
    TklPlatformModalDriver::DriveNextFileDialog([typed](TklPlatformFileDialog& dialog) {
      dialog.EnterFileName(typed);
      dialog.PressOk();
    });
    auto question = std::make_shared<std::string>();
    TklPlatformModalDriver::DriveNextForm([question, answer](TklPlatformForm& form) {
      *question = static_cast<TklMessageForm&>(form).ClipboardText();
      dynamic_cast<TklPlatformButton*>(form.FindComponent(answer))->Click();
    });
    const bool yes = std::string(answer) == "Yes";
    EXPECT_EQ(TklPrintJob::Begin(printer_), yes);
    EXPECT_NE(question->find("File <" + Pdf().string() + "> already exists. Overwrite file?"), std::string::npos)
        << *question;
    if (yes) printer_.EndDocument();
    // Both rounds share this line. After No the bytes equal "older" and both sides are true; after
    // Yes they differ and both are false.
    EXPECT_EQ(ReadBytes(Pdf()) == "older", !yes);
  }
  // Each round queued one answer and each question used one up, so nothing may be left.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

// The PDF file the set-up names holds an earlier print: the next job asks
// before replacing it, as a save does. No keeps its bytes and starts no
// job; Yes prints over it.
TEST_F(PrintJobTest, APdfFileNamedInTheSetUpIsWrittenOverOnlyWhenTheUserAgrees) {
  // The set-up already names a file, so no file name is asked for and only the overwrite question
  // gets a hook.
  printer_.Platform().SetOutputFile(Pdf().string());
  std::ofstream(Pdf(), std::ios::binary) << "the first print";
  for (const char* answer : {"No", "Yes"}) {
    SCOPED_TRACE(answer);
    auto question = std::make_shared<std::string>("(none asked)");
    TklPlatformModalDriver::DriveNextForm([question, answer](TklPlatformForm& form) {
      *question = static_cast<TklMessageForm&>(form).ClipboardText();
      dynamic_cast<TklPlatformButton*>(form.FindComponent(answer))->Click();
    });
    const bool yes = std::string(answer) == "Yes";
    EXPECT_EQ(TklPrintJob::Begin(printer_), yes);
    EXPECT_NE(question->find("File <" + Pdf().string() + "> already exists. Overwrite file?"), std::string::npos)
        << *question;
    // A refused overwrite must not leave a job open, or the Begin of the next round would start on
    // top of it.
    EXPECT_EQ(printer_.Platform().IsPrinting(), yes);
    if (yes) printer_.EndDocument();
    EXPECT_EQ(ReadBytes(Pdf()) == "the first print", !yes);
  }
  // Only the Yes round printed, and its single page took the place of the old bytes.
  EXPECT_EQ(PdfPageCount(Pdf()), 1);
  // Unlike a name typed for one job, a file named in the set-up stays there after the job.
  EXPECT_EQ(printer_.Platform().OutputFile(), Pdf().string());
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

TEST_F(PrintJobTest, CancellingTheFileNamePrintsNothingAndSaysNothing) {
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& dialog) { dialog.PressCancel(); });
  // This hook is a probe. Any message from Begin would replace "(none shown)"; as none is
  // expected, the hook stays queued until the fixture clears it.
  auto message = ReadNextMessage();
  EXPECT_FALSE(TklPrintJob::Begin(printer_));
  EXPECT_EQ(*message, "(none shown)");
  EXPECT_FALSE(printer_.Platform().IsPrinting());
  // The file name dialog did appear and was cancelled, so false from Begin is not due to a dialog
  // that never opened.
  EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0);
}

TEST_F(PrintJobTest, AJobThatCannotStartSaysWhyAndLeavesTheSetUp) {
  // The parent folder is never created, so opening a file in it fails whatever rights the user
  // has.
  const std::filesystem::path unwritable = folder_.Path() / "no-such-folder" / "job.pdf";
  printer_.Platform().SetOutputFile(unwritable.string());
  auto message = ReadNextMessage();
  EXPECT_FALSE(TklPrintJob::Begin(printer_));
  // The sentence it always said, then why.
  EXPECT_NE(message->find("The print could not start: the file " + unwritable.string() +
                          " cannot be written. The folder " + unwritable.parent_path().string() +
                          " does not exist."),
            std::string::npos)
      << *message;
  // The failed start leaves the name in the set-up as it was.
  EXPECT_EQ(printer_.Platform().OutputFile(), unwritable.string());

  // A job file that cannot be written: said so, and the set-up (a file
  // still to be named) comes back.
  printer_.Platform().SetPrintToUnnamedFile();
  TklPlatformModalDriver::DriveNextFileDialog([&](TklPlatformFileDialog& dialog) {
    dialog.EnterFileName(unwritable.string());
    dialog.PressOk();
  });
  message = ReadNextMessage();
  EXPECT_FALSE(TklPrintJob::Begin(printer_));
  EXPECT_NE(message->find("cannot be written."), std::string::npos) << *message;
  // The name typed was for this job alone. After the failure the set-up again has no destination
  // but still prints to a file.
  EXPECT_FALSE(printer_.Platform().HasDestination());
  EXPECT_TRUE(printer_.Platform().PrintsToFile());
  // A failed start must not create the missing folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(unwritable.parent_path()));
}

// Each reason the printer gives for a start that failed is worded as the
// print job has always worded it; a file's sentence is followed by why, as
// the folders tell it, else in the system's words.
TEST(PrintJobFailureText, EachReasonOfTheStartHasItsSentence) {
  TemporaryFolder folder;
  const std::filesystem::path plain = folder.Path() / "plain.txt";
  std::ofstream(plain) << "a file, not a folder";
  // Two levels are missing, "gone" and "deeper" inside it. The sentence must name the folder that
  // would hold the file, not the first one missing on the way.
  const std::filesystem::path missing = folder.Path() / "gone" / "deeper";
  // A folder with the name of a PDF file, so that the path exists but cannot be written as a file.
  std::filesystem::create_directories(folder.Path() / "taken.pdf");
  // Nothing stands at this path and its folder exists, so the folders explain nothing. The ending
  // then depends on the error code alone: permission_denied adds "Permission denied.", an empty
  // code adds no words.
  const std::string writable = (folder.Path() / "job.pdf").string();
  struct Case {
    TklLoadError Reason;
    std::string Text;
  };
  const Case cases[] = {
      {TklLoadError::Of(TklLoadFailure::NoDestination, {}),
       "no printer or PDF file is set up (File > Printer Setup)."},
      {TklLoadError::Of(TklLoadFailure::CannotOpen, "Office"), "the printer Office is not available."},
      {TklLoadError::CannotWriteFile((missing / "job.pdf").string(),
                                     std::make_error_code(std::errc::no_such_file_or_directory)),
       "the file " + (missing / "job.pdf").string() + " cannot be written. The folder " + missing.string() +
           " does not exist."},
      {TklLoadError::CannotWriteFile((plain / "job.pdf").string(), std::make_error_code(std::errc::not_a_directory)),
       "the file " + (plain / "job.pdf").string() + " cannot be written. " + plain.string() +
           " is a file, not a folder."},
      {TklLoadError::CannotWriteFile((folder.Path() / "taken.pdf").string(), {}),
       "the file " + (folder.Path() / "taken.pdf").string() + " cannot be written. " +
           (folder.Path() / "taken.pdf").string() + " is a folder, not a file."},
      // Where the folders tell nothing, the system's words.
      {TklLoadError::CannotWriteFile(writable, std::make_error_code(std::errc::permission_denied)),
       "the file " + writable + " cannot be written. Permission denied."},
      {TklLoadError::CannotWriteFile(writable, {}), "the file " + writable + " cannot be written."},
      {TklLoadError::Of(TklLoadFailure::Refused, "Office"), "the printer Office did not accept the job."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TklPrintJob::FailureText(c.Reason), c.Text);
  }
}

TEST(PrinterCanvasColours, LightScreenColoursPrintBlackAndDarkOnesAsTheyAre) {
  struct Case {
    TklColor Screen;
    TklColor Paper;
  };
  // One full channel does not make a colour light enough to change: lime turns black, while red
  // and blue stay. Among the greys, 200 in each channel turns black and ColorGray is kept.
  for (const Case& c : {Case{ColorWhite, ColorBlack}, Case{ColorYellow, ColorBlack}, Case{ColorAqua, ColorBlack},
                        Case{ColorLime, ColorBlack}, Case{MakeColor(200, 200, 200), ColorBlack},
                        Case{ColorBlack, ColorBlack}, Case{ColorRed, ColorRed}, Case{ColorBlue, ColorBlue},
                        Case{ColorGray, ColorGray}, Case{MakeColor(0, 0, 170), MakeColor(0, 0, 170)}}) {
    SCOPED_TRACE(c.Screen);
    EXPECT_EQ(TklPrinterCanvas::OnPaper(c.Screen), c.Paper);
  }
}
