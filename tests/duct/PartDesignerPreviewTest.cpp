#include "DuctTestSupport.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelPartEditForm.h"
#include "duct/KelPartSectionCADPanel.h"
#include "model/KestSection.h"
#include "platform/KelPlatformKeys.h"
#include "ui/KelDimensionEditor.h"
#include "views/KelHostedDesignPanels.h"
#include "views/KelSectionCADPanel.h"
#include "views/KelSectionsPanel.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

// What the part designer shows as the user sees it: its previews drawn
// whole and centred once the dialog is laid out, its thumbnails as
// outlines, Cancel leaving the design as it was and Return pressing OK.

namespace {

void SettleDesigner() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// The box of the pixels inside the view's one-pixel frame that differ from
// the ground, the colour most of them have.
struct DrawnBox {
  int Width = 0;
  int Height = 0;
  int Left = -1;
  int Top = -1;
  int Right = -1;
  int Bottom = -1;
  long Drawn = 0;
  QRgb Ground = 0;
  QRgb Centre = 0;

  bool Empty() const { return Drawn == 0; }
  double CentreX() const { return (Left + Right) / 2.0; }
  double CentreY() const { return (Top + Bottom) / 2.0; }
};

constexpr int kViewFrame = 1;

// The dimensions' pens (aqua, and yellow for the chosen one): lines and
// arrows drawn beside the shape, not the shape itself.
bool IsDimensionColour(QRgb colour) {
  const QColor c(colour);
  return c.red() == 0 && c.green() == 255 && c.blue() == 255;
}

bool IsChosenDimensionColour(QRgb colour) {
  const QColor c(colour);
  return c.red() == 255 && c.green() == 255 && c.blue() == 0;
}

// With shapeOnly, the dimensions' pixels count as ground.
DrawnBox BoxOf(QWidget* widget, bool shapeOnly) {
  const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  DrawnBox box;
  box.Width = image.width();
  box.Height = image.height();
  std::map<QRgb, long> counts;
  for (int y = kViewFrame; y < image.height() - kViewFrame; ++y)
    for (int x = kViewFrame; x < image.width() - kViewFrame; ++x) ++counts[image.pixel(x, y)];
  for (const auto& [colour, count] : counts)
    if (count > counts[box.Ground]) box.Ground = colour;
  box.Centre = image.pixel(image.width() / 2, image.height() / 2);
  for (int y = kViewFrame; y < image.height() - kViewFrame; ++y) {
    for (int x = kViewFrame; x < image.width() - kViewFrame; ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel == box.Ground) continue;
      if (shapeOnly && (IsDimensionColour(pixel) || IsChosenDimensionColour(pixel))) continue;
      if (box.Drawn++ == 0) {
        box.Left = box.Right = x;
        box.Top = box.Bottom = y;
      }
      box.Left = std::min(box.Left, x);
      box.Right = std::max(box.Right, x);
      box.Top = std::min(box.Top, y);
      box.Bottom = std::max(box.Bottom, y);
    }
  }
  return box;
}

// Whole: nothing drawn touches the frame, dimensions included. Centred:
// the shape's box within a few pixels of the view's middle.
void ExpectWholeAndCentred(QWidget* view, const std::string& what) {
  constexpr double kCentredWithin = 3;
  const DrawnBox all = BoxOf(view, false);
  ASSERT_FALSE(all.Empty()) << what << ": nothing drawn";
  ASSERT_GT(all.Width, 50) << what << ": not laid out";
  EXPECT_GT(all.Left, kViewFrame) << what;
  EXPECT_GT(all.Top, kViewFrame) << what;
  EXPECT_LT(all.Right, all.Width - 1 - kViewFrame) << what;
  EXPECT_LT(all.Bottom, all.Height - 1 - kViewFrame) << what;
  // A drawing, not a filled block: most of the view stays ground.
  EXPECT_LT(all.Drawn, static_cast<long>(all.Width) * all.Height / 3) << what;
  const DrawnBox shape = BoxOf(view, true);
  ASSERT_FALSE(shape.Empty()) << what << ": only dimensions drawn";
  EXPECT_NEAR(shape.CentreX(), (shape.Width - 1) / 2.0, kCentredWithin) << what;
  EXPECT_NEAR(shape.CentreY(), (shape.Height - 1) / 2.0, kCentredWithin) << what;
}

// One round part along X, selected in a manager without a window.
struct DesignerRun {
  DesignerRun() : manager(TklOperationsObject::Create<TklDuctDesignManager>(0u)) {
    auto made = WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100);
    made->SetName("Part-1");
    design.AddPart(std::move(made));
    manager->AttachDesign(&design);
    TklParts selected;
    selected.AddPart(design.GetPart(1));
    manager->SetSelectedParts(selected);
  }
  ~DesignerRun() {
    manager->AttachDesign(nullptr);
    TklPlatformModalDriver::Clear();
  }
  DuctPartyp* Part() { return design.GetDuctPart(1); }

  Ductsetyp design;
  std::unique_ptr<TklDuctDesignManager> manager;
};

void ShowPage(TPartEditForm& designer, int page) {
  designer.DesignPageControl->SetActivePageIndex(page);
  designer.PageChanged(page);
  SettleDesigner();
}

struct ShapeCase {
  const char* Name;
  int Thumbnail;
};

}  // namespace

