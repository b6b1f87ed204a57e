/*
 * Drives the Options dialog through its real controls and checks what reaches the global settings,
 * the settings file and the dialog's next showing. Each test stores starting values by name,
 * queues a hook with the modal driver, and shows the form; the hook works the controls on the
 * pages and clicks OK or Cancel, which lets the modal call return. The dialog is mostly one shared
 * instance, so page state carries from one showing to the next. The fixture puts settings back
 * after each test and replaces the manager's auto-save test with a counter, so writes can be
 * counted. Hooks must be queued before the call or click that opens their form.
 */
#include "common/ModuleEnvironment.h"
#include "engine/KestEndRecords.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelStringStream.h"
#include "foundation/KelUnit.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"
#include "drawing/KelColorGlobalVariable.h"
#include "drawing/KelViewManager.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformTextControls.h"
#include "shell/KelColorDialog.h"
#include "shell/KelMainUtility.h"
#include "shell/options/KelOptionPages.h"
#include "shell/options/KelOptionsForm.h"
#include "ui/KelColorButton.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelStartupOptionsForm.h"
#include "ui/KelTranslationManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Counts the settings file's writes; none reaches the disk.
int& OptionsFileWrites() {
  // One counter lives for the whole run, because the callback below is a plain function and can
  // carry no state of its own. The fixture sets it to zero for each test.
  static int writes = 0;
  return writes;
}

// The manager asks this function when it is about to save. Each question counts as one write, and
// the answer false keeps the file untouched.
bool CountOptionsFileWrite() {
  ++OptionsFileWrites();
  return false;
}

// Keeps a setting's value and puts it back.
class KeptSetting {
 public:
  // The setting is read straight after the lookup, so the name must belong to a registered
  // setting.
  explicit KeptSetting(const std::string& name)
      : setting_(TklGlobalVariableManager::Current()->FindByName(name)), text_(setting_->ValueText()) {}
  // The value goes back through its text form, so one class serves integer, boolean, colour,
  // vector and string settings alike.
  ~KeptSetting() { setting_->SetValueText(text_); }
  // A copy would put the value back a second time, at whatever moment the copy died.
  KeptSetting(const KeptSetting&) = delete;
  KeptSetting& operator=(const KeptSetting&) = delete;

 private:
  // Not owned; the manager's setting must outlive this object. It is declared before text_ because
  // members are initialised in declaration order and text_ is read through it.
  TklGlobalVariable* setting_;
  std::string text_;
};

// Finds a setting by name as its concrete type. The result is null when the setting is of another
// type, so a wrong type argument shows up as a null pointer at the first use.
template <class Setting>
Setting* Named(const std::string& name) {
  return dynamic_cast<Setting*>(TklGlobalVariableManager::Current()->FindByName(name));
}

// The Options dialog as the program shows it, every setting the tests touch
// put back afterwards and the settings file's writes counted.
class OptionsDialogTest : public ::testing::Test {
 protected:
  // Values are kept before any test body can change them. A test that changes a further setting
  // must add its name to this list, or the change leaks into later tests.
  OptionsDialogTest() {
    for (const char* name : {"Duct_Passes", "IN/OUT-SIDE", "RADIALS", "Draw Nodes", "Global Net Angle",
                             "Multi Page Children", "Display Solids", "Additional CAD Pages",
                             "Dont Show Startup Dialog", "Language Name", "EQUALITY", "Duct_Propagation", "Face_match",
                             "OPENGL_SOLID_COLOR", "Global Spin Axis", "Global Spin Vector",
                             "DXF_POLYLINES", "Customize 2D Point", "Point2D Format",
                             "Node Magnets Enabled", "Parameter Editor Visibility", "Design View Default",
                             "Parametric View Default"})
      kept_.push_back(std::make_unique<KeptSetting>(name));
    // The length unit is kept as a unit pointer, apart from the settings that are restored from
    // text.
    unit_ = TklUnits::GlobalLengthUnit()->Value();
    OptionsFileWrites() = 0;
    TklGlobalVariableManager::SetAutoSaveTest(&CountOptionsFileWrite);
  }
  // The order matters: hooks left over are dropped first so that none runs on a later test's form,
  // then values are restored while the counting callback is still installed, and the normal
  // auto-save test comes back last.
  ~OptionsDialogTest() override {
    TklPlatformModalDriver::Clear();
    TklUnits::GlobalLengthUnit()->SetValue(unit_);
    // Cleared by hand, since the member itself would be destroyed only after this body, when the
    // normal auto-save test is active again and putting values back could write the real file.
    kept_.clear();
    TklGlobalVariableManager::SetAutoSaveTest(&TklGBLUtility::SaveConfigurationOn);
  }

