// The tool buttons of every frame show the program's pictures, one per
// operation, at the size the style gives tool bar pictures, named by their
// captions in their tool tips; so does every tool button of the main window
// and of every registered dialog; a window too narrow for a frame's bars
// keeps every button in reach through a chevron.

#include "RegisteredDialogs.h"
#include "SpecialWindowFixture.h"
#include "commands/KelOperations.h"
#include "duct/KelParametricToolBarFrame.h"
#include "platform/KelPlatformContainers.h"
#include "shell/KelMainToolBarFrame.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "shell/KelProgramPictures.h"
#include "shell/web/KelWebBrowserToolBarFrame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

QToolButton* Widget(const TklPlatformControl* button) { return qobject_cast<QToolButton*>(button->Widget()); }

// The buttons of the frame's tool bars, separators left out, in order.
std::vector<TklPlatformToolButton*> ButtonsOf(TklCADComponentFrame& frame) {
  std::vector<TklPlatformToolButton*> buttons;
  for (int i = 0; i < frame.ComponentCount(); ++i) {
    auto* bar = dynamic_cast<TklPlatformToolBar*>(frame.Component(i));
    if (!bar) continue;
    for (int b = 0; b < bar->ControlCount(); ++b) {
      auto* button = dynamic_cast<TklPlatformToolButton*>(bar->Control(b));
      if (button && !button->IsSeparator()) buttons.push_back(button);
    }
  }
  return buttons;
}

std::vector<TklPlatformToolBar*> BarsOf(TklCADComponentFrame& frame) {
  std::vector<TklPlatformToolBar*> bars;
  for (int i = 0; i < frame.ComponentCount(); ++i)
    if (auto* bar = dynamic_cast<TklPlatformToolBar*>(frame.Component(i))) bars.push_back(bar);
  return bars;
}

// The operation each control of the frame is bound to.
std::map<std::string, std::string> OperationsOfControls(TklCADComponentFrame& frame) {
  std::map<std::string, std::string> operations;
  if (TklOperationComponents* components = frame.GetOperationComponents()) {
    for (int i = 0; i < components->Count(); ++i) {
      const TklOperationComponent& component = *components->GetComponent(i);
      for (int c = 0; c < component.ControlCount(); ++c)
        operations[component.GetControl(c)->Name()] = component.GetOperationName();
    }
  }
  return operations;
}

int ToolBarPictureSize() { return QApplication::style()->pixelMetric(QStyle::PM_ToolBarIconSize); }

// The tool buttons of the window that show and show neither an arrow (a
// chevron) nor a picture with a pixel that is not clear, by name.
std::vector<std::string> ToolButtonsWithoutPicture(QWidget& window) {
  std::vector<std::string> bare;
  for (QToolButton* button : window.findChildren<QToolButton*>()) {
    if (!button->isVisibleTo(&window) || button->arrowType() != Qt::NoArrow) continue;
    const QImage image = button->icon().pixmap(button->iconSize()).toImage();
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
      for (int x = 0; x < image.width() && !drawn; ++x) drawn = qAlpha(image.pixel(x, y)) > 0;
    if (!drawn) bare.push_back(button->objectName().toStdString() + " \"" + button->toolTip().toStdString() + "\"");
  }
  return bare;
}

}  // namespace

class ToolButtonPicturesTest : public SpecialWindowFixture {
 protected:
  static TklCADComponentFrame& Shown(TMDICADChild* window) {
    TklMainUtility::Instance()->SetActiveChild(window);
    window->UpdatePanelOperations();
    return *window->GetComponentFrame();
  }
  // Every frame that shows tool buttons, by name.
  std::vector<std::pair<std::string, TklCADComponentFrame*>> Frames() {
    const int main = TklPartCADComponentFrame::FindToolbarFactory(typeid(TMainToolBarFrame));
    return {
        {"duct", &Shown(TDuctToolBarFrame::Instance()->CreateDesignWindow(new Ductsetyp))},
        {"parametric", &Shown(TParametricToolBarFrame::Instance()->NewFromDuctDesign(std::make_unique<Ductsetyp>()))},
        {"special", &Shown(Frame()->CreateDesignWindow(new SpecialAssemblytyp))},
        {"pattern", &Shown(TPatternToolBarFrame::Instance()->CreateDesignWindow(new LayoutAssemblytyp))},
        {"web", TWebBrowserToolBarFrame::Instance()},
        {"main", main >= 0 ? TklPartCADComponentFrame::ToolbarAt(main) : nullptr},
    };
  }
  // The main window as wide as given, its bars placed.
  void MakeMainWindowWide(int width) {
    form_->SetBounds(0, 0, width, 600);
    // Each placing may ask for another: settle them all.
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    form_->ClientWidth();
  }
};

