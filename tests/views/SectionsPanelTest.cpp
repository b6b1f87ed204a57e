#include "commands/KelDesignManager.h"
#include "drawing/KelDimensionEntity.h"
#include "drawing/KelEntities.h"
#include "model/KestSectionDesign.h"
#include "platform/KelPlatformScrollBar.h"
#include "views/KelHostedDesignPanels.h"
#include "views/KelSectionCADPanel.h"
#include "views/KelSectionsPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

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
  for (auto make : {&CreateCircleSectionDesign, &CreateRectangleSectionDesign, &CreateSharedRadiusSectionDesign,
                    &CreateRootRadiusSectionDesign, &CreateHighOvalSectionDesign, &CreateWideOvalSectionDesign}) {
    expected.push_back(make());
  }
  for (int i = 0; i < 6; ++i) {
    SectionAssemblytyp* shown = TklSectionsPanel::DesignOf(panel.Thumbnail(i));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(typeid(*shown->GetPart(1)), typeid(*expected[i]->GetPart(1))) << i;
    EXPECT_EQ(panel.Thumbnail(i)->Hint(), expected[i]->GetSectionName()) << i;
    EXPECT_FALSE(panel.Thumbnail(i)->Hint().empty()) << i;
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
  panel.SelectThumbnail(panel.Thumbnail(4));
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], TklSectionsPanel::DesignOf(panel.Thumbnail(1)));
  EXPECT_EQ(heard[1], heard[2]);
  EXPECT_EQ(heard[2], TklSectionsPanel::DesignOf(panel.Thumbnail(4)));
}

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
  EXPECT_GT(shown, 0);
  EXPECT_EQ(CountDimensions(manager->GetSelectedEntities()), shown);

  auto* copy = dynamic_cast<RadiusRectangleSectionPartyp*>(panel.CurrentSection());
  auto* original = dynamic_cast<RadiusRectangleSectionPartyp*>(thumbnailDesign->SectionPart());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(original, nullptr);
  const double width = original->Width();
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
  SectionTransformedPartyp part(oval->SectionPart(), true, IdentityMatrix);
  panel.SelectMatchingThumbnail(&part);
  EXPECT_EQ(sections.SelectedThumbnail(), sections.Thumbnail(5));
  // The copy of the wide oval is what the panel shows now.
  EXPECT_EQ(typeid(*panel.CurrentSection()), typeid(*oval->SectionPart()));
}
