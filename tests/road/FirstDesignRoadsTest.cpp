// The README's first design, step by step as a user takes it: a new
// design, two parts picked with the mouse in the design window (the second
// snapped to the first one's end), Weld All, Unfold All, Printer Setup to a
// PDF file and Print Pages, the patterns exported as DXF, and Save As. The
// files it leaves are read back: the PDF has the pages, the DXF reads
// clean, and the saved design opens again with its two linked parts. What
// the README quotes at each step (the dialogs' titles, their buttons and
// labels, the menu items on the page where the step is taken, the pages'
// names, the match bar and the status bar) is checked as Qt shows it.

#include "RoadFixture.h"
#include "common/ShownMenuEntry.h"
#include "duct/KelDuctMatchDialogForms.h"
#include "duct/KelDuctToolBarFrame.h"
#include "dxf/KelDXFCode.h"
#include "engine/KestCriterion.h"
#include "engine/KestDuct.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "patterns/KelPrintRangeDlg.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformStatusBar.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelNumEdit.h"
#include "ui/KelStartupOptionsForm.h"
#include "views/KelPagedCADPanel.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelPrinter.h"
#include "views/PdfReadBack.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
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


// The text a button shows.
std::string ButtonText(const TklPlatformButton* button) {
  const auto* shown = qobject_cast<const QAbstractButton*>(button->Widget());
  return shown ? ShownText(shown->text()) : std::string("(no button)");
}

// What a window shows: its title, and the texts of its shown labels,
// buttons, group boxes, tabs, lists, drop-down lists and fields.
struct ShownWindow {
  bool Visible = false;
  std::string Title;
  std::set<std::string> Texts;
  bool Shows(const std::string& text) const { return Texts.count(text) == 1; }
};

void CollectShownTexts(const QWidget* widget, const QWidget* window, std::set<std::string>& texts) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) texts.insert(ShownText(label->text()));
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts.insert(ShownText(button->text()));
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) texts.insert(ShownText(group->title()));
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) texts.insert(edit->text().toStdString());
  if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
    for (int i = 0; i < tabs->count(); ++i) texts.insert(ShownText(tabs->tabText(i)));
  if (const auto* list = qobject_cast<const QListWidget*>(widget))
    for (int i = 0; i < list->count(); ++i) texts.insert(list->item(i)->text().toStdString());
  if (const auto* combo = qobject_cast<const QComboBox*>(widget))
    for (int i = 0; i < combo->count(); ++i) texts.insert(combo->itemText(i).toStdString());
  for (const QObject* child : widget->children())
    if (const auto* shown = qobject_cast<const QWidget*>(child); shown && shown->isVisibleTo(window))
      CollectShownTexts(shown, window, texts);
}

ShownWindow WhatShows(const QWidget* widget) {
  ShownWindow shown;
  if (!widget) return shown;
  const QWidget* window = widget->window();
  shown.Visible = window->isVisible();
  shown.Title = window->windowTitle().toStdString();
  CollectShownTexts(window, window, shown.Texts);
  return shown;
}

// The next modal form: what it shows kept, and the text of its button of
// that name, then that button pressed.
struct ShownDialog {
  ShownWindow Window;
  std::string Pressed = "(never shown)";
};

std::shared_ptr<ShownDialog> ShowsAndPresses(const char* button,
                                             std::function<void(TklPlatformForm&)> before = {}) {
  auto shown = std::make_shared<ShownDialog>();
  TklPlatformModalDriver::DriveNextForm([shown, button, before](TklPlatformForm& form) {
    if (before) before(form);
    shown->Window = WhatShows(form.Widget());
    auto* pressed = dynamic_cast<TklPlatformButton*>(form.FindComponent(button));
    if (!pressed) return;
    shown->Pressed = ButtonText(pressed);
    pressed->Click();
  });
  return shown;
}

