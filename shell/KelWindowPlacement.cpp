/*
 * Computes where windows go and carries the main window's place to and from five settings. The
 * first functions are plain arithmetic on rectangles; PlaceMain, PlaceBeside and KeepOnScreen
 * gather the screen and window measures, call them and apply the result. Two sizes must be kept
 * apart throughout: a frame includes border and title bar, while SetBounds takes the frame's
 * corner with the window's own size. The border is therefore added before fitting and taken off
 * afterwards. StartModule has to create the settings before a place can be read or kept.
 */
#include "shell/KelWindowPlacement.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSettingsBatch.h"
#include "platform/KelPlatformForm.h"

#include <algorithm>

namespace {

// Turns a corner and a size into the edges TklScreenRect stores: left 100 and width 50 give right
// 150.
TklScreenRect RectAt(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

struct TklMainPlacementSettings {
  TklIntegerGlobalVariable* Left = nullptr;
  TklIntegerGlobalVariable* Top = nullptr;
  TklIntegerGlobalVariable* Width = nullptr;
  TklIntegerGlobalVariable* Height = nullptr;
  TklBooleanGlobalVariable* Maximized = nullptr;
};

// Holds null pointers until StartModule; Kept and SetKept test Width on behalf of all five.
TklMainPlacementSettings& MainPlacementSettings() {
  static TklMainPlacementSettings settings;
  return settings;
}

// Touching edges count as inside, so a window that fills the outer rectangle exactly passes.
bool PlacementRectInside(const TklScreenRect& inner, const TklScreenRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

}  // namespace

// On a work area of 1920 by 1040 at 0, 0 the frame is 1728 by 936, its corner at 96, 52, and the
// window's own size 1712 by 888.
TklScreenRect TklWindowPlacement::FirstMainBounds(const TklScreenRect& workArea) {
  // Multiplied before dividing: whole-number division first would turn 1920 into 19 hundredths and
  // lose 18 pixels of width.
  const int frameWidth = workArea.Width() * kFirstShare / 100;
  const int frameHeight = workArea.Height() * kFirstShare / 100;
  return RectAt(workArea.Left + (workArea.Width() - frameWidth) / 2,
                workArea.Top + (workArea.Height() - frameHeight) / 2, frameWidth - kFrameAllowanceWidth,
                frameHeight - kFrameAllowanceHeight);
}

// The size is settled first, because the furthest left and top depend on it. On a work area from 0
// to 1920 a frame at left 1800 and 400 wide moves to 1520 and keeps its width.
TklScreenRect TklWindowPlacement::FrameOnScreen(const TklScreenRect& workArea, const TklScreenRect& frame) {
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
  // not allow; the limits for left and top are guarded likewise.
  const int width = std::clamp(frame.Width(), 1, std::max(workArea.Width(), 1));
  const int height = std::clamp(frame.Height(), 1, std::max(workArea.Height(), 1));
  const int left = std::clamp(frame.Left, workArea.Left, std::max(workArea.Right - width, workArea.Left));
  const int top = std::clamp(frame.Top, workArea.Top, std::max(workArea.Bottom - height, workArea.Top));
  return RectAt(left, top, width, height);
}

TklScreenRect TklWindowPlacement::RestoredMainBounds(const TklScreenRect& workArea, const TklScreenRect& kept) {
  // Tested with the kept size alone, without the allowance, so a place that fits comes back
  // unchanged from one start to the next.
  if (PlacementRectInside(kept, workArea)) return kept;
  // The frame is not known before the window is shown: the allowance stands
  // in for it.
  const TklScreenRect frame = FrameOnScreen(workArea, RectAt(kept.Left, kept.Top, kept.Width() + kFrameAllowanceWidth,
                                                             kept.Height() + kFrameAllowanceHeight));
  // The allowance comes off again, as SetBounds wants the own size. Kept at 1500, 100 with 800 by
  // 600 on a 1920 by 1040 work area, the frame of 816 by 648 moves to left 1104, and the window
  // returns as 800 by 600 at 1104, 100.
  return RectAt(frame.Left, frame.Top, frame.Width() - kFrameAllowanceWidth, frame.Height() - kFrameAllowanceHeight);
}

// Tries three places in turn. With a work area of 1920 by 1040 and a main frame ending at 1400,
// 700, a frame 500 wide goes to the right at 1400; one 600 wide and 300 high goes below at 700;
// one 600 by 500 fits neither and takes the corner.
TklScreenRect TklWindowPlacement::Beside(const TklScreenRect& workArea, const TklScreenRect& mainFrame, int menuBottom,
                                         int width, int height) {
  // Limited to the work area before the two limits below are taken, which keeps them from falling
  // left of or above it and so keeps the clamps valid.
  width = std::min(width, workArea.Width());
  height = std::min(height, workArea.Height());
  const int lowestTop = workArea.Bottom - height;
  const int rightmostLeft = workArea.Right - width;
  if (mainFrame.Right + width <= workArea.Right)
    return RectAt(mainFrame.Right, std::clamp(mainFrame.Top, workArea.Top, lowestTop), width, height);
  if (mainFrame.Bottom + height <= workArea.Bottom)
    return RectAt(std::clamp(mainFrame.Left, workArea.Left, rightmostLeft), mainFrame.Bottom, width, height);
  // Over the main window's document area: shorter rather than over its menu.
  const int top = std::clamp(menuBottom, workArea.Top, workArea.Bottom - workArea.Height() / 3);
  // The lower of the two tops wins. With a work area 1040 high and the menu ending at 50, a height
  // of 500 starts at 540 and stays whole, while 1020 starts at 50 and is cut to 990. The clamp on
  // top leaves at least a third of the work area's height.
  return RectAt(rightmostLeft, std::max(top, lowestTop), width, std::min(height, workArea.Bottom - top));
}

void TklWindowPlacement::PlaceMain(TklPlatformForm& main) {
  const TklStoredPlacement kept = Kept();
  TklScreenRect bounds;
  if (kept.HasSize()) {
    // The screen the window stood on, when it is still there.
    const TklScreenRect rect = RectAt(kept.Left, kept.Top, kept.Width, kept.Height);
    // The middle of the kept rectangle picks the screen, so a window that straddled two goes by
    // where its centre lay.
    bounds = RestoredMainBounds(TklPlatformScreen::WorkAreaAt(kept.Left + kept.Width / 2, kept.Top + kept.Height / 2),
                                rect);
  } else {
    bounds = FirstMainBounds(TklPlatformScreen::WorkArea());
  }
  main.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  // The bounds set above are the unmaximized ones, since KeepMain stores NormalBounds.
  if (kept.HasSize() && kept.Maximized) main.PresetWindowState(TklWindowState::Maximized);
}

// Takes the normal bounds and the maximized state separately; the current size of a maximized
// window would otherwise be kept as its ordinary size.
void TklWindowPlacement::KeepMain(const TklPlatformForm& main) {
  const TklScreenRect normal = main.NormalBounds();
  SetKept({normal.Left, normal.Top, normal.Width(), normal.Height(), main.WindowState() == TklWindowState::Maximized});
}

namespace {

// The work area of the screen that shows the main window.
TklScreenRect MainWorkArea(const TklPlatformForm& main) {
  const TklScreenRect frame = main.FrameRect();
  return TklPlatformScreen::WorkAreaAt(frame.Left + frame.Width() / 2, frame.Top + frame.Height() / 2);
}

}  // namespace

void TklWindowPlacement::PlaceBeside(TklPlatformForm& window, const TklPlatformForm& main) {
  const TklScreenRect mainFrame = main.FrameRect();
  // The main window's frame less its own size: a frame of 1016 by 739 round a window of 1000 by
  // 700 gives 16 and 39.
  const int borderWidth = mainFrame.Width() - main.Width();
  const int borderHeight = mainFrame.Height() - main.Height();
  // The client area's origin, turned into screen coordinates by the call below. The client area
  // starts under the menu bar, so its y is the menu's bottom edge.
  int menuLeft = 0, menuBottom = 0;
  main.ClientToScreen(menuLeft, menuBottom);
  const TklScreenRect frame = Beside(MainWorkArea(main), mainFrame, menuBottom, window.Width() + borderWidth,
                                     window.Height() + borderHeight);
  window.SetBounds(frame.Left, frame.Top, frame.Width() - borderWidth, frame.Height() - borderHeight);
}

void TklWindowPlacement::KeepOnScreen(TklPlatformForm& window, const TklPlatformForm& main) {
  const TklScreenRect mainFrame = main.FrameRect();
  const TklScreenRect own = window.FrameRect();
  // A window not framed yet is taken to be framed as the main window is.
  const int borderWidth = std::max(own.Width() - window.Width(), mainFrame.Width() - main.Width());
  const int borderHeight = std::max(own.Height() - window.Height(), mainFrame.Height() - main.Height());
  // The window's present corner with the border included, which is the frame to be tested against
  // the work area.
  const TklScreenRect framed = RectAt(own.Left, own.Top, window.Width() + borderWidth, window.Height() + borderHeight);
  const TklScreenRect frame = FrameOnScreen(MainWorkArea(main), framed);
  // A frame that already fits is left without a call to SetBounds.
  if (frame.Left == framed.Left && frame.Top == framed.Top && frame.Width() == framed.Width() &&
      frame.Height() == framed.Height())
    return;
  window.SetBounds(frame.Left, frame.Top, frame.Width() - borderWidth, frame.Height() - borderHeight);
}

TklStoredPlacement TklWindowPlacement::Kept() {
  const TklMainPlacementSettings& s = MainPlacementSettings();
  // Before StartModule the answer has no size, and PlaceMain then falls back on the first bounds.
  if (!s.Width) return {};
  return {s.Left->Value(), s.Top->Value(), s.Width->Value(), s.Height->Value(), s.Maximized->Value()};
}

void TklWindowPlacement::SetKept(const TklStoredPlacement& placement) {
  const TklMainPlacementSettings& s = MainPlacementSettings();
  if (!s.Width) return;
  // Needs a name and a place before the writes: it spans the five of them until the function ends,
  // whereas an unnamed object would end on this line.
  const TklSettingsBatch batch(TklGlobalVariableManager::Current());
  s.Left->SetValue(placement.Left);
  s.Top->SetValue(placement.Top);
  s.Width->SetValue(placement.Width);
  s.Height->SetValue(placement.Height);
  s.Maximized->SetValue(placement.Maximized);
}

void TklWindowPlacement::StartModule() {
  TklMainPlacementSettings& s = MainPlacementSettings();
  // A place or size from a settings file beyond any screen is refused, not
  // tried.
  s.Left = TklIntegerGlobalVariable::CreateBounded(0, "Main Window Left", -100000, 100000);
  s.Top = TklIntegerGlobalVariable::CreateBounded(0, "Main Window Top", -100000, 100000);
  // Zero is the default and the lowest value, so a size never stored makes HasSize false.
  s.Width = TklIntegerGlobalVariable::CreateBounded(0, "Main Window Width", 0, 100000);
  s.Height = TklIntegerGlobalVariable::CreateBounded(0, "Main Window Height", 0, 100000);
  s.Maximized = TklBooleanGlobalVariable::Create(false, "Main Window Maximized");
}

void TklWindowPlacement::StopModule() { MainPlacementSettings() = {}; }
