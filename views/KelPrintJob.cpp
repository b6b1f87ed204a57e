/*
 * Opens the print document and turns a failed start into a message the user can read. Begin first
 * settles where the print goes, asking for a PDF file when the set-up has no destination or
 * confirming the overwrite of a set-up file, and then starts the document. A failure passes
 * through FailureText, which for an unwritable file looks at the folders on its path;
 * AcceptSetupFile applies the same folder check to a file name from the set-up. The texts and the
 * last used folder sit in one static record that StartModule fills and StopModule clears, and
 * English constants stand in while no text is registered.
 */
#include "views/KelPrintJob.h"

#include "foundation/KelLoadError.h"
#include "foundation/KelPlaceholders.h"
#include "foundation/KelResult.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformPrinter.h"
#include "ui/KelMessageDialog.h"
#include "views/KelCADComponentFrame.h"
#include "views/KelPrinter.h"

#include <filesystem>

namespace {

// The text pointers are null before StartModule and after StopModule, and JobText covers both
// cases. LastFolder shares the record, so stopping the module forgets it too.
struct PrintJobTexts {
  TklText* Title = nullptr;
  TklText* Filter = nullptr;
  TklText* NotStarted = nullptr;
  TklText* NoDestination = nullptr;
  TklText* PrinterUnavailable = nullptr;
  TklText* FileNotWritable = nullptr;
  TklText* Refused = nullptr;
  TklText* FolderMissing = nullptr;
  TklText* NotAFolder = nullptr;
  TklText* IsAFolder = nullptr;
  TklText* SetupFileRefused = nullptr;
  std::string LastFolder;
};

PrintJobTexts& JobTexts() {
  static PrintJobTexts texts;
  return texts;
}

constexpr const char* kJobFileTitle = "Print to PDF File";
constexpr const char* kJobFileFilter = "PDF File (*.pdf)|*.pdf";
constexpr const char* kJobNotStarted = "The print could not start: %s1";
// This and the next three reasons follow the colon of the sentence above, hence the lower case:
// "The print could not start: the printer X is not available."
constexpr const char* kJobNoDestination = "no printer or PDF file is set up (File > Printer Setup).";
constexpr const char* kJobPrinterUnavailable = "the printer %s1 is not available.";
constexpr const char* kJobFileNotWritable = "the file %s1 cannot be written.";
constexpr const char* kJobRefused = "the printer %s1 did not accept the job.";
constexpr const char* kFolderMissing = "The folder %s1 does not exist.";
constexpr const char* kNotAFolder = "%s1 is a file, not a folder.";
constexpr const char* kIsAFolder = "%s1 is a folder, not a file.";
constexpr const char* kSetupFileRefused = "The PDF File %s1 cannot be written.";

std::string JobText(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

// The user names the PDF file of this job; false when cancelled.
bool AskJobFile(TklPlatformPrinter& platform) {
  TklPlatformSaveDialog dialog(nullptr);
  dialog.SetTitle(JobText(JobTexts().Title, kJobFileTitle));
  dialog.SetFilter(JobText(JobTexts().Filter, kJobFileFilter));
  dialog.SetDefaultExt("pdf");
  if (!JobTexts().LastFolder.empty()) dialog.SetInitialDir(JobTexts().LastFolder);
  // A file of that name is written over only when the user agrees, and
  // never one of the program's Library.
  if (!TklCADComponentFrame::ChooseFileToWrite(dialog)) return false;
  // Reached only once a file is chosen, so a cancelled dialog leaves the remembered folder as it
  // was.
  JobTexts().LastFolder = std::filesystem::path(dialog.FileName()).parent_path().string();
  platform.SetJobFile(dialog.FileName());
  return true;
}

}  // namespace

void TklPrintJob::StartModule() {
  PrintJobTexts& texts = JobTexts();
  texts.Title = CurrentTextClass::CreateText("PRINT_TO_PDF_FILE_STR", kJobFileTitle);
  texts.Filter = CurrentTextClass::CreateText("PDF_FILE_FILTER_STR", kJobFileFilter);
  texts.NotStarted = CurrentTextClass::CreateText("PRINT_NOT_STARTED_STR", kJobNotStarted);
  texts.NoDestination = CurrentTextClass::CreateText("PRINT_NO_DESTINATION_STR", kJobNoDestination);
  texts.PrinterUnavailable = CurrentTextClass::CreateText("PRINT_PRINTER_UNAVAILABLE_STR", kJobPrinterUnavailable);
  texts.FileNotWritable = CurrentTextClass::CreateText("PRINT_FILE_NOT_WRITABLE_STR", kJobFileNotWritable);
  texts.Refused = CurrentTextClass::CreateText("PRINT_REFUSED_STR", kJobRefused);
  texts.FolderMissing = CurrentTextClass::CreateText("PRINT_FOLDER_MISSING_STR", kFolderMissing);
  texts.NotAFolder = CurrentTextClass::CreateText("PRINT_NOT_A_FOLDER_STR", kNotAFolder);
  texts.IsAFolder = CurrentTextClass::CreateText("PRINT_FILE_IS_FOLDER_STR", kIsAFolder);
  texts.SetupFileRefused = CurrentTextClass::CreateText("PRINT_SETUP_FILE_REFUSED_STR", kSetupFileRefused);
}

void TklPrintJob::StopModule() { JobTexts() = {}; }

const std::string& TklPrintJob::LastFolder() { return JobTexts().LastFolder; }

// A set-up that prints to a printer goes straight to the start, without a question. When the user
// cancels the dialog or declines to overwrite, the method returns false without starting the
// document; a start that fails shows its reason.
bool TklPrintJob::Begin(TklPrinter& printer) {
  TklPlatformPrinter& platform = printer.Platform();
  if (!platform.HasDestination()) {
    if (!AskJobFile(platform)) return false;
  } else if (platform.PrintsToFile() && !TklCADComponentFrame::ConfirmOverwriteFile(platform.OutputFile())) {
    // The set-up's file is the user's too: an earlier print in it is
    // replaced only when asked, as a save's file is.
    return false;
  }
  const TklResult<> begun = printer.BeginDocument();
  if (begun) return true;
  // The job file, if one was asked, goes with the job.
  printer.EndDocument();
  const std::string text =
      FormatPlaceholders(JobText(JobTexts().NotStarted, kJobNotStarted), FailureText(begun.Reason()));
  ShowFailureMessage(text);
  return false;
}

// An empty result means that the folders explain nothing, not that a write will succeed: access
// rights and locks are not tested here.
std::string TklPrintJob::WhyFileCannotBeWritten(const std::string& fileName) {
  const PrintJobTexts& texts = JobTexts();
  const std::filesystem::path file(fileName);
  // A bare name such as out.pdf has no parent path and stands for a file in the current folder.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  // The overloads taking an error code do not throw on a file system error; a path that cannot be
  // examined counts as not there.
  std::error_code error;
  if (std::filesystem::is_directory(file, error))
    return FormatPlaceholders(JobText(texts.IsAFolder, kIsAFolder), fileName);
  // The nearest of the folders above the file that is there: the file's own
  // folder, else the first one missing lies below it.
  std::filesystem::path existing = folder;
  // Climbs until a path exists or has no different parent. The comparison with the parent is
  // needed because a root is its own parent and would otherwise loop for ever.
  while (!std::filesystem::exists(existing, error) && existing.has_parent_path() && existing.parent_path() != existing)
    existing = existing.parent_path();
  // A file in the middle of the path stops the climb: when /a/b is a file, /a/b/c/out.pdf is
  // answered with /a/b.
  if (std::filesystem::exists(existing, error) && !std::filesystem::is_directory(existing, error))
    return FormatPlaceholders(JobText(texts.NotAFolder, kNotAFolder), existing.string());
  // A climb that moved up means the file's own folder is missing. With only /a present,
  // /a/b/c/out.pdf names /a/b/c, the folder the user typed, rather than /a/b.
  if (existing != folder) return FormatPlaceholders(JobText(texts.FolderMissing, kFolderMissing), folder.string());
  return {};
}

bool TklPrintJob::AcceptSetupFile(const std::string& fileName) {
  // A Library file is turned down before its folders are looked at, and no second message is added
  // here.
  if (TklCADComponentFrame::RefuseLibraryFile(fileName)) return false;
  const std::string why = WhyFileCannotBeWritten(fileName);
  if (why.empty()) return true;
  const std::string text =
      FormatPlaceholders(JobText(JobTexts().SetupFileRefused, kSetupFileRefused), fileName) + " " + why;
  ShowFailureMessage(text);
  return false;
}

std::string TklPrintJob::FailureText(const TklLoadError& reason) {
  const PrintJobTexts& texts = JobTexts();
  switch (reason.Failure) {
    case TklLoadFailure::NoDestination:
      return JobText(texts.NoDestination, kJobNoDestination);
    case TklLoadFailure::CannotOpen:
      return FormatPlaceholders(JobText(texts.PrinterUnavailable, kJobPrinterUnavailable), reason.Subject);
    case TklLoadFailure::CannotWrite: {
      // The sentence as it always was, then why: what the folders tell,
      // else the system's words.
      const std::string text = FormatPlaceholders(JobText(texts.FileNotWritable, kJobFileNotWritable), reason.Subject);
      std::string why = WhyFileCannotBeWritten(reason.Subject);
      // The system's detail is used only when the folders give no reason, and gets a full stop to
      // end the sentence.
      if (why.empty() && !reason.Detail.empty()) why = reason.Detail + ".";
      return why.empty() ? text : text + " " + why;
    }
    case TklLoadFailure::Refused:
      return FormatPlaceholders(JobText(texts.Refused, kJobRefused), reason.Subject);
    default:
      // No other reason stops a start; its own words then.
      return reason.Text();
  }
}
