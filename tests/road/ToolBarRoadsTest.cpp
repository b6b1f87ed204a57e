// A duct window's tool bars on the screen: the buttons show their pictures,
// and in a window too narrow for the bars the last button is reached
// through the chevron's menu.

#include "RoadFixture.h"
#include "duct/KelDuctToolBarFrame.h"
#include "platform/KelPlatformToolButton.h"

#include <QAction>
#include <QMenu>
#include <QRegion>
#include <QTimer>
#include <QToolButton>

#include <string>

namespace {

TklPlatformToolButton* ButtonOf(const std::string& name) {
  return dynamic_cast<TklPlatformToolButton*>(TDuctToolBarFrame::Instance()->FindComponent(name));
}

// The main window's bounds as a test found them, put back afterwards.
class KeptBounds {
 public:
  explicit KeptBounds(TMainForm& form)
      : form_(form), left_(form.Left()), top_(form.Top()), width_(form.Width()), height_(form.Height()) {}
  ~KeptBounds() {
    form_.SetBounds(left_, top_, width_, height_);
    SettleScreen();
  }

 private:
  TMainForm& form_;
  int left_, top_, width_, height_;
};

}  // namespace

class ToolBarRoads : public RoadTest {};

TEST_F(ToolBarRoads, TheDuctWindowsButtonsShowTheirPictures) {
  ASSERT_TRUE(Shown(OpenElbow()));
  for (const char* name : {"NewToolButton1", "SaveToolButton", "WeldAllToolButton", "ZoomInToolButton"}) {
    TklPlatformToolButton* button = ButtonOf(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(ScreenShowsPicture(button->Widget())) << name;
  }
}

TEST_F(ToolBarRoads, InANarrowWindowTheLastButtonIsReachedThroughTheChevron) {
  ASSERT_TRUE(Shown(OpenElbow()));
  KeptBounds kept(Main());
  Main().SetBounds(Main().Left(), Main().Top(), 420, Main().Height());
  SettleScreen();
  // The last bar of the lower row, and its last button.
  TklPlatformToolBar* snaps = TDuctToolBarFrame::Instance()->SnapToolBar;
  TklPlatformToolButton* last = ButtonOf("AxisSnapToolButton");
  ASSERT_NE(last, nullptr);
  // Hidden, or cut off by the window's edge.
  EXPECT_NE(last->Widget()->visibleRegion(), QRegion(last->Widget()->rect()));
  // The row's chevron is on show, and its menu offers the button.
  TklPlatformToolBar* host = nullptr;
  for (int i = 0; i < snaps->Parent()->ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TklPlatformToolBar*>(snaps->Parent()->Control(i)); bar && bar->HasChevron()) host = bar;
  ASSERT_NE(host, nullptr);
  auto* chevron = host->Widget()->findChild<QToolButton*>(QStringLiteral("ToolBarChevron"));
  ASSERT_NE(chevron, nullptr);
  SettleScreen();
  EXPECT_TRUE(chevron->isVisible());
  EXPECT_FALSE(chevron->visibleRegion().isEmpty());
  EXPECT_TRUE(chevron->window()->rect().contains(QRect(chevron->mapTo(chevron->window(), QPoint()), chevron->size())));
  QStringList offered;
  QTimer::singleShot(0, chevron, [chevron, &offered] {
    for (QAction* action : chevron->menu()->actions()) offered << action->text();
    chevron->menu()->close();
  });
  chevron->showMenu();
  EXPECT_TRUE(offered.contains(QString::fromStdString(last->Caption()))) << offered.join(", ").toStdString();
  // Chosen there, a button is pressed (a disabled one would not be).
  TklPlatformControl* chosen = nullptr;
  for (TklPlatformControl* button : host->ChevronButtons())
    if (button->Widget()->isEnabled()) chosen = button;
  ASSERT_NE(chosen, nullptr);
  // The counter goes with the test: the button outlives it.
  int pressed = 0;
  QObject counting;
  QObject::connect(static_cast<QToolButton*>(chosen->Widget()), &QToolButton::clicked, &counting,
                   [&pressed] { ++pressed; });
  host->ChooseFromChevron(chosen);
  EXPECT_EQ(pressed, 1);
}
