// The DXF import command and its dialog, driven offscreen with the
// program's main window, where the imported design opens.

#include "DXFText.h"
#include "DuctTestSupport.h"
#include "common/WholeWindow.h"
#include "commands/managers/KelPartDesignManager.h"
#include "common/ModuleEnvironment.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctToolBarFrame.h"
#include "dxf/KelDXFDuctImport.h"
#include "dxf/KelDXFImport.h"
#include "dxf/KelDXFImportPart.h"
#include "engine/KelDuctWeldTask.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMainThreadQueue.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformCheckListBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTextControls.h"
#include "shell/KelCreator.h"
#include "shell/KelGuiTranscript.h"
#include "shell/KelMainForm.h"
#include "shell/KelStartLog.h"
#include "shell/KelTranscriptWindows.h"
#include "special/HqdChuteImport.h"
#include "special/KelDXFDuctImportDlg.h"
#include "special/KelDXFLayerFrame.h"
#include "special/KelDXFObjectFrame.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelStartupOptionsForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a driven run showed: the captions of the forms in order, and the
// text of each message box.
struct DXFShownForms {
  std::vector<std::string> Captions;
  std::vector<std::string> Messages;
};

// The main window, which makes the duct frame a design window opens in,
// and a folder for the drawings.
class DXFImportDialogTest : public ::testing::Test {
 protected:
  DXFImportDialogTest()
      : dontShow_(TStartupOptionsForm::DontShowSetting()->Value()), mdi_(TklMainUtility::MDITranscript()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklMainUtility::MDITranscript()->SetValue(0);
    TklSwitches::SetParameters({});
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
    // "Cut" keeps its state between imports: every test starts without it.
    TDXFDuctImportForm::Instance()->CutCheckBox->SetChecked(false);
  }
  ~DXFImportDialogTest() override {
    TklPlatformModalDriver::Clear();
    TDXFDuctImportForm::Instance()->CutCheckBox->SetChecked(false);
    form_.reset();
    while (TklMainThreadQueue::PendingCount() > 0) TklMainThreadQueue::Serve();
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
    TklMainUtility::MDITranscript()->SetValue(mdi_);
  }

  std::string Drawing(const std::vector<DXFPairs>& entities, const std::string& name = "drawing.dxf") {
    const std::filesystem::path path = folder_.Path() / name;
    std::ofstream(path, std::ios::binary) << DXFText(DXFDrawing(entities));
    return path.string();
  }
  // The import dialog is driven by the hook; a message box shown after it
  // is answered with OK and kept.
  void DriveDialog(std::function<void(TDXFDuctImportForm&)> hook) {
    TklPlatformModalDriver::DriveNextForm([this, hook](TklPlatformForm& form) {
      shown_.Captions.push_back(form.Caption());
      auto* dialog = dynamic_cast<TDXFDuctImportForm*>(&form);
      if (!dialog) return Answer(form);
      hook(*dialog);
    });
  }
  // The next form is answered: a message box with OK, any other cancelled.
  void DriveAnswer() {
    TklPlatformModalDriver::DriveNextForm([this](TklPlatformForm& form) {
      shown_.Captions.push_back(form.Caption());
      Answer(form);
    });
  }
  void Answer(TklPlatformForm& form) {
    if (auto* message = dynamic_cast<TklMessageForm*>(&form)) {
      shown_.Messages.push_back(message->ClipboardText());
      for (const char* name : {"OK", "No", "Cancel"}) {
        if (auto* button = dynamic_cast<TklPlatformButton*>(form.FindComponent(name))) return button->Click();
      }
    } else if (auto* cancel = dynamic_cast<TklPlatformButton*>(form.FindComponent("CancelButton"))) {
      cancel->Click();
    }
  }
  // The command over the file; the dialog driven by the hook.
  TMDICADChild* Import(const std::string& file, std::function<void(TDXFDuctImportForm&)> hook) {
    TklPlatformModalDriver::DriveNextFileDialog([this, file](TklPlatformFileDialog& dialog) {
      fileTitle_ = dialog.Title();
      fileFilter_ = dialog.Filter();
      fileFolder_ = dialog.InitialDir();
      dialog.EnterFileName(file);
      dialog.PressOk();
    });
    DriveDialog(std::move(hook));
    DriveAnswer();
    TMDICADChild* window = TDXFDuctImportForm::ImportDXF();
    return window;
  }
  std::vector<TMDICADChild*> Windows() const { return DesignWindowsOf(*form_); }
  static Ductsetyp& DesignOf(TMDICADChild* window) { return *dynamic_cast<Ductsetyp*>(window->GetDesign()); }
  static std::vector<std::string> Report(TDXFDuctImportForm& dialog) { return dialog.ReportMemo->Lines(); }
  static void Enter(TklFloatPropertyEdit* edit, const std::string& text) {
    edit->SetText(text);
    TklPlatformInput::SendKey(edit, KeyReturn);
  }

  bool dontShow_;
  int mdi_;
  std::unique_ptr<TMainForm> form_;
  TemporaryFolder folder_;
  DXFShownForms shown_;
  std::string fileTitle_;
  std::string fileFilter_;
  std::string fileFolder_;
};