TEST_F(ToolButtonPicturesTest, EveryButtonShowsItsPictureAtToolBarSizeNamedByItsCaption) {
  const int size = ToolBarPictureSize();
  ASSERT_GT(size, 0);
  for (const auto& [name, frame] : Frames()) {
    ASSERT_NE(frame, nullptr) << name;
    const std::vector<TklPlatformToolButton*> buttons = ButtonsOf(*frame);
    ASSERT_FALSE(buttons.empty()) << name;
    for (TklPlatformToolButton* button : buttons) {
      const std::string where = name + " " + button->Name();
      ASSERT_TRUE(button->HasPicture()) << where;
      QToolButton* widget = Widget(button);
      EXPECT_EQ(widget->iconSize(), QSize(size, size)) << where;
      EXPECT_FALSE(widget->icon().pixmap(size, size).isNull()) << where;
      EXPECT_TRUE(widget->icon().availableSizes().contains(QSize(size, size))) << where;
      EXPECT_EQ(widget->toolButtonStyle(), Qt::ToolButtonIconOnly) << where;
      EXPECT_FALSE(button->Caption().empty()) << where;
      EXPECT_EQ(widget->toolTip().toStdString(), button->Caption()) << where;
    }
  }
}

// What a user sees: the main window with a design window of each kind open
// and every registered dialog, each button drawn with its picture.
TEST_F(ToolButtonPicturesTest, EveryToolButtonOfEveryWindowDrawsItsPicture) {
  for (const auto& [name, frame] : Frames()) ASSERT_NE(frame, nullptr) << name;
  QCoreApplication::processEvents();
  EXPECT_EQ(ToolButtonsWithoutPicture(*form_->Widget()), std::vector<std::string>{});
  const int dialogs = LookAtEachRegisteredForm([](TklMessengerForm& dialog) {
    EXPECT_EQ(ToolButtonsWithoutPicture(*dialog.Widget()), std::vector<std::string>{});
  });
  EXPECT_GE(dialogs, 20);
}

TEST_F(ToolButtonPicturesTest, NoTwoOperationsShareAPictureAndNoTwoPicturesLookAlike) {
  std::map<std::string, std::set<std::string>> operationsOfPicture;
  for (const auto& [name, frame] : Frames()) {
    const std::map<std::string, std::string> bound = OperationsOfControls(*frame);
    for (TklPlatformToolButton* button : ButtonsOf(*frame)) {
      // A button bound to no operation stands for the one it is named
      // after ("PrintToolButton": Print).
      const auto found = bound.find(button->Name());
      std::string operation = button->Name();
      operation = operation.substr(0, operation.find("ToolButton"));
      operationsOfPicture[button->Picture()].insert(found != bound.end() ? found->second : operation);
    }
  }
  std::map<QByteArray, std::string> pictureOfLook;
  for (const auto& [picture, operations] : operationsOfPicture) {
    EXPECT_EQ(operations.size(), 1u) << picture << " serves " << *operations.begin() << " and "
                                     << *operations.rbegin();
    const QImage image = QIcon(QString::fromStdString(picture)).pixmap(ToolBarPictureSize()).toImage();
    const QByteArray look = QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()), QCryptographicHash::Sha1);
    const auto [same, added] = pictureOfLook.emplace(look, picture);
    EXPECT_TRUE(added) << picture << " looks like " << same->second;
  }
  // Every button of the duct, pattern and parametric windows at least.
  EXPECT_GE(operationsOfPicture.size(), 60u);
}

TEST_F(ToolButtonPicturesTest, ANameWithoutAPictureShowsTheCaption) {
  TklPlatformToolButton button(nullptr);
  button.SetCaption("Weld");
  button.SetHint("Weld all");
  button.SetPicture(TklProgramPictures::ButtonPicture("no-such-picture"));
  EXPECT_FALSE(button.HasPicture());
  EXPECT_EQ(Widget(&button)->toolButtonStyle(), Qt::ToolButtonTextOnly);
  // Without a picture the hint stays the tool tip.
  EXPECT_EQ(Widget(&button)->toolTip().toStdString(), "Weld all");
  button.SetPicture(TklProgramPictures::ButtonPicture("weld-all"));
  EXPECT_TRUE(button.HasPicture());
  EXPECT_EQ(Widget(&button)->toolTip().toStdString(), "Weld");
  EXPECT_EQ(button.Hint(), "Weld all");
  // Both pictures: the plain one and the one for dense screens.
  EXPECT_EQ(Widget(&button)->icon().availableSizes().size(), 2);
}