  // Shows the dialog as the Options command does; the hook works the form.
  static int Show(std::function<void(TOptionsForm&)> hook) {
    // The hook is queued first because ShowModal does not return until the form closes. It must
    // therefore end by clicking OK or Cancel. The cast to a reference throws if some other form
    // turns up.
    TklPlatformModalDriver::DriveNextForm(
        [hook](TklPlatformForm& form) { hook(dynamic_cast<TOptionsForm&>(form)); });
    // The shared instance is shown, not a new form, so whatever a page does not reload stays as
    // the previous showing left it.
    return TOptionsForm::Instance()->ShowModal();
  }
  // Picks the page by its dynamic type, not by tab position or caption, so reordering the tabs
  // does not disturb the tests. The result is null if the form has no such page.
  template <class Page>
  static Page* PageOf(TOptionsForm& form) {
    return dynamic_cast<Page*>(
        form.FindPage([](const TklOptionsFrame* page) { return dynamic_cast<const Page*>(page) != nullptr; }));
  }
  // Chooses a list entry as a person does.
  static void Choose(TklPlatformComboBox* list, int index) { list->SetItemIndex(index); }
  // Settings changed before the dialog count as written already.
  static void StartCounting() {
    // Call this after arranging settings and before showing the dialog. Without clearing the flag,
    // the arranging itself could count as a change still to be written.
    TklGlobalVariableManager::Current()->SetModified(false);
    OptionsFileWrites() = 0;
  }

  // Held by pointer because KeptSetting can be neither copied nor moved, which a growing vector
  // would need.
  std::vector<std::unique_ptr<KeptSetting>> kept_;
  // Not owned: it points at one of the measurement's units and is handed back to the global
  // setting by the destructor.
  TklUnit* unit_ = nullptr;
};

// ElementsAre compares count and order as well as text, so adding, dropping or moving a page fails
// here.
TEST_F(OptionsDialogTest, TheTenPagesAreTabsInOrderUnderTheirCaptions) {
  std::vector<std::string> captions;
  EXPECT_EQ(Show([&](TOptionsForm& form) {
              for (int i = 0; i < form.OptionsPageControl->PageCount(); ++i)
                captions.push_back(form.OptionsPageControl->Page(i)->Caption());
              form.CancelButton->Click();
            }),
            ModalResultCancel);
  EXPECT_THAT(captions, ::testing::ElementsAre("General", "Lines", "Match", "View", "Weld", "Report", "DXF Output",
                                               "Layout", "Printing", "Solid"));
  EXPECT_EQ(TOptionsForm::Instance()->Caption(), "Options");
}

// Needs two showings of the same form: the first changes controls and cancels, the second must
// show the settings again and not the abandoned edits.
TEST_F(OptionsDialogTest, AfterCancelOptionsAgainShowsTheStoredValues) {
  Named<TklIntegerGlobalVariable>("Duct_Passes")->SetValue(2);
  Named<TklBooleanGlobalVariable>("Draw Nodes")->SetValue(true);
  StartCounting();
  Show([](TOptionsForm& form) {
    Choose(PageOf<TklWeldOptionsFrame>(form)->WeldCalculationPassesComboBox, 0);
    // RADIALS is not set beforehand; the second showing is compared with whatever the setting
    // holds.
    PageOf<TklWeldOptionsFrame>(form)->DefaultRadialsEdit->SetValue(12);
    // This box is reached by component name and cast to its type, so renaming the component makes
    // the cast yield null.
    dynamic_cast<TklPlatformCheckBox*>(PageOf<TklLinesOptionsFrame>(form)->FindComponent("ShowNodesCheckBox"))
        ->SetChecked(false);
    form.CancelButton->Click();
  });
  EXPECT_EQ(Named<TklIntegerGlobalVariable>("Duct_Passes")->Value(), 2);
  EXPECT_TRUE(Named<TklBooleanGlobalVariable>("Draw Nodes")->Value());
  // Cancel saves no page, so the auto-save test is not asked even once.
  EXPECT_EQ(OptionsFileWrites(), 0);
  std::string passes;
  int radials = 0;
  bool nodes = false;
  Show([&](TOptionsForm& form) {
    passes = PageOf<TklWeldOptionsFrame>(form)->WeldCalculationPassesComboBox->Text();
    radials = PageOf<TklWeldOptionsFrame>(form)->DefaultRadialsEdit->GetValue();
    nodes = dynamic_cast<TklPlatformCheckBox*>(PageOf<TklLinesOptionsFrame>(form)->FindComponent("ShowNodesCheckBox"))
                ->Checked();
    form.CancelButton->Click();
  });
  EXPECT_EQ(passes, "Two Pass");
  EXPECT_EQ(radials, Named<TklIntegerGlobalVariable>("RADIALS")->Value());
  EXPECT_TRUE(nodes);
}

// Changes one control on each of two pages, so that a write per page or per setting would give a
// count above one.
TEST_F(OptionsDialogTest, OKSavesEveryPageAndWritesTheFileOnce) {
  Named<TklBooleanGlobalVariable>("Draw Nodes")->SetValue(true);
  StartCounting();
  EXPECT_EQ(Show([](TOptionsForm& form) {
              PageOf<TklWeldOptionsFrame>(form)->DefaultRadialsEdit->SetValue(24);
              dynamic_cast<TklPlatformCheckBox*>(PageOf<TklLinesOptionsFrame>(form)->FindComponent("ShowNodesCheckBox"))
                  ->SetChecked(false);
              form.OKButton->Click();
            }),
            ModalResultOk);
  EXPECT_EQ(Named<TklIntegerGlobalVariable>("RADIALS")->Value(), 24);
  EXPECT_FALSE(Named<TklBooleanGlobalVariable>("Draw Nodes")->Value());
  // Two settings changed, one write: saving the pages is one batch, and the file is due when the
  // batch ends.
  EXPECT_EQ(OptionsFileWrites(), 1);
}

