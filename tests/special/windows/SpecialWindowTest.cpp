/*
 * Opens special designs through the special frame and checks what the window, its design manager,
 * its menu items and its printed page then do. Many tests build a bend between two linked parts,
 * pass it to CreateDesignWindow and activate the window before using menu items, since activation
 * brings the items up to date with it. Welding and outlining are judged by comparing each
 * generated part's shown representation index with its requested or stored one. Answers to modal
 * questions and file dialogs have to be set up before the call that opens them, and setting scopes
 * before the window or call they steer.
 */
#include "SpecialWindowFixture.h"
#include "platform/KelPlatformPrinter.h"
#include "shell/KelDesignKinds.h"
#include "shell/OpenedOptionsPage.h"
#include "views/KelPrinter.h"
#include "views/PdfReadBack.h"

using namespace special_window_test;

class SpecialWindowTest : public SpecialWindowFixture {};

TEST_F(SpecialWindowTest, ASpecialDesignOpensInAnEditorWindowOfItsOwnKind) {
  ASSERT_NE(Frame(), nullptr);
  // BendDesign releases the design from its unique_ptr, so nothing in this test deletes it. The
  // window is expected to hold this very object, which is why the pointers are compared.
  Assemblytyp* design = corner_.BendDesign();
  TMDICADChild* window = Frame()->CreateDesignWindow(design);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetDesign(), design);
  EXPECT_EQ(window->GetComponentFrame(), Frame());
  EXPECT_EQ(window->GetTypeCaption(), "Special");
  EXPECT_TRUE(window->IsEditorWindow());
  EXPECT_FALSE(window->HasFileName());
  EXPECT_EQ(window->GetDesignPanel()->GetBackgroundColor(), MakeColor(0, 0, 170));
  auto* manager = dynamic_cast<TklSpecialDesignManager*>(window->GetDesignManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->IsUndoEnabled());
  // The generated parts show as they were asked to: welded.
  const Assemblytyp* bend = TSpecialToolBarFrame::FirstSpecialPart(design)->GetGenerated();
  // Checked before the loop, which reads the generated design. Parts are numbered from 1, so the
  // loop runs up to and including PartCount().
  ASSERT_NE(bend, nullptr);
  for (int i = 1; i <= bend->PartCount(); ++i)
    EXPECT_EQ(bend->GetPart(i)->GetShownRepresentationIndex(), bend->GetPart(i)->GetRequestedRepresentationIndex());
  EXPECT_EQ(Frame()->GetSaveFilter(), "Special Files (*.spl)|*.spl");
  EXPECT_EQ(Frame()->SaveDialog->Filter(), "Special Files (*.spl)|*.spl");
  EXPECT_EQ(Frame()->DXFSaveDialog->Filter(), "Data Interchange File (*.dxf)|*.dxf");
}

TEST_F(SpecialWindowTest, ClosingAsksTheExitQuestionNotTheSaveQuestion) {
  TMDICADChild* window = Frame()->CreateDesignWindow(corner_.BendDesign());
  // The question names the window by its caption, the word "Special" once.
  const std::string prefix = "Special: ";
  // Searching backwards from position 0 tests only whether the caption starts with the prefix. The
  // check must stop the test on failure, because the next line cuts off the prefix's nine
  // characters: a caption "Special: X" gives the question "Exit the Special<X>?".
  ASSERT_EQ(window->Caption().rfind(prefix, 0), 0u) << window->Caption();
  const std::string question = "Exit the Special<" + window->Caption().substr(prefix.size()) + ">?";
  // The answer is set up before Close, which asks during the call. The text stays "(none asked)"
  // if no question comes, so the search for the full question is what proves that one was asked;
  // the missing "Save" alone would not.
  auto kept = AnswerNext("No");
  window->Close();
  EXPECT_NE(kept->find(question), std::string::npos) << *kept;
  EXPECT_EQ(kept->find("Save"), std::string::npos) << *kept;
  // State 1 follows the answer No and leaves the window open; state 2 follows Yes. The second
  // Close therefore works on the same window.
  EXPECT_EQ(window->CloseState(), 1);
  ASSERT_EQ(DesignWindows().size(), 1u);
  auto closed = AnswerNext("Yes");
  window->Close();
  EXPECT_NE(closed->find(question), std::string::npos) << *closed;
  EXPECT_EQ(window->CloseState(), 2);
}

