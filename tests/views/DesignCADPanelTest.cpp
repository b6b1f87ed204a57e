/*
 * Works a design panel through its named operations and conditions, and through direct calls, and
 * reads the effect back from its view, CAD system, manager or caption. The fixture supplies the
 * form, the panel and a design with two parts, which several expected counts build on. Running an
 * operation and asking whether it is enabled are separate steps: the conditions decide the second,
 * and calling the panel's method directly goes past them. What a test lends to the panel has to be
 * taken back before the test ends, since the panel belongs to the fixture and lives longer.
 */
#include "DesignPanelTestSupport.h"
#include "PdfReadBack.h"
#include "ViewsTestSupport.h"

#include "common/ModuleEnvironment.h"
#include "drawing/KelViewManager.h"
#include "foundation/KelUtility.h"
#include "platform/KelPlatformPrinter.h"
#include "ui/KelApplication.h"
#include "platform/KelPlatformPopupMenu.h"
#include "views/KelISOPanelCADSystem.h"
#include "views/KelPaintBoxCanvas.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelPrinter.h"

#include <cmath>
#include <vector>

namespace {

int panelBeeps = 0;
void CountPanelBeep() { ++panelBeeps; }

// The flag must match the table passed in: it chooses the cast, and a static cast does not check
// what the item really is.
std::vector<std::string> NamesOf(const TklCollection& table, bool conditions) {
  std::vector<std::string> names;
  for (int i = 0; i < table.Count(); ++i)
    names.push_back(conditions ? static_cast<TklCondition*>(table.Item(i))->Name()
                               : static_cast<TklOperation*>(table.Item(i))->Name());
  return names;
}

// Notes whether the stream that draws it asks for hidden-line treatment.
class TreatmentProbe : public TklEntity {
 public:
  ARCLUME_ENTITY_CLASS(TreatmentProbe)
  void Draw(TklCADStream& stream) override {
    seen.push_back(stream.InnerStream().WantsHiddenLineTreatment());
    stream.DrawLine(TqmPointRec().Make(0, 0, 0), TqmPointRec().Make(1, 0, 0));
  }
  // Static because the list takes the probe and the test keeps no pointer to it. The notes add up
  // over paintings, so they are cleared before each one that is looked at.
  static std::vector<bool> seen;
};
std::vector<bool> TreatmentProbe::seen;

}  // namespace

using DesignCADPanelTest = DesignPanelFixture;

TEST_F(DesignCADPanelTest, DeclaresExactlyItsTwentyFiveConditionsAndThirtyOperations) {
  // Whole vectors are compared, so a changed order, an extra name or another letter case, as in
  // hasAddedTabPages, fails the test as well.
  const std::vector<std::string> conditions{
      "Always", "Never", "NotISOView", "NotXYView", "NotXZView", "NotYZView", "NotXYCursorPlane",
      "NotXZCursorPlane", "NotYZCursorPlane", "HasSelectedDimensions", "CanCloseActiveTabPage", "hasAddedTabPages",
      "CanUndo", "CanRedo", "CanDeleteDimensions", "IsNoneHide", "IsIndividualHide", "IsCombinedHide",
      "IsShowNoneHideEnabled", "IsShowIndividualHideEnabled", "IsShowCombinedHideEnabled", "IsShowNoneHide",
      "IsShowIndividualHide", "IsShowCombinedHide", "CanZoomSelected"};
  const std::vector<std::string> operations{
      "ZoomExtents", "ZoomWindow", "Pan", "ZoomIn", "ZoomOut", "ZoomSelected", "PanLeft", "PanRight", "PanUp",
      "PanDown", "ISOView", "XYView", "XZView", "YZView", "XYCursorPlane", "XZCursorPlane", "YZCursorPlane",
      "DeleteDimensions", "ExpandAllDimensions", "CollapseAllDimensions", "CloseActiveTabPage",
      "CloseAllAddedTabPagesOperation", "Undo", "Redo", "NoneHide", "IndividualHide", "CombinedHide", "ShowNoneHide",
      "ShowIndividualHide", "ShowCombinedHide"};
  EXPECT_EQ(NamesOf(*panel_->GetConditions(), true), conditions);
  EXPECT_EQ(NamesOf(*panel_->GetOperations(), false), operations);
  // The texts stay as they always read; a language file can reword them.
  EXPECT_EQ(Operation("PanLeft")->Description(), "Pan Right");
  EXPECT_EQ(Operation("IndividualHide")->Description(), "Combined hide");
  EXPECT_EQ(Operation("Undo")->Description(), "Undo");
  // Without a dimension editor the dimension conditions are false.
  EXPECT_FALSE(Holds("HasSelectedDimensions"));
  EXPECT_FALSE(Enabled("DeleteDimensions"));
  EXPECT_FALSE(Enabled("CloseActiveTabPage"));
  EXPECT_FALSE(Enabled("CloseAllAddedTabPagesOperation"));
}