// Reset acts on the settings at the click and does not wait for OK, so Cancel has nothing to undo.
TEST_F(OptionsDialogTest, ResetDefaultsThenCancelKeepsTheDefaultsAndWritesTheFileOnce) {
  auto* radials = Named<TklIntegerGlobalVariable>("RADIALS");
  auto* nodes = Named<TklBooleanGlobalVariable>("Draw Nodes");
  // Both settings start away from their defaults, by adding 4 and by negating, so the reset has a
  // visible change to make whatever the defaults are.
  radials->SetValue(radials->DefaultValue() + 4);
  nodes->SetValue(!nodes->DefaultValue());
  StartCounting();
  int shownRadials = 0;
  Show([&](TOptionsForm& form) {
    form.ResetDefaultsButton->Click();
    // Read while the dialog is still open: the page must show the defaults right after the click,
    // not just at the next showing.
    shownRadials = PageOf<TklWeldOptionsFrame>(form)->DefaultRadialsEdit->GetValue();
    form.CancelButton->Click();
  });
  EXPECT_EQ(radials->Value(), radials->DefaultValue());
  EXPECT_EQ(nodes->Value(), nodes->DefaultValue());
  EXPECT_EQ(shownRadials, radials->DefaultValue());
  EXPECT_EQ(OptionsFileWrites(), 1);
}

// A stored value, the list entry it shows and the value OK stores back.
struct WeldListCase {
  // The name also decides which of the two lists the test reads.
  const char* Setting;
  // May be a number the list has no entry for.
  int Stored;
  const char* Shown;
  // Differs from Stored when the list fell back to an entry, since OK stores that entry's value.
  int Saved;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WeldListTest : public OptionsDialogTest, public ::testing::WithParamInterface<WeldListCase> {};

// The list is not touched between showing and OK, so the saved value comes purely from the entry
// the stored value was mapped to. A stored 3 shows "Two Pass" and comes back as 2.
TEST_P(WeldListTest, ShowsAndSavesTheStoredValue) {
  const WeldListCase& c = GetParam();
  auto* setting = Named<TklIntegerGlobalVariable>(c.Setting);
  setting->SetValue(c.Stored);
  std::string shown;
  Show([&](TOptionsForm& form) {
    TklWeldOptionsFrame* weld = PageOf<TklWeldOptionsFrame>(form);
    shown = std::string(c.Setting) == "Duct_Passes" ? weld->WeldCalculationPassesComboBox->Text()
                                                    : weld->InsideOutsideComboBox->Text();
    form.OKButton->Click();
  });
  EXPECT_EQ(shown, c.Shown);
  EXPECT_EQ(setting->Value(), c.Saved);
}

// For the passes, 1 alone gives "Single Pass", while 0, 2 and 3 give "Two Pass" and save 2. For
// the side, 1 alone gives "Outside", while 0, -1 and 2 give "Inside" and save -1.
INSTANTIATE_TEST_SUITE_P(Options, WeldListTest,
                         ::testing::Values(WeldListCase{"Duct_Passes", 3, "Two Pass", 2},
                                           WeldListCase{"Duct_Passes", 2, "Two Pass", 2},
                                           WeldListCase{"Duct_Passes", 1, "Single Pass", 1},
                                           WeldListCase{"Duct_Passes", 0, "Two Pass", 2},
                                           WeldListCase{"IN/OUT-SIDE", 0, "Inside", -1},
                                           WeldListCase{"IN/OUT-SIDE", -1, "Inside", -1},
                                           WeldListCase{"IN/OUT-SIDE", 1, "Outside", 1},
                                           WeldListCase{"IN/OUT-SIDE", 2, "Inside", -1}));

// Unlike the two lists above, the propagation list has no fallback entry: a stored 7 selects
// nothing, and saving must then leave the 7 alone.
TEST_F(OptionsDialogTest, PropagationOutsideTheListShowsNoneAndParallelsFollowEquality) {
  Named<TklIntegerGlobalVariable>("Duct_Propagation")->SetValue(7);
  Named<TklBooleanGlobalVariable>("EQUALITY")->SetValue(false);
  int propagation = 0;
  std::string parallels;
  Show([&](TOptionsForm& form) {
    propagation = PageOf<TklWeldOptionsFrame>(form)->PropagationComboBox->ItemIndex();
    parallels = PageOf<TklWeldOptionsFrame>(form)->ParallelsComboBox->Text();
    // The first entry stands for equality, so choosing it turns the stored false, shown as
    // "Order", into true.
    Choose(PageOf<TklWeldOptionsFrame>(form)->ParallelsComboBox, 0);
    form.OKButton->Click();
  });
  EXPECT_EQ(propagation, -1);
  EXPECT_EQ(parallels, "Order");
  // Nothing chosen leaves the stored value.
  EXPECT_EQ(Named<TklIntegerGlobalVariable>("Duct_Propagation")->Value(), 7);
  EXPECT_TRUE(Named<TklBooleanGlobalVariable>("EQUALITY")->Value());
}

TEST_F(OptionsDialogTest, TheMatchPageSetsTheSettingAndTheFlagsAMatchStartsFrom) {
  // A copy by value, needed because the fixture restores the Face_match setting but not this
  // separate record.
  const TqmMatchOptionsRec kept = TqmMatchOptionsRec::GlobalDefault();
  Named<TklBooleanGlobalVariable>("Face_match")->SetValue(true);
  Show([](TOptionsForm& form) {
    TklMatchOptionsFrame* match = PageOf<TklMatchOptionsFrame>(form);
    EXPECT_TRUE(match->FaceMatchCheckBox->Checked());
    match->FaceMatchCheckBox->SetChecked(false);
    form.OKButton->Click();
  });
  EXPECT_FALSE(Named<TklBooleanGlobalVariable>("Face_match")->Value());
  // The page saves to two places, and both must agree: the named setting and the default record
  // new matches begin with.
  EXPECT_FALSE(TqmMatchOptionsRec::GlobalDefault().FaceMatch);
  // Put back by hand. The checks above are EXPECT, not ASSERT, so a failed one still lets this
  // line run.
  TqmMatchOptionsRec::EditGlobalDefault() = kept;
}

// Opens the colour dialog twice on top of the modal Options dialog, first cancelled and then
// accepted, and afterwards cancels Options itself.
TEST_F(OptionsDialogTest, AColourChosenOnTheSolidPageIsStoredAtOnceEvenWhenOptionsIsCancelled) {
  auto* solid = Named<TklColorGlobalVariable>("OPENGL_SOLID_COLOR");
  solid->SetValue(MakeColor(10, 20, 30));
  TklColor preset = 0;
  TklColor shown = 0;
  Show([&](TOptionsForm& form) {
    TklSolidOptionsFrame* page = PageOf<TklSolidOptionsFrame>(form);
    // Cancelling the colour dialog keeps the colour.
    TklPlatformModalDriver::DriveNextForm(
        [](TklPlatformForm& shown) { dynamic_cast<TklColorDialog&>(shown).CancelButton->Click(); });
    page->SolidColorButton->Click();
    // Queued only after the first colour dialog has closed, so each click finds its own hook. The
    // parameter named shown is the form and hides the outer colour of that name, which is set
    // after the click.
    TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& shown) {
      auto& dialog = dynamic_cast<TklColorDialog&>(shown);
      // The colour the second dialog opens with tells whether cancelling the first one left 10,
      // 20, 30 in place.
      preset = dialog.Color();
      // Out-of-range parts are clamped to 0 through 255: 300 becomes 255 and -5 becomes 0, which
      // with the green 0 gives 255, 0, 0.
      dialog.RedEdit->SetValue(300);
      dialog.GreenEdit->SetValue(0);
      dialog.BlueEdit->SetValue(-5);
      dialog.OKButton->Click();
    });
    page->SolidColorButton->Click();
    shown = page->SolidColorButton->Color();
    form.CancelButton->Click();
  });
  EXPECT_EQ(preset, MakeColor(10, 20, 30));
  EXPECT_EQ(solid->Value(), MakeColor(255, 0, 0));
  EXPECT_EQ(shown, MakeColor(255, 0, 0));
}

