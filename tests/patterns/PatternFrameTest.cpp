/*
 * Works the pattern frame through its menu items, over a shown main window and a layout of two
 * rectangles in a child window. Dialogs are modal, so a test queues its file names and button
 * answers before the click that opens them and looks at the question texts and files afterwards.
 * Form hooks and file dialog hooks are counted apart; a count of zero at the end shows that the
 * queued answers were used. A changed selection reaches the menu items through an update of the
 * window's panel operations.
 */
#include "LayoutTestParts.h"
#include "OpenedOptionsPage.h"
#include "ShownMainWindow.h"
#include "common/EzdxfReadBack.h"
#include "common/ModuleEnvironment.h"
#include "common/ProgramFolderAt.h"
#include "engine/KestPattern.h"
#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileGlobals.h"
#include "model/KestParts.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformToolButton.h"
#include "patterns/KelLayoutDesignManager.h"
#include "patterns/KelMDILayoutChild.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "ui/KelMessageDialog.h"
#include "drawing/KelView.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelPrintPagesIcon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// A file that cannot be opened reads as empty, so a test for bytes that are not empty also proves
// that the file is there.
std::string PatternFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The next question answered with the button; its text kept.
std::shared_ptr<std::string> AnswerNextQuestion(const char* button) {
  // Shared between the hook, which runs after this function has returned, and the caller, who
  // reads the text after the click. If no question comes, the starting text stays and shows up in
  // the failure message.
  auto text = std::make_shared<std::string>("(none asked)");
  TklPlatformModalDriver::DriveNextForm([text, button](TklPlatformForm& form) {
    *text = static_cast<TklMessageForm&>(form).ClipboardText();
    // The button is found by its component name, such as "Yes", "No" or "OK".
    dynamic_cast<TklPlatformButton*>(form.FindComponent(button))->Click();
  });
  return text;
}

void ChooseFileInNextDialog(const std::filesystem::path& file) {
  // The path is captured by copy, since the dialog opens later than this call.
  TklPlatformModalDriver::DriveNextFileDialog([file](TklPlatformFileDialog& dialog) {
    dialog.EnterFileName(file.string());
    dialog.PressOk();
  });
}

}  // namespace

// The main window and a layout of two rectangles opened by the pattern frame.
class PatternFrameTest : public ::testing::Test {
 protected:
  PatternFrameTest() : main_(0) {
    auto* layout = new LayoutAssemblytyp;
    // Part 1 covers x 0 to 10 and part 2 x 20 to 25. The tests rely on this order and these
    // places, for instance when they expect x = 20 in the second entity.
    layout->AddPart(std::make_unique<LayoutRectangle>(0, 0, 10, 10));
    layout->AddPart(std::make_unique<LayoutRectangle>(20, 0, 5, 5));
    window_ = Frame()->CreateDesignWindow(layout);
    Activate();
  }
  // The driver is shared by all tests, so a hook left over from one that failed early could answer
  // a dialog of the next.
  ~PatternFrameTest() override { TklPlatformModalDriver::Clear(); }
  static TPatternToolBarFrame* Frame() { return TPatternToolBarFrame::Instance(); }
  // Gives null for a control that is not a menu item; tool buttons need a cast of their own.
  static TklPlatformMenuItem* Item(const std::string& name) {
    return dynamic_cast<TklPlatformMenuItem*>(Frame()->Control(name));
  }
  void Activate() {
    TklMainUtility::Instance()->SetActiveChild(window_);
    window_->UpdatePanelOperations();
  }
  LayoutAssemblytyp& Layout() const { return *dynamic_cast<LayoutAssemblytyp*>(window_->GetDesign()); }
  // Sets the selection on the design manager directly, with part indexes from 1. The update
  // afterwards lets the menu items take on their new enabled state.
  void Select(std::initializer_list<int> indexes) {
    TklParts parts;
    for (int i : indexes) parts.AddPart(Layout().GetPart(i));
    window_->GetDesignManager()->SetSelectedParts(parts);
    window_->UpdatePanelOperations();
  }

  // Declared first, so the main window exists before the constructor's body opens the layout
  // window and outlasts the other members.
  ShownMainWindow main_;
  // A plain pointer that the fixture does not delete.
  TMDICADChild* window_ = nullptr;
  TemporaryFolder folder_;
};

