/*
 * Prints through a QPrinter to a real printer or a PDF file, and lets the user choose between them
 * in a form. BeginDocument checks the destination and then creates a canvas, whose existence is
 * what marks a document as open. EndDocument drops the canvas, which finishes the job, and then
 * undoes a one-time job file. The form is filled from the printer's state and changes only its own
 * fields until OK, when Execute writes them back through Apply. The dialog's accessors reach the
 * form through dialog_, which is set only while Execute runs.
 */
#include "platform/KelPlatformPrinter.h"

#include "platform/KelPlatformCanvas.h"
#include "platform/KelPlatformDrivenDialog.h"
#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformModalDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

namespace {

// The order here is the order of the form's paper list, and the first entry is the one the form
// shows when the printer's paper is not in the table.
constexpr std::array<std::pair<const char*, QPageSize::PageSizeId>, 5> kPrinterPapers{{{"A4", QPageSize::A4},
                                                                              {"A3", QPageSize::A3},
                                                                              {"A5", QPageSize::A5},
                                                                              {"Letter", QPageSize::Letter},
                                                                              {"Legal", QPageSize::Legal}}};

// Qt does not say why its PDF file could not be opened: the system is asked
// whether the folder can take a file and the file can be written. Clear when
// it sees no reason.
std::error_code WhyPrintFileCannotBeWritten(const std::string& fileName) {
  const std::filesystem::path file(fileName);
  // A bare name such as "plan.pdf" has no parent path, so the current folder is tested.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  errno = 0;
  // Creating a file needs both write and search permission on its folder.
  const bool folderRefuses = ::access(folder.c_str(), W_OK | X_OK) != 0;
  // A file that does not exist yet is no reason to refuse, so its write permission is tested only
  // once F_OK succeeds. In both refusing cases the last access call is the one that failed, so
  // errno holds its reason when it is read below.
  const bool fileRefuses = !folderRefuses && ::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0;
  return folderRefuses || fileRefuses ? std::error_code(errno, std::generic_category()) : std::error_code();
}

}  // namespace


TklPlatformPrinter::TklPlatformPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

// Finishes an open job while the QPrinter it paints on still exists.
TklPlatformPrinter::~TklPlatformPrinter() { EndDocument(); }

void TklPlatformPrinter::SetOutputFile(const std::string& fileName) {
  unnamedFile_ = false;
  // The format is set outright and not left to the file's suffix, so a name without ".pdf" still
  // gives a PDF.
  printer_->setOutputFormat(fileName.empty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
  printer_->setOutputFileName(QString::fromStdString(fileName));
}

bool TklPlatformPrinter::PrintsToFile() const {
  return unnamedFile_ || printer_->outputFormat() == QPrinter::PdfFormat;
}

void TklPlatformPrinter::SetPrintToUnnamedFile() {
  SetOutputFile("");
  // Must follow SetOutputFile, which clears the flag. The QPrinter itself is then in native format
  // with no file, and only this flag makes PrintsToFile true.
  unnamedFile_ = true;
}

bool TklPlatformPrinter::HasDestination() const {
  // A PDF still without a name is no destination: BeginDocument refuses until SetJobFile or
  // SetOutputFile gives one.
  if (PrintsToFile()) return !unnamedFile_ && !printer_->outputFileName().isEmpty();
  const QString name = printer_->printerName();
  // The system is asked on each call, so a chosen printer that has since been removed no longer
  // counts.
  return !name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name);
}

void TklPlatformPrinter::SetJobFile(const std::string& fileName) {
  // Only the first job file saves the set-up. With "a.pdf" set up, job files "b.pdf" and then
  // "c.pdf" still lead back to "a.pdf"; saving on the second call would have kept "b.pdf".
  if (!jobFile_) {
    setupUnnamed_ = unnamedFile_;
    // A real printer is saved as an empty name, which SetOutputFile turns back into native output.
    setupFile_ = printer_->outputFormat() == QPrinter::PdfFormat ? OutputFile() : std::string();
  }
  SetOutputFile(fileName);
  jobFile_ = true;
}

void TklPlatformPrinter::EndJobFile() {
  if (!jobFile_) return;
  jobFile_ = false;
  if (setupUnnamed_) SetPrintToUnnamedFile();
  else SetOutputFile(setupFile_);
}

std::vector<std::string> TklPlatformPrinter::PaperNames() {
  std::vector<std::string> names;
  for (const auto& [name, id] : kPrinterPapers) names.emplace_back(name);
  return names;
}