// The spin axis list is hidden but still takes part in loading and saving: axis 1 selects entry 1,
// and OK stores the vector 0, 1, 0.
TEST_F(OptionsDialogTest, TheHiddenSpinAxisStoresTheVectorOfItsAxis) {
  Named<TklIntegerGlobalVariable>("Global Spin Axis")->SetValue(1);
  // Starts as the opposite of the expected result, so the check fails if the hook never ran.
  bool visible = true;
  int index = -1;
  Show([&](TOptionsForm& form) {
    TklViewOptionsFrame* view = PageOf<TklViewOptionsFrame>(form);
    // Joined with "or", so the later check for false requires both controls to be hidden.
    visible = view->SpinAxisComboBox->Visible() || view->SpinVectorEdit->Visible();
    index = view->SpinAxisComboBox->ItemIndex();
    form.OKButton->Click();
  });
  EXPECT_FALSE(visible);
  EXPECT_EQ(index, 1);
  const TqmVectorRec vector = Named<TklVectorGlobalVariable>("Global Spin Vector")->Value();
  EXPECT_EQ(vector.X, 0);
  EXPECT_EQ(vector.Y, 1);
  EXPECT_EQ(vector.Z, 0);
}

TEST_F(OptionsDialogTest, TheLineTypeAndThePointFormatAreSavedFromTheirControls) {
  Named<TklBooleanGlobalVariable>("DXF_POLYLINES")->SetValue(true);
  Named<TklBooleanGlobalVariable>("Customize 2D Point")->SetValue(false);
  // Each entry starts opposite to what is expected, so neither check can pass on its starting
  // value.
  bool formatEnabled[2] = {true, false};
  Show([&](TOptionsForm& form) {
    // Selecting plain lines is what turns the polylines setting off; the setting is the inverse of
    // this button.
    PageOf<TklDXFOutputOptionsFrame>(form)->DXFLinesRadioButton->Toggle();
    TklReportOptionsFrame* report = PageOf<TklReportOptionsFrame>(form);
    formatEnabled[0] = report->Customize2DPointFormatEdit->Enabled();
    // Toggling must enable the format edit at once, before anything is saved, since the text is
    // typed in the same showing.
    report->Customize2DPointCheckBox->Toggle();
    formatEnabled[1] = report->Customize2DPointFormatEdit->Enabled();
    report->Customize2DPointFormatEdit->SetText("(<X> <Y>)");
    form.OKButton->Click();
  });
  EXPECT_FALSE(Named<TklBooleanGlobalVariable>("DXF_POLYLINES")->Value());
  EXPECT_FALSE(formatEnabled[0]);
  EXPECT_TRUE(formatEnabled[1]);
  EXPECT_TRUE(Named<TklBooleanGlobalVariable>("Customize 2D Point")->Value());
  EXPECT_EQ(Named<TklStringGlobalVariable>("Point2D Format")->Value(), "(<X> <Y>)");
}

