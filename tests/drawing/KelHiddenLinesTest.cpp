#include "DrawingTestSupport.h"
#include "FaceTestSupport.h"
#include "StreamSpy.h"
#include "ThreadTestSupport.h"
#include "drawing/KelFacePolygon.h"
#include "drawing/KelFacePolygonEntity.h"
#include "drawing/KelHiddenLines.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelSurfaceModel.h"
#include "drawing/KelSurfaceModelLines.h"
#include "foundation/KelLineHolder.h"
#include "foundation/KelMainThreadQueue.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace {

// Exactly one of the two faces at an edge draws it.
std::unique_ptr<TklSurfaceModel> DrawEachEdgeOnce(std::unique_ptr<TklSurfaceModel> model) {
  for (int i = 0; i < model->FaceCount(); ++i) {
    TklFacePolygon* face = model->Face(i);
    for (int k = 0; k < face->VertexCount(); ++k) face->FaceVertex(k)->SetEdgeFlag(true);
  }
  for (int i = 0; i < model->FaceCount(); ++i) {
    TklFacePolygon* face = model->Face(i);
    for (int k = 0; k < face->VertexCount(); ++k) {
      TklFacePolygonVertex* vertex = face->FaceVertex(k);
      if (vertex->Partner() && vertex->EdgeFlag()) vertex->Partner()->SetEdgeFlag(false);
    }
  }
  return model;
}

// The box [0, 10]^3 with each edge drawn once.
std::unique_ptr<TklSurfaceModel> HiddenLineBox() {
  return DrawEachEdgeOnce(MakeFaceXY({{0, 0}, {10, 0}, {10, 10}, {0, 10}})->Extrude(ZAxisVector, 10));
}

double TotalLength(const std::vector<TqmLine*>& lines) {
  double sum = 0;
  for (const TqmLine* line : lines) sum += line->GetValue().Length;
  return sum;
}

struct RemovalResult {
  int Visible = 0;
  int Hidden = 0;
  double VisibleLength = 0;
  double HiddenLength = 0;
};

RemovalResult RemoveHiddenLines(TklSurfaceModel& model, TklLinesSource& lines, const TqmVectorRec& view) {
  TklSurfaceModelFacesSource faces(&model);
  TklHiddenLineRemover remover(&faces, nullptr, view.Normalized(), &lines);
  remover.Run();
  RemovalResult result;
  result.Visible = remover.VisibleCount();
  result.Hidden = remover.HiddenCount();
  std::vector<TqmLine*> visible, hidden;
  for (int i = 0; i < remover.VisibleCount(); ++i) visible.push_back(remover.Visible(i));
  for (int i = 0; i < remover.HiddenCount(); ++i) hidden.push_back(remover.Hidden(i));
  result.VisibleLength = TotalLength(visible);
  result.HiddenLength = TotalLength(hidden);
  return result;
}

// A prism on a polygon of many sides, each edge drawn once: enough faces
// and lines that a pass is still running when the test goes on.
std::unique_ptr<TklSurfaceModel> HiddenLinePrism(double z) {
  std::vector<std::pair<double, double>> points;
  constexpr int kSides = 120;
  for (int k = 0; k < kSides; ++k) {
    const double angle = 2 * M_PI * k / kSides;
    points.push_back({50 + 40 * std::cos(angle), 50 + 40 * std::sin(angle)});
  }
  auto model = DrawEachEdgeOnce(MakeFaceXY(points)->Extrude(ZAxisVector, 10));
  model->Transform(TqmMatrixRec().MakeTranslationXYZ(0, 0, z));
  return model;
}

// Two hide groups of the models' faces, displayed together in that order;
// the displayed group owns them.
struct DisplayedHideGroups {
  TklOwnedEntity<TklEntities> displayed = TklEntities::Create();
  TklHideEntities* front = new TklHideEntities;
  TklHideEntities* back = new TklHideEntities;
  DisplayedHideGroups(TklSurfaceModel& frontModel, TklSurfaceModel& backModel) {
    TklFacePolygonEntity::CreateFaceEntities(&frontModel, *front);
    TklFacePolygonEntity::CreateFaceEntities(&backModel, *back);
    displayed->Add(front);
    displayed->Add(back);
  }
};

