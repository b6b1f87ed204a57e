#include "EventRecorder.h"
#include "PlatformEnvironment.h"
#include "foundation/KelException.h"
#include "platform/KelPlatformClipboard.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformSplitBar.h"
#include "platform/KelPlatformStatusBar.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using Lines = std::vector<std::string>;

TEST(PlatformMemo, TellsNoLinesFromOneEmptyLineAndEditsLines) {
  TklPlatformMemo memo(nullptr);
  EXPECT_EQ(memo.LineCount(), 0);
  EXPECT_EQ(memo.Lines(), Lines{});
  EXPECT_EQ(memo.AddLine(""), 0);
  EXPECT_EQ(memo.Lines(), Lines{""});
  EXPECT_EQ(memo.AddLine("two"), 1);
  memo.SetLine(0, "one");
  memo.SetLine(1, memo.GetLine(1) + "+");
  EXPECT_EQ(memo.Lines(), (Lines{"one", "two+"}));
  EXPECT_THROW((void)memo.GetLine(2), EklException);
  EXPECT_THROW(memo.SetLine(-1, "x"), EklException);
  memo.Clear();
  EXPECT_EQ(memo.LineCount(), 0);
  memo.AddLine("again");
  EXPECT_EQ(memo.Lines(), Lines{"again"});
}

TEST(PlatformMemo, CutCopyPasteAndDeleteWorkOnTheSelection) {
  TklPlatformMemo memo(nullptr);
  memo.AddLine("abc");
  memo.AddLine("def");
  memo.SetSelection(1, 4);  // "bc", the line break, "d"
  EXPECT_EQ(memo.SelText(), "bc\nd");
  memo.CopyToClipboard();
  EXPECT_EQ(TklPlatformClipboard::Text(), "bc\nd");
  memo.CutToClipboard();
  EXPECT_EQ(memo.Lines(), Lines{"aef"});
  memo.SetSelection(3, 0);
  memo.PasteFromClipboard();
  EXPECT_EQ(memo.Lines(), (Lines{"aefbc", "d"}));
  memo.SelectAll();
  memo.ClearSelection();
  EXPECT_EQ(memo.GetLine(0), "");
  memo.SetWordWrap(true);
  EXPECT_TRUE(memo.WordWrap());
}

TEST(PlatformStatusBar, ShowsItsTextAndKeepsTheBarInItsRange) {
  TklPlatformStatusBar status(nullptr);
  status.SetSimpleText("Pick a point");
  EXPECT_EQ(status.SimpleText(), "Pick a point");
  TklPlatformProgressBar bar(nullptr);
  EXPECT_EQ(bar.Max(), 100);
  bar.SetPosition(140);
  EXPECT_EQ(bar.Position(), 100);
  bar.SetPosition(-3);
  EXPECT_EQ(bar.Position(), 0);
}

namespace {
int TitleBarHeight(QWidget* frame) { return frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame); }

// A document area filling a shown 600 x 400 form.
TklPlatformMDIArea* ShownArea(TklPlatformForm& main) {
  auto* area = new TklPlatformMDIArea(&main);
  area->SetParent(&main);
  area->SetAlign(TklAlign::Client);
  main.SetClientSize(600, 400);
  main.Show();
  return area;
}
}  // namespace