// The next Start dialog: what it shows kept, then the line of that name on
// its first tab chosen and its start button pressed.
std::shared_ptr<ShownDialog> StartShownEntry(const std::string& name) {
  return ShowsAndPresses("StartButton", [name](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TStartOperationDlg&>(form);
    TklPlatformListBox* list = dialog.ListOfTab(0);
    for (int i = 0; i < list->Count(); ++i)
      if (list->Item(i) == name) list->SetItemIndex(i);
    dialog.ShowEntry(dialog.CurrentEntry(), dialog.CurrentCategory());
  });
}

// The pages of a design window as its tabs show them, and the one in front.
struct ShownPages {
  std::vector<std::string> Names;
  std::string Front;
};

ShownPages PagesOf(TMDICADChild* window) {
  ShownPages pages;
  const auto* tabs = qobject_cast<const QTabWidget*>(window->GetPagedPanel()->PageControl()->Widget());
  if (!tabs || !tabs->isVisible()) return pages;
  for (int i = 0; i < tabs->count(); ++i) pages.Names.push_back(ShownText(tabs->tabText(i)));
  if (tabs->currentIndex() >= 0) pages.Front = ShownText(tabs->tabText(tabs->currentIndex()));
  return pages;
}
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
    WaitUntilInFront(window);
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
  // The window manager hands the main window the keyboard in its own time,
  // and the document area tells its child it is in front only then: the
  // window's menus and clicks act once it has been told.
  static void WaitUntilInFront(TMDICADChild* window) {
    TklRoadProgram::Activate();
    EXPECT_TRUE(Eventually([window] {
      return TklPlatformMDIArea::IsInFront(window) ? ::testing::AssertionSuccess()
                                                    : ::testing::AssertionFailure() << "the design window is not in front";
    }));
  }
  // The item the README names by its menu path is the one the main
  // window's menu bar shows there, on the page in front.
  static void ExpectMenuShows(const std::vector<std::string>& path, TklPlatformMenuItem* item) {
    std::string named;
    for (const std::string& step : path) named += (named.empty() ? "" : " > ") + step;
    ASSERT_NE(item, nullptr) << named;
    EXPECT_EQ(ShownMenuEntry(Main(), path), item->Action()) << named << " is not shown there";
  }

  // README step 2: File > New; the "New" dialog, "New 3D-CAD Design" and
  // its New button; "Open New Design" with its fields, and OK.
  static TMDICADChild* NewDesign() {
    ExpectMenuShows({"File", "New"}, Main().New1);
    std::shared_ptr<ShownDialog> start, space;
    TMDICADChild* window = OpenedBy([&start, &space] {
      start = StartShownEntry("New 3D-CAD Design");
      space = ShowsAndPresses("OKButton");
      Main().New1->Click();
    });
    EXPECT_TRUE(start->Window.Visible);
    EXPECT_EQ(start->Window.Title, "New");
    EXPECT_TRUE(start->Window.Shows("New 3D-CAD Design"));
    EXPECT_EQ(start->Pressed, "New");
    EXPECT_TRUE(space->Window.Visible);
    EXPECT_EQ(space->Window.Title, "Open New Design");
    for (const char* text : {"Design Units", "Design Space", "Length (X)", "Width (Y)", "Height (Z)", "Default Diameter"})
      EXPECT_TRUE(space->Window.Shows(text)) << text;
    EXPECT_EQ(space->Pressed, "OK");
    return window;
  }

  // The Part Designer that opens on a new part: its title, the part's name
  // and, for a part that meets another, Match Part chosen; OK pressed.
  static std::shared_ptr<ShownDialog> AcceptThePartDesigner(std::shared_ptr<bool> matchPartChosen = nullptr) {
    return ShowsAndPresses("OKButton", [matchPartChosen](TklPlatformForm& form) {
      if (!matchPartChosen) return;
      for (const QAbstractButton* choice : form.Widget()->findChildren<QAbstractButton*>())
        if (ShownText(choice->text()) == "Match Part") *matchPartChosen = choice->isChecked();
    });
  }
  static void ExpectThePartDesignerShowed(const ShownDialog& designer, const char* part) {
    EXPECT_TRUE(designer.Window.Visible);
    EXPECT_EQ(designer.Window.Title, "Part Designer");
    EXPECT_TRUE(designer.Window.Shows(part)) << part;
    EXPECT_EQ(designer.Pressed, "OK");
  }

  // README steps 3 and 4 in the window: Action > Create Part... and two
  // clicks; Create Part... again, Action > Snap Node, the first part's end
  // clicked and taken, a click where the second part ends, the designer
  // accepted each time, and the new part's match taken with the bar's
  // flashing button.
  void MakeTwoLinkedParts(TMDICADChild* window) {
    TDuctToolBarFrame* duct = TDuctToolBarFrame::Instance();
    WaitUntilInFront(window);
    // 3. Action > Create Part...: its start and its end picked in the view.
    const TqmPointRec start{500, 300, 0, 1}, corner{800, 300, 0, 1}, end{800, 1000, 0, 1};
    ExpectMenuShows({"Action", "Create Part..."}, FirstDesignItem(duct, "CreatePart1"));
    FirstDesignItem(duct, "CreatePart1")->Click();
    SettleScreen();
    ClickAt(window, start);
    const std::shared_ptr<ShownDialog> firstDesigner = AcceptThePartDesigner();
    ClickAt(window, corner);
    EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
    ASSERT_EQ(window->GetDesign()->PartCount(), 1);
    ExpectThePartDesignerShowed(*firstDesigner, "Part-1");

    // 4. Create Part... again, Snap Node, the first part's end clicked and
    // taken, then the second part's end.
    FirstDesignItem(duct, "CreatePart1")->Click();
    SettleScreen();
    ExpectMenuShows({"Action", "Snap Node"}, FirstDesignItem(duct, "SnapNode1"));
    FirstDesignItem(duct, "SnapNode1")->Click();
    SettleScreen();
    auto* first = dynamic_cast<CritereonTyp*>(window->GetDesign()->GetPart(1));
    ASSERT_NE(first, nullptr);
    const TqmXYZArray finish = first->GetFinishPoint();
    const TqmPointRec firstEnd{finish[0], finish[1], finish[2], 1};
    ClickAt(window, firstEnd);
    ClickAt(window, firstEnd);
    auto matchPartChosen = std::make_shared<bool>(false);
    const std::shared_ptr<ShownDialog> secondDesigner = AcceptThePartDesigner(matchPartChosen);
    ClickAt(window, end);
    EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
    ASSERT_EQ(window->GetDesign()->PartCount(), 2);
    ExpectThePartDesignerShowed(*secondDesigner, "Part-2");
    EXPECT_TRUE(*matchPartChosen);
    Assemblytyp* design = window->GetDesign();
    EXPECT_TRUE(design->ArePartsLinked(*design->GetPart(1), *design->GetPart(2)));
    // The new part's match waits in its bar, and the status bar says so;
    // the bar's flashing button takes the neighbour chosen in To:, and the
    // design is back to selecting objects.
    auto* bar = dynamic_cast<TMatchOneDialogForm*>(Main().GetDockedDialog());
    ASSERT_NE(bar, nullptr) << Main().StatusBar->SimpleText();
    EXPECT_EQ(Main().StatusBar->SimpleText(), "Match Object [Object-2]");
    const ShownWindow docked = WhatShows(bar->Widget());
    for (const char* text : {"To:", "And:", "Displace", "Section", "Object-1"})
      EXPECT_TRUE(docked.Shows(text)) << text;
    // The button flashes between its two texts on the bar's timer.
    std::set<std::string> flashed;
    for (int tick = 0; tick < 3; ++tick) {
      EXPECT_TRUE(bar->MatchButton()->Widget()->isVisible());
      flashed.insert(ButtonText(bar->MatchButton()));
      bar->FlashMatchButton();
    }
    EXPECT_EQ(flashed, (std::set<std::string>{"Match >>", ">>"}));
    // The part it meets, chosen in the To: list as a user chooses it.
    TklPlatformComboBox* to = bar->ToComboBox();
    ASSERT_GE(to->Count(), 1);
    EXPECT_EQ(to->ItemIndex(), -1) << to->Item(to->ItemIndex());
    EXPECT_EQ(to->Item(0), "Object-1");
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
  // 1. The Startup Options dialog as a first start shows it.
  {
    std::unique_ptr<TStartupOptionsForm> startup(TklMessengerForm::Create<TStartupOptionsForm>(nullptr));
    EXPECT_EQ(startup->Widget()->windowTitle().toStdString(), "Arclume Pro - Startup Options");
    EXPECT_EQ(ButtonText(startup->OKButton), "OK");
    EXPECT_EQ(ShownText(startup->LanguageLabel->Widget()->property("text").toString()), "Language");
    EXPECT_EQ(ShownText(startup->DesignUnitsLabel->Widget()->property("text").toString()), "Design Units");
  }

  // 2. File > New: the window opens on its Design page.
  TMDICADChild* window = NewDesign();
  ASSERT_TRUE(Shown(window));
  TDuctToolBarFrame* duct = TDuctToolBarFrame::Instance();
  ASSERT_EQ(window->GetComponentFrame(), duct);
  EXPECT_EQ(PagesOf(window).Front, "Design");

  // 3. and 4. Two parts, the second snapped to the first one's end.
  MakeTwoLinkedParts(window);
  if (HasFatalFailure()) return;

  // 5. and 6. Action > Weld All, Action > Unfold All: the patterns on a
  // page of their own in the window, "Unfold1" beside "Design" and "Solid".
  ExpectMenuShows({"Action", "Weld All"}, FirstDesignItem(duct, "WeldAll"));
  ASSERT_TRUE(FirstDesignItem(duct, "WeldAll")->Enabled());
  FirstDesignItem(duct, "WeldAll")->Click();
  SettleScreen();
  auto* ducts = dynamic_cast<Ductsetyp*>(window->GetDesign());
  ASSERT_NE(ducts, nullptr);
  EXPECT_TRUE(EveryDuctPartShows(ducts, DuctPartyp::kSolid));
  ExpectMenuShows({"Action", "Unfold All"}, FirstDesignItem(duct, "UnfoldAll"));
  ASSERT_TRUE(FirstDesignItem(duct, "UnfoldAll")->Enabled());
  FirstDesignItem(duct, "UnfoldAll")->Click();
  SettleScreen();
  TPatternToolBarFrame* patterns = TPatternToolBarFrame::Instance();
  ASSERT_NE(window->GetActivePagePanel(), nullptr);
  EXPECT_EQ(window->GetActivePagePanel()->GetDesign()->PartCount(), 2);
  const ShownPages pages = PagesOf(window);
  EXPECT_EQ(pages.Names, (std::vector<std::string>{"Design", "Solid", "Unfold1"}));
  EXPECT_EQ(pages.Front, "Unfold1");

  // 7. On the Unfold1 page, File > Printer Setup: a named PDF file; the
  // pages rearranged. The Design page names the same dialog Print Setup...
  const std::filesystem::path pdf = File("first design.pdf");
  ShownWindow setup;
  TklPlatformModalDriver::DriveNextPrinterSetup([&pdf, &setup](TklPlatformPrinterSetupDialog& dialog) {
    setup = WhatShows(static_cast<QWidget*>(dialog.Widget()));
    EXPECT_TRUE(dialog.ChooseDestination(TklPlatformPrinterSetupDialog::kPdfFile));
    dialog.EnterFileName(pdf.string());
    dialog.PressOk();
  });
  const std::shared_ptr<ShownDialog> arrange = ShowsAndPresses("Yes");
  ExpectMenuShows({"File", "Printer Setup"}, FirstDesignItem(patterns, "PrinterSetup1"));
  FirstDesignItem(patterns, "PrinterSetup1")->Click();
  EXPECT_EQ(TklPlatformModalDriver::PendingPrinterSetupHooks(), 0);
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_TRUE(setup.Visible);
  EXPECT_EQ(setup.Title, "Printer Setup");
  for (const char* text : {"Printer:", "PDF File", "PDF File:"}) EXPECT_TRUE(setup.Shows(text)) << text;
  EXPECT_TRUE(arrange->Window.Visible);
  EXPECT_TRUE(arrange->Window.Shows("Reset and arrange all printer page sizes?"));
  EXPECT_EQ(arrange->Pressed, "Yes");

  // 8. File > Print Pages, from the first page to the last as offered.
  int lastPage = 0;
  ShownWindow range;
  TklPlatformModalDriver::DriveNextForm([&lastPage, &range](TklPlatformForm& form) {
    range = WhatShows(form.Widget());
    auto& dialog = dynamic_cast<TklPrintRangeDlg&>(form);
    EXPECT_EQ(dialog.FromEdit->Text(), "1");
    lastPage = std::stoi(dialog.ToEdit->Text());
    EXPECT_EQ(ButtonText(dialog.OKButton), "OK");
    dialog.OKButton->Click();
  });
  ExpectMenuShows({"File", "Print Pages"}, FirstDesignItem(patterns, "PrintPages1"));
  FirstDesignItem(patterns, "PrintPages1")->Click();
  ASSERT_GT(lastPage, 1);
  EXPECT_EQ(PdfPageCount(pdf), lastPage);
  EXPECT_EQ(range.Title, "Print Pages");
  for (const char* text : {"From", "To"}) EXPECT_TRUE(range.Shows(text)) << text;

  // 9. File > Export > DXF File > DXF Patterns.
  const std::filesystem::path dxf = File("first design.dxf");
  ChooseFile(dxf.string());
  ExpectMenuShows({"File", "Export", "DXF File", "DXF Patterns"}, FirstDesignItem(patterns, "DXFPatterns1"));
  FirstDesignItem(patterns, "DXFPatterns1")->Click();
  const FirstDesignDxf drawing = ReadFirstDesignDxf(dxf);
  EXPECT_TRUE(drawing.Pairs);
  EXPECT_TRUE(std::ranges::find(drawing.Sections, "HEADER") != drawing.Sections.end());
  EXPECT_TRUE(std::ranges::find(drawing.Sections, "ENTITIES") != drawing.Sections.end());
  EXPECT_EQ(drawing.InsertUnits, 4);  // millimetres, the design's unit
  EXPECT_GE(drawing.Entities, 2);

  // 10. The Design page again, File > Save As..., a name without
  // extension; its File menu also shows Print Setup... and Open....
  window->GetPagedPanel()->SetActiveSheet(window->GetPagedPanel()->DesignSheet());
  SettleScreen();
  EXPECT_EQ(PagesOf(window).Front, "Design");
  ExpectMenuShows({"File", "Print Setup..."}, FirstDesignItem(duct, "PrintSetup1"));
  ExpectMenuShows({"File", "Open..."}, FirstDesignItem(duct, "Open1"));
  const std::filesystem::path saved = File("first design.k6z");
  ChooseFile(File("first design").string());
  ExpectMenuShows({"File", "Save As..."}, FirstDesignItem(duct, "SaveAs1"));
  FirstDesignItem(duct, "SaveAs1")->Click();
  ASSERT_TRUE(std::filesystem::exists(saved));
  CloseEveryWindow();

  // The saved design opens again with its two linked parts, through the
  // "Open" dialog's "Open 3D-CAD Design" and its Open button.
  std::shared_ptr<ShownDialog> open;
  TMDICADChild* reopened = OpenedBy([&saved, &open] {
    open = StartShownEntry("Open 3D-CAD Design");
    ChooseFile(saved.string());
    Main().Open1->Click();
  });
  EXPECT_EQ(open->Window.Title, "Open");
  EXPECT_TRUE(open->Window.Shows("Open 3D-CAD Design"));
  EXPECT_EQ(open->Pressed, "Open");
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

}  // namespace
