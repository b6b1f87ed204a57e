#pragma once
// Cursor ids, as stored in settings and handed around by the views, and the
// Qt cursor shape each stands for.

#include <QCursor>
#include <Qt>

constexpr int CursorDefault = 0;
constexpr int CursorNone = -1;
constexpr int CursorArrow = -2;
constexpr int CursorCross = -3;
constexpr int CursorIBeam = -4;
constexpr int CursorSizeNESW = -6;
constexpr int CursorSizeNS = -7;
constexpr int CursorSizeNWSE = -8;
constexpr int CursorSizeWE = -9;
constexpr int CursorUpArrow = -10;
constexpr int CursorHourGlass = -11;
constexpr int CursorDrag = -12;
constexpr int CursorNoDrop = -13;
constexpr int CursorHSplit = -14;
constexpr int CursorVSplit = -15;
constexpr int CursorNo = -18;
constexpr int CursorAppStart = -19;
constexpr int CursorHelp = -20;
constexpr int CursorHandPoint = -21;
// The four-arrow move cursor.
constexpr int CursorSizeAll = -22;

class TklPlatformCursors {
 public:
  // An unknown id gives the arrow.
  static Qt::CursorShape Shape(int id);
  // Cursors the program draws itself, by id; a module registers its own at
  // start-up and forgets it when it stops.
  static void Register(int id, const QCursor& cursor);
  static void Forget(int id);
  static bool IsRegistered(int id);
  // The registered cursor of the id, else the cursor of its shape.
  static QCursor Cursor(int id);
};