TEST(PlatformMDIArea, ANewChildCascadesShrinkingToTakeItsStepElseStartsAtTheTopLeft) {
  TklPlatformForm main(nullptr);
  TklPlatformMDIArea* area = ShownArea(main);
  const QSize viewport = static_cast<QMdiArea*>(area->Widget())->viewport()->size();
  std::vector<std::unique_ptr<TklPlatformForm>> children;
  auto add = [&](int width, int height) {
    children.push_back(std::make_unique<TklPlatformForm>(nullptr));
    children.back()->SetClientSize(width, height);
    area->AddChild(children.back().get());
    return children.back()->MDIFrame();
  };
  QWidget* first = add(200, 120);
  const int step = TitleBarHeight(first);
  EXPECT_EQ(first->pos(), QPoint(0, 0));
  EXPECT_EQ(add(200, 120)->pos(), QPoint(step, step));
  QWidget* wide = add(viewport.width() - 2 * step - 8, 100);
  EXPECT_EQ(wide->pos(), QPoint(2 * step, 2 * step));
  // One that would reach past the right edge at the next step is made as
  // much narrower as it takes, still wider than Cascade makes a window.
  const int steps = std::min(viewport.width(), viewport.height()) / 3 / step;
  ASSERT_GE(steps, 4);
  QWidget* wider = add(viewport.width() - 2 * step, 100);
  EXPECT_EQ(wider->pos(), QPoint(3 * step, 3 * step));
  EXPECT_EQ(wider->width(), viewport.width() - 3 * step);
  QWidget* widest = add(viewport.width() - 20, 100);
  EXPECT_EQ(widest->pos(), QPoint(4 * step, 4 * step));
  // One that cannot be made that small starts again at the top left.
  children.push_back(std::make_unique<TklPlatformForm>(nullptr));
  children.back()->SetClientSize(200, viewport.height() - 5 * step);
  children.back()->SetMinimumClientSize(200, viewport.height() - 5 * step);
  area->AddChild(children.back().get());
  EXPECT_EQ(children.back()->MDIFrame()->pos(), QPoint(0, 0));
  // Larger than the area: at the top left, its size kept.
  QWidget* large = add(viewport.width() * 2, viewport.height() * 2);
  EXPECT_EQ(large->pos(), QPoint(0, 0));
  EXPECT_GT(large->width(), viewport.width() * 2);
  for (auto& child : children) child.reset();
  EXPECT_EQ(area->ChildCount(), 0);
  main.Hide();
}

// New windows opened one after the other while another window has the
// focus (a wizard just closed, say) each stand a step from the last, as
// Cascade places them: ten of them at ten places, every one inside the area.
TEST(PlatformMDIArea, TenNewChildrenOpenAtTenPlacesEachAStepFromTheLast) {
  TklPlatformForm main(nullptr);
  TklPlatformMDIArea* area = ShownArea(main);
  main.SetClientSize(1200, 760);
  TklPlatformForm elsewhere(nullptr);
  elsewhere.Show();
  elsewhere.Widget()->activateWindow();
  for (int turn = 0; turn < 50 && !elsewhere.Widget()->isActiveWindow(); ++turn) QCoreApplication::processEvents();
  ASSERT_TRUE(elsewhere.Widget()->isActiveWindow());
  auto* mdi = static_cast<QMdiArea*>(area->Widget());
  const QRect viewport = mdi->viewport()->rect();
  std::vector<std::unique_ptr<TklPlatformForm>> children;
  std::set<std::pair<int, int>> places;
  for (int i = 0; i < 10; ++i) {
    children.push_back(std::make_unique<TklPlatformForm>(nullptr));
    children.back()->SetClientSize(400, 300);
    area->AddChild(children.back().get(), TklPlatformMDIArea::TklChildSize::MostOfTheArea);
    QWidget* frame = children.back()->MDIFrame();
    const int step = TitleBarHeight(frame);
    EXPECT_EQ(frame->pos(), QPoint(i * step, i * step)) << i;
    EXPECT_TRUE(viewport.contains(frame->geometry())) << i;
    places.insert({frame->x(), frame->y()});
  }
  EXPECT_EQ(places.size(), 10u);
  // Cascade keeps them at ten places.
  area->Cascade();
  places.clear();
  for (const auto& child : children) places.insert({child->MDIFrame()->x(), child->MDIFrame()->y()});
  EXPECT_EQ(places.size(), 10u);
  children.clear();
  elsewhere.Hide();
  main.Hide();
}

namespace {
// Where a frame stands on the cascade: k for k title bars down and right of
// the area's top left, -1 anywhere else.
int CascadePlaceOf(QWidget* frame) {
  const int step = TitleBarHeight(frame);
  const QPoint at = frame->pos();
  if (at.x() != at.y() || at.x() < 0 || at.x() % step != 0) return -1;
  return at.x() / step;
}

// Design windows opened into a shown area, each over most of it.
struct OpenedChildren {
  TklPlatformMDIArea* Area;
  std::vector<std::unique_ptr<TklPlatformForm>> Children;