// Boxes of 10, 15 apart, in rows of the square root of their count rounded
// up, every edge drawn: the scene the hidden-line benchmark times.
std::unique_ptr<TklSurfaceModel> HiddenLineBoxRows(int boxes) {
  const int side = static_cast<int>(std::ceil(std::sqrt(boxes)));
  auto grid = std::make_unique<TklSurfaceModel>();
  for (int b = 0; b < boxes; ++b) {
    const double x = 15.0 * (b % side);
    const double y = 15.0 * (b / side);
    TklFacePolygon base;
    base.AddFaceVertexXYZ(x, y, 0, true, nullptr, 0);
    base.AddFaceVertexXYZ(x + 10, y, 0, true, nullptr, 0);
    base.AddFaceVertexXYZ(x + 10, y + 10, 0, true, nullptr, 0);
    base.AddFaceVertexXYZ(x, y + 10, 0, true, nullptr, 0);
    auto box = base.Extrude(ZAxisVector, 10);
    grid->TakeFacesFrom(*box);
  }
  return grid;
}

// Boxes of 10 on a square grid 15 apart, side by side, every edge drawn.
std::unique_ptr<TklSurfaceModel> HiddenLineBoxGrid(int side) { return HiddenLineBoxRows(side * side); }

// FNV-1a over the bits of every line's start, direction and length, in
// order.
std::uint64_t HiddenLineBits(int count, const std::function<TqmLine*(int)>& line) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (int i = 0; i < count; ++i) {
    const TqmLineRec value = line(i)->GetValue();
    for (const double d : {value.Point.X, value.Point.Y, value.Point.Z, value.Direction.X, value.Direction.Y,
                           value.Direction.Z, value.Length}) {
      hash = (hash ^ std::bit_cast<std::uint64_t>(d)) * 1099511628211ULL;
    }
  }
  return hash;
}

// The lines whose start is not a point of weight 1 or whose direction not a
// vector of weight +0, to the bit: the hash above reads the coordinates.
int LinesOffWeight(int count, const std::function<TqmLine*(int)>& line) {
  int off = 0;
  for (int i = 0; i < count; ++i) {
    const TqmLineRec value = line(i)->GetValue();
    if (std::bit_cast<std::uint64_t>(value.Point.W) != std::bit_cast<std::uint64_t>(1.0) ||
        std::bit_cast<std::uint64_t>(value.Direction.W) != std::bit_cast<std::uint64_t>(0.0)) {
      ++off;
    }
  }
  return off;
}

// Holds a pass before it reads its faces, until the test lets it go or the
// pass is stopped (a stop may wait for it, so it lets the pass go too).
class HLRPassHold final : public TklHLRPassSeam {
 public:
  void Reached() override {
    std::unique_lock lock(mutex_);
    if (stopped_) return;
    held_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_ || stopped_; });
  }
  void Stopped() override {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }
  // False when the pass was stopped first. The limit only keeps a broken
  // test from hanging.
  bool WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::minutes(2), [this] { return held_ || stopped_; });
    return held_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool released_ = false;
  bool stopped_ = false;
};

}  // namespace

TEST(KelHiddenLineRemover, ABoxSeenAlongAFaceNormalHidesItsBackEdges) {
  auto box = HiddenLineBox();
  TklSurfaceModelLinesSource lines(box->Faces());
  ASSERT_EQ(lines.LineCount(), 12);
  const RemovalResult result = RemoveHiddenLines(*box, lines, V(0, 0, 1));
  // The back square is hidden; the front square and the four edges along
  // the view direction stay whole.
  EXPECT_EQ(result.Hidden, 4);
  EXPECT_NEAR(result.HiddenLength, 40, 1e-9);
  EXPECT_EQ(result.Visible, 8);
  EXPECT_NEAR(result.VisibleLength, 80, 1e-9);
}

