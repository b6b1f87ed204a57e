/*
 * Checks the strip of six section thumbnails and the CAD panel that shows the chosen one. A
 * selection colours one thumbnail, restores the one before and calls the selection handler; a CAD
 * panel joined to the strip then shows its own copy of that design, so edits stay out of the
 * thumbnail. The way back is tested too, where a given part picks its matching thumbnail. The last
 * tests project a design's extents to device pixels and measure how ZoomExtents fits them.
 */
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelDimensionEntity.h"
#include "drawing/KelEntities.h"
#include "drawing/KelView.h"
#include "drawing/KelViewport.h"
#include "model/KestSectionDesign.h"
#include "platform/KelPlatformScrollBar.h"
#include "views/KelHostedDesignPanels.h"
#include "views/KelSectionCADPanel.h"
#include "views/KelSectionsPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// Groups may nest, so inner groups are counted by recursion. A null group counts 0, and a null
// entry is skipped because dynamic_cast on null gives null.
int CountDimensions(TklEntities* group) {
  int count = 0;
  if (!group) return 0;
  for (int i = 0; i < group->Count(); ++i) {
    TklEntity* entity = group->Items(i);
    if (dynamic_cast<TklDimensionEntity*>(entity)) ++count;
    if (auto* inner = dynamic_cast<TklEntities*>(entity)) count += CountDimensions(inner);
  }
  return count;
}

}  // namespace

TEST(SectionsPanel, SixThumbnailsInShapeOrderHintedWithTheirNamesNoneSelected) {
  TklSectionsPanel panel(nullptr);
  ASSERT_EQ(panel.ThumbnailCount(), 6);
  std::vector<std::unique_ptr<SectionAssemblytyp>> expected;
  // This list fixes the order the thumbnails must follow: index 0 is the circle, 1 the rectangle
  // and 5 the wide oval, indices that later tests rely on.
  for (auto make : {&CreateCircleSectionDesign, &CreateRectangleSectionDesign, &CreateSharedRadiusSectionDesign,
                    &CreateRootRadiusSectionDesign, &CreateHighOvalSectionDesign, &CreateWideOvalSectionDesign}) {
    expected.push_back(make());
  }
  for (int i = 0; i < 6; ++i) {
    SectionAssemblytyp* shown = TklSectionsPanel::DesignOf(panel.Thumbnail(i));
    ASSERT_NE(shown, nullptr);
    // Bound to references so that typeid below reads the type of the object itself; applied to
    // pointers, it would compare only their declared types.
    const auto& shownPart = *shown->GetPart(1);
    const auto& expectedPart = *expected[i]->GetPart(1);
    EXPECT_EQ(typeid(shownPart), typeid(expectedPart)) << i;
    EXPECT_EQ(panel.Thumbnail(i)->Hint(), expected[i]->GetSectionName()) << i;
    EXPECT_FALSE(panel.Thumbnail(i)->Hint().empty()) << i;
    // Colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue, the
    // unselected colour, and 255 is red.
    EXPECT_EQ(panel.Thumbnail(i)->GetBackgroundColor(), 0xFF0000u) << i;
  }
  EXPECT_EQ(panel.SelectedThumbnail(), nullptr);
  EXPECT_EQ(panel.SelectedSectionDesign(), nullptr);
}

TEST(SectionsPanel, ASelectedThumbnailTurnsRedThePreviousBlueAndEverySelectionIsHeard) {
  TklSectionsPanel panel(nullptr);
  std::vector<SectionAssemblytyp*> heard;
  panel.SetOnSectionSelected([&heard](SectionAssemblytyp* design) { heard.push_back(design); });
  bool handled = false;
  panel.OnThumbnailMousePress(panel.Thumbnail(1), handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(panel.Thumbnail(1)->GetBackgroundColor(), 255u);
  panel.SelectThumbnail(panel.Thumbnail(4));
  EXPECT_EQ(panel.Thumbnail(4)->GetBackgroundColor(), 255u);
  EXPECT_EQ(panel.Thumbnail(1)->GetBackgroundColor(), 0xFF0000u);
  // Selecting the thumbnail that is already selected must still call the handler, hence three
  // calls for two thumbnails.
  panel.SelectThumbnail(panel.Thumbnail(4));
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], TklSectionsPanel::DesignOf(panel.Thumbnail(1)));
  EXPECT_EQ(heard[1], heard[2]);
  EXPECT_EQ(heard[2], TklSectionsPanel::DesignOf(panel.Thumbnail(4)));
}