TEST_F(PatternFrameTest, ALayoutOfItsOwnIsPatternOneOfNothingAndClosingAsksToExitTheLayout) {
  ASSERT_NE(dynamic_cast<TMDILayoutChild*>(window_), nullptr);
  EXPECT_EQ(window_->Caption(), "Pattern: 1 of []");
  EXPECT_EQ(window_->GetPagedPanel(), nullptr);
  EXPECT_EQ(window_->GetComponentFrame(), Frame());
  EXPECT_NE(dynamic_cast<TklLayoutDesignManager*>(window_->GetDesignManager()), nullptr);
  EXPECT_EQ(main_.Form->Menu(), Frame()->LayoutMenu);
  ASSERT_NE(Frame()->GetPrintPagesIcon(), nullptr);

  // Answered with No, the window must stay open with its layout, which is why it can still be used
  // and closed a second time.
  auto no = AnswerNextQuestion("No");
  window_->Close();
  EXPECT_NE(no->find("Exit the Layout<Pattern: 1 of []>?"), std::string::npos) << *no;
  EXPECT_EQ(window_->GetDesign()->PartCount(), 2);
  // Nothing asks to save a layout.
  AnswerNextQuestion("Yes");
  // The window is not touched after this close. The count below shows that the exit question took
  // the Yes.
  window_->Close();
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

TEST_F(PatternFrameTest, MovingAndDuplicatingWaitForASelectionAndTheUnwiredItemsStayHidden) {
  for (const char* name : {"MoveSelected1", "DuplicateSelected1", "DXFPatternsSelected1"})
    EXPECT_FALSE(Item(name)->Enabled()) << name;
  // A tool button, so Item() would give null for it.
  EXPECT_FALSE(dynamic_cast<TklPlatformToolButton*>(Frame()->Control("DuplicateToolButton"))->Enabled());
  // The view's popup menu offers deleting the selected parts.
  EXPECT_EQ(window_->GetDesignPanel()->GetCADSystem()->GetPopupMenu(), Frame()->MultipleSelectedPopupMenu);
  EXPECT_FALSE(Item("DeleteSelected2")->Enabled());
  Select({1});
  EXPECT_TRUE(Item("DeleteSelected2")->Enabled());
  for (const char* name : {"MoveSelected1", "DuplicateSelected1", "DXFPatternsSelected1"})
    EXPECT_TRUE(Item(name)->Enabled()) << name;
  for (const char* name : {"Save1", "SaveAs1", "Colors1", "Test1", "CNC1", "Refresh1"})
    EXPECT_FALSE(Item(name)->Visible()) << name;
  for (const char* name : {"DXFPatterns1", "XYCoordinates1", "ExporttoCAD1", "ZoomPages1", "MoveSelected1",
                           "XYCoordinatestoTranscript1", "ReporttoTranscript1", "DXFOptions1", "ZoomOptions1",
                           "Lines1", "LayoutOptions1", "Options1"})
    EXPECT_TRUE(Item(name)->Visible()) << name;

  // The toolbar items show and hide their bars.
  TklPlatformMenuItem* part = Item("PartToolbarMenuItem");
  // The first click hides the bar and the second shows it again, so the bar has to start out
  // visible.
  part->Click();
  EXPECT_FALSE(Frame()->PartToolBar->Visible());
  part->Click();
  EXPECT_TRUE(Frame()->PartToolBar->Visible());
}

// Item is the control name of the menu item to click, File the name to save under.
struct SaveDialogCase {
  const char* Item;
  const char* File;
};

TEST_F(PatternFrameTest, ChoosingAnExistingFileAsksBeforeWritingOverItAndNoWritesNothing) {
  for (const SaveDialogCase& c : {SaveDialogCase{"DXFPatterns1", "layout.dxf"}, {"XYCoordinates1", "layout.txt"}}) {
    SCOPED_TRACE(c.Item);
    const std::filesystem::path file = folder_.Path() / c.File;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // export looks at the file.
    std::ofstream(file) << "kept";
    ChooseFileInNextDialog(file);
    // One click meets two dialogs, first the file dialog and then the question, so both hooks are
    // queued before it.
    auto no = AnswerNextQuestion("No");
    Item(c.Item)->Click();
    EXPECT_NE(no->find("File <" + file.string() + "> already exists. Overwrite file?"), std::string::npos) << *no;
    EXPECT_EQ(PatternFileBytes(file), "kept");
    ChooseFileInNextDialog(file);
    AnswerNextQuestion("Yes");
    Item(c.Item)->Click();
    // Shows only that the old text is gone; what the drawing holds is checked after the loop.
    EXPECT_NE(PatternFileBytes(file), "kept");
  }
  // The patterns as laid out, read back by an independent reader.
  const EzdxfDrawing read = ReadWithEzdxf(folder_.Path() / "layout.dxf");
  ASSERT_EQ(read.Error, "");
  ASSERT_EQ(read.Entities.size(), 2u);
  EXPECT_TRUE(read.Entities[1].Closed);
  // Entities follow the order of the parts: the second one starts at the corner of part 2, x = 20.
  EXPECT_NEAR(read.Entities[1].Coordinates[0], 20, 1e-9);
  // A new file is written without a question.
  const std::filesystem::path fresh = folder_.Path() / "fresh.txt";
  ChooseFileInNextDialog(fresh);
  Item("XYCoordinates1")->Click();
  // Both rounds queued a No and a Yes; none is left, so the overwrite question came every time.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  // Position 0 makes this a test of the beginning: the first line is the name of part 1, ended by
  // CR LF.
  EXPECT_EQ(PatternFileBytes(fresh).rfind(Layout().GetPart(1)->GetName() + "\r\n", 0), 0u);
}

// The exports never write into the program's Library: a file named there
// is refused with the reason, the save dialog comes back, and the file is
// written where the user names next; what the Library holds keeps its bytes.
TEST_F(PatternFrameTest, AnExportNamedIntoTheLibraryIsRefusedAndTheUserChoosesAnotherPlace) {
  // With the program folder set to the temporary one, the Library made below counts as the
  // program's own.
  ProgramFolderAt program(folder_.Path().string());
  ASSERT_TRUE(program.Moved());
  // A folder below Library, to show that the refusal reaches deeper than its top level.
  const std::filesystem::path library = folder_.Path() / "Library" / "Designs";
  std::filesystem::create_directories(library);
  for (const SaveDialogCase& c : {SaveDialogCase{"DXFPatterns1", "layout.dxf"}, {"XYCoordinates1", "layout.txt"}}) {
    SCOPED_TRACE(c.Item);
    const std::filesystem::path shipped = library / c.File;
    std::ofstream(shipped) << "shipped";
    // One click goes through all three hooks: the first file dialog names the Library file, OK
    // closes the refusal, and the dialog that comes back takes the second name. The Library file
    // exists already, yet the first message is the refusal and not the overwrite question.
    ChooseFileInNextDialog(shipped);
    auto refused = AnswerNextQuestion("OK");
    const std::filesystem::path elsewhere = folder_.Path() / c.File;
    ChooseFileInNextDialog(elsewhere);
    Item(c.Item)->Click();
    EXPECT_NE(refused->find("File <" + shipped.string() + "> lies in the program's Library folder"),
              std::string::npos)
        << *refused;
    EXPECT_EQ(PatternFileBytes(shipped), "shipped");
    // This file did not exist before, so no question about overwriting comes up and no answer is
    // queued for one.
    EXPECT_FALSE(PatternFileBytes(elsewhere).empty());
  }
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  // Nothing left here means that the save dialog did open a second time.
  EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0);
}