TEST_F(SpecialWindowTest, ConvertToDesignShowsOnlyForAPartThatBecomesADuctDesignAndOpensIt) {
  TMDICADChild* plain = Frame()->CreateDesignWindow(PlainSpecialDesign());
  Activate(plain);
  EXPECT_FALSE(Item("ConverttoDesign1")->Visible());
  // Nothing else is held back by it.
  for (const char* name : {"WeldAll1", "OutlineAll1", "DXF3DWire1", "Close1", "SelectAll1"})
    EXPECT_TRUE(Item(name)->Visible()) << name;
  // Called directly, past the hidden item, the command still has to refuse: it returns null and
  // opens no window.
  EXPECT_EQ(Frame()->DoConvertToDesign(), nullptr);
  EXPECT_EQ(DesignWindows().size(), 1u);

  Assemblytyp* design = corner_.BendDesign();
  TMDICADChild* bend = Frame()->CreateDesignWindow(design);
  Activate(bend);
  ASSERT_TRUE(Item("ConverttoDesign1")->Visible());
  ASSERT_TRUE(Item("ConverttoDesign1")->Enabled());
  // Counted before the click, so the converted design is compared with the bend as it was before
  // the conversion.
  const int parts = TSpecialToolBarFrame::FirstSpecialPart(design)->GetGenerated()->PartCount();
  Item("ConverttoDesign1")->Click();
  std::vector<TMDICADChild*> windows = DesignWindows();
  // The plain window, the bend's window and the converted one make three.
  ASSERT_EQ(windows.size(), 3u);
  TMDICADChild* converted = nullptr;
  // The converted window is recognised by the duct frame it belongs to, so its place in the list
  // does not matter.
  for (TMDICADChild* window : windows)
    if (window->GetComponentFrame() == TDuctToolBarFrame::Instance()) converted = window;
  ASSERT_NE(converted, nullptr);
  auto* ducts = dynamic_cast<Ductsetyp*>(converted->GetDesign());
  ASSERT_NE(ducts, nullptr);
  // The two parts and the segments between them.
  EXPECT_EQ(ducts->PartCount(), parts);
  // Equal counts would also hold for a bend of just its two end parts, so this makes sure that
  // there are segments between them.
  EXPECT_GT(parts, 2);
  // The special window stays as it was.
  EXPECT_EQ(bend->GetDesign(), design);
  // The chain the bend was built from still has its two parts, so the conversion has added no
  // segments to it.
  EXPECT_EQ(corner_.ducts.PartCount(), 2);
}

// The special frame opens no kind of design file: no kind names it, so the
// command line hands it nothing, and asked to open a file itself it opens
// nothing and says the file is not its kind.
TEST_F(SpecialWindowTest, ACommandLineFileIsNeverOpenedHere) {
  EXPECT_EQ(TklDesignKinds::OfFrame(typeid(TSpecialToolBarFrame)), nullptr);
  // The contents are the same for each name, so just the name varies: the extension in lower and
  // upper case, two other extensions, and none.
  for (const char* name : {"bend.spl", "bend.SPL", "elbow.k6z", "drawing.dxf", "no extension"}) {
    const std::filesystem::path file = folder_.Path() / name;
    std::ofstream(file) << "DesignType=Special\n";
    const TklDesignKind* kind = TklDesignKinds::OfFile(file.string());
    // A file may have no kind at all or a kind of another frame; both pass. The null test comes
    // first because the comparison reads through the kind.
    EXPECT_TRUE(!kind || *kind->FrameClass != typeid(TSpecialToolBarFrame)) << name;
    const TklResult<TMDICADChild*> opened = Frame()->OpenStartupFile(file.string());
    // This has to stop the test when a file does open, as the reason read next belongs to a
    // failure.
    ASSERT_FALSE(opened.Ok()) << name;
    EXPECT_EQ(opened.Reason().Text(), "\"" + file.string() + "\" is not a Special file.")
        << name;
  }
  EXPECT_TRUE(DesignWindows().empty());
}

