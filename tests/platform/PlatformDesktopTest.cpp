/*
 * Checks the services that belong to the whole desktop and not to one window: clipboard, screen,
 * font measures, message icons, beeps, opening files and cursors. They are mostly reached through
 * static calls, so their state is shared by the process and outlives a test. For that reason the
 * tests compare with a value read beforehand, or put back what they changed, as with PATH and the
 * screen cursor.
 */
#include "platform/KelPlatformClipboard.h"
#include "platform/KelPlatformCursors.h"
#include "platform/KelPlatformDesktop.h"
#include "platform/KelPlatformFontMetrics.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformScreen.h"
#include "common/ModuleEnvironment.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(PlatformDesktop, ClipboardTextRoundTrip) {
  // Carriage returns, a letter outside ASCII, a tab and the final line break all have to come back
  // unchanged.
  const std::string text = "----\r\nWarning\r\nLänge: 25,4 mm\t\r\n";
  TklPlatformClipboard::SetText(text);
  EXPECT_TRUE(TklPlatformClipboard::HasText());
  EXPECT_EQ(TklPlatformClipboard::Text(), text);
  TklPlatformClipboard::SetText("");
  EXPECT_EQ(TklPlatformClipboard::Text(), "");
}

TEST(PlatformDesktop, TheWorkAreaLiesOnTheScreen) {
  ASSERT_GT(TklPlatformScreen::Width(), 0);
  ASSERT_GT(TklPlatformScreen::Height(), 0);
  const TklScreenRect area = TklPlatformScreen::WorkArea();
  EXPECT_GT(area.Width(), 0);
  EXPECT_GT(area.Height(), 0);
  EXPECT_GE(area.Left, 0);
  EXPECT_GE(area.Top, 0);
  EXPECT_LE(area.Right, TklPlatformScreen::Width());
  EXPECT_LE(area.Bottom, TklPlatformScreen::Height());
}

TEST(PlatformDesktop, AverageCharacterWidthAndWrappedTextExtent) {
  const TklPlatformFontMetrics metrics(TklPlatformFontMetrics::MessageFont());
  const int average = metrics.AverageCharWidth();
  // The text has 52 letters and the division rounds down: a width of 390 would give 7, not 7.5.
  EXPECT_EQ(average, metrics.TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52);
  ASSERT_GT(average, 0);
  const int line = metrics.Height();
  ASSERT_GT(line, 0);

  const TklTextExtent single = metrics.WrappedTextExtent("Save changes?", 1000);
  EXPECT_EQ(single.Height, line);
  EXPECT_EQ(single.Width, metrics.TextWidth("Save changes?"));

  std::string message;
  for (int i = 0; i < 30; ++i) message += "duct ";
  // The message has 30 * 5 = 150 characters against a limit of about 20 average ones. Asking for
  // three lines leaves ample room for narrow letters.
  const int limit = 20 * average;
  const TklTextExtent wrapped = metrics.WrappedTextExtent(message, limit);
  EXPECT_LE(wrapped.Width, limit);
  EXPECT_GE(wrapped.Height, 3 * line);
  // The height is a whole number of lines, with no extra space between them.
  EXPECT_EQ(wrapped.Height % line, 0);
  // A tab is expanded, not measured as one narrow character.
  EXPECT_GT(metrics.WrappedTextExtent("a\tb", 1000).Width, metrics.TextWidth("a b"));
}

TEST(PlatformDesktop, MessageIconsAreDistinct32PixelImages) {
  std::vector<QImage> icons;
  for (TklMessageIcon icon : {TklMessageIcon::Warning, TklMessageIcon::Error, TklMessageIcon::Information,
                              TklMessageIcon::Question}) {
    const QPixmap pixmap = TklPlatformDesktop::MessageIcon(icon);
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.width(), 32);
    EXPECT_EQ(pixmap.height(), 32);
    // Kept as QImage, whose comparison looks at the pixels; QPixmap has no such comparison.
    icons.push_back(pixmap.toImage());
  }
  // Starting j after i compares each pair once, six for the four icons.
  for (std::size_t i = 0; i < icons.size(); ++i)
    for (std::size_t j = i + 1; j < icons.size(); ++j) EXPECT_NE(icons[i], icons[j]) << i << " " << j;
}

TEST(PlatformDesktop, BeepsAreCounted) {
  // The counter runs for the whole process, so only the difference counts.
  const int before = TklPlatformDesktop::BeepCount();
  TklPlatformDesktop::Beep();
  EXPECT_EQ(TklPlatformDesktop::BeepCount(), before + 1);
}

// With no opener on the search path nothing can show the target: that is
// its own failure, naming the target and the system's words, for the caller
// to say as such.
TEST(PlatformDesktop, AnOpenerThatCannotStartIsNoProgramForTheTarget) {
  TemporaryFolder empty;
  // Copied into a string, because the pointer from getenv may no longer hold once setenv has run.
  // An unset PATH is taken as empty.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", empty.Path().string().c_str(), 1);
  // The file is never created, yet the failure expected is the missing program and not a missing
  // file.
  const std::string target = (empty.Path() / "manual.pdf").string();
  // No ASSERT may stand between the two setenv calls: it would leave the test early, and later
  // tests would run with the empty search path.
  const TklResult<> opened = TklPlatformDesktop::OpenFile(target);
  ::setenv("PATH", path.c_str(), 1);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.Reason().Failure, TklLoadFailure::NoProgram);
  EXPECT_EQ(opened.Reason().Subject, target);
  EXPECT_EQ(opened.Reason().Detail,
            "xdg-open: " + std::make_error_code(std::errc::no_such_file_or_directory).message());
}

TEST(PlatformDesktop, CursorIdsGiveTheirShapes) {
  // The last pair is an id without a shape of its own, which falls back to the arrow.
  const std::vector<std::pair<int, Qt::CursorShape>> cases{
      {CursorDefault, Qt::ArrowCursor}, {CursorCross, Qt::CrossCursor}, {CursorHourGlass, Qt::WaitCursor},
      {CursorSizeAll, Qt::SizeAllCursor}, {CursorHandPoint, Qt::PointingHandCursor}, {12345, Qt::ArrowCursor}};
  for (const auto& [id, shape] : cases) EXPECT_EQ(TklPlatformCursors::Shape(id), shape) << id;
  EXPECT_EQ(CursorSizeAll, -22);

  TklPlatformScreen::SetCursor(CursorSizeAll);
  EXPECT_EQ(TklPlatformScreen::Cursor(), -22);
  // An ASSERT, since the next line dereferences the pointer.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
  TklPlatformScreen::SetCursor(CursorHourGlass);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt stacks override cursors, and each one pushed needs its own restore. Two shapes were set,
  // yet a single return to the default must leave none behind.
  TklPlatformScreen::SetCursor(CursorDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  TklPlatformForm form(nullptr);
  // A form's own cursor is set on its widget, apart from the application-wide one tested above.
  form.SetCursor(CursorSizeAll);
  EXPECT_EQ(form.Cursor(), -22);
  EXPECT_EQ(form.Widget()->cursor().shape(), Qt::SizeAllCursor);
}