TEST_F(DXFImportDialogTest, TheOpenLibraryListsTheImportUnderImport) {
  TklStartLogLibrary& library = TklStartLogLibrary::OpenLibrary();
  TklStartLog* entry = nullptr;
  for (int i = 0; i < library.EntryCount(); ++i) {
    if (library.EntryAt(i)->Name() == "Import DXF (Center Lines)") entry = library.EntryAt(i);
  }
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->InCategory(TklStartCategory::Import()));
  EXPECT_TRUE(entry->InCategory(TklStartCategory::All()));
  EXPECT_EQ(entry->Description(),
            "Import a DXF file and interpret lines as duct center lines and circles as section sizes. Coincident "
            "ducts are connected.");
  // The spiral chute's import is a command without a start entry.
  std::vector<std::string> captions;
  for (int i = 0; i < TklCommandGroup::Registry().Count(); ++i) {
    captions.push_back(TklCommandGroup::Registry().At(i)->Caption());
  }
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Import Spiral Chute"), captions.end());
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Import DXF (Center Lines)"), captions.end());
  for (TklStartLogLibrary* other : {&TklStartLogLibrary::NewLibrary(), &library}) {
    for (int i = 0; i < other->EntryCount(); ++i) EXPECT_NE(other->EntryAt(i)->Name(), "Import Spiral Chute");
  }
}

// Two collinear lines sharing an end become two round parts linked end to
// end, in a new duct window.
TEST_F(DXFImportDialogTest, TheCommandAsksForAFileInImportsAndOpensTheImportInADuctWindow) {
  const std::string file = Drawing({DXFLine("Ducts", 0, 0, 0, 1000, 0, 0), DXFLine("Ducts", 1000, 0, 0, 2500, 0, 0)});
  std::vector<std::string> layers;
  int previewParts = -1;
  int lineParts = -1;
  TMDICADChild* window = Import(file, [&](TDXFDuctImportForm& dialog) {
    for (int i = 0; i < dialog.LayersCheckListBox->Count(); ++i) layers.push_back(dialog.LayersCheckListBox->Item(i));
    EXPECT_TRUE(dialog.LayersCheckListBox->Checked(0));
    // Shown, the dialog has generated the preview.
    previewParts = dialog.Importer()->Design()->PartCount();
    lineParts = dialog.PreviewAssembly()->PartCount();
    EXPECT_FALSE(dialog.GenerateButton->Enabled());
    EXPECT_EQ(dialog.HelpKeyword(), "ImportingDXFCenterLines");
    dialog.OKButton->Click();
  });
  EXPECT_EQ(fileTitle_, "Import DXF File");
  EXPECT_EQ(fileFilter_, "DXF File|*.dxf");
  EXPECT_EQ(std::filesystem::path(fileFolder_), std::filesystem::path(TklSwitches::ProgramFolder()) / "Imports");
  EXPECT_EQ(shown_.Captions, std::vector<std::string>{"DXF Import Interpreter Dialog"});
  EXPECT_EQ(layers, std::vector<std::string>{"Ducts"});
  EXPECT_EQ(previewParts, 2);
  EXPECT_EQ(lineParts, 2);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Windows().size(), 1u);
  Ductsetyp& design = DesignOf(window);
  ASSERT_EQ(design.PartCount(), 2);
  EXPECT_TRUE(design.ArePartIndexesLinked(1, 2));
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(design.GetDuctPart(i)->GetConduit().SectionKind(), static_cast<std::uint8_t>(TklSectionKind::Cylinder));
  }
  // The dialog keeps nothing of the finished import.
  EXPECT_EQ(TDXFDuctImportForm::Instance()->Importer(), nullptr);
  EXPECT_EQ(TDXFDuctImportForm::Instance()->PreviewAssembly()->PartCount(), 0);
}

// Return presses OK wherever the focus is but in the diameter box, which
// takes a typed diameter with it; Escape cancels.
TEST_F(DXFImportDialogTest, ReturnPressesOKAndEscapeCancels) {
  struct KeyCase {
    const char* Name;
    int Key;
    bool OnDiameter;
    bool Opens;
  };
  const std::string file = Drawing({DXFLine("Ducts", 0, 0, 0, 1000, 0, 0), DXFLine("Ducts", 1000, 0, 0, 2500, 0, 0)});
  for (const KeyCase& c : {KeyCase{"ReturnOnTheLayers", KeyReturn, false, true},
                           KeyCase{"ReturnOnTheDiameter", KeyReturn, true, false},
                           KeyCase{"EscapeOnTheLayers", KeyEscape, false, false}}) {
    SCOPED_TRACE(c.Name);
    const std::size_t before = Windows().size();
    bool isDefault = false;
    bool stillShown = false;
    TMDICADChild* window = Import(file, [&](TDXFDuctImportForm& dialog) {
      isDefault = dialog.OKButton->Default();
      // The key goes where the focus is, and on to the dialog unless taken.
      TklPlatformControl* focus = dialog.LayersCheckListBox;
      if (c.OnDiameter) {
        dialog.DiameterEdit->SetText("250");
        focus = dialog.DiameterEdit;
      }
      dialog.SetActiveControl(focus);
      TklPlatformInput::SendKey(focus, c.Key);
      // Return in the diameter box took the diameter and left the dialog
      // open; Cancel closes it.
      stillShown = dialog.ModalResult() == ModalResultNone;
      if (stillShown) dialog.CancelButton->Click();
    });
    EXPECT_TRUE(isDefault);
    EXPECT_EQ(stillShown, c.OnDiameter);
    EXPECT_EQ(window != nullptr, c.Opens);
    EXPECT_EQ(Windows().size(), before + (c.Opens ? 1u : 0u));
    // The answer to a message box that did not come is not kept for the next.
    TklPlatformModalDriver::Clear();
  }
}