// An export that cannot write its file: the message names the file and the
// system's reason, and nothing is written.
TEST_F(PatternFrameTest, AFailedExportNamesTheFileAndWhy) {
  // An ordinary file that two of the cases use as if it were a folder, which the system answers
  // with "Not a directory". The third case names a folder that does not exist.
  const std::filesystem::path plain = folder_.Path() / "plain.txt";
  std::ofstream(plain) << "a file, not a folder";
  // DXFPatternsSelected1 is disabled without a selection.
  Select({2});
  const struct {
    const char* item;
    std::filesystem::path file;
    const char* why;
  } cases[] = {
      {"DXFPatterns1", folder_.Path() / "missing" / "layout.dxf", "No such file or directory"},
      {"DXFPatternsSelected1", plain / "selected.dxf", "Not a directory"},
      {"XYCoordinates1", plain / "layout.txt", "Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ChooseFileInNextDialog(c.file);
    auto failure = AnswerNextQuestion("OK");
    Item(c.item)->Click();
    // The message has two lines: the frame's own with the file name, then the reason the export
    // gave, which names the file again.
    EXPECT_NE(failure->find("Failed to save file <" + c.file.string() + ">\nCannot write \"" + c.file.string() +
                            "\": " + c.why + "."),
              std::string::npos)
        << *failure;
    EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  }
  // A failed export leaves no trace: no folder created, the plain file unchanged and the layout
  // still with its two parts.
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "missing"));
  EXPECT_EQ(PatternFileBytes(plain), "a file, not a folder");
  EXPECT_EQ(Layout().PartCount(), 2);
}