TEST(KelHiddenLineRemover, ABoxSeenFromAGeneralDirectionHidesTheThreeFarEdges) {
  auto box = HiddenLineBox();
  TklSurfaceModelLinesSource lines(box->Faces());
  const RemovalResult result = RemoveHiddenLines(*box, lines, V(1, 1, 1));
  EXPECT_EQ(result.Visible, 9);
  EXPECT_NEAR(result.VisibleLength, 90, 1e-9);
  EXPECT_GE(result.Hidden, 3);
  EXPECT_NEAR(result.HiddenLength, 30, 1e-9);
}

TEST(KelHiddenLineRemover, PlainLinesAgainstTheFrontFace) {
  struct Case {
    TqmPointRec Start, End;
    int Hidden, Visible;
  };
  const Case cases[] = {
      {P(2, 2, 10), P(8, 8, 10), 0, 1},   // in the face's plane
      {P(2, 2, 5), P(8, 8, 5), 1, 0},     // behind it
      {P(5, 5, 2), P(5, 5, 8), 1, 0},     // along the view, inside the face
      {P(10, 5, 2), P(10, 5, 8), 0, 1},   // along the view, onto the boundary
      {P(2, 2, 12), P(8, 8, 12), 0, 1},   // in front of it
      {P(2, 2, 4), P(8, 8, 10), 1, 0},    // from behind, ending in the plane
      {P(8, 8, 10), P(2, 2, 4), 1, 0},    // from the plane backwards
      {P(2, 2, 16), P(8, 8, 10), 0, 1},   // from in front, ending in the plane
      {P(2, 2, 10), P(8, 8, 16), 0, 1},   // from the plane forwards
      {P(2, 2, 6), P(8, 8, 14), 1, 1},    // through the plane: cut there
  };
  for (const Case& c : cases) {
    auto box = HiddenLineBox();
    TklContainedLinesSource lines;
    lines.AddLine(std::make_unique<TqmContainedLine>(TqmLineRec().MakeFromPoints(c.Start, c.End)));
    const RemovalResult result = RemoveHiddenLines(*box, lines, V(0, 0, 1));
    EXPECT_EQ(result.Hidden, c.Hidden) << c.Start.Z << " " << c.End.Z;
    EXPECT_EQ(result.Visible, c.Visible) << c.Start.Z << " " << c.End.Z;
    if (c.Hidden == 1 && c.Visible == 1) {
      EXPECT_NEAR(result.HiddenLength, std::sqrt(18.0 + 16), 1e-9);
      EXPECT_NEAR(result.VisibleLength, std::sqrt(18.0 + 16), 1e-9);
    }
  }
}

TEST(KelHiddenLineRemover, ALineAcrossTheFaceEdgeIsCutAtTheEdge) {
  auto box = HiddenLineBox();
  TklContainedLinesSource lines;
  lines.AddLine(std::make_unique<TqmContainedLine>(TqmLineRec().MakeFromPoints(P(-5, 5, 5), P(5, 5, 5))));
  const RemovalResult result = RemoveHiddenLines(*box, lines, V(0, 0, 1));
  EXPECT_EQ(result.Visible, 1);
  EXPECT_EQ(result.Hidden, 1);
  EXPECT_NEAR(result.VisibleLength, 5, 1e-9);
  EXPECT_NEAR(result.HiddenLength, 5, 1e-9);
}

TEST(KelHiddenLineRemover, HandedOverLinesHaveOneOwner) {
  auto box = HiddenLineBox();
  TklSurfaceModelLinesSource lines(box->Faces());
  TklContainedLinesSource visible, hidden;
  TklOwnedEntity<TklEntities> visibleGroup, hiddenGroup;
  {
    TklSurfaceModelFacesSource faces(box.get());
    TklHiddenLineRemover remover(&faces, nullptr, V(1, 1, 1).Normalized(), &lines);
    remover.Run();
    remover.BuildOutputEntities(visibleGroup, hiddenGroup);
    remover.TakeLines(visible, hidden);
  }
  EXPECT_EQ(visible.LineCount(), 9);
  EXPECT_EQ(visibleGroup->Count(), 9);
  // No line is both handed over and kept by the input.
  for (int i = 0; i < visible.LineCount(); ++i) EXPECT_FALSE(lines.ContainsLine(visible.Line(i)));
  for (int i = 0; i < hidden.LineCount(); ++i) EXPECT_FALSE(lines.ContainsLine(hidden.Line(i)));
  ASSERT_EQ(hiddenGroup->Count(), 1);
  auto* wrapper = dynamic_cast<TklColorWrapperEntity*>(hiddenGroup->Items(0));
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->Color(), ColorYellow);
  EXPECT_EQ(wrapper->WrappedGroup()->Count(), hidden.LineCount());
}