TEST_F(DXFImportDialogTest, AnUnreadableFileStopsBeforeTheDialogWithItsReasonAndOpensNothing) {
  // The file dialog takes only a file that is there; it went before the
  // import read it.
  const std::string file = (folder_.Path() / "missing.dxf").string();
  DriveDialog([](TDXFDuctImportForm& dialog) { dialog.CancelButton->Click(); });
  TMDICADChild* window = TDXFDuctImportForm::ImportDXFFile(file);
  EXPECT_EQ(window, nullptr);
  EXPECT_TRUE(Windows().empty());
  ASSERT_EQ(shown_.Messages.size(), 1u);
  EXPECT_NE(shown_.Messages[0].find("Cannot open \"" + file + "\"."), std::string::npos) << shown_.Messages[0];
  EXPECT_EQ(std::count(shown_.Captions.begin(), shown_.Captions.end(), "DXF Import Interpreter Dialog"), 0);
}

TEST_F(DXFImportDialogTest, ADrawingOfPolylinesSaysNoCentreLinesWereFoundAndNamesWhatWasNotRead) {
  // Arcs (bulge 1) and a 2D polyline: no chains of straight lines.
  const DXFPairs lw{{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "500"}, {20, "0"}};
  const DXFPairs poly{{0, "POLYLINE"}, {8, "0"}, {0, "VERTEX"}, {8, "0"}, {0, "VERTEX"}, {8, "0"}, {0, "SEQEND"}};
  const std::string file = Drawing({lw, lw, poly, lw});
  std::vector<std::string> report;
  TMDICADChild* window = Import(file, [&](TDXFDuctImportForm& dialog) {
    report = Report(dialog);
    dialog.OKButton->Click();
  });
  const std::vector<std::string> reason{"No center lines were found on the selected layers.",
                                        "Not read: LWPOLYLINE 3, POLYLINE 1"};
  EXPECT_EQ(report, reason);
  EXPECT_EQ(window, nullptr);
  EXPECT_TRUE(Windows().empty());
  ASSERT_EQ(shown_.Messages.size(), 1u);
  EXPECT_NE(shown_.Messages[0].find(reason[0] + "\n" + reason[1]), std::string::npos) << shown_.Messages[0];
}

// The dialog says in which unit the drawing was read: an inch drawing's
// 3D polyline, 1,000 inches and 500 inches along, comes into the
// millimetre design as two linked parts 25,400 mm and 12,700 mm long; a
// drawing without a declared unit is taken as millimetres.
TEST_F(DXFImportDialogTest, TheDialogShowsTheDrawingsUnitAndTheDesignOpensAtTrueSize) {
  const std::string declared = (folder_.Path() / "inches.dxf").string();
  DXFPairs pairs{{0, "SECTION"}, {2, "HEADER"}, {9, "$INSUNITS"}, {70, "1"}, {0, "ENDSEC"}};
  const DXFPairs body = DXFDrawing({{{0, "POLYLINE"}, {8, "Ducts"}, {66, "1"}, {70, "8"},
                                     {0, "VERTEX"}, {8, "Ducts"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "32"},
                                     {0, "VERTEX"}, {8, "Ducts"}, {10, "1000"}, {20, "0"}, {30, "0"}, {70, "32"},
                                     {0, "VERTEX"}, {8, "Ducts"}, {10, "1000"}, {20, "500"}, {30, "0"}, {70, "32"},
                                     {0, "SEQEND"}, {8, "Ducts"}}});
  pairs.insert(pairs.end(), body.begin(), body.end());
  std::ofstream(declared, std::ios::binary) << DXFText(pairs);
  const std::string plain = Drawing({DXFLine("Ducts", 0, 0, 0, 1000, 0, 0)});
  struct Case {
    std::string File;
    std::string Shown;
    std::vector<double> Lengths;
  };
  // As in the program, the main window is the application's; freeing it forgets it.
  TklPlatformApplication::Instance()->SetMainForm(form_.get());
  for (const Case& c : {Case{declared, "Drawing units: in, converted to mm", {25400, 12700}},
                        Case{plain, "Drawing units not given: taken as mm", {1000}}}) {
    SCOPED_TRACE(c.Shown);
    std::string shown;
    TMDICADChild* window = Import(c.File, [&](TDXFDuctImportForm& dialog) {
      shown = dialog.UnitsLabel->Caption();
      // The unit's text is set after the dialog was laid out: it still shows whole.
      EXPECT_EQ(whole_window::CutTexts(*dialog.Widget()), std::vector<std::string>{});
      EXPECT_EQ(whole_window::WidgetsOutsideTheirParents(*dialog.Widget()), std::vector<std::string>{});
      // Owned by no window, the dialog comes up over the main window.
      EXPECT_EQ(dialog.Left(), std::max(form_->Left() + form_->Width() / 2 - dialog.Width() / 2, 0));
      EXPECT_EQ(dialog.Top(), std::max(form_->Top() + form_->Height() / 2 - dialog.Height() / 2, 0));
      dialog.OKButton->Click();
    });
    // No message box came: its answer is not left for the next import.
    TklPlatformModalDriver::Clear();
    EXPECT_EQ(shown, c.Shown);
    ASSERT_NE(window, nullptr);
    Ductsetyp& design = DesignOf(window);
    ASSERT_EQ(design.PartCount(), static_cast<int>(c.Lengths.size()));
    for (int i = 1; i <= design.PartCount(); ++i)
      EXPECT_DOUBLE_EQ(design.GetDuctPart(i)->Length(), c.Lengths[static_cast<std::size_t>(i - 1)]);
    if (design.PartCount() == 2) {
      EXPECT_TRUE(design.ArePartIndexesLinked(1, 2));
    }
  }
  EXPECT_TRUE(shown_.Messages.empty());
}

