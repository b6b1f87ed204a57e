// The part designer as a user meets it on the screen: Edit Part on a part
// of the elbow opens it with the part and its section drawn whole and in
// the middle of their pages, the chosen shape's thumbnail showing its
// outline, and Return accepting what was typed.

#include "RoadFixture.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctToolBarFrame.h"
#include "duct/KelPartEditForm.h"
#include "duct/KelPartSectionCADPanel.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMenu.h"
#include "views/KelHostedDesignPanels.h"
#include "views/KelSectionCADPanel.h"
#include "views/KelSectionsPanel.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace {

// The box of what the screen shows over a view that is not its ground (the
// commonest colour), inside the view's one-pixel frame.
struct ShownBox {
  int Width = 0;
  int Height = 0;
  int Left = 0;
  int Top = 0;
  int Right = -1;
  int Bottom = -1;
  long Drawn = 0;
};

ShownBox ShownOver(const QWidget* view) {
  const QPoint origin = view->mapToGlobal(QPoint(0, 0));
  const QImage image = view->screen()
                           ->grabWindow(0, origin.x(), origin.y(), view->width(), view->height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  ShownBox box;
  box.Width = image.width();
  box.Height = image.height();
  std::map<QRgb, long> counts;
  for (int y = 1; y < image.height() - 1; ++y)
    for (int x = 1; x < image.width() - 1; ++x) ++counts[image.pixel(x, y)];
  QRgb ground = 0;
  for (const auto& [colour, count] : counts)
    if (count > counts[ground]) ground = colour;
  for (int y = 1; y < image.height() - 1; ++y) {
    for (int x = 1; x < image.width() - 1; ++x) {
      const QRgb pixel = image.pixel(x, y);
      // The dimensions' aqua lines are drawn beside the shape.
      if (pixel == ground || (qRed(pixel) == 0 && qGreen(pixel) == 255 && qBlue(pixel) == 255)) continue;
      if (box.Drawn++ == 0) box.Left = box.Right = x, box.Top = box.Bottom = y;
      box.Left = std::min(box.Left, x), box.Right = std::max(box.Right, x);
      box.Top = std::min(box.Top, y), box.Bottom = std::max(box.Bottom, y);
    }
  }
  return box;
}

void ExpectShownWholeInTheMiddle(const QWidget* view, const std::string& what) {
  SettleScreen();
  const ShownBox box = ShownOver(view);
  ASSERT_GT(box.Drawn, 0) << what << ": the screen shows nothing there";
  EXPECT_GT(box.Left, 1) << what;
  EXPECT_GT(box.Top, 1) << what;
  EXPECT_LT(box.Right, box.Width - 2) << what;
  EXPECT_LT(box.Bottom, box.Height - 2) << what;
  EXPECT_NEAR((box.Left + box.Right) / 2.0, (box.Width - 1) / 2.0, 3) << what;
  EXPECT_NEAR((box.Top + box.Bottom) / 2.0, (box.Height - 1) / 2.0, 3) << what;
}

}  // namespace

class PartDesignerRoads : public RoadTest {};

TEST_F(PartDesignerRoads, EditPartShowsThePartAndItsSectionDrawnAndReturnAcceptsTheTypedName) {
  TMDICADChild* elbow = OpenedBy([] {
    StartEntryNamed("Open 3D-CAD Design");
    ChooseFile(ElbowFixture().string());
    Main().Open1->Click();
  });
  ASSERT_TRUE(Shown(elbow));
  auto* manager = dynamic_cast<TklDuctDesignManager*>(elbow->GetDesignManager());
  ASSERT_NE(manager, nullptr);
  Partyp* part = manager->GetDesign()->GetPart(1);
  TklParts one;
  one.AddPart(part);
  manager->SetSelectedParts(one);
  auto* editPart = dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->FindComponent("EditPart1"));
  ASSERT_NE(editPart, nullptr);
  auto seen = std::make_shared<bool>(false);
  TklPlatformModalDriver::DriveNextForm([seen](TklPlatformForm& form) {
    auto& designer = dynamic_cast<TPartEditForm&>(form);
    *seen = true;
    ExpectShownWholeInTheMiddle(designer.PartSectionPanel()->Widget(), "Part page");
    designer.DesignPageControl->SetActivePageIndex(TPartEditForm::kSectionPage);
    designer.PageChanged(TPartEditForm::kSectionPage);
    ExpectShownWholeInTheMiddle(designer.SectionCADPanel()->Widget(), "Section page");
    // The selected shape shows its outline on the red of the selection.
    TklSectionsPanel* shapes = designer.SectionsPanel();
    ASSERT_NE(shapes->SelectedThumbnail(), nullptr);
    ExpectShownWholeInTheMiddle(shapes->SelectedThumbnail()->Widget(), "the selected thumbnail");
    designer.NameEdit->SetText("Walked");
    designer.SetActiveControl(designer.NameEdit);
    designer.SendKey(KeyReturn);
  });
  editPart->Click();
  EXPECT_TRUE(*seen);
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(part->GetName(), "Walked");
  CloseEveryWindow();
  EXPECT_TRUE(DocumentAreaIsEmpty());
}
