#pragma once
// The grid of printer pages a layout is printed over at full scale. The grid
// is an icon of the layout's view: it knows the printable page size in the
// design length unit and the number of pages along each axis, numbers the
// pages across a row first, draws the grid and the page numbers, and prints
// the pages one by one through a printer stream.
//
// In the standard XY view model X runs along the printed page's height and
// model Y along its width, so rows step along X and columns along Y. The
// grid starts at its origin, the lower of the design origin and the
// layout's lowest corner, so that parts placed at negative coordinates are
// covered as well.
//
// Windowed: follows the program-wide printer. Main thread only.

#include "views/KelIconManager.h"

#include <functional>
#include <string>

class TklBooleanGlobalVariable;
class TklIntegerGlobalVariable;
class TklPrinterCADStream;
class TklText;

class TklPrintPagesIcon : public TklCADIcon {
 public:
  // Counts outside this range are refused: page numbering divides by them.
  static constexpr int kMinPages = 1;
  static constexpr int kMaxPages = 300;

  // The settings "Print Pages Show Numbers", "Print Pages Show Pages" and
  // "Print Pages Max Show Pages" and the title text of printed pages.
  static void StartModule();
  static void StopModule();
  static TklBooleanGlobalVariable* ShowNumbersSetting();
  static TklBooleanGlobalVariable* ShowPagesSetting();
  static TklIntegerGlobalVariable* MaxShowPagesSetting();

  // Two by two pages of 297 x 215, then the printer's printable size; the
  // icon redraws when the printer's set-up changes.
  TklPrintPagesIcon();
  ~TklPrintPagesIcon() override;

  // The grid keeps its full size at every zoom.
  bool IsPickable() const override { return false; }

  // Reads the printable page size from the printer, in the unit of
  // "Global_Length_Unit".
  void UpdatePageSize();
  double PageHeight() const { return pageHeight_; }
  double PageWidth() const { return pageWidth_; }
  void SetPageSize(double height, double width);

  int PagesWide() const { return pagesWide_; }
  int PagesHigh() const { return pagesHigh_; }
  // False, and nothing changes, for a count outside kMinPages .. kMaxPages.
  bool SetPagesWide(int count);
  bool SetPagesHigh(int count);
  int PageCount() const { return pagesWide_ * pagesHigh_; }
  double TotalHeight() const { return pagesHigh_ * pageHeight_; }
  double TotalWidth() const { return pagesWide_ * pageWidth_; }
  const TqmPointRec& GridOrigin() const { return origin_; }

  // Rows and columns count from 1; false for a page outside 1 .. PageCount.
  bool PageRowColumn(int page, int& row, int& column) const;
  bool GetPageCorner(int page, TqmPointRec& corner) const;
  TqmPointRec CornerOf(int row, int column) const;
  // True when "Print Pages Max Show Pages" is 0 or less or at least the
  // page count.
  bool ShowsAllPages() const;
  // The whole grid, for zooming to the pages and printing the layout.
  void AddGridExtents(TqmExtentsBoxRec& box) const;

  // Counts that cover the extents from the grid origin: one page more than
  // whole pages reach, at most kMaxPages; false, and nothing changes, for
  // empty extents.
  bool ArrangeFor(const TqmExtentsBoxRec& extents);

  void DrawIcon(TklCADStream& stream, const TqmMatrixRec& matrix) override;

  // "Page:p of N Row:r of R Column:c of C".
  std::string PageTitle(int page) const;
  // Prints pages first .. last (clamped to the grid) at full scale: each
  // page draws the layout relative to its corner, clipped to its cell, then
  // its border along the cell and its title.
  // False when the job did not start or the range is empty or reversed;
  // an aborted job ends the page loop and still ends the document.
  bool PrintPages(TklPrinterCADStream& stream, int first, int last,
                  const std::function<void(TklCADStream&)>& drawLayout) const;

  void OnPrinterChanged(TklEventObject* sender, TklSIGArgs* args);

 private:
  double pageHeight_ = 297.0;
  double pageWidth_ = 215.0;
  int pagesWide_ = 2;
  int pagesHigh_ = 2;
  TqmPointRec origin_;
};
