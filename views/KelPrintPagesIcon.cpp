/*
 * Lays a grid of printer pages over a layout, draws it on screen and prints it page by page. The
 * page size comes from the program-wide printer, and ArrangeFor derives the origin and the page
 * counts from the layout's extents. Drawing, numbering and printing all take their positions from
 * CornerOf, so the grid on screen and the printed cells agree. For each page PrintPages moves the
 * stream's origin to the page's corner and clips to its cell before the layout is drawn. The
 * display settings are static and shared by all icons.
 */
#include "views/KelPrintPagesIcon.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelPlaceholders.h"
#include "foundation/KelText.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"
#include "views/KelPrinter.h"

#include <algorithm>
#include <cmath>

namespace {

// The pointers are null until StartModule has run and again after StopModule. Readers then fall
// back to showing numbers and pages, a limit of 30 and the English title.
struct PagesSettings {
  TklBooleanGlobalVariable* ShowNumbers = nullptr;
  TklBooleanGlobalVariable* ShowPages = nullptr;
  TklIntegerGlobalVariable* MaxShowPages = nullptr;
  TklText* Title = nullptr;
};

PagesSettings& Settings() {
  static PagesSettings settings;
  return settings;
}

constexpr const char* kTitle = "Page:%s1 of %s2 Row:%s3 of %s4 Column:%s5 of %s6";

bool InRange(int count) { return count >= TklPrintPagesIcon::kMinPages && count <= TklPrintPagesIcon::kMaxPages; }

// Whole pages reached from the origin, plus one, within the allowed range.
int PagesFor(double reach, double pageSize) {
  // A reach of 600 on pages of 297 gives trunc(2.02) + 1 = 3 pages. A reach of exactly 594 also
  // gives 3, and a reach of 0 gives 1.
  const double pages = std::trunc(reach / pageSize) + 1.0;
  // Clamped while still a double, because converting a value too large for an int is undefined.
  return static_cast<int>(std::clamp(pages, 1.0, static_cast<double>(TklPrintPagesIcon::kMaxPages)));
}

}  // namespace

void TklPrintPagesIcon::StartModule() {
  Settings().ShowNumbers = TklBooleanGlobalVariable::Create(true, "Print Pages Show Numbers");
  Settings().ShowPages = TklBooleanGlobalVariable::Create(true, "Print Pages Show Pages");
  Settings().MaxShowPages = TklIntegerGlobalVariable::Create(30, "Print Pages Max Show Pages");
  Settings().Title = CurrentTextClass::CreateText("PAGE_ROW_COLUMN_STR", kTitle);
}

// The settings manager frees the settings when the foundation stops.
void TklPrintPagesIcon::StopModule() { Settings() = {}; }

TklBooleanGlobalVariable* TklPrintPagesIcon::ShowNumbersSetting() { return Settings().ShowNumbers; }
TklBooleanGlobalVariable* TklPrintPagesIcon::ShowPagesSetting() { return Settings().ShowPages; }
TklIntegerGlobalVariable* TklPrintPagesIcon::MaxShowPagesSetting() { return Settings().MaxShowPages; }

TklPrintPagesIcon::TklPrintPagesIcon() {
  UpdatePageSize();
  TklPrinter* printer = TklPrinter::GetPrinter();
  // The icon listens both as a change observer and for the printer's own signal; the signal is
  // keyed by the operation that fires it.
  printer->AddChangeObserver(this);
  printer->ConnectKind0(this, TklSignalKey(printer, TKL_OPERATION(TklPrinter, SignalPrinterChanged)),
                        TklHandler(this, TKL_OPERATION(TklPrintPagesIcon, OnPrinterChanged)));
}

TklPrintPagesIcon::~TklPrintPagesIcon() = default;

void TklPrintPagesIcon::UpdatePageSize() {
  TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit();
  // Without a registered length setting the page is measured in millimetres; a setting that holds
  // no unit leaves the size as it is.
  const TklUnit* unit = setting ? setting->Value() : TklUnits::MillimetreUnit();
  if (!unit) return;
  const TklPrinter* printer = TklPrinter::GetPrinter();
  const double height = printer->GetPrintableHeightIn(*unit);
  const double width = printer->GetPrintableWidthIn(*unit);
  // A printer that reports no page keeps the start values.
  if (height > 0 && width > 0) SetPageSize(height, width);
}

void TklPrintPagesIcon::SetPageSize(double height, double width) {
  // Written as !(height > 0) so that NaN is refused along with zero and negative sizes. PagesFor
  // divides by these values, so they must stay positive and finite.
  if (!(height > 0) || !(width > 0) || !std::isfinite(height) || !std::isfinite(width)) return;
  pageHeight_ = height;
  pageWidth_ = width;
}

bool TklPrintPagesIcon::SetPagesWide(int count) {
  if (!InRange(count)) return false;
  pagesWide_ = count;
  return true;
}

bool TklPrintPagesIcon::SetPagesHigh(int count) {
  if (!InRange(count)) return false;
  pagesHigh_ = count;
  return true;
}

// Pages run along a row first. In a grid two pages wide, page 3 gives row 2 / 2 + 1 = 2 and column
// 2 % 2 + 1 = 1. On false, row and column keep the caller's values.
bool TklPrintPagesIcon::PageRowColumn(int page, int& row, int& column) const {
  if (page < 1 || page > PageCount()) return false;
  row = (page - 1) / pagesWide_ + 1;
  column = (page - 1) % pagesWide_ + 1;
  return true;
}

bool TklPrintPagesIcon::GetPageCorner(int page, TqmPointRec& corner) const {
  int row = 0, column = 0;
  if (!PageRowColumn(page, row, column)) return false;
  corner = CornerOf(row, column);
  return true;
}