TEST_F(DXFImportDialogTest, WithAutoClearedADiameterChangeWaitsForGenerate) {
  const std::string file = Drawing({DXFLine("Ducts", 0, 0, 0, 1000, 0, 0)});
  TMDICADChild* window = Import(file, [&](TDXFDuctImportForm& dialog) {
    Ductsetyp* design = dialog.Importer()->Design();
    ASSERT_EQ(design->PartCount(), 1);
    EXPECT_EQ(design->GetDuctPart(1)->StartDiameter(), 200);
    dialog.AutoGenerateCheckBox->SetChecked(false);
    EXPECT_FALSE(dialog.GenerateButton->Enabled());
    Enter(dialog.DiameterEdit, "250");
    EXPECT_TRUE(dialog.GenerateButton->Enabled());
    EXPECT_EQ(design->GetDuctPart(1)->StartDiameter(), 200);
    dialog.GenerateButton->Click();
    ASSERT_EQ(design->PartCount(), 1);
    EXPECT_EQ(design->GetDuctPart(1)->StartDiameter(), 250);
    EXPECT_FALSE(dialog.GenerateButton->Enabled());
    // With "Auto" again an edit generates at once.
    dialog.AutoGenerateCheckBox->SetChecked(true);
    Enter(dialog.DiameterEdit, "300");
    EXPECT_EQ(design->GetDuctPart(1)->StartDiameter(), 300);
    dialog.CancelButton->Click();
  });
  EXPECT_EQ(window, nullptr);
  EXPECT_TRUE(Windows().empty());
  EXPECT_TRUE(shown_.Messages.empty());
}

TEST_F(DXFImportDialogTest, LocalOnALayerWithNoMatchesMatchesEveryOtherLayer) {
  const std::string file = Drawing({DXFLine("A", 0, 0, 0, 1000, 0, 0), DXFLine("B", 1000, 0, 0, 2000, 0, 0),
                                    DXFLine("C", 2000, 0, 0, 3000, 0, 0)});
  Import(file, [&](TDXFDuctImportForm& dialog) {
    TklDXFDuctImportLayerFrame& page = *dialog.LayerFrame();
    page.LayerComboBox->SetItemIndex(0);
    TklPlatformEventArgs args;
    page.LayerComboBoxChange(page.LayerComboBox, args);
    ASSERT_NE(page.Layer(), nullptr);
    EXPECT_EQ(page.Layer()->GetName(), "A");
    EXPECT_EQ(dialog.LayersCheckListBox->ItemIndex(), 0);
    EXPECT_EQ(page.RightListBox->Count(), 0);
    EXPECT_EQ(page.LeftListBox->Count(), 2);
    page.IsLocalCheckBox->SetChecked(true);
    EXPECT_TRUE(page.Layer()->IsLocal());
    ASSERT_EQ(page.RightListBox->Count(), 2);
    EXPECT_EQ(page.RightListBox->Item(0), "B");
    EXPECT_EQ(page.RightListBox->Item(1), "C");
    EXPECT_EQ(page.LeftListBox->Count(), 0);
    EXPECT_EQ(page.LayerComboBox->Item(0), "A[L]");
    page.IsLocalCheckBox->SetChecked(false);
    EXPECT_EQ(page.RightListBox->Count(), 0);
    EXPECT_EQ(page.LeftListBox->Count(), 2);
    EXPECT_EQ(page.Layer()->MatchCount(), 0);
    // ">" moves the chosen layer into "Match" and makes the layer local;
    // "<" moves it back.
    EXPECT_FALSE(page.MoveRightButton->Enabled());
    page.LeftListBox->SetItemIndex(1);
    page.LeftListBoxClick(page.LeftListBox, args);
    EXPECT_TRUE(page.MoveRightButton->Enabled());
    page.MoveRightButton->Click();
    EXPECT_TRUE(page.Layer()->IsLocal());
    ASSERT_EQ(page.RightListBox->Count(), 1);
    EXPECT_EQ(page.RightListBox->Item(0), "C");
    page.RightListBox->SetItemIndex(0);
    page.RightListBoxClick(page.RightListBox, args);
    page.MoveLeftButton->Click();
    EXPECT_EQ(page.RightListBox->Count(), 0);
    EXPECT_EQ(page.Layer()->MatchCount(), 0);
    page.IsLocalCheckBox->SetChecked(false);
    // A layer's own diameter makes it local and its lines take it.
    Enter(page.DiameterEdit, "180");
    EXPECT_TRUE(page.Layer()->IsLocal());
    EXPECT_EQ(dialog.Importer()->Design()->GetDuctPart(1)->StartDiameter(), 180);
    EXPECT_EQ(dialog.Importer()->Design()->GetDuctPart(2)->StartDiameter(), 200);
    dialog.CancelButton->Click();
  });
  EXPECT_TRUE(Windows().empty());
}