  TklPlatformForm* Open() {
    Children.push_back(std::make_unique<TklPlatformForm>(nullptr));
    Children.back()->SetClientSize(400, 300);
    Area->AddChild(Children.back().get(), TklPlatformMDIArea::TklChildSize::MostOfTheArea);
    return Children.back().get();
  }
  // Opened while the first window is the active one again, as after a
  // click on it.
  int OpenOverTheFirst() {
    Area->ActivateChild(Children.front().get());
    return CascadePlaceOf(Open()->MDIFrame());
  }
};
}  // namespace

// The first window clicked again before each new one: every new window
// still opens at a cascade place no open window holds, the next free one;
// a window closed or freed gives its place to the next.
TEST(PlatformMDIArea, ANewChildTakesTheFirstCascadePlaceNoOpenChildHoldsWhicheverIsActive) {
  TklPlatformForm main(nullptr);
  OpenedChildren opened{ShownArea(main), {}};
  EXPECT_EQ(CascadePlaceOf(opened.Open()->MDIFrame()), 0);
  EXPECT_EQ(CascadePlaceOf(opened.Open()->MDIFrame()), 1);
  EXPECT_EQ(opened.OpenOverTheFirst(), 2);
  EXPECT_EQ(opened.OpenOverTheFirst(), 3);
  std::set<std::pair<int, int>> places;
  for (const auto& child : opened.Children) places.insert({child->MDIFrame()->x(), child->MDIFrame()->y()});
  EXPECT_EQ(places.size(), opened.Children.size());
  // Freed, the second window's place is the next one's.
  opened.Children[1].reset();
  EXPECT_EQ(opened.OpenOverTheFirst(), 1);
  // Closed (hidden), the third's too.
  opened.Children[2]->Close();
  ASSERT_FALSE(opened.Children[2]->Visible());
  EXPECT_EQ(opened.OpenOverTheFirst(), 2);
  opened.Children.clear();
  main.Hide();
}

// The cascade goes round after as many steps as take a third of the area:
// with every place held, the next window starts it again at the top left,
// the one after a step down; a place freed then is the next one's.
TEST(PlatformMDIArea, WithEveryCascadePlaceHeldTheNextChildStartsTheRoundAgain) {
  TklPlatformForm main(nullptr);
  OpenedChildren opened{ShownArea(main), {}};
  const QSize viewport = static_cast<QMdiArea*>(opened.Area->Widget())->viewport()->size();
  const int step = TitleBarHeight(opened.Open()->MDIFrame());
  const int round = std::min(viewport.width(), viewport.height()) / 3 / step + 1;
  ASSERT_GE(round, 4);
  for (int k = 1; k < round; ++k) EXPECT_EQ(opened.OpenOverTheFirst(), k);
  // Cascade's own places for as many windows: the same.
  std::set<std::pair<int, int>> placed;
  for (const auto& child : opened.Children) placed.insert({child->MDIFrame()->x(), child->MDIFrame()->y()});
  opened.Area->Cascade();
  std::set<std::pair<int, int>> cascaded;
  for (const auto& child : opened.Children) cascaded.insert({child->MDIFrame()->x(), child->MDIFrame()->y()});
  EXPECT_EQ(placed, cascaded);
  EXPECT_EQ(opened.OpenOverTheFirst(), 0);
  EXPECT_EQ(opened.OpenOverTheFirst(), 1);
  // Closed, the one window at a place held once frees it for the next.
  const auto held = std::find_if(opened.Children.begin(), opened.Children.end(),
                                 [&](const auto& child) { return CascadePlaceOf(child->MDIFrame()) == round - 2; });
  ASSERT_NE(held, opened.Children.end());
  (*held)->Close();
  EXPECT_EQ(opened.OpenOverTheFirst(), round - 2);
  opened.Children.clear();
  main.Hide();
}