// Six thumbnails of 100 pixels make 600 along the strip, so a 400 pixel panel gives 600 - 400 + 50
// = 250 in either orientation. At 2000 the same sum is -1350, which is held at 0.
TEST(SectionsPanel, TheScrollRangeIsTheThumbnailsBeyondThePanelWithFiftyToSpare) {
  TklSectionsPanel panel(nullptr);
  panel.SetOrientation(0);
  panel.SetBounds(0, 0, 400, 100);
  EXPECT_EQ(panel.ScrollRange(), 250);
  panel.SetOrientation(TklSectionsPanel::kVertical);
  panel.SetBounds(0, 0, 100, 400);
  EXPECT_EQ(panel.ScrollRange(), 250);
  // Exactly filled: only the spare 50; far too few: 0.
  panel.SetBounds(0, 0, 100, 600);
  EXPECT_EQ(panel.ScrollRange(), 50);
  panel.SetBounds(0, 0, 100, 2000);
  EXPECT_EQ(panel.ScrollRange(), 0);
}

TEST(SectionsPanel, EnteringTheScrollBarTakesTheRangeAndMovingItShiftsTheThumbnails) {
  TklSectionsPanel panel(nullptr);
  panel.SetOrientation(0);
  panel.SetBounds(0, 0, 400, 100);
  TklPlatformScrollBar* bar = panel.ScrollBar();
  ASSERT_NE(bar, nullptr);
  // Entering the bar is what loads the range for the current bounds, so it comes before Max is
  // read and the position is set.
  bar->Enter();
  EXPECT_EQ(bar->Min(), 0);
  EXPECT_EQ(bar->Max(), 250);
  const int left = panel.Thumbnail(1)->Left();
  bar->SetPosition(40);
  EXPECT_EQ(panel.ScrollOffset(), 40);
  EXPECT_EQ(panel.Thumbnail(1)->Left(), left - 40);
}

TEST(SectionCADPanel, AChosenSectionShowsAsACopyWithAllItsDimensionsSelected) {
  TklSectionsPanel sections(nullptr);
  TklSectionCADPanel panel(nullptr);
  panel.SetSectionsPanel(&sections);
  sections.SelectThumbnail(sections.Thumbnail(1));
  SectionAssemblytyp* thumbnailDesign = TklSectionsPanel::DesignOf(sections.Thumbnail(1));
  ASSERT_NE(panel.GetSectionCopy(), nullptr);
  ASSERT_NE(panel.CurrentSection(), nullptr);
  EXPECT_NE(panel.CurrentSection(), thumbnailDesign->SectionPart());
  EXPECT_EQ(panel.CurrentSection(), panel.GetSectionCopy()->SectionPart());
  TklDesignManager* manager = panel.GetDesignPanel()->GetDesignManager();
  const int shown = CountDimensions(manager->GetDisplayedEntities());
  // Without this, the comparison with the selection would also pass on a drawing with no
  // dimensions, 0 against 0.
  EXPECT_GT(shown, 0);
  EXPECT_EQ(CountDimensions(manager->GetSelectedEntities()), shown);

  auto* copy = dynamic_cast<RadiusRectangleSectionPartyp*>(panel.CurrentSection());
  auto* original = dynamic_cast<RadiusRectangleSectionPartyp*>(thumbnailDesign->SectionPart());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(original, nullptr);
  const double width = original->Width();
  // Only the width changes: the four radii and the height are passed back as they are. Had the
  // copy shared its part with the thumbnail, the original would read double as well.
  copy->SetValues({copy->Radius(0), copy->Radius(1), copy->Radius(2), copy->Radius(3)}, copy->Height(), width * 2);
  copy->SignalChanged();
  EXPECT_DOUBLE_EQ(copy->Width(), width * 2);
  EXPECT_DOUBLE_EQ(original->Width(), width);
}

TEST(SectionCADPanel, APartShowingAWideOvalSelectsTheWideOvalThumbnail) {
  TklSectionsPanel sections(nullptr);
  TklSectionCADPanel panel(nullptr);
  panel.SetSectionsPanel(&sections);
  std::unique_ptr<SectionAssemblytyp> oval = CreateWideOvalSectionDesign();
  // The part wraps the oval's section with an identity transform, so the match has to go by the
  // section inside, not by the wrapper's own type.
  SectionTransformedPartyp part(oval->SectionPart(), true, IdentityMatrix);
  panel.SelectMatchingThumbnail(&part);
  EXPECT_EQ(sections.SelectedThumbnail(), sections.Thumbnail(5));
  // The copy of the wide oval is what the panel shows now.
  const auto& current = *panel.CurrentSection();
  const auto& copied = *oval->SectionPart();
  EXPECT_EQ(typeid(current), typeid(copied));
}