std::string TklPlatformPrinter::PaperName() const {
  const QPageSize::PageSizeId current = printer_->pageLayout().pageSize().id();
  for (const auto& [name, id] : kPrinterPapers)
    if (id == current) return name;
  // A paper outside the table is given by Qt's own name for it, which SetPaperName does not know.
  return printer_->pageLayout().pageSize().name().toStdString();
}

// A name that is not in the table leaves the paper as it is.
void TklPlatformPrinter::SetPaperName(const std::string& name) {
  for (const auto& [paper, id] : kPrinterPapers)
    if (name == paper) printer_->setPageSize(QPageSize(id));
}

bool TklPlatformPrinter::Landscape() const {
  return printer_->pageLayout().orientation() == QPageLayout::Landscape;
}

void TklPlatformPrinter::SetLandscape(bool landscape) {
  printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

std::string TklPlatformPrinter::OutputFile() const { return printer_->outputFileName().toStdString(); }

int TklPlatformPrinter::Resolution() const { return printer_->resolution(); }

void TklPlatformPrinter::SetResolution(int dotsPerInch) { printer_->setResolution(dotsPerInch); }

// paperRect is the whole sheet and pageRect its printable part, both in pixels at the current
// resolution. At 600 dots per inch, a left margin of a quarter inch makes PhysicalOffsetX 150.
int TklPlatformPrinter::PhysicalWidth() const { return qRound(printer_->paperRect(QPrinter::DevicePixel).width()); }

int TklPlatformPrinter::PhysicalHeight() const { return qRound(printer_->paperRect(QPrinter::DevicePixel).height()); }

int TklPlatformPrinter::PhysicalOffsetX() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).left()); }

int TklPlatformPrinter::PhysicalOffsetY() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).top()); }

int TklPlatformPrinter::PixelsPerInchX() const { return printer_->logicalDpiX(); }

int TklPlatformPrinter::PixelsPerInchY() const { return printer_->logicalDpiY(); }

int TklPlatformPrinter::HorzRes() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).width()); }

int TklPlatformPrinter::VertRes() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).height()); }

TklResult<> TklPlatformPrinter::BeginDocument() {
  if (canvas_) return {};
  if (!HasDestination()) {
    // A printer that has a name but is not offered by the system is reported by that name; an
    // unnamed PDF or no printer at all is NoDestination.
    if (!PrintsToFile() && !printer_->printerName().isEmpty())
      return TklLoadError::Of(TklLoadFailure::CannotOpen, PrinterName());
    return TklLoadError::Of(TklLoadFailure::NoDestination, {});
  }
  // The painter begins the job; a printer that cannot start leaves it
  // inactive, and then there is no document.
  auto canvas = std::make_unique<TklPlatformCanvas>(static_cast<QPaintDevice&>(*printer_));
  // On failure the local canvas is dropped and canvas_ stays null, so IsPrinting remains false.
  // The reason for a file is looked up only now, after Qt has failed to open it.
  if (!canvas->IsActive()) {
    if (PrintsToFile()) return TklLoadError::CannotWriteFile(OutputFile(), WhyPrintFileCannotBeWritten(OutputFile()));
    return TklLoadError::Of(TklLoadFailure::Refused, PrinterName());
  }
  canvas_ = std::move(canvas);
  ClipToPrintableArea();
  return {};
}

// The painter would reach the margins of the sheet (a PDF page has no
// unprintable border): each page is kept to its printable area.
void TklPlatformPrinter::ClipToPrintableArea() {
  if (canvas_) canvas_->SetClipRect(0, 0, HorzRes(), VertRes());
}

void TklPlatformPrinter::EndDocument() {
  // The canvas goes first because Qt refuses to change a printer's output while it is printing.
  // The job file is undone even when no document was open, so this call also brings the set-up
  // back after a BeginDocument that failed.
  canvas_.reset();
  EndJobFile();
}

bool TklPlatformPrinter::NewPage() {
  // When the printer cannot start a page, the canvas stays and the document remains open until
  // EndDocument.
  if (!canvas_ || !printer_->newPage()) return false;
  ClipToPrintableArea();
  return true;
}

bool TklPlatformPrinter::IsAborted() const { return printer_->printerState() == QPrinter::Aborted; }

std::vector<std::string> TklPlatformPrinter::PrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  return names;
}

std::string TklPlatformPrinter::PrinterName() const { return printer_->printerName().toStdString(); }