namespace {
// Each frame's place and size, and whether it is maximized.
struct Frames {
  std::vector<QRect> Geometry;
  std::vector<bool> Maximized;
  explicit Frames(const OpenedChildren& opened) {
    for (const auto& child : opened.Children) {
      Geometry.push_back(child->MDIFrame()->geometry());
      Maximized.push_back(child->MDIFrame()->isMaximized());
    }
  }
};

// Every frame but the one the area may maximize stands wholly inside the
// area, not maximized, none at the place of another.
::testing::AssertionResult StandApartInside(const OpenedChildren& opened) {
  const QRect area = static_cast<QMdiArea*>(opened.Area->Widget())->viewport()->rect();
  std::set<std::pair<int, int>> places;
  for (std::size_t i = 0; i < opened.Children.size(); ++i) {
    const QWidget* frame = opened.Children[i]->MDIFrame();
    if (frame->isMaximized()) return ::testing::AssertionFailure() << "window " << i << " is maximized";
    if (!area.contains(frame->geometry()))
      return ::testing::AssertionFailure() << "window " << i << " at " << frame->x() << "," << frame->y() << " "
                                           << frame->width() << "x" << frame->height() << " reaches out of "
                                           << area.width() << "x" << area.height();
    places.insert({frame->x(), frame->y()});
  }
  if (places.size() != opened.Children.size()) return ::testing::AssertionFailure() << "two windows share a place";
  return ::testing::AssertionSuccess();
}

bool SameFrames(const Frames& before, const Frames& after, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (before.Geometry[i] != after.Geometry[i] || before.Maximized[i] != after.Maximized[i]) return false;
  return true;
}
}  // namespace

// A design opened from the command line is maximized while it is alone.
// The next window opens beside it, which goes back to a normal frame; from
// then on opening a window or activating one (a click on its title bar)
// never maximizes, moves or resizes any window, and every one stands
// wholly inside the area at a place of its own.
TEST(PlatformMDIArea, AWindowMaximizedWhileAloneGivesWayAndNoActivationMaximizesOrMovesAWindow) {
  TklPlatformForm main(nullptr);
  OpenedChildren opened{ShownArea(main), {}};
  TklPlatformForm* alone = opened.Open();
  opened.Area->MaximizeWhileAlone(alone);
  EXPECT_TRUE(alone->MDIFrame()->isMaximized());
  opened.Open();
  EXPECT_TRUE(StandApartInside(opened));
  // Clicked, the first comes to the front as it stands.
  Frames before(opened);
  opened.Area->ActivateChild(alone);
  EXPECT_EQ(opened.Area->ActiveChild(), alone);
  EXPECT_TRUE(SameFrames(before, Frames(opened), opened.Children.size()));
  for (int more = 0; more < 3; ++more) {
    const Frames standing(opened);
    opened.Open();
    EXPECT_TRUE(SameFrames(standing, Frames(opened), standing.Geometry.size())) << "window " << more + 3;
    EXPECT_TRUE(StandApartInside(opened)) << "window " << more + 3;
  }
  opened.Children.clear();
  main.Hide();
}

// A window the user maximized with its own button stays maximized when
// another opens or is activated; the other stays as it stood.
TEST(PlatformMDIArea, AWindowTheUserMaximizedStaysSoAndMaximizesNoOther) {
  TklPlatformForm main(nullptr);
  OpenedChildren opened{ShownArea(main), {}};
  TklPlatformForm* first = opened.Open();
  TklPlatformForm* second = opened.Open();
  second->SetWindowState(TklWindowState::Maximized);
  TklPlatformForm* third = opened.Open();
  EXPECT_TRUE(second->MDIFrame()->isMaximized());
  EXPECT_FALSE(third->MDIFrame()->isMaximized());
  const Frames before(opened);
  opened.Area->ActivateChild(first);
  opened.Area->ActivateChild(second);
  opened.Area->ActivateChild(third);
  EXPECT_TRUE(SameFrames(before, Frames(opened), opened.Children.size()));
  opened.Children.clear();
  main.Hide();
}

