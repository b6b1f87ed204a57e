#pragma once
// Printing. One program-wide printer wrapper reports the page and device
// geometry, converts between design lengths and printer pixels, opens and
// closes documents and pages, draws borders and title lines, and announces
// set-up changes. Two paths print through it: a copy of a CAD view drawn on
// one page at the view's own zoom (TklPrinterCanvas), and pages at full
// scale (TklPrinterCADStream), where a design point P lands at the pixels of
// P - page origin in the standard XY projection, converted from the design
// unit at the printer's pixels per inch, measured from the top-left corner
// of the printable area.
//
// Windowed: draws on the platform's printer. Main thread only.

#include "drawing/KelViewCADStream.h"
#include "drawing/KelView.h"
#include "foundation/KelResult.h"
#include "views/KelPainterCanvas.h"

#include <memory>
#include <string>

class TklPlatformCanvas;
class TklPlatformPrinter;
class TklStream;
class TklUnit;

class TklPrinter : public TklEventObject {
 public:
  TklPrinter();
  ~TklPrinter() override;

  // The program-wide wrapper, made on first use and kept to the end of the
  // run (the views library frees it when it stops).
  static TklPrinter* GetPrinter();
  static void FreePrinter();
  static void RegisterSettings();
  // Text offsets of the title lines, in pixels.
  static constexpr int kTextLeft = 20;
  static constexpr int kTextTop = 20;

  TklPlatformPrinter& Platform() const { return *platform_; }
  // The canvas of the current page; none outside a document.
  virtual TklPlatformCanvas* GetCanvas() const;
  // The text-line counter starts again; fails with the platform's reason
  // when the job cannot start.
  virtual TklResult<> BeginDocument();
  virtual void EndDocument();
  virtual bool NewPage();
  virtual bool IsAborted() const;
  // After the user changed the set-up: the changed signal and
  // SignalPrinterChanged.
  virtual void NotifySetupChanged();
  // The set-up the user confirmed is kept in the settings ("Printer Name",
  // "Printer To File", "Printer File", "Printer Paper", "Printer
  // Landscape"), so the next start prints where this one did; a printer
  // takes the kept set-up when it is made. A kept printer the system no
  // longer offers, or a paper not known, leaves the printer's own.
  void KeepSetup() const;
  void TakeKeptSetup();

  // Device capabilities, read on every call.
  virtual int GetPhysicalWidth() const;
  virtual int GetPhysicalHeight() const;
  virtual int GetPhysicalOffsetX() const;
  virtual int GetPhysicalOffsetY() const;
  virtual int GetPixelsPerInchX() const;
  virtual int GetPixelsPerInchY() const;
  virtual int GetHorzRes() const;
  virtual int GetVertRes() const;
  // (0, 0, page width, page height) of the printable area.
  virtual TklDeviceRectRec GetPageRect() const;

  // Paper and margins in pixels.
  int GetPaperWidth() const { return GetPhysicalWidth(); }
  int GetPaperHeight() const { return GetPhysicalHeight(); }
  int GetLeftMargin() const { return GetPhysicalOffsetX(); }
  int GetRightMargin() const { return GetPaperWidth() - GetLeftMargin() - GetHorzRes(); }
  int GetTopMargin() const { return GetPhysicalOffsetY(); }
  int GetBottomMargin() const { return GetPaperHeight() - GetTopMargin() - GetVertRes(); }
  int GetDpiX() const { return GetPixelsPerInchX(); }
  int GetDpiY() const { return GetPixelsPerInchY(); }
  int GetPrintableWidth() const { return GetPaperWidth() - GetLeftMargin() - GetRightMargin(); }
  int GetPrintableHeight() const { return GetPaperHeight() - GetTopMargin() - GetBottomMargin(); }
  // The same in a length unit.
  double GetPaperWidthIn(const TklUnit& unit) const { return DeviceXToLength(unit, GetPaperWidth()); }
  double GetPaperHeightIn(const TklUnit& unit) const { return DeviceYToLength(unit, GetPaperHeight()); }
  double GetPrintableWidthIn(const TklUnit& unit) const { return DeviceXToLength(unit, GetPrintableWidth()); }
  double GetPrintableHeightIn(const TklUnit& unit) const { return DeviceYToLength(unit, GetPrintableHeight()); }
  // Lengths and pixels: round(dpi x the value in inches), and back.
  int LengthToDeviceX(const TklUnit& unit, double value) const;
  int LengthToDeviceY(const TklUnit& unit, double value) const;
  double DeviceXToLength(const TklUnit& unit, double pixels) const;
  double DeviceYToLength(const TklUnit& unit, double pixels) const;

