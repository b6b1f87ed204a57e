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

struct PrintJobTexts {
  TklText* Title = nullptr;
  TklText* Filter = nullptr;
  TklText* NotStarted = nullptr;
  TklText* NoDestination = nullptr;
  TklText* PrinterUnavailable = nullptr;
  TklText* FileNotWritable = nullptr;
  TklText* Refused = nullptr;
  std::string LastFolder;
};

PrintJobTexts& JobTexts() {
  static PrintJobTexts texts;
  return texts;
}

constexpr const char* kJobFileTitle = "Print to PDF File";
constexpr const char* kJobFileFilter = "PDF File (*.pdf)|*.pdf";
constexpr const char* kJobNotStarted = "The print could not start: %s1";
constexpr const char* kJobNoDestination = "no printer or PDF file is set up (File > Printer Setup).";
constexpr const char* kJobPrinterUnavailable = "the printer %s1 is not available.";
constexpr const char* kJobFileNotWritable = "the file %s1 cannot be written.";
constexpr const char* kJobRefused = "the printer %s1 did not accept the job.";

std::string JobText(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

// The user names the PDF file of this job; false when cancelled.
bool AskJobFile(TklPlatformPrinter& platform) {
  TklPlatformSaveDialog dialog(nullptr);
  dialog.SetTitle(JobText(JobTexts().Title, kJobFileTitle));
  dialog.SetFilter(JobText(JobTexts().Filter, kJobFileFilter));
  dialog.SetDefaultExt("pdf");
  if (!JobTexts().LastFolder.empty()) dialog.SetInitialDir(JobTexts().LastFolder);
  // A file of that name is written over only when the user agrees.
  if (!dialog.Execute() || dialog.FileName().empty() || !TklCADComponentFrame::ConfirmOverwriteFile(dialog.FileName()))
    return false;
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
}

void TklPrintJob::StopModule() { JobTexts() = {}; }

const std::string& TklPrintJob::LastFolder() { return JobTexts().LastFolder; }

bool TklPrintJob::Begin(TklPrinter& printer) {
  TklPlatformPrinter& platform = printer.Platform();
  if (!platform.HasDestination() && !AskJobFile(platform)) return false;
  const TklResult<> begun = printer.BeginDocument();
  if (begun) return true;
  // The job file, if one was asked, goes with the job.
  printer.EndDocument();
  ShowMessageDialog(FormatPlaceholders(JobText(JobTexts().NotStarted, kJobNotStarted), FailureText(begun.Reason())),
                    TklMessageType::Error, MessageButtonOK);
  return false;
}

std::string TklPrintJob::FailureText(const TklLoadError& reason) {
  const PrintJobTexts& texts = JobTexts();
  switch (reason.Failure) {
    case TklLoadFailure::NoDestination:
      return JobText(texts.NoDestination, kJobNoDestination);
    case TklLoadFailure::CannotOpen:
      return FormatPlaceholders(JobText(texts.PrinterUnavailable, kJobPrinterUnavailable), reason.Subject);
    case TklLoadFailure::CannotWrite:
      return FormatPlaceholders(JobText(texts.FileNotWritable, kJobFileNotWritable), reason.Subject);
    case TklLoadFailure::Refused:
      return FormatPlaceholders(JobText(texts.Refused, kJobRefused), reason.Subject);
    default:
      // No other reason stops a start; its own words then.
      return reason.Text();
  }
}