TEST(PlatformMDIArea, ChildrenShowCloseActivateAndLeaveWhenFreed) {
  TklPlatformForm main(nullptr);
  TklPlatformMDIArea* area = ShownArea(main);
  auto first = std::make_unique<TklPlatformForm>(nullptr);
  auto second = std::make_unique<TklPlatformForm>(nullptr);
  first->SetClientSize(200, 120);
  EventRecorder shown;
  EventRecorder activated;
  first->SetEvent("OnShow", shown.Handler());
  second->SetEvent("OnActivate", activated.Handler());
  area->AddChild(first.get());
  area->AddChild(second.get());
  EXPECT_EQ(area->ChildCount(), 2);
  EXPECT_EQ(TklPlatformMDIArea::AreaOf(first.get()), area);
  // Each child shows as it joins, the newest in front and active; the
  // form hears both.
  EXPECT_TRUE(first->MDIFrame()->isVisible());
  EXPECT_TRUE(second->MDIFrame()->isVisible());
  EXPECT_EQ(shown.Calls, 1);
  EXPECT_EQ(area->ActiveChild(), second.get());
  EXPECT_EQ(area->Child(0), second.get());
  EXPECT_EQ(activated.Calls, 1);
  first->Show();
  EXPECT_EQ(shown.Calls, 1);
  // The second steps down and right from the first by the title bar's height.
  const int title = TitleBarHeight(second->MDIFrame());
  EXPECT_EQ(first->MDIFrame()->pos(), QPoint(0, 0));
  EXPECT_EQ(second->MDIFrame()->pos(), QPoint(title, title));
  // The frame keeps the form's size.
  EXPECT_GE(first->MDIFrame()->width(), 200);
  EXPECT_GE(first->MDIFrame()->height(), 120);
  EXPECT_EQ(first->Width(), 200);
  area->ActivateChild(first.get());
  EXPECT_EQ(area->Child(0), first.get());
  area->ActivateChild(second.get());
  EXPECT_EQ(area->ActiveChild(), second.get());
  EXPECT_EQ(area->Child(0), second.get());
  EXPECT_EQ(activated.Calls, 2);

  first->SetWindowState(TklWindowState::Minimized);
  EXPECT_EQ(first->WindowState(), TklWindowState::Minimized);
  first->SetWindowState(TklWindowState::Normal);
  // Closing hides by default; a refused query keeps the child.
  first->Close();
  EXPECT_FALSE(first->Visible());
  first->Show();
  struct Refuser {
    void Refuse(TklPlatformComponent*, TklPlatformEventArgs& args) { args.CanClose = false; }
  } refuser;
  first->SetEvent("OnCloseQuery", TklPlatformEvent(&refuser, TKL_OPERATION(Refuser, Refuse)));
  first->Close();
  EXPECT_TRUE(first->Visible());

  second.reset();
  EXPECT_EQ(area->ChildCount(), 1);
  EXPECT_EQ(area->Child(0), first.get());
  // The area goes first: the child stays, a window of its own again.
  delete area;
  EXPECT_EQ(TklPlatformMDIArea::AreaOf(first.get()), nullptr);
  main.Hide();
}

TEST(PlatformSplitBar, ATopBarResizesTheControlAboveAsItsCheckAllows) {
  TklPlatformForm form(nullptr);
  form.SetClientSize(200, 200);
  auto* top = new TklPlatformPanel(&form);
  top->SetParent(&form);
  top->SetAlign(TklAlign::Top);
  top->SetHeight(40);
  auto* bar = new TklPlatformSplitBar(&form);
  bar->SetParent(&form);
  bar->SetAlign(TklAlign::Top);
  bar->SetMinSize(10);
  struct Check {
    std::vector<int> Asked;
    void CanResize(TklPlatformComponent*, TklPlatformEventArgs& args) {
      Asked.push_back(args.NewSize);
      args.Accept = args.NewSize > 26;
    }
  } check;
  bar->SetEvent("OnCanResize", TklPlatformEvent(&check, TKL_OPERATION(Check, CanResize)));
  form.Show();
  EXPECT_EQ(bar->ResizedControl(), top);
  EXPECT_EQ(bar->Height(), 3);
  EXPECT_EQ(bar->MoveBy(10), 10);
  EXPECT_EQ(top->Height(), 50);
  EXPECT_EQ(bar->MoveBy(-24), 0);  // 26 is refused
  EXPECT_EQ(top->Height(), 50);
  EXPECT_EQ(bar->MoveBy(-23), -23);
  EXPECT_EQ(top->Height(), 27);
  EXPECT_EQ(check.Asked, (std::vector<int>{50, 26, 27}));
  form.Hide();
}