TEST_F(DXFImportDialogTest, UncheckingEveryLayerAndGeneratingGivesAnEmptyPreviewAndOKOpensNothing) {
  const std::string file = Drawing({DXFLine("A", 0, 0, 0, 1000, 0, 0), DXFLine("B", 1000, 0, 0, 2000, 0, 0)});
  std::vector<std::string> report;
  int partsBefore = -1;
  int partsAfter = -1;
  bool offered = false;
  TMDICADChild* window = Import(file, [&](TDXFDuctImportForm& dialog) {
    partsBefore = dialog.Importer()->Design()->PartCount();
    dialog.LayersCheckListBox->ClickCheck(0);
    dialog.LayersCheckListBox->ClickCheck(1);
    // Nothing is generated by the checks, even with "Auto".
    EXPECT_EQ(dialog.Importer()->Design()->PartCount(), 2);
    offered = dialog.GenerateButton->Enabled();
    dialog.GenerateButton->Click();
    partsAfter = dialog.Importer()->Design()->PartCount();
    report = Report(dialog);
    dialog.OKButton->Click();
  });
  EXPECT_EQ(partsBefore, 2);
  EXPECT_TRUE(offered);
  EXPECT_EQ(partsAfter, 0);
  // The lines are there, on the layers left out.
  const std::vector<std::string> reason{"No center lines were found on the selected layers.",
                                        "Lines lie on layers not selected: A, B"};
  EXPECT_EQ(report, reason);
  EXPECT_EQ(window, nullptr);
  EXPECT_TRUE(Windows().empty());
  ASSERT_EQ(shown_.Messages.size(), 1u);
  EXPECT_NE(shown_.Messages[0].find(reason[0] + "\n" + reason[1]), std::string::npos) << shown_.Messages[0];
}

// A drawing that yields no part says why, from what the import found: in
// the dialog as soon as it shows, in the message box after OK, and on the
// transcript under the file's name; no window opens, not even an empty
// one.
TEST_F(DXFImportDialogTest, ADrawingThatYieldsNoPartSaysWhyInTheDialogAndTheTranscriptAndOpensNothing) {
  DXFPairs damaged = DXFLine("A", 0, 0, 0, 5, 0, 0);
  damaged.pop_back();  // no group 31
  const struct {
    const char* name;
    std::vector<DXFPairs> entities;
    std::vector<std::string> reason;
    std::string text;  // the file's text instead of the entities'
  } cases[] = {
      {"only lines of length 0, on two layers",
       {DXFLine("Ducts", 10, 20, 30, 10, 20, 30), DXFLine("Other", 10, 20, 30, 10, 20, 30),
        DXFLine("Ducts", 500, 0, 0, 500, 0, 0)},
       {"Every center line on the selected layers is of length 0: no part was made."},
       ""},
      {"no entities at all",
       {},
       {"No center lines were found on the selected layers.", "The drawing holds no entities."},
       ""},
      {"circles only", {DXFCircle("A", 0, 0, 0, 100)}, {"No center lines were found on the selected layers."}, ""},
      {"a line too damaged to read, and an arc of a polyline",
       {damaged,
        DXFPairs{{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "5"}, {20, "0"}}},
       {"No center lines were found on the selected layers.",
        "Entities too damaged to read: 1 (\"Show Errors\" lists them)", "Not read: LWPOLYLINE 1"},
       ""},
      {"text that is not a drawing",
       {},
       {"No center lines were found on the selected layers.",
        "Line 1: The line is not a group code; the rest of the file is not read"},
       "Duct list\r\n0\r\nSECTION\r\n"},
  };
  // The transcript's lines, less the empty one its last line break starts.
  const auto transcribedLines = [this] {
    std::vector<std::string> lines = form_->TranscriptChild()->Panel()->Memo()->Lines();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown_ = {};
    const std::string file = Drawing(c.entities);
    if (!c.text.empty()) std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    const std::size_t transcribed = transcribedLines().size();
    std::vector<std::string> report;
    int previewParts = -1;
    TMDICADChild* window = Import(file, [&](TDXFDuctImportForm& dialog) {
      // Shown, the dialog has generated the preview and says why it is empty.
      report = Report(dialog);
      previewParts = dialog.Importer()->Design()->PartCount();
      dialog.OKButton->Click();
    });
    EXPECT_EQ(previewParts, 0);
    EXPECT_EQ(report, c.reason);
    EXPECT_EQ(window, nullptr);
    EXPECT_TRUE(Windows().empty());
    std::string joined;
    for (const std::string& line : c.reason) joined += (joined.empty() ? "" : "\n") + line;
    ASSERT_EQ(shown_.Messages.size(), 1u);
    EXPECT_NE(shown_.Messages[0].find(joined), std::string::npos) << shown_.Messages[0];
    std::vector<std::string> expected{"No design was imported from " + file + ":"};
    expected.insert(expected.end(), c.reason.begin(), c.reason.end());
    const std::vector<std::string> lines = transcribedLines();
    ASSERT_GE(lines.size(), transcribed + expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()),
              expected);
  }
}