TEST(KelColorWrapperEntity, DrawsInItsColourAndRestoresThePen) {
  TklOwnedEntity<TklColorWrapperEntity> wrapper(
      new TklColorWrapperEntity(new TklLineEntity(P(0, 0, 0), P(1, 0, 0)), ColorYellow, false, false));
  struct PenSpy : StreamSpy {
    void DrawLine(const TqmPointRec& a, const TqmPointRec& b) override {
      Pens.push_back(PenColor());
      StreamSpy::DrawLine(a, b);
    }
    void SetPenColor(TklColor color) override { pen = color; }
    TklColor PenColor() const override { return pen; }
    std::vector<TklColor> Pens;
    TklColor pen = 0;
  } spy;
  spy.SetPenColor(0x123456);
  wrapper->Draw(spy);
  ASSERT_EQ(spy.Pens.size(), 1u);
  EXPECT_EQ(spy.Pens[0], ColorYellow);
  EXPECT_EQ(spy.PenColor(), 0x123456u);
  auto copy = wrapper->Clone();
  EXPECT_EQ(dynamic_cast<TklColorWrapperEntity*>(copy.get())->Color(), ColorYellow);
}

TEST(KelHLRDrawOptions, TogglingNeedsThePermission) {
  TklHLRDrawOptions options;
  EXPECT_EQ(options.Mode(), 1);
  options.SwitchMode1(true);
  EXPECT_EQ(options.Mode(), 1);
  options.SetTogglePermitted(true);
  options.SwitchMode1(true);
  EXPECT_EQ(options.Mode(), 2);
  options.SetOption(true);
  EXPECT_EQ(options.Mode2Option(), 1);
  EXPECT_FALSE(options.Mode2OptionOff());
  options.SetOptionInverse(false);
  EXPECT_EQ(options.Mode2Option(), 2);
  options.SwitchOff(false);
  EXPECT_FALSE(options.IsOn());
  options.SetTogglePermitted(false);
  options.SwitchOff(true);
  EXPECT_FALSE(options.IsOn());
}

TEST(KelHLRThreadManager, ResultsReplaceTheHideGroupAndSurviveATerminatedPass) {
  auto box = HiddenLineBox();
  TklOwnedEntity<TklHideEntities> hideGroup(new TklHideEntities);
  TklFacePolygonEntity::CreateFaceEntities(box.get(), *hideGroup);
  hideGroup->Add(new TklLineEntity(P(20, 0, 0), P(30, 0, 0)));
  TklHLRDrawOptions options;
  TklHLRThreadManager manager([] { return V(0, 0, 1); }, &options);
  manager.SetHideGroup(hideGroup.get());
  EXPECT_EQ(manager.ReplacementEntities(), hideGroup.get());
  int completed = 0;
  manager.SetOnComplete([&](TklThreadManager*) { ++completed; });
  manager.Start();
  ASSERT_TRUE(ServeUntil([&] { return completed == 1 && manager.ThreadCount() == 0; }));
  ASSERT_NE(manager.VisibleGroup(), nullptr);
  EXPECT_EQ(manager.VisibleGroup()->Count(), 8);
  EXPECT_EQ(manager.OtherEntities()->Count(), 1);
  TklEntity* replacement = manager.ReplacementEntities();
  EXPECT_NE(replacement, hideGroup.get());
  TklEntities* before = manager.VisibleGroup();

  manager.Start();
  manager.Terminate();
  ASSERT_TRUE(ServeUntil([&] { return manager.ThreadCount() == 0; }));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(manager.VisibleGroup(), before);
  EXPECT_TRUE(TklHideEntities::HideEntityFilter()->Accepts(hideGroup.get()));
}

