// The README's first design, step by step as a user takes it: a new
// design, two parts picked with the mouse in the design window (the second
// snapped to the first one's end), Weld All, Unfold All, Printer Setup to a
// PDF file and Print Pages, the patterns exported as DXF, and Save As. The
// files it leaves are read back: the PDF has the pages, the DXF reads
// clean, and the saved design opens again with its two linked parts.

#include "RoadFixture.h"
#include "duct/KelDuctMatchDialogForms.h"
#include "duct/KelDuctToolBarFrame.h"
#include "dxf/KelDXFCode.h"
#include "engine/KestCriterion.h"
#include "engine/KestDuct.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformStatusBar.h"
#include "platform/KelPlatformTextControls.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "patterns/KelPrintRangeDlg.h"
#include "ui/KelNumEdit.h"
#include "views/KelPagedCADPanel.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelPrinter.h"
#include "views/PdfReadBack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TklPlatformMenuItem* FirstDesignItem(TklPlatformComponent* frame, const char* name) {
  return dynamic_cast<TklPlatformMenuItem*>(frame->FindComponent(name));
}

// What a DXF file holds, read as its group-code / value pairs: every code
// line a code, the sections opened and closed in turn, the header's
// $INSUNITS, the entities of the ENTITIES section, and the EOF at its end.
struct FirstDesignDxf {
  bool Pairs = false;  // every pair read, EOF last, no section left open
  std::vector<std::string> Sections;
  int InsertUnits = -1;
  int Entities = 0;
};

FirstDesignDxf ReadFirstDesignDxf(const std::filesystem::path& file) {
  FirstDesignDxf read;
  std::ifstream in(file);
  std::string codeLine, value, section;
  bool open = false, ended = false, nextIsName = false, nextIsUnits = false;
  std::int32_t code = 0;
  // Lines end as the writer ends them, with or without a carriage return.
  const auto line = [&in](std::string& text) {
    if (!std::getline(in, text)) return false;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return true;
  };
  while (line(codeLine)) {
    if (ended && codeLine.empty()) continue;
    if (!TklDXFCode::ParseGroupCode(codeLine, code) || !line(value) || ended) return read;
    if (nextIsName && code == 2) {
      section = value;
      read.Sections.push_back(value);
    } else if (nextIsUnits && code == 70) {
      read.InsertUnits = std::stoi(value);
    } else if (code == 0 && value == "SECTION") {
      if (open) return read;
      open = true;
    } else if (code == 0 && value == "ENDSEC") {
      if (!open) return read;
      open = false;
      section.clear();
    } else if (code == 0 && value == "EOF") {
      ended = true;
    } else if (code == 0 && section == "ENTITIES") {
      ++read.Entities;
    }
    nextIsName = code == 0 && value == "SECTION";
    nextIsUnits = code == 9 && value == "$INSUNITS";
  }
  read.Pairs = ended && !open;
  return read;
}

}  // namespace

class FirstDesignRoads : public RoadTest {
 protected:
  ~FirstDesignRoads() override {
    TklPrinter::GetPrinter()->Platform().SetOutputFile("");
    TklPlatformModalDriver::Clear();
  }

  // The mouse moved to where the design window's view shows the design
  // point and its left button clicked there, as the view's panel hears it.
  static void ClickAt(TMDICADChild* window, const TqmPointRec& point) {
    // The main window active, as the window manager leaves it when a
    // dialog closes: a click into an inactive window only activates it.
    TklRoadProgram::Activate();
    TklPanelCADSystem* system = window->GetDesignPanel()->GetCADSystem();
    const Tqm2DPointRec device = system->GetView()->ProjectPoint(point);
    const int x = static_cast<int>(std::lround(device.X)), y = static_cast<int>(std::lround(device.Y));
    // The mouse comes from beside the point, as a hand moves it.
    system->Panel()->MouseMove(0, x + 3, y + 3);
    system->Panel()->MouseMove(0, x, y);
    SettleScreen();
    system->Panel()->MouseDown(TklMouseButton::Left, 0, x, y);
    system->Panel()->MouseUp(TklMouseButton::Left, 0, x, y);
    SettleScreen();
  }
  // File > New, "New 3D-CAD Design", "Open New Design" as offered.
  static TMDICADChild* NewDesign() {
    return OpenedBy([] {
      StartEntryNamed("New 3D-CAD Design");
      PressNextButton("OKButton");
      Main().New1->Click();
    });
  }
  // The Part Designer that opens on a new part: OK as it shows it.
  static void AcceptThePartDesigner() { PressNextButton("OKButton"); }