TEST_F(SpecialWindowTest, DXFWireAsksBeforeWritingOverAFileAndNoWritesNothing) {
  TSpecialToolBarFrame& frame = Activate(Frame()->CreateDesignWindow(corner_.BendDesign()));
  const std::filesystem::path file = folder_.Path() / "bend.dxf";
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // command looks at the file.
  std::ofstream(file) << "kept";
  ChooseFile(file.string());
  auto question = AnswerNext("No");
  EXPECT_FALSE(frame.DoDXF3DWire());
  EXPECT_NE(question->find("File <" + file.string() + "> already exists. Overwrite file?"), std::string::npos)
      << *question;
  EXPECT_EQ(FileBytes(file), "kept");
  ChooseFile(file.string());
  // The same file is now given up to be overwritten, and the ENTITIES section shows that DXF
  // output has taken the place of the old text.
  AnswerNext("Yes");
  EXPECT_TRUE(frame.DoDXF3DFace());
  EXPECT_NE(FileBytes(file).find("ENTITIES"), std::string::npos);
  // A cancelled dialog writes nothing.
  const std::filesystem::path other = folder_.Path() / "other.dxf";
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& dialog) { dialog.PressCancel(); });
  EXPECT_FALSE(frame.DoDXF3DWire());
  EXPECT_FALSE(std::filesystem::exists(other));
  // A folder that does not exist cannot take the file, and the user hears of it.
  const std::filesystem::path missing = folder_.Path() / "missing" / "wire.dxf";
  ChooseFile(missing.string());
  // Set up before the command, because the message comes up during the call and its text is read
  // afterwards.
  auto failure = NextMessageText();
  EXPECT_FALSE(frame.DoDXF3DWire());
  EXPECT_NE(failure->find("Failed to save file <" + missing.string() + ">\nCannot write \"" + missing.string() +
                          "\": No such file or directory."),
            std::string::npos)
      << *failure;
}

TEST_F(SpecialWindowTest, WeldAllAndOutlineAllTurnTheGeneratedPartsBetweenSolidAndOutline) {
  Assemblytyp* design = corner_.BendDesign();
  TMDICADChild* window = Frame()->CreateDesignWindow(design);
  Activate(window);
  const Assemblytyp* bend = TSpecialToolBarFrame::FirstSpecialPart(design)->GetGenerated();
  // True when each generated part shows its requested representation, or its stored one for false.
  // A bend without parts gives false, so the checks cannot pass on an empty loop.
  auto shownAll = [bend](bool requested) {
    for (int i = 1; i <= bend->PartCount(); ++i) {
      const Partyp* part = bend->GetPart(i);
      const int expected =
          requested ? part->GetRequestedRepresentationIndex() : part->GetStoredRepresentationIndex();
      if (part->GetShownRepresentationIndex() != expected) return false;
    }
    return bend->PartCount() > 0;
  };
  // Welding shows another representation than the outline.
  for (int i = 1; i <= bend->PartCount(); ++i)
    ASSERT_NE(bend->GetPart(i)->GetRequestedRepresentationIndex(), bend->GetPart(i)->GetStoredRepresentationIndex());
  ASSERT_TRUE(Item("OutlineAll1")->Enabled());
  // Outlining goes first because a new window already shows its parts welded; the weld click then
  // has a change to make.
  Item("OutlineAll1")->Click();
  EXPECT_TRUE(shownAll(false));
  Item("WeldAll1")->Click();
  EXPECT_TRUE(shownAll(true));
}