// A page whose saving always fails, used to let an exception leave the middle of a save. The
// inherited constructors let the frame factory create it.
class RefusingOptionsPage : public TklOptionsFrame {
 public:
  using TklOptionsFrame::TklOptionsFrame;
  void SaveToSettings() override { throw std::runtime_error("refused"); }
};

TEST_F(OptionsDialogTest, APageThatRefusesToSaveStillClosesTheBatchAndWritesWhatWasSaved) {
  // A form of its own, so the refusing page does not stay behind in the shared dialog that the
  // other tests save.
  auto* form = TklMessengerForm::Create<TOptionsForm>(nullptr);
  // Releases the form when the test ends, also when a check leaves early or an exception passes
  // through.
  TklReleaseFormGuard release(form);
  form->AddPage(TklMessengerFrame::Create<RefusingOptionsPage>(form));
  Named<TklIntegerGlobalVariable>("RADIALS")->SetValue(36);
  StartCounting();
  PageOf<TklWeldOptionsFrame>(*form)->DefaultRadialsEdit->SetValue(25);
  // Called directly and not through the OK button, so that the exception arrives here where it can
  // be checked.
  EXPECT_THROW(form->SavePages(), std::runtime_error);
  // The weld page's change from 36 to 25 survives the other page's refusal; there is no rollback.
  EXPECT_EQ(Named<TklIntegerGlobalVariable>("RADIALS")->Value(), 25);
  // A depth of zero shows the batch was closed although an exception ended the save.
  EXPECT_EQ(TklGlobalVariableManager::Current()->UpdateDepth(), 0);
  EXPECT_EQ(OptionsFileWrites(), 1);
}

// The dump works on the form without showing it, so no hook is queued.
TEST_F(OptionsDialogTest, TheDumpListsEachPageWithItsCaptions) {
  TklStringStream stream;
  TOptionsForm::Instance()->DumpTo(stream);
  const std::string& text = stream.Text();
  // The stream ends each line with a blank.
  EXPECT_THAT(text, ::testing::StartsWith(" Start: Options Form  Start: Page General "));
  EXPECT_THAT(text, ::testing::HasSubstr(" Start: Page Weld Find Triple Points "));
  // The Printing page adds nothing but its heading. The two blanks are the one ending its line and
  // the one that begins the next.
  EXPECT_THAT(text, ::testing::HasSubstr(" Start: Page Printing  Start: Page Solid Solid Color "));
  EXPECT_THAT(text, ::testing::EndsWith("End: Options Form "));
  // Lists and edits are passed over.
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("Two Pass")));
  // A null control counts as inside no page.
  EXPECT_FALSE(TOptionsForm::IsInside(PageOf<TklWeldOptionsFrame>(*TOptionsForm::Instance()), nullptr));
}

// The first showing does double duty: it checks the magnets box and also leaves the visibility
// list on entry 0, which the second showing depends on.
TEST_F(OptionsDialogTest, NodeMagnetsEnableTheProximityAndAVisibilityOutsideTheListKeepsTheSelection) {
  Named<TklBooleanGlobalVariable>("Node Magnets Enabled")->SetValue(false);
  Named<TklIntegerGlobalVariable>("Parameter Editor Visibility")->SetValue(0);
  bool enabled[2] = {true, false};
  int visibility = -1;
  Show([&](TOptionsForm& form) {
    TklGeneralOptionsFrame* general = PageOf<TklGeneralOptionsFrame>(form);
    enabled[0] = general->NodeMagnetProximityEdit->Enabled();
    general->NodeMagnetsCheckBox->Toggle();
    enabled[1] = general->NodeMagnetProximityEdit->Enabled();
    form.CancelButton->Click();
  });
  // No entry matches 5, so the list keeps the 0 left from the first showing, and OK then
  // overwrites the 5 with 0. The propagation list, by contrast, would select nothing.
  Named<TklIntegerGlobalVariable>("Parameter Editor Visibility")->SetValue(5);
  Show([&](TOptionsForm& form) {
    visibility = PageOf<TklGeneralOptionsFrame>(form)->ParameterEditorVisibilityComboBox->ItemIndex();
    form.OKButton->Click();
  });
  EXPECT_FALSE(enabled[0]);
  EXPECT_TRUE(enabled[1]);
  EXPECT_EQ(visibility, 0);
  EXPECT_EQ(Named<TklIntegerGlobalVariable>("Parameter Editor Visibility")->Value(), 0);
}