  // README steps 3 and 4 in the window: Action > Create Part and two
  // clicks; Create Part again, Snap Node, the first part's end clicked and
  // taken, a click where the second part ends, the designer accepted each
  // time, and the new part's match taken with Match >>.
  void MakeTwoLinkedParts(TMDICADChild* window) {
    TDuctToolBarFrame* duct = TDuctToolBarFrame::Instance();
    // 3. Action > Create Part: its start and its end picked in the view.
    const TqmPointRec start{500, 300, 0, 1}, corner{800, 300, 0, 1}, end{800, 1000, 0, 1};
    FirstDesignItem(duct, "CreatePart1")->Click();
    SettleScreen();
    ClickAt(window, start);
    AcceptThePartDesigner();
    ClickAt(window, corner);
    EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
    ASSERT_EQ(window->GetDesign()->PartCount(), 1);

    // 4. Create Part again, Snap Node, the first part's end clicked and taken,
    // then the second part's end.
    FirstDesignItem(duct, "CreatePart1")->Click();
    SettleScreen();
    FirstDesignItem(duct, "SnapNode1")->Click();
    SettleScreen();
    auto* first = dynamic_cast<CritereonTyp*>(window->GetDesign()->GetPart(1));
    ASSERT_NE(first, nullptr);
    const TqmXYZArray finish = first->GetFinishPoint();
    const TqmPointRec firstEnd{finish[0], finish[1], finish[2], 1};
    ClickAt(window, firstEnd);
    ClickAt(window, firstEnd);
    AcceptThePartDesigner();
    ClickAt(window, end);
    EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
    ASSERT_EQ(window->GetDesign()->PartCount(), 2);
    Assemblytyp* design = window->GetDesign();
    EXPECT_TRUE(design->ArePartsLinked(*design->GetPart(1), *design->GetPart(2)));
    // The new part's match waits in its bar, and the status bar says so;
    // Match >> takes the neighbour it offers, and the design is back to
    // selecting objects.
    auto* bar = dynamic_cast<TMatchOneDialogForm*>(Main().GetDockedDialog());
    ASSERT_NE(bar, nullptr) << Main().StatusBar->SimpleText();
    EXPECT_NE(Main().StatusBar->SimpleText().find("Match Object ["), std::string::npos)
        << Main().StatusBar->SimpleText();
    // The part it meets, chosen in the To: list as a user chooses it.
    TklPlatformComboBox* to = bar->ToComboBox();
    ASSERT_GE(to->Count(), 1);
    EXPECT_EQ(to->ItemIndex(), -1) << to->Item(to->ItemIndex());
    to->SetItemIndex(0);
    TklPlatformEventArgs args;
    if (TklPlatformEvent changed = to->Event("OnChange")) changed(to, args);
    ASSERT_TRUE(bar->MatchButton()->Enabled());
    bar->MatchButton()->Click();
    SettleScreen();
  }

  std::filesystem::path File(const char* name) const { return folder_.Path() / name; }

  TemporaryFolder folder_;
};