TEST_F(PatternFrameTest, ThePageGridCoversTheLayoutAsItGrows) {
  TklPrintPagesIcon* grid = Frame()->GetPrintPagesIcon();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->PagesHigh(), 1);
  EXPECT_EQ(grid->PagesWide(), 1);
  // Read from the grid, so the test holds for any page size. Page height runs along X and page
  // width along Y: the new rectangle ends at x = 2h + 0.5h = 2.5h, which takes 3 pages, and at y =
  // 0.5w, which takes 1.
  const double h = grid->PageHeight(), w = grid->PageWidth();
  // Extents ending at 2.5 page heights and half a page width.
  Layout().AddPart(std::make_unique<LayoutRectangle>(2 * h, 0, 0.5 * h, 0.5 * w));
  // The grid is asked for its new counts after the view has been refreshed.
  Frame()->RefreshDesignView();
  EXPECT_EQ(grid->PagesHigh(), 3);
  EXPECT_EQ(grid->PagesWide(), 1);
  EXPECT_EQ(grid->PageCount(), 3);
}

TEST_F(PatternFrameTest, ZoomPagesShowsTheWholePageGridZoomExtentsTheLayoutOnly) {
  TklView* view = window_->GetDesignPanel()->GetCADSystem()->GetView();
  TklPrintPagesIcon* grid = Frame()->GetPrintPagesIcon();
  ASSERT_NE(grid, nullptr);
  TqmExtentsBoxRec box;
  grid->AddGridExtents(box);
  // Projects a model point to device coordinates and compares it with the view's area, allowing
  // one unit on every side for rounding. The view is asked at each call, so the same check serves
  // before and after a zoom.
  const auto inView = [view](const TqmPointRec& p) {
    const TklDeviceRectRec area = view->GetDeviceExtents();
    const Tqm2DPointRec at = view->ProjectPoint(p);
    return at.X >= area.X1 - 1 && at.X <= area.X2 + 1 && at.Y >= area.Y1 - 1 && at.Y <= area.Y2 + 1;
  };
  // In a view without width the checks below would mean nothing.
  ASSERT_GT(view->GetDeviceExtents().Width(), 0);
  // Zooming to the layout first puts the grid's far corner out of view, so that ZoomPages1 has to
  // change the view to pass.
  Item("ZoomExtents1")->Click();
  // The two rectangles span 25 by 10; the grid's far corner lies far off.
  EXPECT_FALSE(inView(box.Max));
  Item("ZoomPages1")->Click();
  EXPECT_TRUE(inView(box.Min));
  EXPECT_TRUE(inView(box.Max));
}

TEST_F(PatternFrameTest, EachOptionItemOpensItsPageAndOptionsKeepsTheLastTab) {
  EXPECT_EQ(OpenedOptionsPage(Item("DXFOptions1")), "DXF Output");
  EXPECT_EQ(OpenedOptionsPage(Item("ZoomOptions1")), "View");
  EXPECT_EQ(OpenedOptionsPage(Item("LayoutOptions1")), "Layout");
  // Lines goes last on purpose: Options1 names no page of its own and must come up on the tab
  // opened just before.
  EXPECT_EQ(OpenedOptionsPage(Item("Lines1")), "Lines");
  EXPECT_EQ(OpenedOptionsPage(Item("Options1")), "Lines");
}