TEST(KelSequentialHLRThreadManager, RunsEveryHideGroupAndKeepsManagersOfUnchangedGroups) {
  auto box = HiddenLineBox();
  auto other = HiddenLineBox();
  TklOwnedEntity<TklEntities> displayed = TklEntities::Create();
  auto* first = new TklHideEntities;
  auto* second = new TklHideEntities;
  TklFacePolygonEntity::CreateFaceEntities(box.get(), *first);
  TklFacePolygonEntity::CreateFaceEntities(other.get(), *second);
  displayed->Add(first);
  displayed->Add(second);
  auto* plain = new TklLineEntity(P(0, 0, 0), P(1, 0, 0));
  displayed->Add(plain);
  TklHLRDrawOptions options;
  TklSequentialHLRThreadManager runner([] { return V(0, 0, 1); }, &options);
  runner.SetDisplayedEntities(displayed.get());
  ASSERT_EQ(runner.ManagerCount(), 2);
  EXPECT_TRUE(runner.IsChanged());
  EXPECT_EQ(runner.ReplacementFor(first), first);
  int allCompleted = 0;
  struct Listener : TklEventObject {
    void OnAll(TklEventObject*, TklSIGArgs*) { ++*count; }
    int* count = nullptr;
  } listener;
  listener.count = &allCompleted;
  runner.ConnectHandler(&listener, TklSignalKey(&runner, TKL_OPERATION(TklSequentialThreadManager, SignalAllCompleted)),
                        TklHandler(&listener, TKL_OPERATION(Listener, OnAll)));
  runner.StartFirst();
  ASSERT_TRUE(ServeUntil([&] { return allCompleted == 1 && runner.HLRManager(1)->ThreadCount() == 0; }));
  EXPECT_NE(runner.ReplacementFor(first), first);
  EXPECT_EQ(runner.ReplacementFor(plain), plain);
  TklHLRThreadManager* kept = runner.HLRManager(0);
  TklEntities* keptResult = kept->VisibleGroup();
  // The same tree again: nothing new to compute, the results stay.
  runner.SetDisplayedEntities(displayed.get());
  EXPECT_FALSE(runner.IsChanged());
  EXPECT_EQ(runner.HLRManager(0), kept);
  EXPECT_EQ(kept->VisibleGroup(), keptResult);
}

TEST(KelSequentialHLRThreadManager, CombinedPassesHideOneGroupBehindAnother) {
  auto front = HiddenLineBox();
  auto back = DrawEachEdgeOnce(MakeFaceXY({{2, 2}, {8, 2}, {8, 8}, {2, 8}})->Extrude(ZAxisVector, 10));
  back->Transform(TqmMatrixRec().MakeTranslationXYZ(0, 0, -20));
  DisplayedHideGroups groups(*front, *back);
  TklOwnedEntity<TklEntities>& displayed = groups.displayed;
  TklHideEntities* backGroup = groups.back;
  TklHLRDrawOptions options;
  options.SetMode(2);
  options.SetMode2Option(1);
  TklSequentialHLRThreadManager runner([] { return V(0, 0, 1); }, &options);
  runner.SetDisplayedEntities(displayed.get());
  ASSERT_EQ(runner.ManagerCount(), 4);
  EXPECT_TRUE(runner.CombinedEnabled());
  TklHLRThreadManager* backManager = runner.HLRManager(1);
  runner.StartFirst();
  ASSERT_TRUE(ServeUntil([&] { return backManager->CombinedHiddenGroup() && runner.Manager(3)->ThreadCount() == 0; }));
  // On its own the back box shows its front square and sides; behind the
  // front box nothing of it is left.
  EXPECT_EQ(backManager->VisibleGroup()->Count(), 8);
  EXPECT_EQ(backManager->CombinedVisibleGroup()->Count(), 0);
  auto* wrapper = dynamic_cast<TklColorWrapperEntity*>(backManager->CombinedHiddenGroup()->Items(0));
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->WrappedGroup()->Count(), 8);
  // The group's own visible lines stay with its manager.
  EXPECT_EQ(backManager->VisibleLines()->LineCount(), 8);
  EXPECT_NE(runner.ReplacementFor(backGroup), backGroup);
}