void TklPlatformPrinter::SetPrinterName(const std::string& name) { printer_->setPrinterName(QString::fromStdString(name)); }

namespace {

// The form: where the pages go, the PDF file's name, the paper and the
// orientation, OK and Cancel.
class PrinterSetupForm : public QDialog {
 public:
  PrinterSetupForm(TklPlatformPrinter& printer, TklPlatformPrinterSetupDialog::FileCheck check, QWidget* parent)
      : QDialog(parent), check_(std::move(check)) {
    setObjectName("PrinterSetupForm");
    setWindowTitle("Printer Setup");
    auto* layout = new QFormLayout(this);
    Destination = new QComboBox(this);
    Destination->setObjectName("PrinterComboBox");
    for (const std::string& name : TklPlatformPrinter::PrinterNames()) Destination->addItem(QString::fromStdString(name));
    // The PDF entry must stay last: IsFile and the initial selection find it by position, not by
    // its text.
    Destination->addItem(TklPlatformPrinterSetupDialog::kPdfFile);
    layout->addRow("&Printer:", Destination);
    File = new QLineEdit(this);
    File->setObjectName("FileNameEdit");
    File->setPlaceholderText("asked when printing");
    // The field is wide enough for its hint, which says what an empty name
    // means: its text, the field's frame, the two pixels it keeps each
    // side of its text and a little room for the cursor.
    QStyleOptionFrame frame;
    frame.initFrom(File);
    const int frameWidth = File->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, File);
    // With a hint 120 pixels wide and a frame of 2, the minimum is 120 + 4 + 4 + 8 = 136.
    File->setMinimumWidth(File->fontMetrics().horizontalAdvance(File->placeholderText()) + 2 * frameWidth + 4 + 8);
    layout->addRow("PDF &File:", File);
    Paper = new QComboBox(this);
    Paper->setObjectName("PaperComboBox");
    for (const std::string& name : TklPlatformPrinter::PaperNames()) Paper->addItem(QString::fromStdString(name));
    layout->addRow("P&aper:", Paper);
    Portrait = new QRadioButton("P&ortrait", this);
    Portrait->setObjectName("PortraitRadioButton");
    Landscape = new QRadioButton("&Landscape", this);
    Landscape->setObjectName("LandscapeRadioButton");
    layout->addRow("Orientation:", Portrait);
    layout->addRow("", Landscape);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Destination, &QComboBox::currentIndexChanged, this, [this] { File->setEnabled(IsFile()); });

    // The printer's set-up as it stands.
    const int named = Destination->findText(QString::fromStdString(printer.PrinterName()));
    // With two printers the list has three entries and PDF is index 2. It is also chosen when the
    // printer's current name is not in the list.
    Destination->setCurrentIndex(printer.PrintsToFile() || named < 0 ? Destination->count() - 1 : named);
    File->setText(QString::fromStdString(printer.PrintsToFile() ? printer.OutputFile() : std::string()));
    // Set here as well because the combo box signals only a change of index: if PDF is the sole
    // entry, it is already current and no signal comes.
    File->setEnabled(IsFile());
    // findText gives -1 for a paper that is not listed, which becomes 0, the first entry.
    Paper->setCurrentIndex(std::max(0, Paper->findText(QString::fromStdString(printer.PaperName()))));
    (printer.Landscape() ? Landscape : Portrait)->setChecked(true);
  }
  bool IsFile() const { return Destination->currentIndex() == Destination->count() - 1; }

  // A named PDF file the check refuses keeps the form open on the name.
  void accept() override {
    const QString name = File->text().trimmed();
    // A printer, an empty name or a missing check needs no question and counts as taken. Otherwise
    // taken starts false, so the form closes only if the check answers true.
    bool taken = !(IsFile() && !name.isEmpty() && check_);
    if (!taken) RunFromEventLoop([&] { taken = check_(name.toStdString()); });
    if (!taken) {
      File->setFocus();
      File->selectAll();
      return;
    }
    QDialog::accept();
  }

  // Writes the form's choice to the printer; Execute calls it only after OK.
  void Apply(TklPlatformPrinter& printer) const {
    if (!IsFile()) {
      // The empty name leaves PDF output and also clears unnamedFile_, which SetPrinterName does
      // not touch.
      printer.SetOutputFile("");
      printer.SetPrinterName(Destination->currentText().toStdString());
    } else if (File->text().trimmed().isEmpty()) {
      printer.SetPrintToUnnamedFile();
    } else {
      printer.SetOutputFile(File->text().trimmed().toStdString());
    }
    printer.SetPaperName(Paper->currentText().toStdString());
    printer.SetLandscape(Landscape->isChecked());
  }

  // The form is the parent of these widgets and deletes them; the dialog class reads and sets them
  // directly.
  QComboBox* Destination;
  QLineEdit* File;
  QComboBox* Paper;
  QRadioButton* Portrait;
  QRadioButton* Landscape;

 private:
  TklPlatformPrinterSetupDialog::FileCheck check_;
};

