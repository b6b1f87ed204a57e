/*
 * Connects the nested progress counter to the screen cursor and to a progress bar. Each override
 * calls the counter's base method first, then brings its display into line with the new state. Two
 * function-local statics hold the program-wide instances: the cursor progress is owned there,
 * while the bar is a plain pointer that its destructor clears.
 */
#include "views/KelProgressIndicators.h"

#include "platform/KelPlatformCursors.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformScreen.h"
#include "platform/KelPlatformStatusBar.h"

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<TklCursorProgress>& CursorProgressInstance() {
  static std::unique_ptr<TklCursorProgress> progress;
  return progress;
}

TklBarProgress*& BarProgressInstance() {
  static TklBarProgress* progress = nullptr;
  return progress;
}

}  // namespace

void TklCursorProgress::Show() {
  TklProgress::Show();
  // An inner begin must leave saved_ alone; otherwise it would store the progress cursor itself
  // and the outermost end would restore that.
  if (!IsOutermost()) return;
  saved_ = TklPlatformScreen::Cursor();
  TklPlatformScreen::SetCursor(cursor_);
}

void TklCursorProgress::Hide() {
  TklProgress::Hide();
  if (IsOutermost()) TklPlatformScreen::SetCursor(saved_);
}

TklProgress& TklCursorProgress::Current() {
  if (TklCursorProgress* progress = Global()) return *progress;
  return TklProgress::Current();
}

TklCursorProgress* TklCursorProgress::Global() { return CursorProgressInstance().get(); }

// A second call destroys the earlier instance, so pointers obtained from Global() must not be kept
// across it.
void TklCursorProgress::CreateGlobal() { CursorProgressInstance() = std::make_unique<TklCursorProgress>(CursorHourGlass); }

void TklCursorProgress::FreeGlobal() { CursorProgressInstance().reset(); }

TklBarProgress::TklBarProgress(TklPlatformForm* form, TklPlatformProgressBar* bar) : form_(form), bar_(bar) {
  if (bar_) bar_->SetEvent("OnMouseDown", TklPlatformEvent(this, TKL_OPERATION(TklBarProgress, BarMouseDown)));
  // A bar of no form of its own (the status bar's) shows only while work
  // runs; an idle "0%" would say work is waiting.
  ShowBarAlone(false);
}

void TklBarProgress::ShowBarAlone(bool shown) {
  if (bar_ && !form_) bar_->SetVisible(shown);
}

TklBarProgress::~TklBarProgress() {
  // Only the registered bar clears the pointer, so destroying another bar leaves the program's bar
  // in place.
  if (BarProgressInstance() == this) BarProgressInstance() = nullptr;
}

void TklBarProgress::SetMin(int value) {
  TklProgress::SetMin(value);
  // The other bound is read back from the bar, so only this end moves.
  if (bar_) bar_->SetRange(value, bar_->Max());
}

void TklBarProgress::SetMax(int value) {
  TklProgress::SetMax(value);
  if (bar_) bar_->SetRange(bar_->Min(), value);
}

void TklBarProgress::SetPosition(int value) {
  TklProgress::SetPosition(value);
  if (bar_) bar_->SetPosition(value);
}

void TklBarProgress::Show() {
  TklProgress::Show();
  if (bar_) {
    // The range goes in before the position, so the position is applied to the current bounds.
    bar_->SetRange(Min(), Max());
    bar_->SetPosition(Position());
  }
  if (form_) form_->Show();
  ShowBarAlone(true);
  visible_ = true;
}

void TklBarProgress::Hide() {
  TklProgress::Hide();
  if (form_) form_->Hide();
  ShowBarAlone(false);
  visible_ = false;
}

void TklBarProgress::OnBarMouseDown(int x) {
  // The width check also guards the division below.
  if (!GetValueCallback() || !bar_ || bar_->ClientWidth() <= 0) return;
  const double span = bar_->Max() - bar_->Min();
  // With a range of 0 to 200 and a bar 400 pixels wide, a press at 100 gives 50. The span is a
  // double, so the division keeps its fraction until the rounding.
  const int value = static_cast<int>(std::lround(span * x / bar_->ClientWidth() + bar_->Min()));
  GetValueCallback()(*this, value);
}

void TklBarProgress::BarMouseDown(TklPlatformComponent*, TklPlatformEventArgs& args) { OnBarMouseDown(args.X); }

TklProgress& TklBarProgress::Current() {
  if (TklBarProgress* progress = Global()) return *progress;
  return TklCursorProgress::Current();
}

TklBarProgress* TklBarProgress::Global() { return BarProgressInstance(); }

void TklBarProgress::SetGlobal(TklBarProgress* progress) { BarProgressInstance() = progress; }
