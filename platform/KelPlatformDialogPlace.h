#pragma once
// Where a modal form that names no place of its own opens: centred over the
// window it serves, wholly inside the work area of that window's screen.
// It serves the dialog that runs now (a question asked from it), else the
// program's main window. Left where it is when it serves none on show, and
// once placed (by its own form data, by the user or here) it keeps its
// place. Without this a window manager puts such a window wherever its own
// rules say, as far from the main window as the screen's top left corner.
// Internal to the platform layer: TklPlatformForm::ShowModal places every
// form it shows.

class QWidget;

void PlaceOverServedWindow(QWidget* dialog);