// A hide group freed during its pass, and its faces right after: the pass
// is stopped and waited for before the group goes, so the worker never
// reads a freed face, and nothing of the group is kept.
TEST(KelHLRThreadManager, AGroupFreedDuringItsPassStopsThePassBeforeItsFacesGo) {
  TklHLRDrawOptions options;
  TklHLRThreadManager manager([] { return V(0.2, 0.1, 1).Normalized(); }, &options);
  int completed = 0;
  manager.SetOnComplete([&](TklThreadManager*) { ++completed; });
  for (int round = 0; round < 10; ++round) {
    auto model = HiddenLinePrism(0);
    TklOwnedEntity<TklHideEntities> group(new TklHideEntities);
    TklFacePolygonEntity::CreateFaceEntities(model.get(), *group);
    manager.SetHideGroup(group.get());
    manager.Start();
    // A restart leaves the first pass running, told to stop: it reads the
    // faces too.
    manager.Start();
    group.reset();
    model.reset();
    EXPECT_EQ(manager.HideGroup(), nullptr) << round;
    EXPECT_EQ(manager.ThreadCount(), 0) << round;
    EXPECT_EQ(manager.VisibleGroup(), nullptr) << round;
    EXPECT_EQ(manager.Faces(), nullptr) << round;
  }
  ASSERT_TRUE(ServeUntil([] { return TklMainThreadQueue::PendingCount() == 0; }));
  EXPECT_EQ(completed, 0);
}

// A face, or the whole surface model, of a hide group freed while a pass
// that is about to read them is held: the pass is stopped and waited for
// before anything goes, it hands nothing over, and the results of the pass
// before, which refer to the faces, go with them. A pass over the faces
// left completes.
TEST(KelHLRThreadManager, AFaceOrModelFreedDuringAPassStopsThePassBeforeItGoes) {
  enum class Goes { Face, Model };
  for (const Goes goes : {Goes::Face, Goes::Model}) {
    auto model = HiddenLinePrism(0);
    const int faceCount = model->FaceCount();
    TklOwnedEntity<TklHideEntities> group(new TklHideEntities);
    TklFacePolygonEntity::CreateFaceEntities(model.get(), *group);
    // Outlives the manager, which stops its passes as it goes.
    HLRPassHold hold;
    TklHLRDrawOptions options;
    TklHLRThreadManager manager([] { return V(0.2, 0.1, 1).Normalized(); }, &options);
    int completed = 0;
    manager.SetOnComplete([&](TklThreadManager*) { ++completed; });
    manager.SetHideGroup(group.get());
    manager.Start();
    ASSERT_TRUE(ServeUntil([&] { return completed == 1 && manager.ThreadCount() == 0; }));
    ASSERT_NE(manager.Faces(), nullptr);
    manager.SetTestSeam(&hold);
    manager.Start();
    ASSERT_TRUE(hold.WaitUntilHeld());
    if (goes == Goes::Face) {
      model->RemoveFace(model->Face(0)).reset();
    } else {
      model.reset();
    }
    EXPECT_EQ(manager.ThreadCount(), 0);
    EXPECT_EQ(manager.Faces(), nullptr);
    EXPECT_EQ(manager.VisibleGroup(), nullptr);
    EXPECT_EQ(manager.HideGroup(), group.get());
    EXPECT_EQ(group->Count(), goes == Goes::Face ? faceCount - 1 : 0);
    ASSERT_TRUE(ServeUntil([] { return TklMainThreadQueue::PendingCount() == 0; }));
    EXPECT_EQ(completed, 1);
    if (goes == Goes::Model) continue;
    manager.SetTestSeam(nullptr);
    manager.Start();
    ASSERT_TRUE(ServeUntil([&] { return completed == 2 && manager.ThreadCount() == 0; }));
    ASSERT_NE(manager.Faces(), nullptr);
    EXPECT_EQ(manager.Faces()->Count(), faceCount - 1);
  }
}

