/*
 * Wraps the platform printer for the program and lets CAD drawing go to paper through a stream, a
 * view and a canvas. One shared printer is made on first request; it reads the kept set-up from
 * the global settings, and KeepSetup writes it back. When a stream draws, its view shifts model
 * points by the page origin, projects them in the standard XY view and has the printer convert the
 * lengths to device pixels, while the canvas finds the platform surface through the printer. A
 * document runs from BeginDocument through NewPage to EndDocument, and the count of title lines
 * starts again with each page.
 */
#include "views/KelPrinter.h"

#include "drawing/KelViewManager.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSettingsBatch.h"
#include "foundation/KelStream.h"
#include "foundation/KelUnit.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformCanvas.h"
#include "platform/KelPlatformPrinter.h"

#include <algorithm>
#include <cmath>

namespace {

// Holds the shared printer, empty until GetPrinter is called and again after FreePrinter.
std::unique_ptr<TklPrinter>& ProgramPrinter() {
  static std::unique_ptr<TklPrinter> printer;
  return printer;
}

// RegisterSettings fills all five pointers together, so the methods below test Name alone to learn
// whether any are there.
struct TklPrinterSetupSettings {
  TklStringGlobalVariable* Name = nullptr;
  TklBooleanGlobalVariable* ToFile = nullptr;
  TklStringGlobalVariable* File = nullptr;
  TklStringGlobalVariable* Paper = nullptr;
  TklBooleanGlobalVariable* Landscape = nullptr;
};

TklPrinterSetupSettings& PrinterSetupSettings() {
  static TklPrinterSetupSettings settings;
  return settings;
}

bool NameListed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The printer's resolution is per inch, so lengths pass through inches on their way to and from
// pixels.
double InInches(const TklUnit& unit, double value) { return unit.ConvertTo(*TklUnits::InchUnit(), value); }

double FromInches(const TklUnit& unit, double inches) { return TklUnits::InchUnit()->ConvertTo(unit, inches); }

}  // namespace

// The kept set-up is read once, here. RegisterSettings has to run before the first GetPrinter, or
// the printer starts with the platform's own set-up.
TklPrinter::TklPrinter() : platform_(std::make_unique<TklPlatformPrinter>()) { TakeKeptSetup(); }

TklPrinter::~TklPrinter() = default;

// The shared printer stays owned here. The pointer must not be used after FreePrinter, and a later
// call makes a new printer.
TklPrinter* TklPrinter::GetPrinter() {
  if (!ProgramPrinter()) ProgramPrinter() = std::make_unique<TklPrinter>();
  return ProgramPrinter().get();
}

// Drops the pointers to the settings as well, so a printer made afterwards finds no kept set-up
// until RegisterSettings runs again.
void TklPrinter::FreePrinter() {
  ProgramPrinter().reset();
  PrinterSetupSettings() = {};
}

void TklPrinter::RegisterSettings() {
  TklPrinterSetupSettings& s = PrinterSetupSettings();
  s.Name = TklStringGlobalVariable::Create("", "Printer Name");
  s.ToFile = TklBooleanGlobalVariable::Create(false, "Printer To File");
  s.File = TklStringGlobalVariable::Create("", "Printer File");
  s.Paper = TklStringGlobalVariable::Create("", "Printer Paper");
  s.Landscape = TklBooleanGlobalVariable::Create(false, "Printer Landscape");
}

void TklPrinter::KeepSetup() const {
  const TklPrinterSetupSettings& s = PrinterSetupSettings();
  if (!s.Name) return;
  // Named so that it lives to the end of the method and spans all the SetValue calls; a temporary
  // would end on this line.
  const TklSettingsBatch batch(TklGlobalVariableManager::Current());
  const bool toFile = platform_->PrintsToFile();
  s.ToFile->SetValue(toFile);
  // The file name is kept only while printing to a file; otherwise an empty one replaces it.
  s.File->SetValue(toFile ? platform_->OutputFile() : std::string());
  // While printing to a file the stored printer name is left alone, so the last printer chosen is
  // still known.
  if (!toFile) s.Name->SetValue(platform_->PrinterName());
  s.Paper->SetValue(platform_->PaperName());
  s.Landscape->SetValue(platform_->Landscape());
}