  // The rectangle the current page's drawing is clipped to: the page's
  // printable area, or the part of it ClipTo kept; the page rectangle
  // outside a document.
  virtual TklDeviceRectRec GetClipRect() const;
  // Keeps the rest of the current page's drawing inside the rectangle, as
  // far as it lies on the page (the next page starts clipped to its
  // printable area again). Nothing outside a document.
  virtual void ClipTo(const TklDeviceRectRec& rect);
  // Rectangles along the clip rectangle and along the page, right and
  // bottom edges one pixel inside; the offset border shifted by (dx, dy).
  virtual void DrawClipBorder();
  virtual void DrawOffsetBorder(int dx, int dy);
  virtual void DrawPageBorder();
  // Writes the text at the text offsets, one text height of "MMMM" below
  // the line before.
  virtual void PrintTextLine(const std::string& text);
  int TextLineCount() const { return lines_; }
  virtual void AfterPrintHook() {}
  // Diagnostics: the rectangles and capabilities, and every printer's.
  virtual void DumpRectangles(TklStream& stream) const;
  virtual void DumpPrinters(TklStream& stream);

  // Fired with two integers (both 0).
  virtual void SignalPrinterChanged(TklSIGArgs* callerArgs = nullptr);

 private:
  void DrawRectangle(const TklDeviceRectRec& rect, int dx, int dy);

  std::unique_ptr<TklPlatformPrinter> platform_;
  int lines_ = 0;
};

// The drawing model's canvas on the printer's page: clipped to the page,
// texts on a white ground in black, no frame texts. The paper is white, so
// pens and texts in light screen colours (drawn for a dark screen) print
// black; dark colours print as they are.
class TklPrinterCanvas : public TklPainterCanvas {
 public:
  // The printer is not owned.
  explicit TklPrinterCanvas(TklPrinter* printer);

  // Black for a colour too light to show on white paper; the colour
  // itself otherwise.
  static TklColor OnPaper(TklColor color);
  void SetPenColor(TklColor color) override { TklPainterCanvas::SetPenColor(OnPaper(color)); }
  void SetFontColor(TklColor color) override { TklPainterCanvas::SetFontColor(OnPaper(color)); }

  TklPrinter* Printer() const { return printer_; }
  TklPlatformCanvas* Surface() const override;
  void GetClipExtents(TklDeviceRectRec& rect) const override;
  void DrawText(const std::string& text, TklAlignment horizontal, double x, double y, double margin,
                TklAlignment vertical) override;
  void DrawFrameText(const TqmLineRec&, const std::string&, double, TklAlignment, TklAlignment) override {}

 private:
  TklPrinter* printer_;
};

class TklPrinterCADStream;

// The full-scale view of a printer stream: always the standard XY view,
// relative to the stream's page origin, lengths in the stream's unit.
class TklPrinterView : public TklView {
 public:
  TklPrinterView(TklPrinterCADStream* stream, std::unique_ptr<TklCanvas> canvas);

  void GetViewMatrix(TqmMatrixRec& matrix) const override;
  Tqm2DPointRec ProjectPoint(const TqmPointRec& p) const override;
  bool DeviceToModel(TqmPointRec& p, double x, double y) const override;

 private:
  TklPrinterCADStream* stream_;
};

class TklPrinterCADStream : public TklViewCADStream {
 public:
  // The printer and the unit are not owned.
  TklPrinterCADStream(TklPrinter* printer, const TqmPointRec& pageOrigin, const TklUnit* unit);
  ~TklPrinterCADStream() override;

  TklPrinter* Printer() const { return printer_; }
  const TklUnit* Unit() const { return unit_; }
  TklPrinterView* PrinterView() const { return view_.get(); }
  bool IsPrinting() const { return printing_; }

  virtual void DrawPageBorder();
  virtual TklResult<> BeginDocument();
  virtual void EndDocument();
  virtual bool NewPage();
  virtual bool IsAborted() const;
  virtual void PrintTitle(const std::string& text);

  // Keeps the rest of the page to the part of the design between the two
  // corners (a cell of the page grid), as far as it lies on the page; the
  // page border is then drawn along it.
  virtual void ClipToModelBox(const TqmPointRec& corner, const TqmPointRec& opposite);

  // Set by the page printing before each page.
  TqmPointRec PageOrigin;

 private:
  TklPrinter* printer_;
  std::unique_ptr<TklPrinterView> view_;
  const TklUnit* unit_;
  bool printing_ = false;
};