namespace {

// The design's extents box as the view shows it, in device pixels.
TklDeviceRectRec ShownBox(const TklDesignCADPanel& panel) {
  TqmExtentsBoxRec box;
  panel.GetDesign()->GetExtents(box);
  TklView* view = panel.GetCADSystem()->GetView();
  TklDeviceRectRec shown;
  // The three low bits of corner choose Min or Max for X, Y and Z, which covers all eight corners:
  // 5 is binary 101 and takes Max.X, Min.Y and Max.Z.
  for (int corner = 0; corner < 8; ++corner) {
    const Tqm2DPointRec d = view->ProjectPoint(TqmPointRec().Make(corner & 1 ? box.Max.X : box.Min.X,
                                                                   corner & 2 ? box.Max.Y : box.Min.Y,
                                                                   corner & 4 ? box.Max.Z : box.Min.Z));
    // Corner 0 seeds the rectangle with its own point; starting from a default rectangle could
    // draw in a point that belongs to no corner.
    shown = corner == 0 ? TklDeviceRectRec{d.X, d.Y, d.X, d.Y}
                        : TklDeviceRectRec{std::min(shown.X1, d.X), std::min(shown.Y1, d.Y),
                                           std::max(shown.X2, d.X), std::max(shown.Y2, d.Y)};
  }
  return shown;
}

}  // namespace

// A section fills its thumbnail less a margin of 1.3 times its size, inside
// a border of one pixel, whatever size the thumbnail has.
TEST(SectionsPanel, AThumbnailZoomsWithItsMarginInsideItsBorder) {
  TklSectionsPanel panel(nullptr);
  TklDesignISOCADPanel* thumbnail = panel.Thumbnail(1);
  EXPECT_TRUE(thumbnail->GetZoomWithMargin());
  EXPECT_DOUBLE_EQ(thumbnail->GetZoomMargin(), 1.3);
  EXPECT_EQ(thumbnail->GetViewport(), (TklDeviceRectRec{1, 1, 1, 1}));
  for (const auto& [width, height] : {std::pair{120, 90}, std::pair{60, 140}}) {
    thumbnail->SetBounds(0, 0, width, height);
    thumbnail->ZoomExtents(0);
    const TklDeviceRectRec extents = thumbnail->GetCADSystem()->GetView()->GetDeviceExtents();
    const TklDeviceRectRec shown = ShownBox(*thumbnail);
    // The border takes one pixel from each side, so 2 from each dimension: an extent of 120 leaves
    // 118, and a design limited by width then shows 118 / 1.3, about 90.8 pixels wide.
    const double innerWidth = extents.Width() - 2, innerHeight = extents.Height() - 2;
    // The tighter side holds the box grown by the margin exactly.
    EXPECT_NEAR(std::max(shown.Width() * 1.3 / innerWidth, shown.Height() * 1.3 / innerHeight), 1.0, 1e-6)
        << width << " x " << height;
    EXPECT_NEAR((shown.X1 + shown.X2) / 2, (extents.X1 + extents.X2) / 2, 1e-6);
    EXPECT_NEAR((shown.Y1 + shown.Y2) / 2, (extents.Y1 + extents.Y2) / 2, 1e-6);
  }
}

// A border wider on one side moves the design off the centre, into the
// middle of what the border leaves.
TEST(SectionsPanel, AnUnevenBorderCentresTheDesignInWhatItLeaves) {
  TklSectionsPanel panel(nullptr);
  TklDesignISOCADPanel* thumbnail = panel.Thumbnail(0);
  thumbnail->SetBounds(0, 0, 200, 200);
  // The four numbers are insets in the order left, top, right, bottom. With extents of 0 to 200
  // both ways, the free area is 160 by 180 and its centre lies at (120, 90).
  thumbnail->SetViewport({40, 0, 0, 20});
  thumbnail->ZoomExtents(0);
  const TklDeviceRectRec extents = thumbnail->GetCADSystem()->GetView()->GetDeviceExtents();
  const TklDeviceRectRec shown = ShownBox(*thumbnail);
  EXPECT_NEAR((shown.X1 + shown.X2) / 2, (extents.X1 + 40 + extents.X2) / 2, 1e-6);
  EXPECT_NEAR((shown.Y1 + shown.Y2) / 2, (extents.Y1 + extents.Y2 - 20) / 2, 1e-6);
  EXPECT_NEAR(std::max(shown.Width() * 1.3 / (extents.Width() - 40), shown.Height() * 1.3 / (extents.Height() - 20)),
              1.0, 1e-6);
}
