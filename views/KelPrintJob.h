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

  // True when the document is open.
  static bool Begin(TklPrinter& printer);
  // Why a document did not start, as the message says it.
  static std::string FailureText(const TklLoadError& reason);
  // The folder the last PDF file was named in; the next file is asked there.
  static const std::string& LastFolder();
};