TEST_F(SpecialWindowTest, EachOptionItemOpensItsPage) {
  Activate(Frame()->CreateDesignWindow(corner_.BendDesign()));
  EXPECT_EQ(OpenedOptionsPage(Item("DXFOptions1")), "DXF Output");
  EXPECT_EQ(OpenedOptionsPage(Item("ZoomOptions1")), "View");
  EXPECT_EQ(OpenedOptionsPage(Item("Lines1")), "Lines");
  // Weld has to be the last page opened by name, since the Options item below is expected to
  // return to it.
  EXPECT_EQ(OpenedOptionsPage(Item("WeldOptions1")), "Weld");
  // Options opens the tab last shown.
  EXPECT_EQ(OpenedOptionsPage(Item("Options1")), "Weld");
}

TEST_F(SpecialWindowTest, ItemsOfPiecesStillToComeHideAndTheToolbarsFollowTheirItems) {
  TSpecialToolBarFrame& frame = Activate(Frame()->CreateDesignWindow(corner_.BendDesign()));
  EXPECT_EQ(form_->Menu(), frame.SpecialMenu);
  for (const char* name : {"TextFile", "Test1", "Special1"})
    EXPECT_FALSE(Item(name)->Visible()) << name;
  for (const char* name : {"New1", "Open1", "UnfoldAll1", "UnfoldSelected1", "WeldSelected1", "OutlineSelected1",
                           "Scale1", "Measure1", "Exit1", "ReportDesigntoTranscript1", "ExportWireToCAD1",
                           "DXFOptions1", "ZoomOptions1", "WeldOptions1", "Lines1", "Options1"})
    EXPECT_TRUE(Item(name)->Visible()) << name;
  EXPECT_EQ(Item("File1")->HelpContext(), 72);
  EXPECT_EQ(Item("DXF3DFace1")->HelpContext(), 82);
  EXPECT_EQ(Item("ArrangeAll1")->HelpContext(), 155);

  TklPlatformMenuItem* design = Item("DesignToolbarMenuItem");
  ASSERT_TRUE(design->Checked());
  // The click turns the check mark off and hides the part toolbar alone; the file and view
  // toolbars stay. A second click brings it back.
  design->Click();
  EXPECT_FALSE(design->Checked());
  EXPECT_FALSE(frame.PartToolBar->Visible());
  EXPECT_TRUE(frame.FileToolBar->Visible());
  EXPECT_TRUE(frame.ViewToolBar->Visible());
  design->Click();
  EXPECT_TRUE(frame.PartToolBar->Visible());
}

TEST_F(SpecialWindowTest, ANewWindowSelectsWhatParametricPreselectSays) {
  struct Row {
    int preselect;
    int selected;
  };
  // With two parts in the design, the rows tell none, one and both apart: 0 selects none, 1 the
  // first, 2 both, and 3 none again.
  for (const Row& row : {Row{0, 0}, Row{1, 1}, Row{2, 2}, Row{3, 0}}) {
    // The setting has to be in place before the window is created, as the selection is made then.
    IntegerSettingScope preselect("Parametric Preselect", row.preselect);
    Assemblytyp* design = PlainSpecialDesign();
    design->AddPart(std::make_unique<SpecialPartyp>());
    TMDICADChild* window = Frame()->CreateDesignWindow(design);
    const TklParts& selected = window->GetDesignManager()->GetSelectedParts();
    ASSERT_EQ(selected.Count(), row.selected) << row.preselect;
    // The selection request picks the first part.
    if (row.selected == 1) {
      // The selection counts from 0 and the design from 1, so both calls name the first part.
      EXPECT_EQ(selected.GetPart(0), design->GetPart(1));
    }
  }
}

