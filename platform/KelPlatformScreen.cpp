/*
 * Answers questions about the screens and windows by asking Qt at each call, and sets the cursor
 * shown over the whole application. The sizes and work areas are read fresh, so they follow a
 * change of screen. Only the cursor id is kept here, because it must match what was last given to
 * Qt.
 */
#include "platform/KelPlatformScreen.h"

#include "platform/KelPlatformCursors.h"
#include "platform/KelPlatformForm.h"

#include <QCursor>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

int screenCursor = CursorDefault;

// Without a primary screen the rectangle is empty, so width and height come out as 0.
QRect PrimaryGeometry(bool available) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return available ? screen->availableGeometry() : screen->geometry();
}

}  // namespace

int TklPlatformScreen::Width() { return PrimaryGeometry(false).width(); }

int TklPlatformScreen::Height() { return PrimaryGeometry(false).height(); }

TklScreenRect TklPlatformScreen::WorkArea() {
  const QRect area = PrimaryGeometry(true);
  // Right and Bottom lie one past the last pixel, unlike QRect's own right(): left 0 and width
  // 1920 give Right 1920, so Right - Left is the width.
  return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

TklScreenRect TklPlatformScreen::WorkAreaAt(int x, int y) {
  const QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
  if (!screen) return WorkArea();
  const QRect area = screen->availableGeometry();
  return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

TklPlatformForm* TklPlatformScreen::ActiveForm() {
  return dynamic_cast<TklPlatformForm*>(TklPlatformControl::FromWidget(QApplication::activeWindow()));
}

std::string TklPlatformScreen::ModalDialogName() {
  QWidget* modal = QApplication::activeModalWidget();
  // A window that belongs to one of our controls gives an empty name.
  if (!modal || TklPlatformControl::FromWidget(modal)) return {};
  return modal->objectName().toStdString();
}

int TklPlatformScreen::Cursor() { return screenCursor; }

void TklPlatformScreen::SetCursor(int id) {
  if (id == screenCursor) return;
  // Qt stacks override cursors, so the old one comes off before the next goes on. At most one of
  // ours is on the stack, and going back to CursorDefault only takes it off.
  if (screenCursor != CursorDefault) QGuiApplication::restoreOverrideCursor();
  screenCursor = id;
  if (id != CursorDefault) QGuiApplication::setOverrideCursor(TklPlatformCursors::Cursor(id));
}