void TklPrinter::TakeKeptSetup() {
  const TklPrinterSetupSettings& s = PrinterSetupSettings();
  if (!s.Name) return;
  if (s.ToFile->Value()) {
    // Printing to a file with no name kept is a state of its own, and is restored as one instead
    // of falling back to a printer.
    if (s.File->Value().empty()) platform_->SetPrintToUnnamedFile();
    else platform_->SetOutputFile(s.File->Value());
  } else if (!s.Name->Value().empty() && NameListed(TklPlatformPrinter::PrinterNames(), s.Name->Value())) {
    // Reached only for a name still in the platform's list. A printer removed since the last run
    // leaves the platform's own choice in place.
    platform_->SetPrinterName(s.Name->Value());
  }
  // Paper names are compared exactly, and an unlisted one leaves the platform's paper unchanged.
  if (NameListed(TklPlatformPrinter::PaperNames(), s.Paper->Value())) platform_->SetPaperName(s.Paper->Value());
  platform_->SetLandscape(s.Landscape->Value());
}

TklPlatformCanvas* TklPrinter::GetCanvas() const { return platform_->Canvas(); }

// Title lines start at the top of the first page, even when an earlier document left the count
// higher.
TklResult<> TklPrinter::BeginDocument() {
  lines_ = 0;
  return platform_->BeginDocument();
}

void TklPrinter::EndDocument() { platform_->EndDocument(); }

// Title lines start again at the top of every page.
bool TklPrinter::NewPage() {
  lines_ = 0;
  return platform_->NewPage();
}

bool TklPrinter::IsAborted() const { return platform_->IsAborted(); }

// Fires two notices: the general change for observers, and the printer signal for those connected
// to that operation by its key.
void TklPrinter::NotifySetupChanged() {
  SignalChanged();
  SignalPrinterChanged();
}

int TklPrinter::GetPhysicalWidth() const { return platform_->PhysicalWidth(); }
int TklPrinter::GetPhysicalHeight() const { return platform_->PhysicalHeight(); }
int TklPrinter::GetPhysicalOffsetX() const { return platform_->PhysicalOffsetX(); }
int TklPrinter::GetPhysicalOffsetY() const { return platform_->PhysicalOffsetY(); }
int TklPrinter::GetPixelsPerInchX() const { return platform_->PixelsPerInchX(); }
int TklPrinter::GetPixelsPerInchY() const { return platform_->PixelsPerInchY(); }
int TklPrinter::GetHorzRes() const { return platform_->HorzRes(); }
int TklPrinter::GetVertRes() const { return platform_->VertRes(); }

// The page in device pixels, with its top left corner at 0, 0 and its far corner at the horizontal
// and vertical resolution.
TklDeviceRectRec TklPrinter::GetPageRect() const {
  return TklDeviceRectRec{0, 0, static_cast<double>(GetHorzRes()), static_cast<double>(GetVertRes())};
}

// With GetDpiX at 600, 25.4 mm is 1 inch and gives 600 pixels. The result is rounded to the
// nearest pixel, halves away from zero.
int TklPrinter::LengthToDeviceX(const TklUnit& unit, double value) const {
  return static_cast<int>(std::lround(GetDpiX() * InInches(unit, value)));
}

int TklPrinter::LengthToDeviceY(const TklUnit& unit, double value) const {
  return static_cast<int>(std::lround(GetDpiY() * InInches(unit, value)));
}

double TklPrinter::DeviceXToLength(const TklUnit& unit, double pixels) const {
  // A resolution of 0 gives a length of 0 instead of a division by zero.
  return GetDpiX() > 0 ? FromInches(unit, pixels / GetDpiX()) : 0.0;
}

double TklPrinter::DeviceYToLength(const TklUnit& unit, double pixels) const {
  return GetDpiY() > 0 ? FromInches(unit, pixels / GetDpiY()) : 0.0;
}