TEST_F(DesignCADPanelTest, ZoomSelectedNeedsASelectedPartAndBeepsWhenCalledWithout) {
  TklUtility::SetBeepHook(&CountPanelBeep);
  panelBeeps = 0;
  EXPECT_FALSE(Enabled("ZoomSelected"));
  // A direct call does not ask the condition first, so the method itself has to notice that
  // nothing is selected.
  panel_->ZoomSelected();
  EXPECT_EQ(panelBeeps, 1);
  Manager().SelectPart(design_->GetPart(2));
  EXPECT_TRUE(Enabled("ZoomSelected"));
  // Read after the part is selected, so that a difference can come only from the zoom.
  const double before = panel_->GetCADSystem()->GetView()->Scale();
  Operation("ZoomSelected")->Execute();
  // Still 1: with a part selected the zoom adds no beep.
  EXPECT_EQ(panelBeeps, 1);
  EXPECT_NE(panel_->GetCADSystem()->GetView()->Scale(), before);
  TklUtility::SetBeepHook(nullptr);
}

TEST_F(DesignCADPanelTest, StandardViewsAreEnabledUnlessTheViewIsExactlyThatView) {
  panel_->ShowISOView(false);
  EXPECT_FALSE(Enabled("ISOView"));
  EXPECT_TRUE(Enabled("XYView"));
  // A hand rotation, however small, leaves the standard view.
  TqmMatrixRec turned;
  panel_->GetViewTransform(turned);
  // Far above the rounding of a double for matrix entries of size up to 1, so the cell really
  // changes. The view is compared exactly; a tolerance would still call it the ISO view.
  turned.M[0][1] += 1e-12;
  panel_->SetViewTransform(turned);
  EXPECT_TRUE(Enabled("ISOView"));
  Operation("XYView")->Execute();
  EXPECT_FALSE(Enabled("XYView"));
  EXPECT_TRUE(Enabled("ISOView"));
  // Cursor planes likewise.
  EXPECT_FALSE(Enabled("XYCursorPlane"));
  Operation("YZCursorPlane")->Execute();
  // Kind 2 is the YZ plane.
  EXPECT_EQ(panel_->GetCursorPlaneKind(), 2);
  EXPECT_FALSE(Enabled("YZCursorPlane"));
  EXPECT_TRUE(Enabled("XYCursorPlane"));
}

TEST_F(DesignCADPanelTest, UndoAndRedoFollowTheUndoTarget) {
  EXPECT_FALSE(Enabled("Undo"));
  EXPECT_FALSE(Enabled("Redo"));
  design_->AddLine(9);
  // The update below takes a snapshot only of a design marked as modified, so without this there
  // would be nothing to undo.
  Manager().SetModified(true);
  panel_->UpdateOperations();  // takes the snapshot of the modified design
  EXPECT_TRUE(Enabled("Undo"));
  Operation("Undo")->Execute();
  // Two parts at the start, three after the added line, and two again after the undo.
  EXPECT_EQ(panel_->GetDesign()->PartCount(), 2);
  EXPECT_TRUE(Enabled("Redo"));
}

// Runs each show option twice in a mode that allows it, so the option must flip and then flip
// back. With no hiding in force, the option for showing it as well is disabled.
TEST_F(DesignCADPanelTest, HideModesSwitchAndEachShowOptionTogglesOnAndOffAgain) {
  Operation("NoneHide")->Execute();
  EXPECT_TRUE(Holds("IsNoneHide"));
  EXPECT_FALSE(Enabled("ShowNoneHide"));
  struct Case {
    const char* mode;
    const char* toggle;
    const char* shown;
  };
  for (const Case& c : {Case{"IndividualHide", "ShowNoneHide", "IsShowNoneHide"},
                        Case{"CombinedHide", "ShowNoneHide", "IsShowNoneHide"},
                        Case{"IndividualHide", "ShowIndividualHide", "IsShowIndividualHide"},
                        Case{"CombinedHide", "ShowCombinedHide", "IsShowCombinedHide"}}) {
    Operation(c.mode)->Execute();
    ASSERT_TRUE(Enabled(c.toggle)) << c.mode << " " << c.toggle;
    // The starting state is read and not assumed, so the case holds whether the option begins on
    // or off.
    const bool before = Holds(c.shown);
    Operation(c.toggle)->Execute();
    EXPECT_NE(Holds(c.shown), before) << c.mode << " " << c.toggle;
    Operation(c.toggle)->Execute();
    EXPECT_EQ(Holds(c.shown), before) << c.mode << " " << c.toggle;
  }
  // The last case switched to combined hide, and running the show options must not have changed
  // the mode.
  EXPECT_TRUE(Holds("IsCombinedHide"));
}

