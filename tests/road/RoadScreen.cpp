/*
 * Judges what the user sees by reading pixels back from the real screen, not by trusting widget
 * state alone. Events are settled first, then one look is taken by a function whose name ends in
 * Now, and the look is repeated until it passes or time runs out. The public checks wrap those
 * looks and return a result whose message tells what was wrong at the last one. Window checks
 * combine widget geometry with the screen, while the emptiness checks compare against the document
 * area's colour recorded at start-up, so the program must be running before they are called.
 */
#include "RoadScreen.h"

#include "RoadProgram.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformMDI.h"
#include "shell/KelMainForm.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtCore/qtestsupport_core.h>
#include <QtGui/qtestsupport_gui.h>


#include <algorithm>
#include <functional>
#include <map>
#include <string>

// The cast is unchecked, so it relies on the client area's widget being a QMdiArea. Main throws
// when the program is not running.
QMdiArea* DocumentArea() { return static_cast<QMdiArea*>(TklRoadProgram::Main().ClientArea->Widget()); }

namespace {

std::string NameOf(const QWidget* widget) {
  return std::string(widget->metaObject()->className()) + " \"" + widget->objectName().toStdString() + "\"";
}

// The screen's pixels over the widget's rectangle, at the screen's own scale.
QImage ScreenPixels(const QWidget* widget) {
  // The grab takes window 0, the whole screen, so the rectangle must be in global coordinates.
  // Whatever lies over the widget is therefore in the image too.
  const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
  QScreen* screen = widget->screen();
  return screen->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The share of pixels of an image that are of the colour.
double ShareOf(const QImage& image, QRgb colour) {
  // An empty grab counts as holding none of the colour, which also keeps the division below from
  // having a zero divisor.
  if (image.isNull() || image.width() == 0 || image.height() == 0) return 0;
  // Both sides are masked to their low 24 bits, so a differing alpha byte cannot make equal
  // colours unequal.
  long long same = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) ++same;
  return static_cast<double>(same) / (static_cast<double>(image.width()) * image.height());
}

}  // namespace

