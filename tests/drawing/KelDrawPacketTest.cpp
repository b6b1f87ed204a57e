/*
 * Exercises draw packets, the CAD scale, object filters, the standard layers and the nested
 * progress counter without a real window. Colour tests read back the pen and brush that a packet
 * pushes into a view backed by a canvas which stores both, while scale and progress tests use
 * small subclasses that return fixed figures or count calls. The layer manager and the ready-made
 * colour packets and lines filter come from static accessors, so the tests only read them and
 * build everything else locally.
 */
#include "DrawingTestSupport.h"
#include "RecordingCanvas.h"
#include "drawing/KelCADScale.h"
#include "drawing/KelDrawColorPacket.h"
#include "drawing/KelDrawPacket.h"
#include "drawing/KelEntities.h"
#include "drawing/KelLayer.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelProgress.h"
#include "drawing/KelView.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Keeps the pen and brush colours it is given.
class ColourCanvas : public RecordingCanvas {
 public:
  void SetPenColor(TklColor color) override { pen_ = color; }
  TklColor PenColor() const override { return pen_; }
  void SetBrushColor(TklColor color) override { brush_ = color; }
  TklColor BrushColor() const override { return brush_; }

 private:
  // White is a colour that state 0 of the default packet does not use, so a test can tell an
  // applied colour from an untouched one.
  TklColor pen_ = ColorWhite;
  TklColor brush_ = ColorWhite;
};

std::unique_ptr<TklView> CanvasView() { return std::make_unique<TklView>(std::make_unique<ColourCanvas>()); }

TEST(DrawPacket, NewPacketUsesTheDefaultColoursOfStateZero) {
  TklDrawPacket packet;
  EXPECT_EQ(packet.ColorPacket(), TklDrawColorPacket::DefaultPacket());
  EXPECT_EQ(packet.DrawState(), 0);
  auto view = CanvasView();
  ASSERT_EQ(view->PenColor(), ColorWhite);
  // Attaching the view is enough to push the colours of the current state; no SetDrawState call is
  // needed first.
  packet.SetView(view.get());
  EXPECT_EQ(view->PenColor(), ColorBlack);
  EXPECT_EQ(view->BrushColor(), ColorBlack);
}

TEST(DrawPacket, StateOneOfTheGrayPacketIsGray) {
  TklDrawPacket packet(TklDrawColorPacket::GrayPacket());
  auto view = CanvasView();
  packet.SetView(view.get());
  packet.SetDrawState(1);
  EXPECT_EQ(view->PenColor(), ColorGray);
  EXPECT_EQ(view->BrushColor(), ColorGray);
  // Changing the colour packet applies the current state again.
  packet.SetColorPacket(TklDrawColorPacket::DefaultPacket());
  // The packet stays in state 1 across the change, so the red pen is that of the default packet's
  // state 1; its state 0 would give black.
  EXPECT_EQ(view->PenColor(), ColorRed);
  EXPECT_EQ(view->BrushColor(), 0x000000u);
}

TEST(DrawPacket, WithoutViewOrScaleNothingChangesAndTheSizeFactorIsOne) {
  TklDrawPacket packet;
  packet.SetDrawState(5);
  // Colours are looked up by state number, so they can be read with no view attached.
  EXPECT_EQ(packet.PenColorOf(5), ColorYellow);
  EXPECT_DOUBLE_EQ(packet.SizeFactor(), 1.0);
  auto dimensions = TklEntityDrawPacket::CreateForDimensions();
  for (int state = 0; state < TklDrawColorPacket::StateCount; ++state) {
    EXPECT_EQ(dimensions->PenColorOf(state), ColorBlack);
    EXPECT_EQ(dimensions->FillColorOf(state), ColorBlack);
  }
}

class FixedScale : public TklCADScale {
 public:
  // With the 4 by 5 unit area below, the two axes give different ratios, so a test can tell which
  // one was taken.
  void DeviceRect(TklDeviceRectRec& rect) const override { rect = {0, 0, 400, 200}; }
  void UnitRect(TklDeviceRectRec& rect) const override { rect = {0, 0, 4, 5}; }
  double BaseFactor() const override { return 0.5; }
};

TEST(CADScale, SizeFactorKeepsTheLargerRatio) {
  FixedScale scale;
  // The ratios are 400 / 4 = 100 and 200 / 5 = 40; the larger one times the base factor 0.5 gives
  // 50.
  EXPECT_DOUBLE_EQ(scale.SizeFactor(), 0.5 * 100);
  EXPECT_DOUBLE_EQ(scale.ModelUnitsPerDeviceUnit(), 0.25);
  TklDrawPacket packet;
  packet.SetCADScale(&scale);
  EXPECT_DOUBLE_EQ(packet.SizeFactor(), 50);
}

// Adds no behaviour: it exists to be a distinct class derived from TklLineEntity, for telling
// inherited matches from exact ones.
class LongLine : public TklLineEntity {
 public:
  ARCLUME_ENTITY_CLASS(LongLine)
};

TEST(ObjectFilter, EmptyAndListAcceptsEverythingAndInvertedNothing) {
  TklANDObjectFilters filters("all");
  TklLineEntity line;
  EXPECT_TRUE(filters.Accepts(&line));
  // Inversion applies to the result of the whole list. With no filter to refuse, the list accepts,
  // and the inverted list therefore refuses.
  filters.SetInverted(true);
  EXPECT_FALSE(filters.Accepts(&line));
}