// The main window's Open button names itself plainly; the main frame's
// hints take the design kind while its captions and tool tips keep theirs.
TEST_F(ToolButtonPicturesTest, TheOpenButtonShowsItsPictureAndTheHintKeepsWhatWasPutIn) {
  EXPECT_TRUE(form_->OpenToolButton1->HasPicture());
  EXPECT_EQ(form_->OpenToolButton1->Caption(), "Open");
  EXPECT_EQ(Widget(form_->OpenToolButton1)->toolTip().toStdString(), "Open");
  EXPECT_EQ(form_->OpenToolButton1->Hint(), "Open");
  const int main = TklPartCADComponentFrame::FindToolbarFactory(typeid(TMainToolBarFrame));
  ASSERT_GE(main, 0);
  auto* frame = dynamic_cast<TMainToolBarFrame*>(TklPartCADComponentFrame::ToolbarAt(main));
  ASSERT_NE(frame, nullptr);
  // The frame lives as long as the program: its placeholders go back.
  struct PutBack {
    TMainToolBarFrame* Frame;
    ~PutBack() { Frame->SubstituteInMenuTexts("Duct Design", "%s1"); }
  } putBack{frame};
  frame->SubstituteInMenuTexts("%s1", "Duct Design");
  EXPECT_EQ(frame->OpenToolButton->Hint(), "Open Duct Design");
  EXPECT_EQ(frame->NewToolButton->Hint(), "New Duct Design");
  EXPECT_EQ(frame->OpenToolButton->Caption(), "Open");
  EXPECT_EQ(Widget(frame->OpenToolButton)->toolTip().toStdString(), "Open");
  EXPECT_TRUE(frame->OpenToolButton->HasPicture());
}

// Every button of a duct window's two rows of bars is on show or in the
// chevron's menu, however narrow the window; a wide one needs no chevron.
TEST_F(ToolButtonPicturesTest, ANarrowWindowKeepsEveryButtonInReach) {
  TklCADComponentFrame& frame = Shown(TDuctToolBarFrame::Instance()->CreateDesignWindow(new Ductsetyp));
  for (int width : {2400, 900, 500, 260}) {
    MakeMainWindowWide(width);
    std::set<TklPlatformControl*> inChevrons;
    int chevrons = 0;
    for (TklPlatformToolBar* bar : BarsOf(frame)) {
      if (!bar->HasChevron()) continue;
      ++chevrons;
      for (TklPlatformControl* button : bar->ChevronButtons()) EXPECT_TRUE(inChevrons.insert(button).second);
    }
    for (TklPlatformToolButton* button : ButtonsOf(frame)) {
      if (!button->Visible()) continue;
      QWidget* widget = button->Widget();
      QWidget* row = widget->parentWidget()->parentWidget();
      const int right = widget->mapTo(row, QPoint(widget->width(), 0)).x();
      const bool onShow = widget->isVisible() && right <= row->contentsRect().right() + 1;
      // On show or in a chevron, never both.
      EXPECT_NE(onShow, inChevrons.count(button) == 1) << width << " " << button->Name();
    }
    if (width == 2400) {
      EXPECT_EQ(chevrons, 0);
    }
    else EXPECT_GE(chevrons, 1) << width;
    // One chevron a row at most.
    EXPECT_LE(chevrons, 2) << width;
  }
}

// What the chevron offers runs as the button does.
TEST_F(ToolButtonPicturesTest, AButtonChosenFromTheChevronIsPressed) {
  TklCADComponentFrame& frame = Shown(TDuctToolBarFrame::Instance()->CreateDesignWindow(new Ductsetyp));
  MakeMainWindowWide(300);
  TklPlatformToolBar* host = nullptr;
  for (TklPlatformToolBar* bar : BarsOf(frame))
    if (bar->HasChevron() && !bar->ChevronButtons().empty()) host = bar;
  ASSERT_NE(host, nullptr);
  // The last of its buttons that is enabled: a press of a disabled one
  // does nothing.
  TklPlatformControl* last = nullptr;
  for (TklPlatformControl* button : host->ChevronButtons())
    if (button->Widget()->isEnabled()) last = button;
  ASSERT_NE(last, nullptr);
  int pressed = 0;
  QObject::connect(Widget(last), &QToolButton::clicked, [&pressed] { ++pressed; });
  host->ChooseFromChevron(last);
  EXPECT_EQ(pressed, 1);
  // Wide again, every button is back on show.
  MakeMainWindowWide(2400);
  EXPECT_FALSE(host->HasChevron());
  EXPECT_TRUE(last->Widget()->isVisible());
}