// "Show Errors" lists the entity the reader dropped (with its file line),
// the line of length 0 and every end joined to nothing.
TEST_F(DXFImportDialogTest, ShowErrorsListsWhatTheImportCouldNotUse) {
  DXFPairs noEnd = DXFLine("A", 0, 0, 0, 5, 0, 0);
  noEnd.pop_back();
  // The dropped LINE starts at line 5: after SECTION and ENTITIES, the
  // first line's eight pairs take lines 5 to 20.
  const std::string file =
      Drawing({noEnd, DXFLine("A", 0, 0, 0, 1000, 0, 0), DXFLine("A", 3000, 0, 0, 3000, 0, 0)});
  std::vector<std::string> quiet;
  std::vector<std::string> shown;
  Import(file, [&](TDXFDuctImportForm& dialog) {
    quiet = Report(dialog);
    dialog.ShowErrorsCheckBox->SetChecked(true);
    shown = Report(dialog);
    dialog.ShowErrorsCheckBox->SetChecked(false);
    dialog.CancelButton->Click();
  });
  EXPECT_TRUE(quiet.empty());
  const std::vector<std::string> expected{
      TklDXFTexts::DroppedAt(5, "LINE: " + TklDXFTexts::MissingGroup(31)),
      TklDXFTexts::Unconnected("A", "0, 0, 0"),
      TklDXFTexts::Unconnected("A", "1000, 0, 0"),
      TklDXFTexts::ZeroLength("A", "3000, 0, 0"),
  };
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(expected[0], "Line 5: LINE: Group 31 is missing");
}

// A line's own diameter, set on the object page, makes it local; the next
// generation gives its part that diameter and leaves the other's.
TEST_F(DXFImportDialogTest, ALinesOwnDiameterOnTheObjectPageIsUsedForItsPart) {
  const std::string file = Drawing({DXFLine("A", 0, 0, 0, 1000, 0, 0), DXFLine("A", 1000, 0, 0, 2000, 0, 0)});
  TMDICADChild* window = Import(file, [&](TDXFDuctImportForm& dialog) {
    TklDuctImportObjectFrame& page = *dialog.ObjectFrame();
    ASSERT_EQ(page.ObjectCount(), 2);
    page.ObjectComboBox->SetItemIndex(1);
    TklPlatformEventArgs args;
    page.ObjectComboBoxChange(page.ObjectComboBox, args);
    ASSERT_NE(page.CurrentEntity(), nullptr);
    EXPECT_FALSE(page.IsLocalCheckBox->Checked());
    EXPECT_EQ(page.DiameterEdit->GetValue(), 200);
    EXPECT_EQ(dialog.PreviewManager()->SingleSelectedPart(), page.Object());
    Enter(page.DiameterEdit, "125");
    EXPECT_TRUE(page.CurrentEntity()->IsLocal());
    EXPECT_TRUE(page.IsLocalCheckBox->Checked());
    // The line's own match choice and ring match are kept and shown.
    page.TaperRadioButton->SetChecked(true);
    EXPECT_EQ(page.CurrentEntity()->GetMatchType(), TklDXFDuctImporter::kTaper);
    page.CanRingMatchCheckBox->SetChecked(true);
    EXPECT_TRUE(page.CurrentEntity()->CanRingMatch());
    page.SetObject(page.ObjectAt(0));
    EXPECT_FALSE(page.IsLocalCheckBox->Checked());
    EXPECT_EQ(page.GetMatchChoice(), TklDXFDuctImporter::kGrow);
    page.SetObject(page.ObjectAt(1));
    EXPECT_EQ(page.GetMatchChoice(), TklDXFDuctImporter::kTaper);
    EXPECT_TRUE(page.CanRingMatchCheckBox->Checked());
    EXPECT_EQ(page.DiameterEdit->GetValue(), 125);
    dialog.OKButton->Click();
  });
  ASSERT_NE(window, nullptr);
  Ductsetyp& design = DesignOf(window);
  ASSERT_EQ(design.PartCount(), 2);
  EXPECT_EQ(design.GetDuctPart(1)->StartDiameter(), 200);
  EXPECT_EQ(design.GetDuctPart(2)->StartDiameter(), 125);
  EXPECT_EQ(design.GetDuctPart(2)->FinishDiameter(), 125);
}

// Tells when the watched weld has gone.
class DXFWeldWatcher : public TklEventObject {
 public:
  void ObjectDestroyed(TklEventObject* object) override {
    TklEventObject::ObjectDestroyed(object);
    Gone = true;
  }
  bool Gone = false;
};

