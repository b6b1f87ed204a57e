#pragma once
// The printer as the program sees it: Qt's printer, or a PDF file in its
// place, with its device capabilities in device pixels, the document and
// page calls, and a canvas on the current page while a document is open.
// The device origin is the top-left corner of the printable area; every
// page's canvas starts clipped to that area, so nothing reaches the
// sheet's margins.
//
// Main thread only.

#include "foundation/KelResult.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;
class TklPlatformCanvas;

class TklPlatformPrinter {
 public:
  TklPlatformPrinter();
  ~TklPlatformPrinter();
  TklPlatformPrinter(const TklPlatformPrinter&) = delete;
  TklPlatformPrinter& operator=(const TklPlatformPrinter&) = delete;

  // A PDF file takes the pages in place of the printer; empty returns to
  // the printer.
  void SetOutputFile(const std::string& fileName);
  std::string OutputFile() const;
  // The pages go to a PDF file (named or still to be named).
  bool PrintsToFile() const;
  // Chosen in the set-up: a PDF file whose name is asked when printing.
  void SetPrintToUnnamedFile();
  // The set-up names where the pages go: a named file, or a printer the
  // system offers.
  bool HasDestination() const;
  // A PDF file for the next document only; the set-up comes back when the
  // document ends.
  void SetJobFile(const std::string& fileName);

  // Paper by name ("A4", "A3", "A5", "Letter", "Legal") and orientation.
  static std::vector<std::string> PaperNames();
  std::string PaperName() const;
  void SetPaperName(const std::string& name);
  bool Landscape() const;
  void SetLandscape(bool landscape);
  int Resolution() const;
  void SetResolution(int dotsPerInch);

  // Device capabilities, in device pixels: the whole sheet, the offset of
  // the printable area on it, the pixels per inch and the printable size.
  int PhysicalWidth() const;
  int PhysicalHeight() const;
  int PhysicalOffsetX() const;
  int PhysicalOffsetY() const;
  int PixelsPerInchX() const;
  int PixelsPerInchY() const;
  int HorzRes() const;
  int VertRes() const;

  // Opens a document, or says why the job cannot start, and then none is
  // open: NoDestination when nothing is set up, CannotOpen naming a printer
  // the system does not offer, CannotWrite naming a file that cannot be
  // written (with the system's words when it gives them), Refused naming a
  // printer that did not accept the job. Nothing to do while one is open.
  TklResult<> BeginDocument();
  // Nothing without an open document.
  void EndDocument();
  bool NewPage();
  bool IsPrinting() const { return canvas_ != nullptr; }
  bool IsAborted() const;
  // The canvas on the current page; none outside a document.
  TklPlatformCanvas* Canvas() const { return canvas_.get(); }

  // The printers the system offers, by name; the current one's name.
  static std::vector<std::string> PrinterNames();
  std::string PrinterName() const;
  void SetPrinterName(const std::string& name);

  QPrinter* Printer() const { return printer_.get(); }

 private:
  void EndJobFile();
  void ClipToPrintableArea();

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<TklPlatformCanvas> canvas_;
  bool unnamedFile_ = false;
  // While a job file is in use: the set-up's file and whether it was a file.
  bool jobFile_ = false;
  std::string setupFile_;
  bool setupUnnamed_ = false;
};

// The printer set-up form: where the pages go (one of the system's
// printers, or a PDF file, named here or when printing), the paper and the
// orientation. OK applies the choice to the printer; Cancel leaves it as it
// was. Tests drive it through TklPlatformModalDriver::DriveNextPrinterSetup:
// the fields are set while it shows, then a button is pressed.
class TklPlatformPrinterSetupDialog {
 public:
  // The entry of the printer list that stands for a PDF file.
  static constexpr const char* kPdfFile = "PDF File";

  explicit TklPlatformPrinterSetupDialog(TklPlatformPrinter& printer) : printer_(printer) {}
  // True when the user confirmed the set-up.
  bool Execute();
  // Asked of a PDF file's name when OK is pressed: false keeps the form
  // open, the name selected to mend (the check tells the user why). Without
  // a check every name is taken.
  using FileCheck = std::function<bool(const std::string& fileName)>;
  void SetFileCheck(FileCheck check) { check_ = std::move(check); }
  TklPlatformPrinter& Printer() const { return printer_; }

  // While shown: the entries of the printer list (the system's printers,
  // then kPdfFile), the fields and the buttons. A name the list or the
  // paper list does not hold is refused (false).
  std::vector<std::string> Destinations() const;
  std::string Destination() const;
  bool ChooseDestination(const std::string& name);
  // The PDF file's name; enabled only for kPdfFile.
  std::string FileName() const;
  bool FileNameEnabled() const;
  void EnterFileName(const std::string& name);
  std::string Paper() const;
  bool ChoosePaper(const std::string& name);
  bool Landscape() const;
  void ChooseLandscape(bool landscape);
  void PressOk();
  void PressCancel();
  // The shown form's widget (for looking at it on the screen); nil when
  // not shown.
  void* Widget() const { return dialog_; }

 private:
  TklPlatformPrinter& printer_;
  FileCheck check_;
  void* dialog_ = nullptr;  // the shown form, a QDialog
};
