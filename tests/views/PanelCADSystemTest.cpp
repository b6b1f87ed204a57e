/*
 * Checks how a panel CAD system paints its layers, shows rubber bands and an overlay above them,
 * zooms with the wheel and reports extents. A stroke canvas records each line with its pen, and
 * the colour packet gives every draw state a pen number, so the order of layers can be read back
 * as a list of states. States 1 to 5 are the entity layers: displayed, extra, selected, dimensions
 * and the selected dimension. State 6 is the bands and 7 the overlay. Most tests fill the layers,
 * clear the record and then look at what one action drew.
 */
#include "ViewsTestSupport.h"

#include "common/OffscreenEnvironment.h"
#include "drawing/KelDrawPacketCADStream.h"
#include "drawing/KelExtentsCADStream.h"
#include "drawing/KelHiddenLines.h"
#include "drawing/KelScaledView.h"
#include "drawing/KelViewSettings.h"
#include "platform/KelPlatformForm.h"
#include "views/KelPanelCADSystem.h"

#include <QApplication>
#include <QResizeEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// A panel system that records the wheel zooms and zooms its view.
class ZoomRecordingSystem : public TklPanelCADSystem {
 public:
  using TklPanelCADSystem::TklPanelCADSystem;
  // Records the request and still zooms the view, so a test can check both the arguments and the
  // repaint at the new scale.
  void ZoomAtPoint(int x, int y, double factor) override {
    Zooms.push_back({x, y, factor});
    GetView()->ZoomAtPoint(x, y, factor);
  }
  struct Zoom {
    int X, Y;
    double Factor;
  };
  std::vector<Zoom> Zooms;
};

// A panel system on a form, drawing through a view on a stroke canvas with
// the draw-state colour packet.
class PanelPaintTest : public ::testing::Test {
 protected:
  PanelPaintTest() {
    view_ = std::make_unique<TklScaledView>(ViewPoint(0, 0), std::make_unique<StrokeCanvas>(), 1.0);
    system_ = std::make_unique<ZoomRecordingSystem>(&form_);
    system_->Panel()->SetParent(&form_);
    system_->SetView(view_.get());
    system_->SetColorPacket(colors_.get());
  }
  // The system is destroyed first by hand. The lists, bands and overlay are declared after it and
  // would otherwise be gone while the system still points at them.
  ~PanelPaintTest() override { system_.reset(); }

  // The cast holds because the constructor gives the view a StrokeCanvas.
  StrokeCanvas& Canvas() { return *static_cast<StrokeCanvas*>(view_->Canvas()); }

  // Every layer has something: a displayed line, an extra line, a selected
  // line, a dimension of the display list, the selected dimension, a rubber
  // band and, when asked, an overlay.
  void FillEveryLayer(bool withOverlay) {
    displayed_->Add(NewLine(0, 0, 10, 0));
    extra_->Add(NewLine(0, 2, 10, 2));
    selected_->Add(NewLine(0, 4, 10, 4));
    selected_->Add(new StrokeDimension(20, &otherOwner_));
    // Has an owner other than the first dimension's, so the two can be told apart when this one is
    // selected. The x positions, 20 and 30, mark their strokes.
    auto* dimension = new StrokeDimension(30, &dimensionOwner_);
    selected_->Add(dimension);
    system_->SetDisplayedEntities(displayed_.get());
    system_->SetExtraEntities(extra_.get());
    system_->SetSelectedEntities(selected_.get());
    // Comes after the lists are set, since the combined list is built from them.
    system_->RebuildCombinedList();
    system_->SelectDimension(dimension);
    // A test may fill the layers more than once. Each action stays in bands_ until the fixture
    // ends, so the system never holds one that has been freed.
    bands_.push_back(std::make_unique<LineBandAction>());
    band_ = bands_.back().get();
    system_->SetCommandAction(band_);
    system_->OwnActionSet()->SetHidden(false);
    if (withOverlay) system_->SetSecondObject(&overlay_);
  }

  TklPlatformForm form_{nullptr};
  std::unique_ptr<TklScaledView> view_;
  std::unique_ptr<TklDrawColorPacket> colors_ = StateNumberPacket();
  std::unique_ptr<ZoomRecordingSystem> system_;
  TklOwnedEntity<TklEntities> displayed_ = TklEntities::Create();
  TklOwnedEntity<TklEntities> extra_ = TklEntities::Create();
  TklOwnedEntity<TklEntities> selected_ = TklEntities::Create();
  TklEventObject dimensionOwner_;
  TklEventObject otherOwner_;
  // The command's actions are the command's: the system hands them back.
  std::vector<std::unique_ptr<LineBandAction>> bands_;
  LineBandAction* band_ = nullptr;
  LineOverlay overlay_;
};

