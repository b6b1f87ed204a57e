#pragma once
// The two displays of the nested progress counter: a mouse cursor shown
// from the outermost begin to the outermost end, and a bar on a small form
// whose range and position follow the counter; a click on the bar seeks
// through the counter's value callback. A bar on no form of its own is
// itself shown and hidden with the work. The program-wide cursor progress
// shows the hourglass; the main window makes its bar the program's progress.
//
// Windowed: cursors and controls. Main thread only.

#include "drawing/KelProgress.h"
#include "platform/KelPlatformEvents.h"

class TklPlatformForm;
class TklPlatformProgressBar;

class TklCursorProgress : public TklProgress {
 public:
  explicit TklCursorProgress(int cursor) : cursor_(cursor) {}

  int Cursor() const { return cursor_; }
  // At the outermost begin the screen cursor is remembered and the
  // progress cursor shown; the outermost end puts the remembered one back.
  void Show() override;
  void Hide() override;

  // The program-wide cursor progress while the views run, else the plain
  // current progress.
  static TklProgress& Current();
  static TklCursorProgress* Global();
  static void CreateGlobal();
  static void FreeGlobal();

 private:
  int cursor_;
  int saved_ = 0;
};

class TklBarProgress : public TklProgress {
 public:
  // Neither is owned; either may be none.
  TklBarProgress(TklPlatformForm* form, TklPlatformProgressBar* bar);
  ~TklBarProgress() override;

  TklPlatformForm* Form() const { return form_; }
  TklPlatformProgressBar* Bar() const { return bar_; }
  bool IsVisible() const { return visible_; }

  void SetMin(int value) override;
  void SetMax(int value) override;
  void SetPosition(int value) override;
  void Show() override;
  void Hide() override;
  // A press at x on the bar: the callback gets the value there.
  virtual void OnBarMouseDown(int x);
  void BarMouseDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  // The program's bar while one is set, else the cursor progress.
  static TklProgress& Current();
  static TklBarProgress* Global();
  // Not owned; none clears it.
  static void SetGlobal(TklBarProgress* progress);

 private:
  // Shows or hides the bar itself when it sits on no form of its own.
  void ShowBarAlone(bool shown);

  TklPlatformForm* form_;
  TklPlatformProgressBar* bar_;
  bool visible_ = false;
};