// OK with "Cut" opens the window while its design is welded on a worker;
// the importer, freed at once, has no part in that weld.
TEST_F(DXFImportDialogTest, OKWithCutOpensTheWindowWhileTheWeldRuns) {
  auto* weldOnOpen = static_cast<TklBooleanGlobalVariable*>(
      TklGlobalVariableManager::Current()->FindByName("ProcessDesignOnChildWindow"));
  const bool weldedOnOpen = weldOnOpen->Value();
  weldOnOpen->SetValue(false);
  const std::string file = Drawing({DXFLine("Ducts", 0, 0, 0, 1000, 0, 0), DXFLine("Ducts", 1000, 0, 0, 1000, 800, 0),
                                    DXFLine("Ducts", 1000, 800, 0, 2000, 800, 0)});
  TMDICADChild* window = Import(file, [&](TDXFDuctImportForm& dialog) {
    dialog.CutCheckBox->SetChecked(true);
    EXPECT_TRUE(dialog.Importer()->GetCut());
    dialog.OKButton->Click();
  });
  weldOnOpen->SetValue(weldedOnOpen);
  ASSERT_NE(window, nullptr);
  Ductsetyp& design = DesignOf(window);
  ASSERT_EQ(design.PartCount(), 3);
  TklDuctWeldThreadManager* weld = TDXFDuctImportForm::Instance()->WindowWeld();
  ASSERT_NE(weld, nullptr);
  DXFWeldWatcher watcher;
  weld->AddDestroyObserver(&watcher);
  weld->WaitFor();
  while (!watcher.Gone) TklMainThreadQueue::Serve();
  EXPECT_EQ(TDXFDuctImportForm::Instance()->WindowWeld(), nullptr);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(design.GetDuctPart(i)->GetConduit().SectionKind(), static_cast<std::uint8_t>(TklSectionKind::Cylinder));
    EXPECT_TRUE(design.GetDuctPart(i)->IsWelded()) << i;
  }
  // The state of "Cut" stays for the next import.
  EXPECT_TRUE(TDXFDuctImportForm::Instance()->CutCheckBox->Checked());
  EXPECT_TRUE(shown_.Messages.empty());
}

// The weld task's result marks the window welded as Weld All marks it: a
// change and then Undo come back to the import shown welded, and Redo to
// the change shown as it was.
TEST_F(DXFImportDialogTest, UndoAfterAChangeShowsTheImportWeldedAsTheWeldTaskLeftIt) {
  auto* weldOnOpen = static_cast<TklBooleanGlobalVariable*>(
      TklGlobalVariableManager::Current()->FindByName("ProcessDesignOnChildWindow"));
  const bool weldedOnOpen = weldOnOpen->Value();
  weldOnOpen->SetValue(false);
  const std::string file = Drawing({DXFLine("Ducts", 0, 0, 0, 1000, 0, 0), DXFLine("Ducts", 1000, 0, 0, 1000, 800, 0),
                                    DXFLine("Ducts", 1000, 800, 0, 2000, 800, 0)});
  TMDICADChild* window = Import(file, [&](TDXFDuctImportForm& dialog) {
    dialog.CutCheckBox->SetChecked(true);
    dialog.OKButton->Click();
  });
  weldOnOpen->SetValue(weldedOnOpen);
  ASSERT_NE(window, nullptr);
  auto* manager = dynamic_cast<TklDuctDesignManager*>(window->GetDesignManager());
  ASSERT_NE(manager, nullptr);
  Ductsetyp& design = DesignOf(window);
  ASSERT_EQ(design.PartCount(), 3);
  const std::string imported = UndoSavedForm(design);
  EXPECT_EQ(ShownWelds(design), std::vector<std::string>(3, "outline"));
  EXPECT_FALSE(manager->IsWelded());
  // The worker joined, its hand-over served on the main thread.
  TklDuctWeldThreadManager* weld = TDXFDuctImportForm::Instance()->WindowWeld();
  ASSERT_NE(weld, nullptr);
  DXFWeldWatcher watcher;
  weld->AddDestroyObserver(&watcher);
  weld->WaitFor();
  while (TklMainThreadQueue::PendingCount() > 0) TklMainThreadQueue::Serve();
  ASSERT_TRUE(watcher.Gone);
  const std::vector<std::string> weldedShown = ShownWelds(design);
  for (const std::string& shown : weldedShown) ASSERT_NE(shown.find("pack"), std::string::npos);
  EXPECT_TRUE(manager->IsWelded());
  const TklWeldedStateRec welded = manager->ShowsWelded();
  ASSERT_EQ(UndoSavedForm(design), imported);

  manager->SelectPart(design.GetPart(3));
  manager->DeleteSelectedParts();
  const std::string changed = UndoSavedForm(design);
  ASSERT_NE(changed, imported);
  const std::vector<std::string> changedShown = ShownWelds(design);
  const TklWeldedStateRec changedWeld = manager->ShowsWelded();

  manager->Undo();
  EXPECT_EQ(UndoSavedForm(design), imported);
  EXPECT_EQ(ShownWelds(design), weldedShown);
  EXPECT_TRUE(manager->IsWelded());
  EXPECT_TRUE(manager->ShowsWelded() == welded);
  manager->Redo();
  EXPECT_EQ(UndoSavedForm(design), changed);
  EXPECT_EQ(ShownWelds(design), changedShown);
  EXPECT_TRUE(manager->ShowsWelded() == changedWeld);
  EXPECT_TRUE(shown_.Messages.empty());
}