TEST_F(PanelPaintTest, AFullPaintDrawsTheLayersInTheirDrawStatesInOrder) {
  FillEveryLayer(true);
  // Filling the layers may already draw, so the record starts empty right before the paint.
  Canvas().Strokes.clear();
  system_->Paint();
  EXPECT_EQ(Canvas().StateRuns(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(overlay_.Resets, 1);
  // Bands go in the XOR pen mode; the layers in the copy mode.
  for (const StrokeRec& stroke : Canvas().Strokes) {
    // Covers pens 1 to 6; the overlay, pen 7, chooses its own mode and is left out.
    if (stroke.Pen <= 6) {
      EXPECT_EQ(stroke.Mode, stroke.Pen == 6 ? TklPenMode::Xor : TklPenMode::Copy) << stroke.Pen;
    }
  }
  // The packet keeps the number of the last entity layer, 5, but the state bits on its stream are
  // cleared once the paint is over.
  EXPECT_FALSE(system_->GetDrawPacket()->Stream().HasDrawState(2));
  EXPECT_EQ(system_->GetDrawPacket()->DrawState(), 5);
}

TEST_F(PanelPaintTest, LayersLeftOutByTheirConditions) {
  struct Case {
    const char* Name;
    bool Overlay;
    bool Selection;
    std::vector<int> States;
  };
  // Without a second object just the overlay's 7 is missing. With selection disabled both
  // dimension layers, 4 and 5, go, while the selected line in 3 is still drawn.
  for (const Case& c : {Case{"no second object", false, true, {1, 2, 3, 4, 5, 6}},
                        Case{"selection disabled", true, false, {1, 2, 3, 6, 7}}}) {
    FillEveryLayer(c.Overlay);
    system_->SetSelectionEnabled(c.Selection);
    Canvas().Strokes.clear();
    system_->Paint();
    EXPECT_EQ(Canvas().StateRuns(), c.States) << c.Name;
    // Repaints start without bands on the screen: erasing draws them once.
    system_->EraseOverlay();
    EXPECT_EQ(overlay_.Erases, c.Overlay ? 1 : 0) << c.Name;
    // Prepares the next case: the overlay and the action are detached, the counter goes back to
    // zero and the entities are freed, so the next fill starts from empty lists.
    system_->SetSecondObject(nullptr);
    system_->SetCommandAction(nullptr);
    overlay_.Erases = 0;
    displayed_->FreeAll();
    extra_->FreeAll();
    selected_->FreeAll();
  }
}

TEST_F(PanelPaintTest, APanelNotOnAFormPaintsNothing) {
  FillEveryLayer(true);
  // The panel itself still exists but has no form, so every way of drawing below has to stop on
  // that alone.
  system_->Panel()->SetParent(nullptr);
  EXPECT_FALSE(system_->IsVisible());
  Canvas().Strokes.clear();
  system_->Paint();
  system_->PaintEntities(nullptr);
  system_->PaintInto(system_->GetDrawPacket());
  system_->DrawRubberBands();
  system_->DrawOverlay();
  EXPECT_TRUE(Canvas().Strokes.empty());
  EXPECT_EQ(overlay_.Draws, 0);
  // Back on the form, the same call draws again, which shows that the silence above came from the
  // missing form.
  system_->Panel()->SetParent(&form_);
  system_->PaintInto(system_->GetDrawPacket());
  // Into another packet: the entity layers only.
  EXPECT_EQ(Canvas().StateRuns(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(PanelPaintTest, RubberBandsDrawnTwiceAreErasedAndPaintEntitiesRedrawsThemOnce) {
  FillEveryLayer(true);
  system_->Paint();
  EXPECT_TRUE(band_->IsDrawn());
  Canvas().Strokes.clear();
  // Erasing is XOR drawing too, so it leaves strokes of its own: the leading 6 and 7 below are the
  // bands and overlay being removed.
  system_->PaintEntities(nullptr);
  // Erase bands and overlay, the entity layers, then bands and overlay again.
  EXPECT_EQ(Canvas().StateRuns(), (std::vector<int>{6, 7, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(band_->IsDrawn());
}

TEST_F(PanelPaintTest, AWheelTurnDuringAPaintStopsItAfterTheCurrentGroupAndZooms) {
  bool turned = false;
  TklCADPanel* panel = system_->Panel();
  auto* first = new TklEntities;
  first->Add(NewLine(0, 0, 10, 0));
  first->Add(new CallingEntity([&] {
    // The entity is drawn again in the repaint. Without this guard it would turn the wheel there
    // as well and the zooms would never end.
    if (turned) return;
    turned = true;
    // Reported as handled at once, although the zoom itself waits until the running paint has
    // stopped.
    EXPECT_TRUE(panel->HandleMouseWheel(0, -120, 40, 30));
  }));
  first->Add(NewLine(0, 1, 10, 1));
  auto* second = new TklEntities;
  second->Add(NewLine(0, 2, 10, 2));
  displayed_->Add(first);
  displayed_->Add(second);
  system_->SetDisplayedEntities(displayed_.get());
  system_->SetSecondObject(&overlay_);
  const double scale = view_->Scale();

  system_->Paint();
  // The first paint drew the first line and the turning entity; then the
  // wheel zoomed and the repaint that followed drew all four lines.
  ASSERT_EQ(system_->Zooms.size(), 1u);
  EXPECT_EQ(system_->Zooms[0].X, 40);
  EXPECT_EQ(system_->Zooms[0].Y, 30);
  EXPECT_NE(view_->Scale(), scale);
  const std::vector<StrokeRec>& strokes = Canvas().Strokes;
  // Two strokes before the stop, four from the repaint and one for the overlay.
  ASSERT_EQ(strokes.size(), 2u + 4u + 1u);
  EXPECT_EQ(strokes[0].Y, 0);
  // Still at the old scale, so the view did not change in the middle of the first paint.
  EXPECT_EQ(strokes[1].Y, 1 * scale);
  // Both paints reset the overlay, but the one that was stopped never got as far as drawing it.
  EXPECT_EQ(overlay_.Draws, 1);
  EXPECT_EQ(overlay_.Resets, 2);
  const double zoomed = view_->Scale();
  // Stroke 5 is the last line of the repaint, at y 2. Zooming about (40, 30) moved the origin,
  // which is taken off before comparing with the new scale.
  EXPECT_DOUBLE_EQ(strokes[5].Y - view_->GetOrigin().Y, 2 * zoomed);
  EXPECT_FALSE(system_->GetDrawPacket()->Stream().HasDrawState(0));
  EXPECT_FALSE(TklPanelCADSystem::CurrentMessageHook().IsAssigned());
}

TEST_F(PanelPaintTest, ADrawingFailureRestoresTheHookTheReplacerAndTheStreamBits) {
  displayed_->Add(new CallingEntity([] { throw std::runtime_error("drawing failed"); }));
  system_->SetDisplayedEntities(displayed_.get());
  struct Previous : TklEventObject {
    void Hook(int, bool&) {}
  } previous;
  const TklPanelCADSystem::MessageHook hook(&previous, TKL_OPERATION(Previous, Hook));
  // Installs a hook of its own beforehand, so that restoring the previous one can be told from
  // simply clearing it. The hook is static and shared by all panel systems.
  TklPanelCADSystem::SetMessageHook(hook);
  TklEntityReplacer replacer;
  TklEntityDrawPacket* packet = system_->GetDrawPacket();
  packet->SetReplacer(&replacer);
  // A bit set before the paint, which must be off after the failure, like bit 0 that the paint
  // uses.
  packet->Stream().SetDrawStateBit(2, true);
  EXPECT_THROW(system_->Paint(), std::runtime_error);
  EXPECT_TRUE(TklPanelCADSystem::CurrentMessageHook().SameOperation(hook));
  EXPECT_EQ(TklPanelCADSystem::CurrentMessageHook().Object(), &previous);
  EXPECT_EQ(packet->Replacer(), &replacer);
  EXPECT_FALSE(packet->Stream().HasDrawState(0));
  EXPECT_FALSE(packet->Stream().HasDrawState(2));
  EXPECT_FALSE(system_->IsPainting());
  // The hook's object and the replacer are locals of this test, so both are taken out before they
  // go out of scope.
  TklPanelCADSystem::SetMessageHook({});
  packet->SetReplacer(nullptr);
  displayed_->FreeAll();
}

TEST(PanelCADSystemWheel, ZoomsAboutThePointerByTheWheelFactor) {
  ZoomRecordingSystem system(nullptr);
  struct Case {
    TklShiftState Shift;
    int Delta;
    double Factor;
  };
  const double wheel = TklViewSettings::ZoomWheelFactor();
  // The factors below are written for 1.3, so a different setting stops the test here.
  ASSERT_DOUBLE_EQ(wheel, 1.3);
  // The sign of the delta gives the direction and its size does not matter: 240 with Shift is 1 /
  // 2.2, not its square. Shift picks the larger factor, and Ctrl beside it changes nothing.
  for (const Case& c : {Case{0, -120, 1.3}, Case{ShiftShift, -120, 2.2}, Case{0, 120, 1 / 1.3},
                        Case{ShiftShift | ShiftCtrl, 240, 1 / 2.2}}) {
    system.Zooms.clear();
    EXPECT_TRUE(system.Panel()->HandleMouseWheel(c.Shift, c.Delta, 17, 23));
    ASSERT_EQ(system.Zooms.size(), 1u);
    EXPECT_EQ(system.Zooms[0].X, 17);
    EXPECT_EQ(system.Zooms[0].Y, 23);
    EXPECT_NEAR(system.Zooms[0].Factor, c.Factor, 1e-12) << int(c.Shift) << " " << c.Delta;
  }
}

TEST(PanelCADSystemLife, ThePanelAndTheSystemForgetEachOther) {
  {
    TklPlatformForm form(nullptr);
    auto system = std::make_unique<TklPanelCADSystem>(&form);
    TklCADPanel* panel = system->Panel();
    EXPECT_EQ(panel->System(), system.get());
    system.reset();
    EXPECT_EQ(panel->System(), nullptr);
    // Without its system the panel does not handle the wheel, where it otherwise returns true.
    EXPECT_FALSE(panel->HandleMouseWheel(0, -120, 0, 0));
  }
  auto form = std::make_unique<TklPlatformForm>(nullptr);
  TklPanelCADSystem system(form.get());
  // The other order: the form takes the panel along, and the system must go on without one. Redraw
  // then has nothing to act on.
  form.reset();
  EXPECT_EQ(system.Panel(), nullptr);
  EXPECT_FALSE(system.IsVisible());
  system.Redraw();
}

TEST_F(PanelPaintTest, RequestsOfTheActionsAndTheOverlayEraseAndDrawAtOnce) {
  FillEveryLayer(true);
  system_->Paint();
  ASSERT_TRUE(band_->IsDrawn());
  Canvas().Strokes.clear();
  band_->RequestErase();
  EXPECT_FALSE(band_->IsDrawn());
  band_->RequestDraw();
  EXPECT_TRUE(band_->IsDrawn());
  overlay_.SignalEraseRequested();
  overlay_.SignalDrawRequested();
  EXPECT_EQ(Canvas().StateRuns(), (std::vector<int>{6, 7}));
  // Two strokes for the band and two for the overlay, one each to erase and one each to draw.
  EXPECT_EQ(Canvas().Strokes.size(), 4u);
  EXPECT_EQ(overlay_.Erases, 1);
  // One from the full paint and one from the request.
  EXPECT_EQ(overlay_.Draws, 2);
  // A pick that starts erases the bands first.
  system_->OwnActionSet()->SignalEntityPickedFirst(TklSIGArgs::TakeEmpty());
  EXPECT_FALSE(band_->IsDrawn());
}

TEST_F(PanelPaintTest, ANewlyPickedDimensionShowsHighlightedAtOnce) {
  FillEveryLayer(false);
  // Shares its owner with the dimension selected by FillEveryLayer, and its x of 40 marks its
  // strokes.
  auto* sibling = new StrokeDimension(40, &dimensionOwner_);
  selected_->Add(sibling);
  system_->Paint();
  Canvas().Strokes.clear();
  // Another dimension of the same owner: no full repaint, the selected
  // layer alone (extra, selected, dimensions, the new one).
  system_->SelectDimension(sibling);
  // State 1 is missing, so the displayed list was not drawn again.
  EXPECT_EQ(Canvas().StateRuns(), (std::vector<int>{2, 3, 4, 5}));
  ASSERT_FALSE(Canvas().Strokes.empty());
  EXPECT_EQ(Canvas().Strokes.back().X, 40);
  EXPECT_EQ(system_->GetSelectedDimension(), sibling);
  EXPECT_EQ(system_->RecordedDimensionOwner(), &dimensionOwner_);
}

TEST_F(PanelPaintTest, AResizeOfThePanelRedrawsTheBandsInsteadOfItsResizeEvent) {
  FillEveryLayer(false);
  system_->Paint();
  int resizeEvents = 0;
  struct ResizeListener {
    void Resized(TklPlatformComponent*, TklPlatformEventArgs&) { ++*count; }
    int* count;
  } listener{&resizeEvents};
  // Counts calls of the panel's own OnResize handler, which must stay at zero although the widget
  // gets a real resize event.
  system_->Panel()->SetEvent("OnResize", TklPlatformEvent(&listener, TKL_OPERATION(ResizeListener, Resized)));
  Canvas().Strokes.clear();
  QResizeEvent resize(QSize(120, 80), QSize(100, 60));
  QApplication::sendEvent(system_->Panel()->Widget(), &resize);
  // Runs whatever the resize has queued before the strokes are counted.
  RunOffscreenEventLoopOnce();
  // Erased and drawn again: the band is still on the screen.
  EXPECT_EQ(Canvas().Strokes.size(), 2u);
  EXPECT_TRUE(band_->IsDrawn());
  EXPECT_EQ(resizeEvents, 0);
}

TEST_F(PanelPaintTest, TheExtentsCoverTheDisplayedAndSelectableListsAndTheOverlay) {
  struct ExtentsOverlay : TklCADOverlay {
    void AddOverlayExtents(TklExtentsCADStream& stream) override { stream.AddPoint(ViewPoint(-4, 0, 2)); }
  } overlay;
  TklOwnedEntity<TklEntities> selectable = TklEntities::Create();
  selectable->Add(NewLine(3, 7, 4, 9));
  displayed_->Add(NewLine(0, 0, 10, 1));
  system_->SetDisplayedEntities(displayed_.get());
  system_->SetSelectableEntities(selectable.get());
  system_->SetSecondObject(&overlay);
  TqmExtentsBoxRec box;
  system_->AddViewExtents(box);
  ASSERT_TRUE(box.Valid);
  // The overlay gives the lowest x, -4, and the highest z, 2. The displayed line reaches x 10 and
  // the selectable one y 9, so each source shows in the result.
  EXPECT_TRUE(box.Min.SameAs(ViewPoint(-4, 0, 0)));
  EXPECT_TRUE(box.Max.SameAs(ViewPoint(10, 9, 2)));
  // The overlay is a local, so it is detached before it goes while the system lives on.
  system_->SetSecondObject(nullptr);
}

TEST(CADSystemTransform, TheIdentityOrTheViewsUserCoordinates) {
  TklPanelCADSystem system(nullptr);
  TqmMatrixRec ucs;
  ucs.MakeTranslation(TqmVectorRec().Make(5, 6, 7));
  system.SetUCSMatrix(ucs);
  TqmMatrixRec expected;
  system.GetUCSMatrix(expected);
  TqmMatrixRec matrix;
  // False asks for the view's user coordinates and true for the identity. The expected matrix is
  // read back from the system, so both sides come from the same source.
  TklCADSystemTransform(&system, false).GetMatrix(matrix);
  EXPECT_TRUE(matrix.EqualsExactly(expected));
  TklCADSystemTransform(&system, true).GetMatrix(matrix);
  EXPECT_TRUE(matrix.EqualsExactly(TqmMatrixRec().SetIdentity()));
}

TEST_F(PanelPaintTest, TheExtraLayerLeavesOutWhatIsSelectedAtAnyDepth) {
  TklEntity* inList = NewLine(0, 1, 10, 1);
  TklEntity* inGroup = NewLine(0, 2, 10, 2);
  TklEntity* free = NewLine(0, 3, 10, 3);
  TklEntity* wrapped = NewLine(0, 4, 10, 4);
  auto* group = new TklHideEntities;
  group->Add(inGroup);
  selected_->Add(inList);
  selected_->Add(group);
  selected_->Add(new TklColorWrapperEntity(wrapped, ColorBlack, false, true));
  // All four lines are offered to the extra layer: one is selected directly, one inside a group,
  // one inside a wrapper and one not at all. Just the last, at y 3, may be drawn.
  for (TklEntity* line : {inList, inGroup, free, wrapped}) extra_->Add(line);
  system_->SetExtraEntities(extra_.get());
  system_->SetSelectedEntities(selected_.get());
  system_->Paint();
  std::vector<double> extraLines;
  for (const StrokeRec& stroke : Canvas().Strokes) {
    if (stroke.Pen == 2) extraLines.push_back(stroke.Y);
  }
  EXPECT_EQ(extraLines, (std::vector<double>{3}));
  // Outside a paint the filter asks the list itself.
  EXPECT_TRUE(system_->IsNotSelected(wrapped));
  EXPECT_FALSE(system_->IsNotSelected(free));
  // Each line has one owner: the selected list owns two of them, the wrapper
  // only refers to its line.
  extra_->Clear();
  extra_->Add(free);
  extra_->Add(wrapped);
}
