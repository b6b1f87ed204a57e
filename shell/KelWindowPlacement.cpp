#include "shell/KelWindowPlacement.h"

#include "platform/KelPlatformForm.h"

#include <algorithm>

namespace {

TklScreenRect RectAt(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

}  // namespace

TklScreenRect TklWindowPlacement::MainBounds(const TklScreenRect& workArea, int width, int height) {
  return RectAt(workArea.Left, workArea.Top, std::min(width, workArea.Width() - kFrameAllowanceWidth),
                std::min(height, workArea.Height() - kFrameAllowanceHeight));
}

TklScreenRect TklWindowPlacement::Beside(const TklScreenRect& workArea, const TklScreenRect& mainFrame, int menuBottom,
                                         int width, int height) {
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
  return RectAt(rightmostLeft, std::max(top, lowestTop), width, std::min(height, workArea.Bottom - top));
}

void TklWindowPlacement::PlaceMain(TklPlatformForm& main) {
  const TklScreenRect bounds = MainBounds(TklPlatformScreen::WorkArea(), main.Width(), main.Height());
  main.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
}

void TklWindowPlacement::PlaceBeside(TklPlatformForm& window, const TklPlatformForm& main) {
  const TklScreenRect mainFrame = main.FrameRect();
  const int borderWidth = mainFrame.Width() - main.Width();
  const int borderHeight = mainFrame.Height() - main.Height();
  int menuLeft = 0, menuBottom = 0;
  main.ClientToScreen(menuLeft, menuBottom);
  const TklScreenRect frame = Beside(TklPlatformScreen::WorkArea(), mainFrame, menuBottom,
                                     window.Width() + borderWidth, window.Height() + borderHeight);
  window.SetBounds(frame.Left, frame.Top, frame.Width() - borderWidth, frame.Height() - borderHeight);
}
