#pragma once
// Starting a print as the user meets it. When the printer set-up names
// neither a printer nor a PDF file (a machine without a printer), the user
// names a PDF file for this job; Cancel there prints nothing and says
// nothing. A job that still cannot start says why in a message, never
// nothing. The document then runs on the printer as usual and ends with
// TklPrinter::EndDocument.
//
// Windowed: shows a save dialog and a message. Main thread only.

#include <string>

class TklPrinter;
struct TklLoadError;

class TklPrintJob {
 public:
  static void StartModule();
  static void StopModule();

  // True when the document is open. A PDF file named in the set-up that
  // exists already is written over only when the user agrees, as one named
  // for the job is; No prints nothing. A file in the program's Library
  // folder is refused.
  static bool Begin(TklPrinter& printer);
  // Why a document did not start, as the message says it: for a file that
  // cannot be written, its sentence and then why (WhyFileCannotBeWritten,
  // else the system's words).
  static std::string FailureText(const TklLoadError& reason);
  // Why a PDF file cannot be written where it is named, as its folders
  // tell: "The folder ... does not exist.", a file where a folder should
  // be, or a folder of the file's name; empty when none of these.
  static std::string WhyFileCannotBeWritten(const std::string& fileName);
  // The PDF file named in Printer Setup: true when it can be written
  // there, as far as its folders tell; otherwise the user is told why (in
  // a message and the transcript) and the set-up stays open to mend it.
  static bool AcceptSetupFile(const std::string& fileName);
  // The folder the last PDF file was named in; the next file is asked there.
  static const std::string& LastFolder();
};
