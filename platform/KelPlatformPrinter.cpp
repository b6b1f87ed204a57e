#include "platform/KelPlatformPrinter.h"

#include "platform/KelPlatformCanvas.h"
#include "platform/KelPlatformDrivenDialog.h"
#include "platform/KelPlatformModalDriver.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>


TklPlatformPrinter::TklPlatformPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

TklPlatformPrinter::~TklPlatformPrinter() { EndDocument(); }

void TklPlatformPrinter::SetOutputFile(const std::string& fileName) {
  printer_->setOutputFormat(fileName.empty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
  printer_->setOutputFileName(QString::fromStdString(fileName));
}

std::string TklPlatformPrinter::OutputFile() const { return printer_->outputFileName().toStdString(); }

int TklPlatformPrinter::Resolution() const { return printer_->resolution(); }

void TklPlatformPrinter::SetResolution(int dotsPerInch) { printer_->setResolution(dotsPerInch); }

int TklPlatformPrinter::PhysicalWidth() const { return qRound(printer_->paperRect(QPrinter::DevicePixel).width()); }

int TklPlatformPrinter::PhysicalHeight() const { return qRound(printer_->paperRect(QPrinter::DevicePixel).height()); }

int TklPlatformPrinter::PhysicalOffsetX() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).left()); }

int TklPlatformPrinter::PhysicalOffsetY() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).top()); }

int TklPlatformPrinter::PixelsPerInchX() const { return printer_->logicalDpiX(); }

int TklPlatformPrinter::PixelsPerInchY() const { return printer_->logicalDpiY(); }

int TklPlatformPrinter::HorzRes() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).width()); }

int TklPlatformPrinter::VertRes() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).height()); }

bool TklPlatformPrinter::BeginDocument() {
  if (canvas_) return true;
  // The painter begins the job; a printer that cannot start leaves it
  // inactive, and then there is no document.
  auto canvas = std::make_unique<TklPlatformCanvas>(static_cast<QPaintDevice&>(*printer_));
  if (!canvas->IsActive()) return false;
  canvas_ = std::move(canvas);
  return true;
}

void TklPlatformPrinter::EndDocument() { canvas_.reset(); }

bool TklPlatformPrinter::NewPage() { return canvas_ && printer_->newPage(); }

bool TklPlatformPrinter::IsAborted() const { return printer_->printerState() == QPrinter::Aborted; }

std::vector<std::string> TklPlatformPrinter::PrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  return names;
}

std::string TklPlatformPrinter::PrinterName() const { return printer_->printerName().toStdString(); }

void TklPlatformPrinter::SetPrinterName(const std::string& name) { printer_->setPrinterName(QString::fromStdString(name)); }

bool TklPlatformPrinterSetupDialog::Execute() {
  QPageSetupDialog dialog(printer_.Printer(), QApplication::activeWindow());
  std::function<void()> driven;
  if (auto hook = TklPlatformModalDriver::TakePrinterSetupHook()) driven = [this, hook] { hook(*this); };
  dialog_ = &dialog;
  struct Forget {
    void*& Dialog;
    ~Forget() { Dialog = nullptr; }
  } forget{dialog_};
  const int result = ExecDrivenDialog(dialog, driven);
  return result == QDialog::Accepted;
}

void TklPlatformPrinterSetupDialog::PressOk() {
  if (dialog_) static_cast<QDialog*>(dialog_)->accept();
}

void TklPlatformPrinterSetupDialog::PressCancel() {
  if (dialog_) static_cast<QDialog*>(dialog_)->reject();
}