// A combined pass reads the faces of every group: a group freed while the
// combined passes run stops and waits for them first.
TEST(KelSequentialHLRThreadManager, AGroupFreedDuringTheCombinedPassesStopsThemBeforeItsFacesGo) {
  for (int round = 0; round < 5; ++round) {
    auto front = HiddenLinePrism(0);
    auto back = HiddenLinePrism(-20);
    DisplayedHideGroups groups(*front, *back);
    TklOwnedEntity<TklEntities>& displayed = groups.displayed;
    TklHideEntities* backGroup = groups.back;
    TklHLRDrawOptions options;
    options.SetMode(2);
    TklSequentialHLRThreadManager runner([] { return V(0, 0, 1); }, &options);
    runner.SetDisplayedEntities(displayed.get());
    ASSERT_EQ(runner.ManagerCount(), 4);
    runner.StartFirst();
    // Both groups' own passes have completed; the first combined pass runs.
    ASSERT_TRUE(ServeUntil([&] { return runner.Current() == runner.Manager(2); }));
    displayed->RemoveEntity(backGroup);
    TklEventObject::FreeIfAssigned(backGroup);
    back.reset();
    EXPECT_EQ(runner.Manager(2)->ThreadCount(), 0) << round;
    EXPECT_EQ(runner.HLRManager(1)->HideGroup(), nullptr) << round;
    runner.Stop();
    ASSERT_TRUE(ServeUntil([] { return TklMainThreadQueue::PendingCount() == 0; }));
  }
}

// A convex face whose normal turns away from the viewer takes no part, as
// its plane frame says: faces in planes and views at random, down to a
// millionth away.
TEST(KelHiddenLineRemover, ConvexFacesTurnedAwayTakeNoPart) {
  std::mt19937_64 random(4242);
  std::uniform_real_distribution<double> unit(-1, 1);
  int away = 0;
  for (int k = 0; k < 400; ++k) {
    const TqmMatrixRec place = TqmMatrixRec().MakeFrame(P(100 * unit(random), 100 * unit(random), 0),
                                                        V(unit(random), unit(random), unit(random)),
                                                        V(unit(random), unit(random), unit(random)));
    std::vector<FacePoint> points;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {12.0, 7.0}, {3.0, 9.0}}) {
      const TqmPointRec p = place.TransformPoint(P(x, y, 0));
      points.push_back({p.X, p.Y, p.Z});
    }
    auto face = MakeFace(points);
    TqmVectorRec normal;
    ASSERT_TRUE(face->SurelyConvex(normal));
    // Views at random, and views just turned away from the face.
    TqmVectorRec view = V(unit(random), unit(random), unit(random)).Normalized();
    if (k % 2 == 1) {
      const double tilt = k % 4 == 1 ? -2e-6 : -0.3;
      const double along = view.X * normal.X + view.Y * normal.Y + view.Z * normal.Z;
      view = view.Plus(normal.Scaled(tilt - along)).Normalized();
    }
    TklSurfaceModelFacesSource faces(nullptr);
    TklHiddenLineRemover remover(&faces, nullptr, view, nullptr);
    const double turn = view.X * normal.X + view.Y * normal.Y + view.Z * normal.Z;
    if (turn <= -1e-6) {
      ++away;
      EXPECT_FALSE(remover.TakesPart(*face)) << k << " " << turn;
    } else if (turn >= 1e-6) {
      EXPECT_TRUE(remover.TakesPart(*face)) << k << " " << turn;
    }
  }
  EXPECT_GT(away, 150);
}