TEST_F(DesignCADPanelTest, StreamsAskForHiddenLineTreatmentExactlyInTheRemovingModes) {
  form_->Show();
  TklOwnedEntity<TklEntities> shown = TklEntities::Create();
  shown->Add(new TreatmentProbe);
  panel_->GetCADSystem()->SetDisplayedEntities(shown.get());
  for (const char* mode : {"NoneHide", "IndividualHide", "CombinedHide"}) {
    Operation(mode)->Execute();
    TreatmentProbe::seen.clear();
    panel_->GetCADSystem()->PaintAll();
    // The probe is no hide group, so it is drawn as it is in every mode.
    ASSERT_FALSE(TreatmentProbe::seen.empty()) << mode;
    // The last note is used, as one paint call may draw the probe more than once. The mode is made
    // a string first because comparing two character pointers would compare addresses.
    EXPECT_EQ(TreatmentProbe::seen.back(), std::string(mode) != "NoneHide") << mode;
  }
}

TEST_F(DesignCADPanelTest, ZoomInAndOutGoByOneAndAHalfAboutTheCentreAndPanLeftByATenth) {
  TklView* view = panel_->GetCADSystem()->GetView();
  const Tqm2DPointRec centre = view->GetDeviceCentre();
  TqmPointRec middle;
  // Takes the model point that lies under the centre of the device, to see later whether it stays
  // there.
  view->DeviceToModel(middle, centre.X, centre.Y);
  const double scale = view->Scale();
  Operation("ZoomIn")->Execute();
  // The tolerance grows with the scale, so the check is equally strict for any starting size.
  EXPECT_NEAR(view->Scale(), scale * 1.5, 1e-9 * scale);
  const Tqm2DPointRec still = view->ProjectPoint(middle);
  EXPECT_NEAR(still.X, centre.X, 1e-6);
  EXPECT_NEAR(still.Y, centre.Y, 1e-6);
  // Divides by the same 1.5, so one step in and one step out end at the first scale.
  Operation("ZoomOut")->Execute();
  EXPECT_NEAR(view->Scale(), scale, 1e-9 * scale);

  // A tenth of the view's width to the left.
  const TqmPointRec origin = view->GetOrigin();
  const double width = view->GetDeviceExtents().Width();
  // With a width of zero, the shift and the tolerance below would both be zero and the check would
  // say nothing.
  ASSERT_GT(width, 0);
  Operation("PanLeft")->Execute();
  // For a width of 400 the origin moves by -40, and its height stays.
  EXPECT_NEAR(view->GetOrigin().X - origin.X, -0.1 * width, 1e-9 * width);
  EXPECT_NEAR(view->GetOrigin().Y, origin.Y, 1e-9);
}

// Mode 2 gives the file name without its folder and mode 1 the full name. Mode 0 gives the
// description, or the full name while there is none, and mode 3 gives the description too.
TEST_F(DesignCADPanelTest, CaptionModesNameTheFileOrDescribeTheDesign) {
  Manager().SetName("/designs/elbow.duct");
  panel_->SetCaptionMode(2);
  EXPECT_EQ(panel_->GetCaption(), "elbow.duct");
  panel_->SetCaptionMode(1);
  EXPECT_EQ(panel_->GetCaption(), "/designs/elbow.duct");
  panel_->SetCaptionMode(0);
  EXPECT_EQ(panel_->GetCaption(), "/designs/elbow.duct");
  design_->description = "Elbow of the east hall";
  EXPECT_EQ(panel_->GetCaption(), "Elbow of the east hall");
  panel_->SetCaptionMode(3);
  EXPECT_EQ(panel_->GetCaption(), "Elbow of the east hall");
}

TEST_F(DesignCADPanelTest, TheBackgroundColourIsTheCADPanelsColourAndTheMenuThePaintBoxs) {
  panel_->SetBackgroundColor(0xAA0000);
  EXPECT_EQ(panel_->GetCADSystem()->Panel()->Color(), 0xAA0000u);
  EXPECT_EQ(panel_->GetBackgroundColor(), 0xAA0000u);
  // The menu calls are reached through the ISO panel class; the cast relies on the panel having
  // made its system of that class.
  auto* system = static_cast<TklISOPanelCADSystem*>(panel_->GetCADSystem());
  TklPlatformPopupMenu menu(nullptr);
  system->SetPopupMenu(&menu);
  EXPECT_EQ(system->PaintBoxCanvas()->PaintBox()->PopupMenu(), &menu);
  EXPECT_EQ(system->GetPopupMenu(), &menu);
  // The menu is a local and is gone at the end of the test, while the panel's system lives on.
  system->SetPopupMenu(nullptr);
}