TEST(ObjectFilter, ListStopsAtTheFirstRefusal) {
  TklObjectFilters filters("both");
  int asked = 0;
  filters.Add(std::make_unique<TklFUNCObjectFilter>("no", [&](TklObject*) {
    ++asked;
    return false;
  }));
  filters.Add(std::make_unique<TklFUNCObjectFilter>("yes", [&](TklObject*) {
    ++asked;
    return true;
  }));
  TklLineEntity line;
  EXPECT_FALSE(filters.Accepts(&line));
  // One call shows that the second filter was never asked; a list that ran to its end would give
  // 2.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(filters.Count(), 2);
}

TEST(ObjectFilter, ClassFilterTakesDerivedClassesAndClassesFilterOnlyExactOnes) {
  TklLineEntity line;
  LongLine derived;
  TklEntities group;
  TklClassObjectFilter byClass("lines", TklClassRef::Of<TklLineEntity>());
  TklClassesObjectFilter exact("exact", {TklClassRef::Of<TklLineEntity>()});
  EXPECT_TRUE(byClass.Accepts(&line));
  EXPECT_TRUE(byClass.Accepts(&derived));
  EXPECT_FALSE(byClass.Accepts(&group));
  EXPECT_TRUE(exact.Accepts(&line));
  EXPECT_FALSE(exact.Accepts(&derived));
  // Adding the derived class itself is what lets it through, as the exact filter does not look at
  // base classes.
  exact.AddClass(TklClassRef::Of<LongLine>());
  EXPECT_TRUE(exact.Accepts(&derived));
  // An empty class reference sets no condition, so even a group passes.
  EXPECT_TRUE(TklClassObjectFilter("any", TklClassRef()).Accepts(&group));
  ASSERT_NE(TklObjectFilter::LinesFilter(), nullptr);
  EXPECT_EQ(TklObjectFilter::LinesFilter()->GetName(), "Lines");
  EXPECT_TRUE(TklObjectFilter::LinesFilter()->Accepts(&derived));
}

TEST(ObjectFilter, MethodFilterAsksOnlyAboutObjectsOfItsClass) {
  int asked = 0;
  TklFUNCObjectFilter filter("lines", TklClassRef::Of<TklLineEntity>(), [&](TklObject*) {
    ++asked;
    return true;
  });
  TklEntities group;
  TklLineEntity line;
  // The class is checked before the callback runs, so the callback never sees the group and may
  // rely on getting a line.
  EXPECT_FALSE(filter.Accepts(&group));
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(filter.Accepts(&line));
  EXPECT_EQ(asked, 1);
  // Both callbacks return true, so the false result for the group comes from the filter's refusal
  // alone.
  EXPECT_FALSE(filter.IfAccepted(&group, [](TklObject*) { return true; }));
  EXPECT_TRUE(filter.IfAccepted(&line, [](TklObject*) { return true; }));
}

TEST(Layers, TheSixStandardLayersInOrder) {
  TklLayerManager* manager = TklLayerManager::Global();
  ASSERT_NE(manager, nullptr);
  const std::vector<std::pair<std::string, int>> expected{{"Profile", 7}, {"Wire", 7},    {"Radial", 1},
                                                          {"Seam", 4},    {"Surface", 2}, {"OppSeam", 3}};
  // Checked fatally, so that the loop cannot index past a shorter list.
  ASSERT_EQ(manager->Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(manager->Layer(i)->Name(), expected[i].first);
    EXPECT_EQ(manager->Layer(i)->Code(), expected[i].second);
    EXPECT_EQ(manager->Layer(i)->Manager(), manager);
  }
}

class CountingProgress : public TklProgress {
 public:
  void Show() override { ++Shown; }
  void Hide() override { ++Hidden; }
  int Shown = 0;
  int Hidden = 0;
};

TEST(Progress, NestedBeginsResetAndShowButOnlyTheOuterEndHides) {
  CountingProgress progress;
  progress.SetMin(3);
  progress.SetStep(2);
  progress.Begin();
  progress.StepIt();
  EXPECT_EQ(progress.Position(), 5);
  // The position goes from 5 back to the minimum of 3 and Show runs again, while the depth rises
  // to 2. Hide waits until the depth is back at 0.
  progress.Begin();
  EXPECT_EQ(progress.Position(), 3);
  EXPECT_EQ(progress.Shown, 2);
  progress.End();
  EXPECT_EQ(progress.Hidden, 0);
  progress.End();
  EXPECT_EQ(progress.Hidden, 1);
  EXPECT_EQ(progress.Depth(), 0);
}

TEST(Progress, InnerBeginKeepsThePositionWithoutTheResetFlag) {
  CountingProgress progress;
  progress.SetResetsOnEveryBegin(false);
  progress.SetStep(1);
  progress.Begin();
  progress.Advance(4);
  progress.Begin();
  // The outer Begin starts at 0 and Advance moves to 4; with the flag off, the inner Begin neither
  // resets the position nor shows the progress again.
  EXPECT_EQ(progress.Position(), 4);
  EXPECT_EQ(progress.Shown, 1);
  progress.End();
  progress.End();
}

TEST(Progress, AMethodThatRaisesStillEndsTheProgress) {
  CountingProgress progress;
  // Run has to balance its own Begin when the callable throws. Otherwise the depth would stay at 1
  // and a later outer End would not hide the progress.
  EXPECT_THROW(progress.Run([] { throw std::runtime_error("failed"); }), std::runtime_error);
  EXPECT_EQ(progress.Depth(), 0);
  EXPECT_EQ(progress.Hidden, 1);
  int seen = 0;
  progress.RunWithArgument<int>(7, [&](int value) { seen = value; });
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(&TklProgress::Current(), &TklProgress::Current());
}

}  // namespace