TEST_F(SpecialWindowTest, TheSelectedFormsWeldAndOutlineOnlyTheSelectedPart) {
  Assemblytyp* design = corner_.BendDesign();
  // A second bend of the same two parts, left unselected.
  RightAngle other;
  // This bend comes from a RightAngle of its own, so its end parts have the same measures as the
  // first bend's but are separate objects.
  design->AddPart(other.Bend());
  // Set before the window opens, so that it starts with the first bend selected and the second
  // not.
  IntegerSettingScope preselect("Parametric Preselect", 1);
  TMDICADChild* window = Frame()->CreateDesignWindow(design);
  auto* manager = dynamic_cast<TklSpecialDesignManager*>(window->GetDesignManager());
  ASSERT_EQ(manager->GetSelectedParts().Count(), 1);
  // The first segment of each bend.
  auto segment = [design](int part) {
    return dynamic_cast<SpecialPartyp*>(design->GetPart(part))->GetGenerated()->GetPart(1);
  };
  auto shown = [&](int part) { return segment(part)->GetShownRepresentationIndex(); };
  auto requested = [&](int part) { return segment(part)->GetRequestedRepresentationIndex(); };
  // Each half starts with both bends in the same state. From all outlined, only bend 1 may become
  // welded; from all welded, only bend 1 may become outlined.
  manager->OutlineAll();
  manager->WeldSelected();
  EXPECT_EQ(shown(1), requested(1));
  EXPECT_NE(shown(2), requested(2));
  manager->WeldAll();
  manager->OutlineSelected();
  EXPECT_NE(shown(1), requested(1));
  EXPECT_EQ(shown(2), requested(2));
}

TEST_F(SpecialWindowTest, AChangeOfTheDesignWeldsItOnlyWhileEditorUpdateIsOn) {
  Assemblytyp* design = corner_.BendDesign();
  TMDICADChild* window = Frame()->CreateDesignWindow(design);
  auto* manager = dynamic_cast<TklSpecialDesignManager*>(window->GetDesignManager());
  const Partyp* segment = TSpecialToolBarFrame::FirstSpecialPart(design)->GetGenerated()->GetPart(1);
  for (bool update : {false, true}) {
    BooleanSettingScope editorUpdate("Editor Update", update);
    // Outlined again in each round, so that a match between shown and requested can come only from
    // the change notice. The match is expected to be false with the setting off and true with it
    // on.
    manager->OutlineAll();
    manager->NotifyDesignChanged();
    EXPECT_EQ(segment->GetShownRepresentationIndex() == segment->GetRequestedRepresentationIndex(), update) << update;
  }
}