TEST_F(DesignCADPanelTest, PrintingTheCurrentViewGivesOnePageWithTheDesignInsideIt) {
  form_->Show();
  TemporaryFolder folder;
  const std::filesystem::path pdf = folder.Path() / "view.pdf";
  TklPlatformPrinter& printer = TklPrinter::GetPrinter()->Platform();
  printer.SetOutputFile(pdf.string());
  printer.SetResolution(150);
  ASSERT_TRUE(panel_->PrintCurrentView());
  printer.SetOutputFile("");
  ASSERT_EQ(PdfPageCount(pdf), 1);
  const GreyPage page = RasterizePdf(pdf, 72);
  int left = 0, top = 0, right = 0, bottom = 0;
  // Stops here if no box is reported, since the limits would then still be the zeros set above.
  ASSERT_TRUE(page.DarkBox(left, top, right, bottom));
  EXPECT_GT(left, 0);
  EXPECT_GT(top, 0);
  // A drawing cut off by the paper would reach the first or the last pixel, so each side must keep
  // at least one pixel clear.
  EXPECT_LT(right, page.Width - 1);
  EXPECT_LT(bottom, page.Height - 1);
}

TEST_F(DesignCADPanelTest, AnActivatedPanelTakesEscapeUntilItGoes) {
  TklApplication* application = TklApplication::Instance();
  ASSERT_NE(application, nullptr);
  panel_->Activated();
  EXPECT_TRUE(application->IsEscapeHandler(panel_));
  // Kept only to compare the address after the panel is gone; it is not followed.
  const void* gone = panel_;
  delete panel_;
  // Cleared so that the fixture is not left with a pointer to the deleted panel.
  panel_ = nullptr;
  EXPECT_FALSE(application->IsEscapeHandler(gone));
  // Null counts as the handler now, so no other object has taken the place.
  EXPECT_TRUE(application->IsEscapeHandler(nullptr));
}

TEST_F(DesignCADPanelTest, AReplacedManagerKeepsTheDesignAndTheNameReachesTheCaption) {
  FiringCounter captions;
  panel_->GetMessenger()->ConnectHandler(&captions,
                                         TklSignalKey(panel_, TKL_OPERATION(TklDesignCADPanel, SignalCaptionChanged)),
                                         TklHandler(&captions, TKL_OPERATION(FiringCounter, Heard)));
  // The new manager is made without a design, so the design found below can only have been carried
  // over by the panel.
  panel_->SetDesignManager(TklDesignManager::CreateFor(nullptr));
  EXPECT_EQ(panel_->GetDesign(), design_);
  EXPECT_EQ(Manager().GetCADSystem(), panel_->GetCADSystem());
  // Counted after the exchange, as that may announce a caption itself; the renaming must then add
  // exactly one.
  const int before = captions.Count;
  Manager().SetName("/designs/hood.duct");
  EXPECT_EQ(captions.Count, before + 1);
  panel_->SetCaptionMode(5);
  // Mode 5 falls back to the full name here, as the design has no description.
  EXPECT_EQ(panel_->GetCaption(), "/designs/hood.duct");
}

TEST_F(DesignCADPanelTest, ADesignFileLoadsIntoThePanelsDesignAndNamesIt) {
  TemporaryFolder folder;
  const std::string name = (folder.Path() / "saved.duct").string();
  PanelLineDesign other;
  // One part against the two in the panel's design: a count of 1 after loading shows that the
  // contents were replaced and not added to.
  other.AddLine(0);
  TklView view;
  ASSERT_TRUE(other.SaveToFile(view, name));
  const TklResult<> loaded = panel_->LoadDesignFile(name);
  // The reason is read only when the load failed.
  ASSERT_TRUE(loaded.Ok()) << loaded.Reason().Text();
  EXPECT_EQ(panel_->GetDesign()->PartCount(), 1);
  EXPECT_EQ(Manager().GetName(), name);
  // A file that cannot be read hands back why, naming it; the design and
  // the name stay.
  const std::string missing = (folder.Path() / "missing.duct").string();
  const TklResult<> refused = panel_->LoadDesignFile(missing);
  EXPECT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Reason().Text(), "Cannot open \"" + missing + "\".");
  // The failed load comes after a good one, so the part and the name checked here are those of the
  // first file.
  EXPECT_EQ(panel_->GetDesign()->PartCount(), 1);
  EXPECT_EQ(Manager().GetName(), name);
}