TEST(PartDesignerPreview, EachSectionKindDrawsWholeAndCentredOnThePartAndSectionPagesAndAsAnOutlinedThumbnail) {
  for (const ShapeCase& shape : {ShapeCase{"round", 0}, ShapeCase{"rectangular", 1}, ShapeCase{"shared radius", 2},
                                 ShapeCase{"high oval", 4}, ShapeCase{"wide oval", 5}}) {
    SCOPED_TRACE(shape.Name);
    DesignerRun run;
    TklPlatformModalDriver::DriveNextForm([&shape](TklPlatformForm& form) {
      auto& designer = dynamic_cast<TPartEditForm&>(form);
      SettleDesigner();
      TklSectionsPanel* shapes = designer.SectionsPanel();
      // The part's own shape is chosen when the dialog opens.
      if (shape.Thumbnail != 0) shapes->SelectThumbnail(shapes->Thumbnail(shape.Thumbnail));
      ShowPage(designer, TPartEditForm::kPartPage);
      ExpectWholeAndCentred(designer.PartSectionPanel()->Widget(), "Part page");
      ShowPage(designer, TPartEditForm::kSectionPage);
      ExpectWholeAndCentred(designer.SectionCADPanel()->Widget(), "Section page");
      ASSERT_EQ(shapes->SelectedThumbnail(), shapes->Thumbnail(shape.Thumbnail));
      for (int i = 0; i < shapes->ThumbnailCount(); ++i) {
        const std::string what = "thumbnail " + std::to_string(i);
        ExpectWholeAndCentred(shapes->Thumbnail(i)->Widget(), what);
        const DrawnBox thumbnail = BoxOf(shapes->Thumbnail(i)->Widget(), false);
        // Every shape is a closed outline round an empty middle.
        EXPECT_EQ(thumbnail.Centre, thumbnail.Ground) << what;
      }
      designer.OKButton->Click();
    });
    EXPECT_TRUE(run.manager->EditCurrentPart());
    EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  }
}

TEST(PartDesignerPreview, ThePreviewsFitTheDialogAgainWhenItIsResized) {
  DesignerRun run;
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& designer = dynamic_cast<TPartEditForm&>(form);
    SettleDesigner();
    for (const auto& [width, height] : {std::pair{900, 700}, std::pair{649, 448}}) {
      designer.SetClientSize(width, height);
      SettleDesigner();
      const std::string size = std::to_string(width) + " x " + std::to_string(height);
      ShowPage(designer, TPartEditForm::kPartPage);
      ExpectWholeAndCentred(designer.PartSectionPanel()->Widget(), "Part page at " + size);
      ShowPage(designer, TPartEditForm::kSectionPage);
      ExpectWholeAndCentred(designer.SectionCADPanel()->Widget(), "Section page at " + size);
    }
    designer.OKButton->Click();
  });
  EXPECT_TRUE(run.manager->EditCurrentPart());
}

TEST(PartDesignerKeys, CancelLeavesTheDesignAsItWasAndReturnPressesOK) {
  struct KeyCase {
    const char* Name;
    bool Accept;
  };
  for (const KeyCase& c : {KeyCase{"Cancel", false}, KeyCase{"Return", true}}) {
    SCOPED_TRACE(c.Name);
    DesignerRun run;
    const std::string section = typeid(*run.Part()->StartSection()).name();
    auto enabled = std::make_shared<bool>(false);
    TklPlatformModalDriver::DriveNextForm([c, enabled](TklPlatformForm& form) {
      auto& designer = dynamic_cast<TPartEditForm&>(form);
      SettleDesigner();
      *enabled = designer.CancelButton->Enabled();
      // A rectangle for both ends, and a new name typed.
      designer.SectionsPanel()->SelectThumbnail(designer.SectionsPanel()->Thumbnail(1));
      designer.NameEdit->SetText("Typed");
      designer.SetActiveControl(designer.NameEdit);
      if (c.Accept) designer.SendKey(KeyReturn);
      else designer.CancelButton->Click();
    });
    EXPECT_EQ(run.manager->EditCurrentPart(), c.Accept);
    EXPECT_TRUE(*enabled);
    EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
    EXPECT_EQ(run.Part()->GetName(), c.Accept ? "Typed" : "Part-1");
    EXPECT_EQ(typeid(*run.Part()->StartSection()).name() == section, !c.Accept);
  }
}

TEST(PartDesignerPages, TheEditorListsTheDimensionsOfThePageShownOnly) {
  DesignerRun run;
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& designer = dynamic_cast<TPartEditForm&>(form);
    SettleDesigner();
    struct PageCase {
      int Page;
      bool Rows;
    };
    // The section's diameter, none for the nodes, the angles, the diameter
    // again.
    for (const PageCase& c : {PageCase{TPartEditForm::kPartPage, true}, PageCase{TPartEditForm::kNodesPage, false},
                              PageCase{TPartEditForm::kGeneralPage, true}, PageCase{TPartEditForm::kNodesPage, false},
                              PageCase{TPartEditForm::kSectionPage, true}}) {
      ShowPage(designer, c.Page);
      EXPECT_EQ(designer.DimensionEditor()->HasVisibleRows(), c.Rows) << c.Page;
    }
    designer.OKButton->Click();
  });
  EXPECT_TRUE(run.manager->EditCurrentPart());
}
