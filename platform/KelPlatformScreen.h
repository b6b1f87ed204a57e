#pragma once
// The screen: its size, the work area left free by panels and task bars, and
// the cursor shown over every window while a long task runs.

#include <string>

class TklPlatformForm;

struct TklScreenRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

class TklPlatformScreen {
 public:
  static int Width();
  static int Height();
  static TklScreenRect WorkArea();
  // The work area of the screen that shows the point; the first screen's
  // when none does (a screen that was there before has gone).
  static TklScreenRect WorkAreaAt(int x, int y);
  // The form whose window is active, or none.
  static TklPlatformForm* ActiveForm();
  // The name of the modal window in front when it is a dialog of the
  // platform's own (the printer set-up) rather than a form; empty otherwise.
  static std::string ModalDialogName();
  // A cursor id (KelPlatformCursors.h); 0 gives every control its own again.
  static int Cursor();
  static void SetCursor(int id);
};