void TklPrinter::DrawRectangle(const TklDeviceRectRec& rect, int dx, int dy) {
  TklPlatformCanvas* canvas = GetCanvas();
  if (!canvas) return;
  const int left = static_cast<int>(rect.X1) + dx;
  const int top = static_cast<int>(rect.Y1) + dy;
  // The far edges of a rectangle are exclusive, so the line is drawn one pixel inside: a page 4800
  // wide has its right border at 4799. Without this the right and bottom lines would fall just off
  // the page.
  const int right = static_cast<int>(rect.X2) - 1 + dx;
  const int bottom = static_cast<int>(rect.Y2) - 1 + dy;
  canvas->MoveTo(left, top);
  canvas->LineTo(right, top);
  canvas->LineTo(right, bottom);
  canvas->LineTo(left, bottom);
  canvas->LineTo(left, top);
}

// Falls back to the whole page when there is no canvas or the canvas reports no clip, so callers
// get a usable rectangle either way.
TklDeviceRectRec TklPrinter::GetClipRect() const {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const TklPlatformCanvas* canvas = GetCanvas();
  if (!canvas || !canvas->ClipRect(x1, y1, x2, y2)) return GetPageRect();
  return TklDeviceRectRec{static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                          static_cast<double>(y2)};
}

// Accepts corners in either order, rounds them to pixels and cuts the result to the page.
void TklPrinter::ClipTo(const TklDeviceRectRec& rect) {
  TklPlatformCanvas* canvas = GetCanvas();
  if (!canvas) return;
  const TklDeviceRectRec page = GetPageRect();
  const auto pixel = [](double value) { return static_cast<int>(std::lround(value)); };
  const int x1 = std::max(pixel(std::min(rect.X1, rect.X2)), pixel(page.X1));
  const int y1 = std::max(pixel(std::min(rect.Y1, rect.Y2)), pixel(page.Y1));
  // A rectangle wholly off the page keeps nothing of the page.
  const int x2 = std::max(std::min(pixel(std::max(rect.X1, rect.X2)), pixel(page.X2)), x1);
  // The outer max keeps the far edge from passing the near one. On a page 4800 high, a rectangle
  // from 5000 to 6000 gives y1 = 5000 and y2 = max(4800, 5000) = 5000, which is empty rather than
  // reversed.
  const int y2 = std::max(std::min(pixel(std::max(rect.Y1, rect.Y2)), pixel(page.Y2)), y1);
  canvas->SetClipRect(x1, y1, x2, y2);
}

// After ClipTo this frames the clipped cell; with no clip set it frames the page.
void TklPrinter::DrawClipBorder() { DrawRectangle(GetClipRect(), 0, 0); }

void TklPrinter::DrawOffsetBorder(int dx, int dy) { DrawRectangle(GetPageRect(), dx, dy); }

void TklPrinter::DrawPageBorder() { DrawRectangle(GetPageRect(), 0, 0); }

void TklPrinter::PrintTextLine(const std::string& text) {
  TklPlatformCanvas* canvas = GetCanvas();
  if (!canvas) return;
  // Each line sits one text height below the one before: the third is at kTextTop plus twice the
  // height. The height is measured on a fixed sample, so the spacing does not depend on the text
  // printed.
  canvas->TextOut(kTextLeft, kTextTop + lines_ * canvas->TextHeight("MMMM"), text);
  ++lines_;
}

void TklPrinter::DumpRectangles(TklStream& stream) const {
  // The label brings its own "L:", and the other three sides are added here. Coordinates are cut
  // to whole pixels.
  const auto rect = [&stream](const char* label, const TklDeviceRectRec& r) {
    stream.WriteLine(std::string(label) + std::to_string(static_cast<int>(r.X1)) + "  T:" +
                     std::to_string(static_cast<int>(r.Y1)) + "  R:" + std::to_string(static_cast<int>(r.X2)) +
                     "  B:" + std::to_string(static_cast<int>(r.Y2)));
    stream.NewLine();
  };
  rect("Canvas Rect: L:", GetPageRect());
  rect("Page Rect: L:", GetPageRect());
  const auto value = [&stream](const char* label, int v) { stream.WriteLine(std::string(label) + std::to_string(v)); };
  value("PHYSICALWIDTH: ", GetPhysicalWidth());
  value("PHYSICALHEIGHT: ", GetPhysicalHeight());
  value("PHYSICALOFFSETX: ", GetPhysicalOffsetX());
  value("PHYSICALOFFSETY: ", GetPhysicalOffsetY());
  value("LOGPIXELSX: ", GetPixelsPerInchX());
  value("LOGPIXELSY: ", GetPixelsPerInchY());
  value("HORZRES: ", GetHorzRes());
  value("VERTRES: ", GetVertRes());
}