// The conversion is checked both ways: a stored pi/4 shows as 45, and an entered 90 is stored as
// pi/2. The tolerances allow for rounding in the conversions.
TEST_F(OptionsDialogTest, TheNetAngleIsShownInDegreesAndStoredInRadians) {
  auto* angle = Named<TklFloatGlobalVariable>("Global Net Angle");
  angle->SetValue(std::numbers::pi / 4);
  double shown = 0;
  Show([&](TOptionsForm& form) {
    TklDXFOutputOptionsFrame* dxf = PageOf<TklDXFOutputOptionsFrame>(form);
    shown = dxf->GlobalNetAngleEdit->GetValue();
    dxf->GlobalNetAngleEdit->SetValue(90);
    form.OKButton->Click();
  });
  EXPECT_NEAR(shown, 45, 1e-9);
  EXPECT_NEAR(angle->Value(), std::numbers::pi / 2, 1e-12);
}

// The two dependent boxes must follow the multi-page box while the dialog is open, and Cancel must
// still leave the stored setting true.
TEST_F(OptionsDialogTest, UncheckingMultiPageViewsDisablesShowSolidsAndAddTabbedPagesBeforeOK) {
  Named<TklBooleanGlobalVariable>("Multi Page Children")->SetValue(true);
  bool before[2] = {false, false};
  bool after[2] = {true, true};
  Show([&](TOptionsForm& form) {
    TklViewOptionsFrame* view = PageOf<TklViewOptionsFrame>(form);
    before[0] = view->ShowSolidsCheckBox->Enabled();
    before[1] = view->AddTabbedPagesCheckBox->Enabled();
    view->MultiPageViewsCheckBox->Toggle();
    after[0] = view->ShowSolidsCheckBox->Enabled();
    after[1] = view->AddTabbedPagesCheckBox->Enabled();
    form.CancelButton->Click();
  });
  EXPECT_TRUE(before[0]);
  EXPECT_TRUE(before[1]);
  EXPECT_FALSE(after[0]);
  EXPECT_FALSE(after[1]);
  EXPECT_TRUE(Named<TklBooleanGlobalVariable>("Multi Page Children")->Value());
}

// A default-view setting holding a standard view's identifier shows that
// view's entry; OK after choosing the next entry stores the next view's
// identifier.
struct DefaultViewCase {
  // Names the setting and, through ListOf, the list that edits it.
  const char* Setting;
  TklStandardView Stored;
  const char* Shown;
  // The view of the entry that follows the shown one in the list, not an independent choice.
  TklStandardView Chosen;
};

class DefaultViewListTest : public OptionsDialogTest, public ::testing::WithParamInterface<DefaultViewCase> {
 protected:
  // Any name other than the design view's setting gives the parametric list.
  static TklPlatformComboBox* ListOf(TOptionsForm& form, const std::string& setting) {
    TklViewOptionsFrame* view = PageOf<TklViewOptionsFrame>(form);
    return setting == "Design View Default" ? view->DefaultDesignViewComboBox : view->DefaultParametricViewComboBox;
  }
  // The settings hold the view manager's index for a view, which is not the position in the list,
  // so expected values must go through this lookup.
  static int Identifier(TklStandardView view) { return TklViewManager::Global().StandardViewIndex(view); }
};

// Stores the identifier, lets the page translate it to an entry, moves one entry on and checks the
// translation back.
TEST_P(DefaultViewListTest, ShowsTheStoredViewAndSavesTheChosenOne) {
  const DefaultViewCase& c = GetParam();
  auto* setting = Named<TklIntegerGlobalVariable>(c.Setting);
  ASSERT_NE(setting, nullptr);
  setting->SetValue(Identifier(c.Stored));
  std::string shown;
  Show([&](TOptionsForm& form) {
    TklPlatformComboBox* list = ListOf(form, c.Setting);
    shown = list->Text();
    // The next entry, the first after the last.
    Choose(list, (list->ItemIndex() + 1) % list->Count());
    form.OKButton->Click();
  });
  EXPECT_EQ(shown, c.Shown);
  EXPECT_EQ(setting->Value(), Identifier(c.Chosen));
}

// Each list is walked once round. With four entries the step from the last wraps: (3 + 1) % 4 is
// 0, so "YZ View" leads to the isometric view.
INSTANTIATE_TEST_SUITE_P(
    Options, DefaultViewListTest,
    ::testing::Values(
        DefaultViewCase{"Design View Default", TklStandardView::Isometric, "ISO View", TklStandardView::XY},
        DefaultViewCase{"Design View Default", TklStandardView::XY, "XY View", TklStandardView::XZ},
        DefaultViewCase{"Design View Default", TklStandardView::XZ, "XZ View", TklStandardView::YZ},
        DefaultViewCase{"Design View Default", TklStandardView::YZ, "YZ View", TklStandardView::Isometric},
        DefaultViewCase{"Parametric View Default", TklStandardView::Isometric, "ISO View", TklStandardView::XY},
        DefaultViewCase{"Parametric View Default", TklStandardView::XY, "XY View", TklStandardView::XZ},
        DefaultViewCase{"Parametric View Default", TklStandardView::XZ, "XZ View", TklStandardView::YZ},
        DefaultViewCase{"Parametric View Default", TklStandardView::YZ, "YZ View", TklStandardView::Isometric}));