void SettleScreen() {
  // Deferred work can post more: a few rounds take it all.
  for (int round = 0; round < 5; ++round) {
    // Deferred deletions are sent by name because processEvents on its own can leave them queued
    // outside an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  // The sync waits until the server has handled what was sent. The events it gave back are then
  // processed, and the second sync pushes out any painting they caused.
  QGuiApplication::sync();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QGuiApplication::sync();
}

// The X server maps, activates and paints in its own time: under load a
// window's map or focus can arrive after the events one settle takes. A
// check therefore looks again, settling between, until it holds or a
// deadline far beyond any such lag has passed; the last look is the answer.
::testing::AssertionResult Eventually(const std::function<::testing::AssertionResult()>& look) {
  // Ten seconds, in milliseconds. The deadline is tested only after a look, so at least one is
  // taken and a late success still counts.
  const QDeadlineTimer deadline(10000);
  for (;;) {
    SettleScreen();
    ::testing::AssertionResult result = look();
    if (result || deadline.hasExpired()) return result;
    QTest::qWait(20);
  }
}

namespace {

::testing::AssertionResult IsOnScreenNow(const TklPlatformForm& child) {
  QWidget* frame = child.MDIFrame();
  if (!frame) return ::testing::AssertionFailure() << "\"" << child.Caption() << "\" is no child window of the area";
  for (QWidget* widget = frame; widget; widget = widget->parentWidget())
    if (!widget->isVisible())
      return ::testing::AssertionFailure() << "\"" << child.Caption() << "\": " << NameOf(widget) << " is hidden";
  // A frame can be visible to Qt and still have no uncovered part, which the loop above would not
  // notice.
  if (frame->visibleRegion().isEmpty())
    return ::testing::AssertionFailure() << "\"" << child.Caption() << "\" is covered all over";
  QMdiArea* area = DocumentArea();
  const QRect viewport = area->viewport()->rect();
  // One larger than the area starts at its top left, the rest reached by
  // the area's scroll bars.
  const QRect geometry = frame->geometry();
  // The frame's geometry and the viewport's rectangle share one origin. With a viewport 800 wide,
  // right() is 799: a frame at 100 that is 700 wide ends at 799 and passes, one of 701 fails, and
  // one of 900 passes only at left 0.
  const bool across = geometry.left() >= 0 && (geometry.right() <= viewport.right() ||
                                               (geometry.width() > viewport.width() && geometry.left() == 0));
  const bool down = geometry.top() >= 0 && (geometry.bottom() <= viewport.bottom() ||
                                            (geometry.height() > viewport.height() && geometry.top() == 0));
  if (!across || !down)
    return ::testing::AssertionFailure() << "\"" << child.Caption() << "\" at (" << frame->x() << ", " << frame->y()
                                         << ") " << frame->width() << " x " << frame->height()
                                         << " reaches out of the document area's " << viewport.width() << " x "
                                         << viewport.height();
  if (area->activeSubWindow() != frame)
    return ::testing::AssertionFailure() << "\"" << child.Caption() << "\" is not the active child window";
  QWindow* window = frame->window()->windowHandle();
  if (!window || !window->isExposed()) return ::testing::AssertionFailure() << "the main window is not exposed";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ScreenShowsWidgetNow(QWidget* content) {
  if (!content) return ::testing::AssertionFailure() << "nothing to look at";
  const QImage screen = ScreenPixels(content);
  // The widget renders itself afresh here, giving the picture the screen ought to hold.
  const QImage own = content->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The loop below reads both images at the same coordinates, so their sizes must agree first.
  if (screen.size() != own.size())
    return ::testing::AssertionFailure() << "the screen holds " << screen.width() << " x " << screen.height()
                                         << " of a " << own.width() << " x " << own.height() << " widget";
  long long same = 0;
  for (int y = 0; y < own.height(); ++y)
    for (int x = 0; x < own.width(); ++x)
      if ((screen.pixel(x, y) & 0xffffff) == (own.pixel(x, y) & 0xffffff)) ++same;
  const double share = static_cast<double>(same) / (static_cast<double>(own.width()) * own.height());
  if (share < 0.9)
    return ::testing::AssertionFailure() << NameOf(content) << ": only " << share * 100
                                         << "% of the screen's pixels are the widget's own";
  // Agreement is not enough: a widget that shows mostly the empty area's colour would match itself
  // and still show nothing of its own.
  const double grey = ShareOf(screen, TklRoadProgram::EmptyAreaColour().rgb());
  if (grey > 0.5)
    return ::testing::AssertionFailure() << NameOf(content) << ": " << grey * 100
                                         << "% of the screen's pixels are the empty area's grey";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ScreenShowsPictureNow(QWidget* widget) {
  if (!widget) return ::testing::AssertionFailure() << "nothing to look at";
  if (!widget->isVisible() || widget->visibleRegion().isEmpty())
    return ::testing::AssertionFailure() << NameOf(widget) << " is not on show";
  // A part outside the window would make the grab read pixels that are not the widget's.
  const QRect inWindow(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
  if (!widget->window()->rect().contains(inWindow))
    return ::testing::AssertionFailure() << NameOf(widget) << " reaches out of its window";
  const QImage image = ScreenPixels(widget);
  // No expected picture is needed: one colour over more than 90% counts as blank. Of 5000 pixels,
  // 4600 alike (92%) fail and 4400 (88%) pass.
  std::map<QRgb, long long> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) & 0xffffff];
  long long commonest = 0;
  for (const auto& [colour, count] : counts) commonest = std::max(commonest, count);
  const double share = static_cast<double>(commonest) / (static_cast<double>(image.width()) * image.height());
  if (share > 0.9)
    return ::testing::AssertionFailure() << NameOf(widget) << ": " << share * 100 << "% of its pixels are one colour";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult DocumentAreaIsEmptyNow() {
  QMdiArea* area = DocumentArea();
  if (!area->subWindowList().isEmpty())
    return ::testing::AssertionFailure() << area->subWindowList().size() << " child windows are left";
  // The window list can be empty while old pixels remain, so the screen is read as well. On 1000 x
  // 800 pixels, up to 8000 may differ.
  const double grey = ShareOf(ScreenPixels(area->viewport()), TklRoadProgram::EmptyAreaColour().rgb());
  if (grey < 0.99) return ::testing::AssertionFailure() << "only " << grey * 100 << "% of the empty area is grey";
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult IsOnScreen(const TklPlatformForm& child) {
  // The child is held by reference through every look, and settling carries out deferred
  // deletions, so it must not be due for deletion.
  return Eventually([&child] { return IsOnScreenNow(child); });
}

::testing::AssertionResult ScreenShowsWidget(QWidget* content) {
  return Eventually([content] { return ScreenShowsWidgetNow(content); });
}

::testing::AssertionResult ScreenShowsPicture(QWidget* widget) {
  return Eventually([widget] { return ScreenShowsPictureNow(widget); });
}

::testing::AssertionResult DocumentAreaIsEmpty() {
  return Eventually([] { return DocumentAreaIsEmptyNow(); });
}

// Takes a single look after settling, with no retry, and gives 0 when the form has no frame.
// Anything red lying over the frame is counted too.
int RedPixelsShownOver(const TklPlatformForm& child) {
  SettleScreen();
  QWidget* frame = child.MDIFrame();
  if (!frame) return 0;
  const QImage image = ScreenPixels(frame);
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // Strict limits: (201, 79, 79) counts as red, (200, 0, 0) does not.
      if (qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80) ++red;
    }
  return red;
}
