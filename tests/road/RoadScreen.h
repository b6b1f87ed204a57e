#pragma once
// What the X server shows, as a user would see it: whether a child window
// and every window it sits in are visible, in front and inside the document
// area, and whether the screen's pixels there are the window's own or the
// empty area's grey. Nothing here reads the program's own flags. The X
// server follows the program's requests in its own time: each check below
// looks again until it holds, for up to ten seconds, and a failure reports
// the last look.

#include <gtest/gtest.h>

#include <functional>

class QMdiArea;
class QWidget;
class TklPlatformForm;

// The main window's document area.
QMdiArea* DocumentArea();

// Lets every pending event, paint and deferred free run, then waits until
// the X server has taken what was painted.
void SettleScreen();

// The look taken again, the screen settled between, until it holds or ten
// seconds have passed: the X server maps, activates and paints in its own
// time. The last look is the answer.
::testing::AssertionResult Eventually(const std::function<::testing::AssertionResult()>& look);

// The form's child window of the document area, and every widget it sits
// in, visible; a part of it not covered; its frame inside the area's
// viewport (or, where it is larger, at its top left); the active child
// window of the area; the main window exposed.
::testing::AssertionResult IsOnScreen(const TklPlatformForm& child);

// The screen's pixels over the widget are those it paints itself (at least
// nine in ten of them), and at most half of them the empty area's grey.
::testing::AssertionResult ScreenShowsWidget(QWidget* content);

// The widget on show inside its window, and the screen's pixels over it a
// picture: more than a tenth of them differ from the commonest colour.
::testing::AssertionResult ScreenShowsPicture(QWidget* widget);

// No child window left in the document area, and the screen shows the
// area's empty grey all over it.
::testing::AssertionResult DocumentAreaIsEmpty();
// How many pixels the screen shows strongly red (the design's lines) over
// the child window.
int RedPixelsShownOver(const TklPlatformForm& child);