// Does no range check, on which callers rely: row pagesHigh_ + 1 and column pagesWide_ + 1 give
// the far edges of the grid. With pages of 297 x 215 and the origin at 0, row 2 and column 2 give
// (297, 215).
TqmPointRec TklPrintPagesIcon::CornerOf(int row, int column) const {
  return TqmPointRec().Make(origin_.X + (row - 1) * pageHeight_, origin_.Y + (column - 1) * pageWidth_, 0);
}

bool TklPrintPagesIcon::ShowsAllPages() const {
  const int most = Settings().MaxShowPages ? Settings().MaxShowPages->Value() : 30;
  return most <= 0 || most >= PageCount();
}

void TklPrintPagesIcon::AddGridExtents(TqmExtentsBoxRec& box) const {
  box.AddExtentsBoxPoint(origin_);
  box.AddExtentsBoxPoint(CornerOf(pagesHigh_ + 1, pagesWide_ + 1));
}

bool TklPrintPagesIcon::ArrangeFor(const TqmExtentsBoxRec& extents) {
  if (!extents.Valid) return false;
  const TqmPointRec& low = extents.Min;
  const TqmPointRec& high = extents.Max;
  // Checked before anything is assigned, so refused extents leave the old origin and counts
  // together.
  if (!std::isfinite(low.X) || !std::isfinite(low.Y) || !std::isfinite(high.X) || !std::isfinite(high.Y))
    return false;
  // The origin never lies above 0. For X from -100 to 500 it becomes -100 and the reach 600, which
  // takes 3 rows of 297; for X from 50 to 500 it stays 0.
  origin_ = TqmPointRec().Make(std::min(0.0, low.X), std::min(0.0, low.Y), 0);
  pagesHigh_ = PagesFor(high.X - origin_.X, pageHeight_);
  pagesWide_ = PagesFor(high.Y - origin_.Y, pageWidth_);
  return true;
}

void TklPrintPagesIcon::DrawIcon(TklCADStream& stream, const TqmMatrixRec& matrix) {
  const bool all = ShowsAllPages();
  if (!Settings().ShowPages || Settings().ShowPages->Value()) {
    // A large grid shows only its outline.
    for (int i = 0; i <= pagesWide_; ++i)
      if (all || i == 0 || i == pagesWide_)
        StreamLine(CornerOf(1, i + 1), CornerOf(pagesHigh_ + 1, i + 1), matrix, stream);
    // A grid of n rows has n + 1 lines, hence the loop runs to pagesHigh_ inclusive.
    for (int i = 0; i <= pagesHigh_; ++i)
      if (all || i == 0 || i == pagesHigh_)
        StreamLine(CornerOf(i + 1, 1), CornerOf(i + 1, pagesWide_ + 1), matrix, stream);
  }
  if (Settings().ShowNumbers && !Settings().ShowNumbers->Value()) return;
  // A grid over the limit gets one text at its first corner, columns before rows, such as "20 x
  // 3", in place of the page numbers.
  if (!all) {
    const std::string size = std::to_string(pagesWide_) + " x " + std::to_string(pagesHigh_);
    stream.DrawText(size, matrix.TransformPoint(CornerOf(1, 1)), 0, 0, 0, 0, 0);
    return;
  }
  TqmPointRec corner;
  for (int page = 1; page <= PageCount(); ++page)
    if (GetPageCorner(page, corner))
      stream.DrawText(std::to_string(page), matrix.TransformPoint(corner), 0, 0, 0, 0, 0);
}

std::string TklPrintPagesIcon::PageTitle(int page) const {
  int row = 0, column = 0;
  // For a page outside the grid, row and column stay 0 and are printed as such.
  PageRowColumn(page, row, column);
  const std::string title = Settings().Title ? Settings().Title->GetText() : kTitle;
  return FormatSixPlaceholders(title, std::to_string(page), std::to_string(PageCount()), std::to_string(row),
                               std::to_string(pagesHigh_), std::to_string(column), std::to_string(pagesWide_));
}

bool TklPrintPagesIcon::PrintPages(TklPrinterCADStream& stream, int first, int last,
                                   const std::function<void(TklCADStream&)>& drawLayout) const {
  first = std::max(first, 1);
  last = std::min(last, PageCount());
  // The range is tested first, so that an empty one never opens a document.
  if (first > last || !stream.BeginDocument()) return false;
  for (int page = first; page <= last; ++page) {
    if (stream.IsAborted()) break;
    // Must come before the clip and the drawing, since the stream's view subtracts PageOrigin from
    // every point it projects.
    GetPageCorner(page, stream.PageOrigin);
    // BeginDocument has already opened the first page, so a new one is asked for only from the
    // second on.
    if (page > first && !stream.NewPage()) break;
    // Only the page's own cell: what lies in the neighbouring cells prints
    // on their pages, never in this page's margin. The border then runs
    // along the cell.
    int row = 0, column = 0;
    PageRowColumn(page, row, column);
    stream.ClipToModelBox(stream.PageOrigin, CornerOf(row + 1, column + 1));
    if (drawLayout) drawLayout(stream);
    // The border traces the current clip rectangle, so it has to follow ClipToModelBox.
    stream.DrawPageBorder();
    stream.PrintTitle(PageTitle(page));
  }
  stream.EndDocument();
  return true;
}

// Passes the printer's change on to the icon's own observers. The page size is not read again
// here; UpdatePageSize does that.
void TklPrintPagesIcon::OnPrinterChanged(TklEventObject*, TklSIGArgs*) { SignalChanged(); }