TEST_F(OptionsDialogTest, TheDefaultViewsStartIsometricAndAStoredViewOutsideTheListsShowsNoneAndStays) {
  const TklViewManager& views = TklViewManager::Global();
  auto* design = Named<TklIntegerGlobalVariable>("Design View Default");
  auto* parametric = Named<TklIntegerGlobalVariable>("Parametric View Default");
  ASSERT_NE(design, nullptr);
  ASSERT_NE(parametric, nullptr);
  design->ResetToDefault();
  parametric->ResetToDefault();
  EXPECT_EQ(design->Value(), views.StandardViewIndex(TklStandardView::Isometric));
  EXPECT_EQ(parametric->Value(), views.StandardViewIndex(TklStandardView::Isometric));
  // The lists are read from the shared form without showing it, so their entries must be filled
  // when the form is created, not at the first showing.
  for (TklPlatformComboBox* list : {PageOf<TklViewOptionsFrame>(*TOptionsForm::Instance())->DefaultDesignViewComboBox,
                                    PageOf<TklViewOptionsFrame>(*TOptionsForm::Instance())->DefaultParametricViewComboBox}) {
    std::vector<std::string> items;
    for (int i = 0; i < list->Count(); ++i) items.push_back(list->Item(i));
    EXPECT_THAT(items, ::testing::ElementsAre("ISO View", "XY View", "XZ View", "YZ View"));
  }
  // A registered view that is not listed, and a number that is no view.
  const int unlisted = views.StandardViewIndex(TklStandardView::YPlusXPlus);
  // Two ways of missing the list: the design setting gets a view that exists but has no entry, the
  // parametric one an index past the last registered view.
  design->SetValue(unlisted);
  parametric->SetValue(views.Count() + 5);
  int shown[2] = {0, 0};
  Show([&](TOptionsForm& form) {
    TklViewOptionsFrame* page = PageOf<TklViewOptionsFrame>(form);
    shown[0] = page->DefaultDesignViewComboBox->ItemIndex();
    shown[1] = page->DefaultParametricViewComboBox->ItemIndex();
    form.OKButton->Click();
  });
  EXPECT_EQ(shown[0], -1);
  EXPECT_EQ(shown[1], -1);
  // With no entry selected, OK leaves both numbers alone and does not replace them with the first
  // entry's view.
  EXPECT_EQ(design->Value(), unlisted);
  EXPECT_EQ(parametric->Value(), views.Count() + 5);
  // Choosing an entry then stores it.
  Show([&](TOptionsForm& form) {
    // Entry 3 is "YZ View". The design list is left alone here, so its unlisted view must survive
    // this second OK as well.
    Choose(PageOf<TklViewOptionsFrame>(form)->DefaultParametricViewComboBox, 3);
    form.OKButton->Click();
  });
  EXPECT_EQ(design->Value(), unlisted);
  EXPECT_EQ(parametric->Value(), views.StandardViewIndex(TklStandardView::YZ));
}

// The start-up options turned off by their box; the General page still
// changes the unit and the language and turns them on again.
class GeneralPageTest : public OptionsDialogTest {
 protected:
  // Runs after the base fixture has kept the settings and after the temporary folder exists, which
  // the language file needs.
  GeneralPageTest() {
    TklTranslationManager* manager = TklTranslationManager::Instance();
    // A language is added only when the manager has none at all; otherwise the flag stays false,
    // and tests that need the added language stop at their ASSERT.
    addedLanguage_ = manager->LanguageCount() == 0 && !manager->CurrentLanguage();
    if (!addedLanguage_) return;
    // A language file that translates nothing, so no other text changes.
    std::string text;
    // The banner lines come before the language entry, each ended with a carriage return and line
    // feed. The file is opened in binary mode so these endings are written unchanged.
    for (const std::string& line : TklTranslationManager::BannerLines()) text += line + "\r\n";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the language below is given its path.
    std::ofstream(LanguageFile(), std::ios::binary) << text << "Language = 'Testish'\r\n";
    manager->AddLanguage(std::make_unique<TklLanguage>(LanguageFile(), "Testish"));
  }
  // Clears the languages only if this fixture added one, so a list set up elsewhere is not
  // emptied. This happens before the temporary folder is destroyed.
  ~GeneralPageTest() override {
    if (addedLanguage_) TklTranslationManager::Instance()->ClearLanguages();
  }
  std::string LanguageFile() const { return (languageFolder_.Path() / "Testish.lgu").string(); }
  // Finds the first unit that differs from the current one, so choosing it is a real change.
  // Returns -1 when the measurement offers no other unit.
  static int OtherUnitIndex() {
    TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit();
    for (int i = 0; i < setting->Measurement()->UnitCount(); ++i)
      if (setting->Measurement()->Unit(i) != setting->Value()) return i;
    return -1;
  }

  TemporaryFolder languageFolder_;
  bool addedLanguage_ = false;
};