// The pointer must be one that Execute stored from a PrinterSetupForm; the cast checks nothing, so
// callers test for null first.
PrinterSetupForm* SetupForm(void* dialog) { return static_cast<PrinterSetupForm*>(dialog); }

}  // namespace

bool TklPlatformPrinterSetupDialog::Execute() {
  PrinterSetupForm dialog(printer_, check_, QApplication::activeWindow());
  std::function<void()> driven;
  // A hook, when one was set, is handed this dialog object and so works the form through the same
  // public calls that need dialog_, which is set before the form runs.
  if (auto hook = TklPlatformModalDriver::TakePrinterSetupHook()) driven = [this, hook] { hook(*this); };
  dialog_ = &dialog;
  // Declared after the form, so it is destroyed before it: on every way out, an exception
  // included, dialog_ is null before the form is gone.
  struct Forget {
    void*& Dialog;
    ~Forget() { Dialog = nullptr; }
  } forget{dialog_};
  const int result = ExecDrivenDialog(dialog, driven);
  // Cancel returns before Apply, so the printer is untouched.
  if (result != QDialog::Accepted) return false;
  dialog.Apply(printer_);
  return true;
}

std::vector<std::string> TklPlatformPrinterSetupDialog::Destinations() const {
  std::vector<std::string> names;
  if (!dialog_) return names;
  for (int i = 0; i < SetupForm(dialog_)->Destination->count(); ++i)
    names.push_back(SetupForm(dialog_)->Destination->itemText(i).toStdString());
  return names;
}

std::string TklPlatformPrinterSetupDialog::Destination() const {
  return dialog_ ? SetupForm(dialog_)->Destination->currentText().toStdString() : std::string();
}

bool TklPlatformPrinterSetupDialog::ChooseDestination(const std::string& name) {
  if (!dialog_) return false;
  const int index = SetupForm(dialog_)->Destination->findText(QString::fromStdString(name));
  if (index < 0) return false;
  // The change of index also enables or disables the file name field, through the form's
  // connection.
  SetupForm(dialog_)->Destination->setCurrentIndex(index);
  return true;
}

std::string TklPlatformPrinterSetupDialog::FileName() const {
  return dialog_ ? SetupForm(dialog_)->File->text().toStdString() : std::string();
}

bool TklPlatformPrinterSetupDialog::FileNameEnabled() const { return dialog_ && SetupForm(dialog_)->File->isEnabled(); }

void TklPlatformPrinterSetupDialog::EnterFileName(const std::string& name) {
  // The text is set even while the field is disabled; with a printer chosen, accept and Apply
  // ignore it.
  if (dialog_) SetupForm(dialog_)->File->setText(QString::fromStdString(name));
}

std::string TklPlatformPrinterSetupDialog::Paper() const {
  return dialog_ ? SetupForm(dialog_)->Paper->currentText().toStdString() : std::string();
}

bool TklPlatformPrinterSetupDialog::ChoosePaper(const std::string& name) {
  if (!dialog_) return false;
  const int index = SetupForm(dialog_)->Paper->findText(QString::fromStdString(name));
  if (index < 0) return false;
  SetupForm(dialog_)->Paper->setCurrentIndex(index);
  return true;
}

bool TklPlatformPrinterSetupDialog::Landscape() const { return dialog_ && SetupForm(dialog_)->Landscape->isChecked(); }

void TklPlatformPrinterSetupDialog::ChooseLandscape(bool landscape) {
  // Radio buttons with the same parent exclude each other, so checking one clears the other.
  if (dialog_) (landscape ? SetupForm(dialog_)->Landscape : SetupForm(dialog_)->Portrait)->setChecked(true);
}

void TklPlatformPrinterSetupDialog::PressOk() {
  // Goes through the form's own accept, so the file check still applies and the form may stay
  // open.
  if (dialog_) SetupForm(dialog_)->accept();
}

void TklPlatformPrinterSetupDialog::PressCancel() {
  if (dialog_) SetupForm(dialog_)->reject();
}