// The lines of a pass over a grid of boxes, their order and every bit of
// them, as they were before the pass reused the memory of the pieces it
// drops: work that only makes the pass faster leaves them as they are. A
// box hides part of the boxes behind it, whose pieces are cut again by the
// faces after.
TEST(KelHiddenLineRemover, AGridOfBoxesKeepsEveryLineToTheBit) {
  struct Golden {
    int Side, Visible, Hidden;
    std::uint64_t VisibleBits, HiddenBits;
  };
  for (const Golden& golden : {Golden{3, 162, 126, 0x71f07b3e9331133cULL, 0x79abff2ed50deb30ULL},
                               Golden{9, 1458, 1242, 0xde20b9987e6456cbULL, 0x891e31b67dc40c4fULL}}) {
    auto grid = HiddenLineBoxGrid(golden.Side);
    TklSurfaceModelFacesSource faces(grid.get());
    TklSurfaceModelLinesSource lines(grid->Faces());
    TklHiddenLineRemover remover(&faces, nullptr, V(1, 2, 3).Normalized(), &lines);
    remover.Run();
    EXPECT_EQ(remover.VisibleCount(), golden.Visible) << golden.Side;
    EXPECT_EQ(remover.HiddenCount(), golden.Hidden) << golden.Side;
    EXPECT_EQ(HiddenLineBits(remover.VisibleCount(), [&](int i) { return remover.Visible(i); }), golden.VisibleBits)
        << golden.Side;
    EXPECT_EQ(HiddenLineBits(remover.HiddenCount(), [&](int i) { return remover.Hidden(i); }), golden.HiddenBits)
        << golden.Side;
    EXPECT_EQ(LinesOffWeight(remover.VisibleCount(), [&](int i) { return remover.Visible(i); }), 0) << golden.Side;
    EXPECT_EQ(LinesOffWeight(remover.HiddenCount(), [&](int i) { return remover.Hidden(i); }), 0) << golden.Side;
    // Handed over, every line has one owner: the targets free them.
    TklContainedLinesSource visible, hidden;
    remover.TakeLines(visible, hidden);
    EXPECT_EQ(visible.LineCount(), golden.Visible);
    EXPECT_EQ(hidden.LineCount(), golden.Hidden);
  }
}

// The benchmark's scenes of 1,000 and 10,000 faces (166 and 1,666 boxes),
// their lines in order and to the bit as the pass made them before it was
// made faster. A pass takes over the lists of the last one: the small scene
// comes again after the large one.
TEST(KelHiddenLineRemover, TheBenchmarkScenesKeepEveryLineToTheBit) {
  struct Golden {
    int Faces, Visible, Hidden;
    std::uint64_t VisibleBits, HiddenBits;
  };
  const Golden small{1000, 2988, 2578, 0xcd5c8aa7a6ca41c2ULL, 0x2a8dddbf2abc8b4bULL};
  const Golden large{10000, 29988, 26410, 0x1756fd895b221cceULL, 0xd9e1db2924a787abULL};
  for (const Golden& golden : {small, large, small}) {
    auto grid = HiddenLineBoxRows(golden.Faces / 6);
    ASSERT_EQ(grid->FaceCount(), golden.Faces / 6 * 6);
    TklSurfaceModelFacesSource faces(grid.get());
    TklSurfaceModelLinesSource lines(grid->Faces());
    TklHiddenLineRemover remover(&faces, nullptr, V(1, 2, 3).Normalized(), &lines);
    remover.Run();
    EXPECT_EQ(remover.VisibleCount(), golden.Visible) << golden.Faces;
    EXPECT_EQ(remover.HiddenCount(), golden.Hidden) << golden.Faces;
    EXPECT_EQ(HiddenLineBits(remover.VisibleCount(), [&](int i) { return remover.Visible(i); }), golden.VisibleBits)
        << std::hex << golden.Faces;
    EXPECT_EQ(HiddenLineBits(remover.HiddenCount(), [&](int i) { return remover.Hidden(i); }), golden.HiddenBits)
        << std::hex << golden.Faces;
    EXPECT_EQ(LinesOffWeight(remover.VisibleCount(), [&](int i) { return remover.Visible(i); }), 0) << golden.Faces;
    EXPECT_EQ(LinesOffWeight(remover.HiddenCount(), [&](int i) { return remover.Hidden(i); }), 0) << golden.Faces;
  }
}