// A window whose design goes while its weld runs stops the weld.
TEST_F(DXFImportDialogTest, AWindowClosedWhileItsWeldRunsStopsIt) {
  auto* weldOnOpen = static_cast<TklBooleanGlobalVariable*>(
      TklGlobalVariableManager::Current()->FindByName("ProcessDesignOnChildWindow"));
  const bool weldedOnOpen = weldOnOpen->Value();
  weldOnOpen->SetValue(false);
  const std::string file = Drawing({DXFLine("Ducts", 0, 0, 0, 1000, 0, 0), DXFLine("Ducts", 1000, 0, 0, 1000, 800, 0)});
  TMDICADChild* window = Import(file, [&](TDXFDuctImportForm& dialog) {
    dialog.CutCheckBox->SetChecked(true);
    dialog.OKButton->Click();
  });
  weldOnOpen->SetValue(weldedOnOpen);
  ASSERT_NE(window, nullptr);
  TklDuctWeldThreadManager* weld = TDXFDuctImportForm::Instance()->WindowWeld();
  ASSERT_NE(weld, nullptr);
  DXFWeldWatcher watcher;
  weld->AddDestroyObserver(&watcher);
  form_.reset();
  while (!watcher.Gone) TklMainThreadQueue::Serve();
  EXPECT_EQ(TDXFDuctImportForm::Instance()->WindowWeld(), nullptr);
}

TEST_F(DXFImportDialogTest, ImportSpiralChuteShowsTheChuteOnTheLayerPartsAndCancelOpensNothing) {
  std::vector<std::string> layers;
  int lines = -1;
  double diameter = 0;
  DriveDialog([&](TDXFDuctImportForm& dialog) {
    for (int i = 0; i < dialog.LayersCheckListBox->Count(); ++i) layers.push_back(dialog.LayersCheckListBox->Item(i));
    lines = dialog.PreviewAssembly()->PartCount();
    diameter = dialog.DiameterEdit->GetValue();
    dialog.CancelButton->Click();
  });
  EXPECT_EQ(TklQWBSpiralChuteCreator::ImportSpiralChute(), nullptr);
  EXPECT_EQ(layers, std::vector<std::string>{"Parts"});
  EXPECT_EQ(lines, 19);
  EXPECT_EQ(diameter, 500);
  EXPECT_TRUE(Windows().empty());
  // OK opens the chute in a window that welds on opening: every piece is
  // round and welds.
  auto* weldOnOpen = static_cast<TklBooleanGlobalVariable*>(
      TklGlobalVariableManager::Current()->FindByName("ProcessDesignOnChildWindow"));
  const bool weldedOnOpen = weldOnOpen->Value();
  weldOnOpen->SetValue(true);
  DriveDialog([](TDXFDuctImportForm& dialog) { dialog.OKButton->Click(); });
  TMDICADChild* window = TklQWBSpiralChuteCreator::ImportSpiralChute();
  weldOnOpen->SetValue(weldedOnOpen);
  ASSERT_NE(window, nullptr);
  Ductsetyp& design = DesignOf(window);
  ASSERT_EQ(design.PartCount(), 19);
  for (int i = 1; i <= 19; ++i) {
    EXPECT_EQ(design.GetDuctPart(i)->GetConduit().SectionKind(), static_cast<std::uint8_t>(TklSectionKind::Cylinder));
    EXPECT_TRUE(design.GetDuctPart(i)->IsWelded()) << i;
  }
}

TEST_F(DXFImportDialogTest, ImportSpiralChuteThatImportsNothingSaysWhyInTheMessageAndTheTranscript) {
  // The chute's one layer left out: OK imports nothing.
  DriveDialog([](TDXFDuctImportForm& dialog) {
    dialog.LayersCheckListBox->ClickCheck(0);
    dialog.GenerateButton->Click();
    dialog.OKButton->Click();
  });
  DriveAnswer();
  // As a user starts it: the duct windows' Special menu.
  auto* special = dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->Control("Special1"));
  ASSERT_NE(special, nullptr);
  TklPlatformMenuItem* item = nullptr;
  for (int i = 0; i < special->Count(); ++i)
    if (special->Item(i)->Caption() == "Import Spiral Chute") item = special->Item(i);
  ASSERT_NE(item, nullptr);
  // The transcript's lines, less the empty one its last line break starts.
  const auto transcribedLines = [this] {
    std::vector<std::string> lines = form_->TranscriptChild()->Panel()->Memo()->Lines();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  };
  const std::size_t transcribed = transcribedLines().size();
  item->Click();
  EXPECT_TRUE(Windows().empty());
  const std::vector<std::string> expected{"No spiral chute was imported:",
                                          "No center lines were found on the selected layers.",
                                          "Lines lie on layers not selected: Parts"};
  ASSERT_EQ(shown_.Messages.size(), 1u);
  EXPECT_NE(shown_.Messages[0].find(expected[0] + "\n" + expected[1] + "\n" + expected[2]), std::string::npos)
      << shown_.Messages[0];
  const std::vector<std::string> lines = transcribedLines();
  ASSERT_EQ(lines.size(), transcribed + expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()),
            expected);
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}