// First turns the start-up dialog off through its own box, then uses Options to reverse that and
// to change unit and language in a single OK.
TEST_F(GeneralPageTest, AfterDontShowTheGeneralPageChangesUnitAndLanguageAndShowsTheStartupDialogAgain) {
  ASSERT_TRUE(addedLanguage_);
  Named<TklBooleanGlobalVariable>("Dont Show Startup Dialog")->SetValue(false);
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& startup = dynamic_cast<TStartupOptionsForm&>(form);
    startup.DontShowCheckBox->Toggle();
    startup.OKButton->Click();
  });
  TStartupOptionsForm::ShowUnlessDisabled();
  ASSERT_TRUE(Named<TklBooleanGlobalVariable>("Dont Show Startup Dialog")->Value());

  const int unitIndex = OtherUnitIndex();
  ASSERT_GE(unitIndex, 0);
  TklUnit* chosen = TklUnits::GlobalLengthUnit()->Measurement()->Unit(unitIndex);
  bool startupShown = true;
  // The hook shares ownership of the text, so the string stays alive even if the hook is still
  // queued when the test body ends. The starting text remains if no notice appears.
  auto message = std::make_shared<std::string>("(none shown)");
  Show([&](TOptionsForm& form) {
    TklGeneralOptionsFrame* general = PageOf<TklGeneralOptionsFrame>(form);
    // The box is the inverse of the setting: "Dont Show Startup Dialog" is true here, so the box
    // must come up unchecked.
    startupShown = general->ShowStartUpdialogCheckBox->Checked();
    general->ShowStartUpdialogCheckBox->SetChecked(true);
    Choose(general->LengthUnitComboBox, unitIndex);
    // Entry 0 belongs to the empty language name, so the added language is entry 1.
    Choose(general->LanguageComboBox, 1);
    // The language notice is the next modal form, shown while saving.
    TklPlatformModalDriver::DriveNextForm([message](TklPlatformForm& shown) {
      *message = static_cast<TklMessageForm&>(shown).ClipboardText();
      // Closes the notice, without which the click on OK below would not return.
      dynamic_cast<TklPlatformButton*>(shown.FindComponent("OK"))->Click();
    });
    // Saving opens the language notice from inside this click, so the hook for it had to be queued
    // beforehand.
    form.OKButton->Click();
  });
  EXPECT_FALSE(startupShown);
  EXPECT_FALSE(Named<TklBooleanGlobalVariable>("Dont Show Startup Dialog")->Value());
  EXPECT_EQ(TklUnits::GlobalLengthUnit()->Value(), chosen);
  EXPECT_EQ(Named<TklStringGlobalVariable>("Language Name")->Value(), "Testish");
  EXPECT_THAT(*message,
              ::testing::HasSubstr("Language changes will take effect when you restart the application."));
}

// A language whose file has gone since the list was made: the setting and
// the texts stay, and the user is told why instead of being promised a
// change at the next start.
TEST_F(GeneralPageTest, ALanguageWhoseFileIsGoneSaysWhyAndKeepsTheSetting) {
  ASSERT_TRUE(addedLanguage_);
  Named<TklStringGlobalVariable>("Language Name")->SetValue("");
  // The manager already holds the language, so its entry can still be chosen although loading the
  // file must now fail.
  std::filesystem::remove(LanguageFile());
  auto message = std::make_shared<std::string>("(none shown)");
  Show([message](TOptionsForm& form) {
    Choose(PageOf<TklGeneralOptionsFrame>(form)->LanguageComboBox, 1);
    TklPlatformModalDriver::DriveNextForm([message](TklPlatformForm& shown) {
      *message = static_cast<TklMessageForm&>(shown).ClipboardText();
      dynamic_cast<TklPlatformButton*>(shown.FindComponent("OK"))->Click();
    });
    form.OKButton->Click();
  });
  // Zero pending hooks means the message form really appeared and used up its hook.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(Named<TklStringGlobalVariable>("Language Name")->Value(), "");
  // The failed choice must not leave a half-loaded language current.
  EXPECT_EQ(TklTranslationManager::Instance()->CurrentLanguage(), nullptr);
  EXPECT_THAT(*message, ::testing::HasSubstr("Cannot open \"" + LanguageFile() + "\"."));
  EXPECT_THAT(*message, ::testing::Not(::testing::HasSubstr("take effect")));
}

// Saves with the entry for the empty name left selected; this must work whether or not the fixture
// added a language.
TEST_F(GeneralPageTest, KeepingTheCurrentLanguageSavesNothingForItAndShowsNoNotice) {
  Named<TklStringGlobalVariable>("Language Name")->SetValue("");
  Show([](TOptionsForm& form) {
    EXPECT_EQ(PageOf<TklGeneralOptionsFrame>(form)->LanguageComboBox->ItemIndex(), 0);
    form.OKButton->Click();
  });
  // The one hook queued here is the Options dialog's own, so zero shows it was used.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(Named<TklStringGlobalVariable>("Language Name")->Value(), "");
}

// ShowPage and ShowOptions open the modal dialog themselves, so the hooks are queued directly and
// not through Show.
TEST_F(OptionsDialogTest, ShowPageOpensTheTabOfItsClassAndOptionsKeepsTheLastTab) {
  std::string first;
  std::string again;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    first = dynamic_cast<TOptionsForm&>(form).ActiveSheet()->Caption();
    dynamic_cast<TOptionsForm&>(form).CancelButton->Click();
  });
  TklOptionsFrame::ShowPage<TklDXFOutputOptionsFrame>();
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    again = dynamic_cast<TOptionsForm&>(form).ActiveSheet()->Caption();
    dynamic_cast<TOptionsForm&>(form).CancelButton->Click();
  });
  // No page is asked for here. The shared form still has the DXF tab active from the call before,
  // and opening it again must not go back to the first tab.
  TklMainUtility::Instance()->ShowOptions();
  EXPECT_EQ(first, "DXF Output");
  EXPECT_EQ(again, "DXF Output");
}

}  // namespace
