#include "platform/KelPlatformDialogPlace.h"

#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformScreen.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

QWidget* ServedWindow(const QWidget* dialog) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != dialog) return modal;
  TklPlatformApplication* application = TklPlatformApplication::Instance();
  TklPlatformForm* main = application ? application->MainForm() : nullptr;
  return main && main->Widget() != dialog ? main->Widget() : nullptr;
}

// Placed from `low` so that `size` fits below `high` where it can; from
// `low` where it cannot.
int Within(int wanted, int size, int low, int high) { return std::max(std::min(wanted, high - size), low); }

}  // namespace

void PlaceOverServedWindow(QWidget* dialog) {
  // Moved already: a place of its own.
  if (!dialog || !dialog->isWindow() || dialog->testAttribute(Qt::WA_Moved)) return;
  QWidget* served = ServedWindow(dialog);
  if (!served || !served->isVisible() || served->isMinimized()) return;
  const QRect over = served->frameGeometry();
  // The dialog's frame is not known before the window manager frames it:
  // its borders are taken to be those of the window it serves.
  const QMargins border(served->geometry().left() - over.left(), served->geometry().top() - over.top(),
                        over.right() - served->geometry().right(), over.bottom() - served->geometry().bottom());
  const QSize frame = dialog->size().grownBy(border);
  const QPoint centre = over.center();
  const TklScreenRect area = TklPlatformScreen::WorkAreaAt(centre.x(), centre.y());
  const int left = Within(centre.x() - frame.width() / 2, frame.width(), area.Left, area.Right);
  const int top = Within(centre.y() - frame.height() / 2, frame.height(), area.Top, area.Bottom);
  // A window moves by its frame.
  dialog->move(left, top);
}