TEST_F(FirstDesignRoads, TheReadmesTenStepsMakeWeldUnfoldPrintExportAndSaveTwoLinkedParts) {
  // 2. File > New.
  TMDICADChild* window = NewDesign();
  ASSERT_TRUE(Shown(window));
  TDuctToolBarFrame* duct = TDuctToolBarFrame::Instance();
  ASSERT_EQ(window->GetComponentFrame(), duct);

  // 3. and 4. Two parts, the second snapped to the first one's end.
  MakeTwoLinkedParts(window);
  if (HasFatalFailure()) return;

  // 5. and 6. Action > Weld All, Action > Unfold All: the patterns on a
  // page of their own in the window.
  ASSERT_TRUE(FirstDesignItem(duct, "WeldAll")->Enabled());
  FirstDesignItem(duct, "WeldAll")->Click();
  SettleScreen();
  auto* ducts = dynamic_cast<Ductsetyp*>(window->GetDesign());
  ASSERT_NE(ducts, nullptr);
  EXPECT_TRUE(EveryDuctPartShows(ducts, DuctPartyp::kSolid));
  ASSERT_TRUE(FirstDesignItem(duct, "UnfoldAll")->Enabled());
  FirstDesignItem(duct, "UnfoldAll")->Click();
  SettleScreen();
  TPatternToolBarFrame* patterns = TPatternToolBarFrame::Instance();
  ASSERT_NE(window->GetActivePagePanel(), nullptr);
  EXPECT_EQ(window->GetActivePagePanel()->GetDesign()->PartCount(), 2);

  // 7. File > Printer Setup: a named PDF file; the pages rearranged.
  const std::filesystem::path pdf = File("first design.pdf");
  TklPlatformModalDriver::DriveNextPrinterSetup([&pdf](TklPlatformPrinterSetupDialog& dialog) {
    EXPECT_TRUE(dialog.ChooseDestination(TklPlatformPrinterSetupDialog::kPdfFile));
    dialog.EnterFileName(pdf.string());
    dialog.PressOk();
  });
  PressNextButton("Yes");
  FirstDesignItem(patterns, "PrinterSetup1")->Click();
  EXPECT_EQ(TklPlatformModalDriver::PendingPrinterSetupHooks(), 0);
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);

  // 8. File > Print Pages, from the first page to the last as offered.
  int lastPage = 0;
  TklPlatformModalDriver::DriveNextForm([&lastPage](TklPlatformForm& form) {
    auto& range = dynamic_cast<TklPrintRangeDlg&>(form);
    lastPage = std::stoi(range.ToEdit->Text());
    range.OKButton->Click();
  });
  FirstDesignItem(patterns, "PrintPages1")->Click();
  ASSERT_GT(lastPage, 1);
  EXPECT_EQ(PdfPageCount(pdf), lastPage);

  // 9. File > Export > DXF File > DXF Patterns.
  const std::filesystem::path dxf = File("first design.dxf");
  ChooseFile(dxf.string());
  FirstDesignItem(patterns, "DXFPatterns1")->Click();
  const FirstDesignDxf drawing = ReadFirstDesignDxf(dxf);
  EXPECT_TRUE(drawing.Pairs);
  EXPECT_TRUE(std::ranges::find(drawing.Sections, "HEADER") != drawing.Sections.end());
  EXPECT_TRUE(std::ranges::find(drawing.Sections, "ENTITIES") != drawing.Sections.end());
  EXPECT_EQ(drawing.InsertUnits, 4);  // millimetres, the design's unit
  EXPECT_GE(drawing.Entities, 2);

  // 10. The Design page again, File > Save As, a name without extension.
  window->GetPagedPanel()->SetActiveSheet(window->GetPagedPanel()->DesignSheet());
  SettleScreen();
  const std::filesystem::path saved = File("first design.k6z");
  ChooseFile(File("first design").string());
  FirstDesignItem(duct, "SaveAs1")->Click();
  ASSERT_TRUE(std::filesystem::exists(saved));
  CloseEveryWindow();

  // The saved design opens again with its two linked parts.
  TMDICADChild* reopened = OpenedBy([&saved] {
    StartEntryNamed("Open 3D-CAD Design");
    ChooseFile(saved.string());
    Main().Open1->Click();
  });
  ASSERT_TRUE(Shown(reopened));
  Assemblytyp* design = reopened->GetDesign();
  ASSERT_EQ(design->PartCount(), 2);
  EXPECT_TRUE(design->ArePartsLinked(*design->GetPart(1), *design->GetPart(2)));
  CloseEveryWindow();
  EXPECT_TRUE(DocumentAreaIsEmpty());
}

// The two linked parts cut from the Edit menu, on a real window system,
// come back together with Undo: the cut is recorded before Undo steps back,
// even when no update of the operations recorded it first.
TEST_F(FirstDesignRoads, CutPartsOfTwoLinkedPartsIsUndoneWhole) {
  TMDICADChild* window = NewDesign();
  ASSERT_TRUE(Shown(window));
  MakeTwoLinkedParts(window);
  if (HasFatalFailure()) return;
  TDuctToolBarFrame* duct = TDuctToolBarFrame::Instance();
  Assemblytyp* design = window->GetDesign();

  // Edit > Select All, Edit > Cut Parts, Edit > Undo, as a user chooses them.
  for (const char* name : {"SelectAll1", "CutSelected1"}) {
    ASSERT_TRUE(FirstDesignItem(duct, name)->Enabled()) << name;
    FirstDesignItem(duct, name)->Click();
    SettleScreen();
  }
  ASSERT_EQ(design->PartCount(), 0);
  ASSERT_TRUE(FirstDesignItem(duct, "Undo1")->Enabled());
  FirstDesignItem(duct, "Undo1")->Click();
  SettleScreen();
  design = window->GetDesign();
  ASSERT_EQ(design->PartCount(), 2);
  EXPECT_TRUE(design->ArePartsLinked(*design->GetPart(1), *design->GetPart(2)));
  // Redo cuts them again.
  ASSERT_TRUE(FirstDesignItem(duct, "Redo1")->Enabled());
  FirstDesignItem(duct, "Redo1")->Click();
  SettleScreen();
  EXPECT_EQ(window->GetDesign()->PartCount(), 0);
  CloseEveryWindow();
}