// Selects each printer in turn to read its measures, so it changes the platform's printer while it
// runs and is not meant for use within an open document.
void TklPrinter::DumpPrinters(TklStream& stream) {
  const std::vector<std::string> names = TklPlatformPrinter::PrinterNames();
  const std::string current = platform_->PrinterName();
  stream.WriteLine("Printer Count: " + std::to_string(names.size()));
  // Stays -1 when the current printer is not in the list.
  int currentIndex = -1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    stream.WriteLine("Printer: " + names[i]);
    if (names[i] == current) currentIndex = static_cast<int>(i);
  }
  stream.WriteLine("Current Index: " + std::to_string(currentIndex));
  stream.WriteLine("Current: " + current);
  stream.NewLine();
  DumpRectangles(stream);
  for (std::size_t i = 0; i < names.size(); ++i) {
    stream.NewLine();
    stream.NewLine();
    stream.WriteLine("***************PRINTER*************************");
    // The measures come from the selected printer, so this has to precede DumpRectangles.
    platform_->SetPrinterName(names[i]);
    stream.WriteLine("Printer: " + names[i]);
    stream.WriteLine("Index: " + std::to_string(i));
    DumpRectangles(stream);
  }
  // The listing leaves the printer the user chose.
  if (!names.empty()) platform_->SetPrinterName(current);
}

void TklPrinter::SignalPrinterChanged(TklSIGArgs* callerArgs) {
  // The key pairs this printer with this operation; listeners connect with the same pair, as the
  // page grid icon does.
  FireTwoArgs(0, 0, callerArgs, TklSignalKey(this, TKL_OPERATION(TklPrinter, SignalPrinterChanged)));
}

// Printer canvas ------------------------------------------------------------------------------

TklPrinterCanvas::TklPrinterCanvas(TklPrinter* printer) : printer_(printer) {}

// Lighter than mid grey by the eye's weighting of red, green and blue:
// yellow, aqua, lime and white go black; red, blue and grey stay.
TklColor TklPrinterCanvas::OnPaper(TklColor color) {
  // Yellow comes to 0.299 + 0.587 = 0.886 and lime to 0.587, both over the limit of 0.55; red at
  // 0.299 and blue at 0.114 stay under it. Lime is close to the limit, so a small rise would let
  // it through.
  const double lightness =
      0.299 * ColorRedLevel(color) + 0.587 * ColorGreenLevel(color) + 0.114 * ColorBlueLevel(color);
  return lightness > 0.55 ? ColorBlack : color;
}

// Asked for afresh at each use instead of being stored, and null when there is no printer, which
// callers must check.
TklPlatformCanvas* TklPrinterCanvas::Surface() const { return printer_ ? printer_->GetCanvas() : nullptr; }

void TklPrinterCanvas::GetClipExtents(TklDeviceRectRec& rect) const {
  rect = printer_ ? printer_->GetClipRect() : TklDeviceRectRec{};
}

// The position is the start, middle or end of the text, depending on the alignment. The unnamed
// parameter is not used.
void TklPrinterCanvas::DrawText(const std::string& text, TklAlignment horizontal, double x, double y, double,
                                TklAlignment vertical) {
  TklPlatformCanvas* surface = Surface();
  if (!surface) return;
  const int width = surface->TextWidth(text);
  const int height = surface->TextHeight(text);
  // For a text 40 wide at 100, alignment 1 starts at 80, alignment 2 at 60 and any other at 100.
  // The same rule serves both axes.
  const auto edge = [](double at, TklAlignment alignment, int size) {
    const int start = static_cast<int>(std::lround(at));
    if (alignment == 1) return start - size / 2;
    if (alignment == 2) return start - size;
    return start;
  };
  // Brush and pen are put back after the text, so that the lines drawn next keep their colours and
  // style.
  const TklColor brush = surface->BrushColor();
  const TklBrushStyle style = surface->BrushStyle();
  const TklColor pen = surface->PenColor();
  surface->SetBrushColor(ColorWhite);
  surface->SetBrushStyle(BrushStyleSolid);
  surface->SetPenColor(ColorBlack);
  surface->TextOut(edge(x, horizontal, width), edge(y, vertical, height), text);
  surface->SetBrushColor(brush);
  surface->SetBrushStyle(style);
  surface->SetPenColor(pen);
}

