/*
 * Checks a paint box that draws in two steps: an OnPaint handler draws into a buffer, and the
 * widget then shows that buffer. A new size or InvalidateBuffer makes the buffer stale, the next
 * paint runs the handler once, and later paints show what is there until it is stale again. The
 * tests follow this by counting handler calls and reading pixels, both from the buffer and from
 * the rendered widget. One test sends Qt mouse events to the widget and reads them back from the
 * event arguments.
 */
#include "EventRecorder.h"

#include "platform/KelPlatformBitmap.h"
#include "platform/KelPlatformCanvas.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformPaintBox.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

TEST(PlatformPaintBox, OnPaintRunsOnlyForAStaleBufferAndFlushShowsWithoutIt) {
  TklPlatformForm form(nullptr);
  auto* box = new TklPlatformPaintBox(&form);
  box->SetParent(&form);
  EventRecorder paints;
  paints.Then = [box](TklPlatformEventArgs&) {
    // True only while the handler runs; after PaintNow it is false again.
    EXPECT_TRUE(box->IsPainting());
    box->Canvas().SetPenColor(ColorBlack);
    box->Canvas().MoveTo(0, 0);
    box->Canvas().LineTo(5, 0);
  };
  box->SetEvent("OnPaint", paints.Handler());
  // The new size brings a new buffer that nothing has drawn on yet, hence stale.
  box->HandleResize(30, 20);
  EXPECT_TRUE(box->IsBufferStale());
  box->PaintNow();
  EXPECT_EQ(paints.Calls, 1);
  EXPECT_FALSE(box->IsPainting());
  EXPECT_FALSE(box->IsBufferStale());
  // The line runs from x 0 to 5 in row 0, so x 2 lies well inside it, clear of both ends.
  EXPECT_EQ(box->Buffer().Pixel(2, 0), ColorBlack);
  // A paint of the screen alone leaves the buffer as it is.
  box->HandlePaint();
  box->Flush();
  EXPECT_EQ(paints.Calls, 1);
  // Only marks the buffer; the handler waits for the next paint, which takes the count from 1 to
  // 2.
  box->InvalidateBuffer();
  EXPECT_TRUE(box->IsBufferStale());
  box->HandlePaint();
  EXPECT_EQ(paints.Calls, 2);
}

TEST(PlatformPaintBox, ANewSizeMakesANewBufferAndKeepsThePen) {
  TklPlatformForm form(nullptr);
  form.SetColor(MakeColor(0, 128, 0));
  auto* box = new TklPlatformPaintBox(&form);
  box->SetParent(&form);
  box->SetColor(MakeColor(0, 128, 0));
  // The pen is set before the resize on purpose: the canvas of the new buffer has to take over
  // mode, colour and width from the old one.
  box->Canvas().SetPenMode(TklPenMode::Xor);
  box->Canvas().SetPenColor(MakeColor(1, 2, 3));
  box->Canvas().SetPenWidth(2);
  box->HandleResize(40, 25);
  EXPECT_EQ(box->Buffer().Width(), 40);
  EXPECT_EQ(box->Buffer().Height(), 25);
  // Pixels count from 0, so this is the far corner of 40 by 25. The box's colour there shows that
  // the new buffer was filled to its edges, whatever the pen mode.
  EXPECT_EQ(box->Buffer().Pixel(39, 24), MakeColor(0, 128, 0));
  EXPECT_EQ(box->Canvas().PenMode(), TklPenMode::Xor);
  EXPECT_EQ(box->Canvas().PenColor(), MakeColor(1, 2, 3));
  EXPECT_EQ(box->Canvas().PenWidth(), 2);
  // Never empty, so that there is always a canvas to draw on.
  box->HandleResize(0, 0);
  EXPECT_EQ(box->Buffer().Width(), 1);
}

TEST(PlatformPaintBox, MouseEventsOfTheWidgetReachTheEvents) {
  TklPlatformForm form(nullptr);
  auto* box = new TklPlatformPaintBox(&form);
  box->SetParent(&form);
  struct Case {
    const char* Event;
    QEvent::Type Type;
  };
  for (const Case& c : {Case{"OnMouseDown", QEvent::MouseButtonPress}, Case{"OnMouseUp", QEvent::MouseButtonRelease},
                        Case{"OnMouseMove", QEvent::MouseMove}, Case{"OnDblClick", QEvent::MouseButtonDblClick}}) {
    EventRecorder recorder;
    // A copy, as the arguments are checked after the event has been handled.
    TklPlatformEventArgs seen;
    recorder.Then = [&seen](TklPlatformEventArgs& args) { seen = args; };
    box->SetEvent(c.Event, recorder.Handler());
    QMouseEvent event(c.Type, QPointF(7, 9), QPointF(7, 9), Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    QApplication::sendEvent(box->Widget(), &event);
    EXPECT_EQ(recorder.Calls, 1) << c.Event;
    EXPECT_EQ(recorder.Sender, box) << c.Event;
    EXPECT_EQ(seen.X, 7) << c.Event;
    EXPECT_EQ(seen.Y, 9) << c.Event;
    // Holds the Shift key and nothing else, although the right button is down too: the button is
    // reported apart, in Button.
    EXPECT_EQ(seen.Shift, ShiftShift) << c.Event;
    // No button causes a move, so nothing is asked of Button there.
    if (c.Type != QEvent::MouseMove) {
      EXPECT_EQ(seen.Button, TklMouseButton::Right) << c.Event;
    }
    // The recorder ends with this turn of the loop, so the box must not keep a handler that leads
    // to it.
    box->ClearEvent(c.Event);
  }
}

TEST(PlatformPaintBox, TheScreenShowsTheBuffer) {
  TklPlatformForm form(nullptr);
  auto* box = new TklPlatformPaintBox(&form);
  box->SetParent(&form);
  box->SetBounds(0, 0, 30, 20);
  EventRecorder paints;
  paints.Then = [box](TklPlatformEventArgs&) {
    box->Canvas().SetPenColor(MakeColor(255, 0, 0));
    box->Canvas().MoveTo(0, 3);
    box->Canvas().LineTo(20, 3);
  };
  box->SetEvent("OnPaint", paints.Handler());
  // Rendering the widget paints the stale buffer first, then shows it.
  const QImage shown = box->Widget()->grab().toImage();
  EXPECT_EQ(paints.Calls, 1);
  EXPECT_EQ(shown.pixelColor(10, 3), QColor(255, 0, 0));
  // Drawn into the buffer outside a paint, shown by the next rendering.
  box->Canvas().SetPenColor(MakeColor(0, 0, 255));
  box->Canvas().MoveTo(0, 9);
  box->Canvas().LineTo(20, 9);
  const QImage again = box->Widget()->grab().toImage();
  // Still one: drawing on the canvas does not make the buffer stale, so the handler does not run
  // again.
  EXPECT_EQ(paints.Calls, 1);
  EXPECT_EQ(again.pixelColor(10, 9), QColor(0, 0, 255));
  // The first line is still there, since the buffer was neither cleared nor painted anew between
  // the two renderings.
  EXPECT_EQ(again.pixelColor(10, 3), QColor(255, 0, 0));
}
