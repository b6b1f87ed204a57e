// The status bar's progress bar sits on no form of its own: it shows only
// while work runs, and an idle status bar shows none.

#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformStatusBar.h"
#include "views/KelProgressIndicators.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

TEST(StatusBarProgress, TheBarShowsOnlyFromTheOutermostBeginToTheOutermostEnd) {
  TklPlatformForm host(nullptr);
  auto* bar = new TklPlatformProgressBar(&host);
  bar->SetParent(&host);
  TklBarProgress progress(nullptr, bar);
  EXPECT_TRUE(bar->Widget()->isHidden());
  progress.SetMax(10);
  progress.Run([&] {
    EXPECT_FALSE(bar->Widget()->isHidden());
    progress.Run([&] { EXPECT_FALSE(bar->Widget()->isHidden()); });
    // The inner end leaves the outer work showing.
    EXPECT_FALSE(bar->Widget()->isHidden());
  });
  EXPECT_TRUE(bar->Widget()->isHidden());
  EXPECT_FALSE(progress.IsVisible());
}

TEST(StatusBarProgress, AWorkThatFailsStillHidesTheBar) {
  TklPlatformForm host(nullptr);
  auto* bar = new TklPlatformProgressBar(&host);
  bar->SetParent(&host);
  TklBarProgress progress(nullptr, bar);
  EXPECT_THROW(progress.Run([] { throw std::runtime_error("refused"); }), std::runtime_error);
  EXPECT_TRUE(bar->Widget()->isHidden());
}