// Printer view and stream ---------------------------------------------------------------------

TklPrinterView::TklPrinterView(TklPrinterCADStream* stream, std::unique_ptr<TklCanvas> canvas)
    : TklView(std::move(canvas)), stream_(stream) {}

// Paper output uses the standard XY view, whatever view is shown on screen.
void TklPrinterView::GetViewMatrix(TqmMatrixRec& matrix) const {
  TklViewManager& manager = TklViewManager::Global();
  manager.DirectionMatrix(manager.StandardViewIndex(TklStandardView::XY), matrix);
}

// The origin is taken off in model space, before projection, so the page's corner becomes the zero
// point. The projected values are still lengths in the stream's unit and turn into pixels last.
Tqm2DPointRec TklPrinterView::ProjectPoint(const TqmPointRec& p) const {
  const TqmPointRec& origin = stream_->PageOrigin;
  const Tqm2DPointRec lengths = TklView::ProjectPoint(TqmPointRec().Make(p.X - origin.X, p.Y - origin.Y, p.Z - origin.Z));
  const TklUnit& unit = *stream_->Unit();
  const TklPrinter& printer = *stream_->Printer();
  return Tqm2DPoint::Make(printer.LengthToDeviceX(unit, lengths.X), printer.LengthToDeviceY(unit, lengths.Y));
}

// Undoes ProjectPoint in reverse order: pixels to lengths, lengths to the model, then the page
// origin added back.
bool TklPrinterView::DeviceToModel(TqmPointRec& p, double x, double y) const {
  const TklUnit& unit = *stream_->Unit();
  const TklPrinter& printer = *stream_->Printer();
  const bool result = TklView::DeviceToModel(p, printer.DeviceXToLength(unit, x), printer.DeviceYToLength(unit, y));
  const TqmPointRec& origin = stream_->PageOrigin;
  p = TqmPointRec().Make(p.X + origin.X, p.Y + origin.Y, p.Z + origin.Z);
  return result;
}

// The printer is borrowed and must outlive the stream. The view keeps a pointer to this stream and
// reads PageOrigin at each projection, so changing PageOrigin between pages moves what is drawn
// next.
TklPrinterCADStream::TklPrinterCADStream(TklPrinter* printer, const TqmPointRec& pageOrigin, const TklUnit* unit)
    : PageOrigin(pageOrigin), printer_(printer), unit_(unit ? unit : TklUnits::MillimetreUnit()) {
  view_ = std::make_unique<TklPrinterView>(this, std::make_unique<TklPrinterCanvas>(printer));
  SetView(view_.get());
}

TklPrinterCADStream::~TklPrinterCADStream() {
  // A stream dropped in the middle of a job still ends its document.
  if (printing_) EndDocument();
  // Detaches the view before the member that owns it is destroyed.
  SetView(nullptr);
}

void TklPrinterCADStream::DrawPageBorder() { printer_->DrawClipBorder(); }

void TklPrinterCADStream::ClipToModelBox(const TqmPointRec& corner, const TqmPointRec& opposite) {
  const Tqm2DPointRec a = view_->ProjectPoint(corner);
  const Tqm2DPointRec b = view_->ProjectPoint(opposite);
  // Projection can swap or flip the axes, so the lower and upper sides are sorted out afresh from
  // both projected corners.
  printer_->ClipTo(TklDeviceRectRec{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
}

TklResult<> TklPrinterCADStream::BeginDocument() {
  TklResult<> begun = printer_->BeginDocument();
  // Set only by a successful start, so the destructor does not end a document that never opened.
  printing_ = begun.Ok();
  return begun;
}

void TklPrinterCADStream::EndDocument() {
  printer_->EndDocument();
  printing_ = false;
}

bool TklPrinterCADStream::NewPage() { return printer_->NewPage(); }

bool TklPrinterCADStream::IsAborted() const { return printer_->IsAborted(); }

// The line count lives in the printer, so titles from several streams on one page follow each
// other.
void TklPrinterCADStream::PrintTitle(const std::string& text) { printer_->PrintTextLine(text); }
