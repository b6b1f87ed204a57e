#pragma once
// The printer as the program sees it: Qt's printer, or a PDF file in its
// place, with its device capabilities in device pixels, the document and
// page calls, and a canvas on the current page while a document is open.
// The device origin is the top-left corner of the printable area.
//
// Main thread only.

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

  // False when the job cannot start; then no document is open.
  bool BeginDocument();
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
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<TklPlatformCanvas> canvas_;
};

// The page set-up dialog over the printer. Tests drive it through
// TklPlatformModalDriver::DriveNextPrinterSetup.
class TklPlatformPrinterSetupDialog {
 public:
  explicit TklPlatformPrinterSetupDialog(TklPlatformPrinter& printer) : printer_(printer) {}
  // True when the user confirmed the set-up.
  bool Execute();
  // While shown: the buttons.
  void PressOk();
  void PressCancel();
  TklPlatformPrinter& Printer() const { return printer_; }

 private:
  TklPlatformPrinter& printer_;
  void* dialog_ = nullptr;  // the shown QDialog
};