TEST_F(SpecialWindowTest, SpinStartsItsCommandAndRotateAsksInItsDialog) {
  TMDICADChild* window = Frame()->CreateDesignWindow(corner_.BendDesign());
  Activate(window);
  auto* manager = dynamic_cast<TklPartDesignManager*>(window->GetDesignManager());
  Item("Spin1")->Click();
  EXPECT_NE(dynamic_cast<TklSpinDesignCommand*>(manager->GetCurrentCommand()), nullptr);
  // Escape leaves the running spin before Rotate is tried.
  EXPECT_TRUE(manager->Escape());
  // Rotate asks in its dialog; Cancel leaves the parts where they were.
  bool asked = false;
  TklPlatformModalDriver::DriveNextForm([&asked](TklPlatformForm& form) {
    auto* dialog = dynamic_cast<TRotateDesignForm*>(&form);
    // A form of another type leaves this false and gets no click, so the check after the menu
    // click fails.
    asked = dialog != nullptr;
    if (dialog) dialog->CancelButton->Click();
  });
  Item("Rotate1")->Click();
  EXPECT_TRUE(asked);
  // No answer may be left waiting, or it would be given to a later form.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

TEST_F(SpecialWindowTest, UnfoldSelectedWaitsForASelectionAndLaysOutOnlyTheSelectedBendsSegments) {
  Assemblytyp* design = corner_.BendDesign();
  RightAngle other;
  design->AddPart(other.Bend());
  // Nothing is selected when the window opens, which is the state in which the item has to show
  // but stay disabled.
  IntegerSettingScope preselect("Parametric Preselect", 0);
  BooleanSettingScope pages("Additional CAD Pages", false);
  TMDICADChild* window = Frame()->CreateDesignWindow(design);
  Activate(window);
  EXPECT_TRUE(Item("UnfoldSelected1")->Visible());
  EXPECT_FALSE(Item("UnfoldSelected1")->Enabled());
  EXPECT_EQ(window->AddedWindowCount(), 0);

  TklParts selection;
  // The second bend is chosen, so a layout that simply took the first would be noticed.
  selection.AddPart(design->GetPart(2));
  window->GetDesignManager()->SetSelectedParts(selection);
  // The selection was set directly on the manager, so the window is activated again to bring the
  // item's enabled state up to date.
  Activate(window);
  ASSERT_TRUE(Item("UnfoldSelected1")->Enabled());
  Item("UnfoldSelected1")->Click();
  ASSERT_EQ(window->AddedWindowCount(), 1);
  const Assemblytyp* layout = window->AddedWindowAt(0)->GetDesign();
  const Assemblytyp* chosen = dynamic_cast<SpecialPartyp*>(design->GetPart(2))->GetGenerated();
  ASSERT_GT(chosen->PartCount(), 0);
  // One pattern part per segment of the selected bend, none of the other.
  ASSERT_EQ(layout->PartCount(), chosen->PartCount());
  // Both bends have the same measures and so the same number of segments; only the identity of
  // each pattern's source shows which bend was laid out.
  for (int i = 1; i <= layout->PartCount(); ++i)
    EXPECT_EQ(dynamic_cast<const PatternPartyp*>(layout->GetPart(i))->Source(), chosen->GetPart(i)) << i;
}

// The bend's surface lines show on screen in white on the window's dark
// blue; on white paper they print black, so the page carries them all, not
// only the dark edge lines.
TEST_F(SpecialWindowTest, PrintAndThePrintButtonPutTheBendDarkOnWhitePaper) {
  constexpr int kSurfaceLinesAtLeast = 12;
  TklPlatformPrinter& printer = TklPrinter::GetPrinter()->Platform();
  printer.SetPrintToUnnamedFile();
  TMDICADChild* window = Frame()->CreateDesignWindow(corner_.BendDesign());
  Activate(window);
  const std::filesystem::path byItem = folder_.Path() / "item.pdf", byButton = folder_.Path() / "button.pdf";
  // Each print gets its own file, chosen before the click that asks for it, so the menu item and
  // the tool button are checked separately.
  ChooseFile(byItem.string());
  Item("Print1")->Click();
  ChooseFile(byButton.string());
  dynamic_cast<TklPlatformToolButton*>(Frame()->Control("PrintToolButton"))->Click();
  printer.SetOutputFile("");
  for (const std::filesystem::path& pdf : {byItem, byButton}) {
    SCOPED_TRACE(pdf.filename().string());
    ASSERT_EQ(PdfPageCount(pdf), 1);
    const GreyPage page = RasterizePdf(pdf, 100);
    int left = 0, top = 0, right = 0, bottom = 0;
    // Fails on a page with nothing dark. Otherwise it fills in the bounds of the drawing, and the
    // counted row runs through their middle.
    ASSERT_TRUE(page.DarkBox(left, top, right, bottom));
    // Across the middle of the drawing a row meets many lines.
    int runs = 0;
    const int row = (top + bottom) / 2;
    // Counts runs, not pixels: a run begins at a dark pixel whose left neighbour is not dark, or
    // at the left edge. Dark, dark, light, dark counts as 2, so a thick line still counts once.
    for (int x = left; x <= right; ++x)
      if (page.Dark(x, row) && (x == left || !page.Dark(x - 1, row))) ++runs;
    EXPECT_GE(runs, kSurfaceLinesAtLeast) << runs;
  }
}
