/*
 * Drives the design browser over temporary folders of small design files and compares what its
 * thumbnail grid, scroll bar, file list and name box show. DesignBrowserTest shows the browser
 * without a modal run: a test writes its files, calls Open, then reads the cells. DuctBrowseTest
 * starts the main window instead and sets a hook with DriveBrowser before the click or call that
 * brings the browser up, because that call returns after the browser has closed. Both fixtures
 * change program-wide settings in their constructors and put them back in their destructors, so
 * one test does not disturb the next.
 */
#include <QCoreApplication>
#include <QEvent>
#include "DialogTestDesigns.h"
#include "DuctTestSupport.h"
#include "common/ModuleEnvironment.h"
#include "drawing/KelView.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctToolBarFrame.h"
#include "duct/KelParametricToolBarFrame.h"
#include "engine/KestDuct.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformDesktop.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformFontMetrics.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformScrollBar.h"
#include "platform/KelPlatformTextControls.h"
#include "shapes/KelParameterDuctAssembly.h"
#include "shell/KelDesignBrowserForm.h"
#include "shell/KelDesignFileControls.h"
#include "shell/KelMainForm.h"
#include "ui/KelStartupOptionsForm.h"
#include "views/KelISOPanelCADSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// "design01.k6z" for 1: the names sort as they are numbered.
std::string BrowsedName(int number) {
  char name[32];
  // Two digits keep name order and number order alike up to 99; design100.k6z would sort before
  // design11.k6z.
  std::snprintf(name, sizeof name, "design%02d.k6z", number);
  return name;
}

// Finds the setting by name at each call and casts without a check, so it must be registered as a
// boolean before a fixture is constructed.
TklBooleanGlobalVariable* WeldOnBrowseSetting() {
  return static_cast<TklBooleanGlobalVariable*>(
      TklGlobalVariableManager::Current()->FindByName("ProcessDesignOnBrowser"));
}

// A press on the thumbnail's view, as a person clicks it.
void PressOn(TklScrollDesignPanel* thumbnail) {
  ASSERT_NE(thumbnail, nullptr);
  thumbnail->ISOPanel()->GetISOCADSystem()->NormalMouseDown(TklMouseButton::Left, 0, 5, 5);
}

}  // namespace

// The browser over a folder of duct design files, shown without a modal run.
class DesignBrowserTest : public ::testing::Test {
 protected:
  // The initializer keeps the old value before the body turns the setting off. The test that
  // compares welded and unwelded cells counts on this start, and the one that wants welding turns
  // it on before Open.
  DesignBrowserTest() : weldOnBrowse_(WeldOnBrowseSetting()->Value()) { WeldOnBrowseSetting()->SetValue(false); }
  ~DesignBrowserTest() override {
    if (browser_) TklMessengerForm::ReleaseForm(browser_);
    // The released browser goes before the next test's fixture changes what it holds.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TklPlatformModalDriver::Clear();
    // Restored after the browser has gone, so the browser lives its whole life under the value its
    // test chose.
    WeldOnBrowseSetting()->SetValue(weldOnBrowse_);
  }
  // Files 1 to count; the numbers in unreadable hold no design.
  void WriteFiles(int count, std::vector<int> unreadable = {}) {
    const std::string elbow = FileBytes(ElbowFixture());
    for (int i = 1; i <= count; ++i) {
      // Takes file numbers from 1, not cell indexes from 0: with {2} it is design02.k6z that holds
      // no design. A number above count has no effect.
      const bool bad = std::find(unreadable.begin(), unreadable.end(), i) != unreadable.end();
      std::ofstream(folder_.Path() / BrowsedName(i), std::ios::binary) << (bad ? std::string("no design") : elbow);
    }
    // Not a design file: the filter leaves it out.
    std::ofstream(folder_.Path() / "notes.txt") << "notes";
  }
  // Call it after the files are written and once in a test: a second call would overwrite
  // browser_, and the destructor would release the later form alone.
  TDesignBrowserForm& Open() {
    browser_ = TklMessengerForm::Create<TDesignBrowserForm>(
        nullptr, [](std::uint32_t options) { return TklDuctDesignManager::Make(options); });
    browser_->SetFilter("Design Files (*.k6z)|*.k6z|All Files (*.*)|*.*");
    browser_->SetDirectory(folder_.Path().string());
    browser_->Show();
    return *browser_;
  }
  TklScrolledDesignFilesPanel& Grid() const { return *browser_->FilesPanel(); }
  // The index is a place in the grid, not a file number: while the files can be read, cell 0 shows
  // the one at FirstIndex, so after scrolling to 5 it shows design06.k6z.
  TklScrollDesignPanel* Cell(int index) const { return Grid().ThumbnailAt(index); }
  // The file a cell shows; empty for an empty cell.
  std::string ShownFile(int index) const {
    TklScrollDesignPanel* cell = Cell(index);
    if (!cell->Design()) return {};
    return std::filesystem::path(cell->DesignManager()->GetName()).filename().string();
  }
  void Click(const char* item) { browser_->MenuItem(item)->Click(); }

  bool weldOnBrowse_;
  TemporaryFolder folder_;
  TDesignBrowserForm* browser_ = nullptr;
};

TEST_F(DesignBrowserTest, ThreeFilesFillThreeCellsInOrderAndLeaveTwentyTwoGrey) {
  WriteFiles(3);
  Open();
  ASSERT_EQ(Grid().ThumbnailCount(), 25);
  EXPECT_EQ(Grid().ItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ShownFile(i), BrowsedName(i + 1));
    EXPECT_EQ(Cell(i)->HighlightState(), TklScrollDesignPanel::kNormal);
    EXPECT_EQ(Cell(i)->BackgroundColor(), TklScrollDesignPanel::kNormalColor);
    EXPECT_EQ(Cell(i)->Hint(), BrowsedName(i + 1));
  }
  for (int i = 3; i < 25; ++i) {
    EXPECT_EQ(Cell(i)->Design(), nullptr) << i;
    EXPECT_EQ(Cell(i)->HighlightState(), TklScrollDesignPanel::kEmpty) << i;
    EXPECT_EQ(Cell(i)->BackgroundColor(), TklScrollDesignPanel::kEmptyColor) << i;
  }
  // With fewer files than cells the bar still spans a full grid, 0 to 24, and one page of 25
  // covers it. With thirty files the scrolling test below expects 30 and 20.
  TklPlatformScrollBar* bar = Grid().ScrollBar();
  EXPECT_EQ(bar->Min(), 0);
  EXPECT_EQ(bar->Max(), 24);
  EXPECT_EQ(bar->LargeChange(), 25);
  // Five columns and five rows of equal cells fill the grid left of the bar.
  const int width = Grid().InnerPanel()->ClientWidth() / 5;
  const int height = Grid().InnerPanel()->ClientHeight() / 5;
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  // A sample in place of the full grid: the first cell, its right neighbour, cell 7 at column 2 of
  // row 1, and the last at column 4 of row 4, counted from 0.
  for (int k : {0, 1, 7, 24}) {
    EXPECT_EQ(Cell(k)->Left(), width * (k % 5)) << k;
    EXPECT_EQ(Cell(k)->Top(), height * (k / 5)) << k;
    EXPECT_EQ(Cell(k)->Width(), width) << k;
  }
  // Nothing chosen yet: nothing to open.
  EXPECT_FALSE(browser_->OpenButton->Enabled());
  EXPECT_EQ(Grid().SelectedIndex(), -1);
}

// A design fills its cell less a margin of 1.05 times its size, inside a
// border of one pixel.
TEST_F(DesignBrowserTest, AThumbnailZoomsWithItsMarginInsideItsBorder) {
  WriteFiles(1);
  Open();
  TklDesignISOCADPanel* iso = Cell(0)->ISOPanel();
  EXPECT_TRUE(iso->GetZoomWithMargin());
  EXPECT_DOUBLE_EQ(Cell(0)->ZoomMargin(), 1.05);
  // The four ones are border widths and not a rectangle; the fit below takes them off as 2 pixels
  // in each direction.
  EXPECT_EQ(iso->GetViewport(), (TklDeviceRectRec{1, 1, 1, 1}));
  // Placed in its cell first.
  TklPlatformApplication::ProcessMessages();
  Cell(0)->ZoomExtents();
  TqmExtentsBoxRec box;
  Cell(0)->Design()->GetExtents(box);
  ASSERT_TRUE(box.Valid);
  TklView* view = iso->GetCADSystem()->GetView();
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  // The three bits of corner choose between minimum and maximum for X, Y and Z: 5 is binary 101,
  // so maximum X, minimum Y, maximum Z. The view may turn the box, so all eight corners are
  // projected to find the outermost.
  for (int corner = 0; corner < 8; ++corner) {
    const Tqm2DPointRec d = view->ProjectPoint(TqmPointRec().Make(
        corner & 1 ? box.Max.X : box.Min.X, corner & 2 ? box.Max.Y : box.Min.Y, corner & 4 ? box.Max.Z : box.Min.Z));
    left = std::min(left, d.X), right = std::max(right, d.X), top = std::min(top, d.Y), bottom = std::max(bottom, d.Y);
  }
  const TklDeviceRectRec extents = view->GetDeviceExtents();
  // The tighter direction decides the zoom, so the larger of the two ratios must be 1 while the
  // other may be less. A design drawn 100 wide needs 105 with its margin and just fills an extent
  // 107 wide, which has 105 between the borders.
  EXPECT_NEAR(std::max((right - left) * 1.05 / (extents.Width() - 2), (bottom - top) * 1.05 / (extents.Height() - 2)),
              1.0, 1e-6);
}

TEST_F(DesignBrowserTest, ThirtyFilesScrolledToFiveShowFilesSixToThirty) {
  WriteFiles(30);
  Open();
  TklPlatformScrollBar* bar = Grid().ScrollBar();
  EXPECT_EQ(bar->Max(), 30);
  // An arrow steps a row of five; a page steps a page less a row.
  EXPECT_EQ(bar->SmallChange(), 5);
  EXPECT_EQ(bar->LargeChange(), 20);
  EXPECT_EQ(ShownFile(24), BrowsedName(25));
  bar->SetPosition(bar->Position() + bar->SmallChange());
  EXPECT_EQ(Grid().FirstIndex(), 5);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(ShownFile(i), BrowsedName(i + 6)) << i;
  // The row last at the foot comes to the head.
  bar->SetPosition(0);
  bar->SetPosition(bar->Position() + bar->LargeChange());
  EXPECT_EQ(ShownFile(0), BrowsedName(21));
}

TEST_F(DesignBrowserTest, ScrollingLandsAtTheHeadOfARow) {
  WriteFiles(30);
  Open();
  TklPlatformScrollBar* bar = Grid().ScrollBar();
  // The position asked for, and the head of its row.
  const std::pair<int, int> cases[] = {{4, 0}, {5, 5}, {9, 5}, {13, 10}, {27, 25}};
  // The expected head is the position rounded down to a multiple of 5, the row length: 13 / 5 is
  // 2, and 2 * 5 is 10. A position already at a head, such as 5, stays.
  for (const auto& [position, first] : cases) {
    bar->SetPosition(position);
    EXPECT_EQ(Grid().FirstIndex(), first) << position;
    // The bar itself must move back to the row's head, not just the cells, or it would disagree
    // with what the grid shows.
    EXPECT_EQ(bar->Position(), first) << position;
    EXPECT_EQ(ShownFile(0), BrowsedName(first + 1)) << position;
  }
}

TEST_F(DesignBrowserTest, AnUnreadableFileLeavesItsCellToTheNextAndIsNeverChosen) {
  WriteFiles(3, {2});
  Open();
  EXPECT_EQ(ShownFile(0), BrowsedName(1));
  // design02.k6z cannot be read, so design03.k6z moves up and cell indexes no longer match file
  // indexes. The choice below must follow the file shown and not the cell's place.
  EXPECT_EQ(ShownFile(1), BrowsedName(3));
  EXPECT_EQ(ShownFile(2), "");
  EXPECT_EQ(Cell(2)->HighlightState(), TklScrollDesignPanel::kEmpty);
  // The second cell stands for the third file.
  PressOn(Cell(1));
  EXPECT_EQ(Grid().SelectedFileName(), BrowsedName(3));
  EXPECT_EQ(browser_->GetFilePath(), (folder_.Path() / BrowsedName(3)).string());
  EXPECT_EQ(browser_->FileEdit->Text(), BrowsedName(3));
  EXPECT_TRUE(browser_->OpenButton->Enabled());
}

TEST_F(DesignBrowserTest, AClickSelectsInRedAndAnEmptyCellBeepsAndSelectsNothing) {
  WriteFiles(3);
  Open();
  PressOn(Cell(0));
  EXPECT_EQ(Grid().Selected(), Cell(0));
  EXPECT_EQ(Cell(0)->HighlightState(), TklScrollDesignPanel::kSelected);
  EXPECT_EQ(Cell(0)->BackgroundColor(), TklScrollDesignPanel::kSelectedColor);
  PressOn(Cell(2));
  EXPECT_EQ(Cell(0)->HighlightState(), TklScrollDesignPanel::kNormal);
  EXPECT_EQ(Grid().Selected(), Cell(2));
  const int beeps = TklPlatformDesktop::BeepCount();
  PressOn(Cell(10));
  EXPECT_EQ(TklPlatformDesktop::BeepCount(), beeps + 1);
  EXPECT_EQ(Grid().Selected(), Cell(2));
  EXPECT_EQ(Cell(10)->HighlightState(), TklScrollDesignPanel::kEmpty);
  EXPECT_EQ(browser_->GetFilePath(), (folder_.Path() / BrowsedName(3)).string());
}

TEST_F(DesignBrowserTest, EveryCellShowingADesignIsCaptionedWithItsFileBeforeAndAfterAChoice) {
  WriteFiles(8);
  Open();
  TklPlatformApplication::ProcessMessages();
  ASSERT_EQ(Grid().SelectedIndex(), -1);
  // Run before and after a choice, because selecting changes a cell's state and colour and must
  // leave the captions as they were.
  const auto expectCaptions = [this](const std::string& when) {
    for (int i = 0; i < 25; ++i) {
      TklPlatformLabel* caption = Cell(i)->CaptionLabel();
      EXPECT_EQ(Cell(i)->CaptionText(), i < 8 ? BrowsedName(i + 1) : std::string()) << when << i;
      if (i >= 8) continue;
      // Shown whole, below the view and inside the cell.
      EXPECT_TRUE(caption->Visible()) << when << i;
      EXPECT_GE(caption->Top(), Cell(i)->ISOPanel()->Top() + Cell(i)->ISOPanel()->Height()) << when << i;
      EXPECT_LE(caption->Top() + caption->Height(), Cell(i)->Height()) << when << i;
      const TklTextExtent text =
          TklPlatformFontMetrics(caption->Font()).WrappedTextExtent(caption->Caption(), caption->Width());
      EXPECT_GT(text.Height, 0) << when << i;
      EXPECT_LE(text.Height, caption->Height()) << when << i;
      // Wrapping cannot narrow a word without a break, so the width is checked as well as the
      // height.
      EXPECT_LE(text.Width, caption->Width()) << when << i;
    }
  };
  expectCaptions("none chosen, cell ");
  PressOn(Cell(3));
  expectCaptions("the fourth chosen, cell ");
}

TEST_F(DesignBrowserTest, AnotherGridKeepsTheSelectedFileSelected) {
  WriteFiles(30);
  Open();
  // The seventh file stays in view of a 3 x 3 grid.
  PressOn(Cell(6));
  // Nine cells from position 0 hold files 1 to 9, so the seventh keeps cell 6 and no scrolling is
  // needed. A page is again the grid less one row, 9 - 3 = 6.
  Click("Grid3x3");
  EXPECT_EQ(Grid().ThumbnailCount(), 9);
  EXPECT_EQ(Grid().Rows(), 3);
  EXPECT_EQ(Grid().Columns(), 3);
  EXPECT_EQ(Grid().SelectedFileName(), BrowsedName(7));
  EXPECT_EQ(Grid().Selected(), Cell(6));
  EXPECT_EQ(Cell(6)->HighlightState(), TklScrollDesignPanel::kSelected);
  EXPECT_EQ(Grid().ScrollBar()->SmallChange(), 3);
  EXPECT_EQ(Grid().ScrollBar()->LargeChange(), 6);
  // The twentieth, shown from position 5 on, is scrolled to the top.
  Click("Grid5x5");
  Grid().ScrollBar()->SetPosition(5);
  // Position 5 plus cell 14 is file index 19, the twentieth file. Nine cells from 5 would end at
  // index 13, so the smaller grid has to scroll to keep it in view.
  PressOn(Cell(14));
  ASSERT_EQ(Grid().SelectedFileName(), BrowsedName(20));
  Click("Grid3x3");
  // The chosen file itself becomes the first, although 19 is not a multiple of 3; the rounding to
  // a row's head belongs to moves of the scroll bar.
  EXPECT_EQ(Grid().FirstIndex(), 19);
  EXPECT_EQ(Grid().Selected(), Cell(0));
  EXPECT_EQ(ShownFile(0), BrowsedName(20));
  EXPECT_EQ(browser_->GetFilePath(), (folder_.Path() / BrowsedName(20)).string());
  Click("Grid1x1");
  EXPECT_EQ(Grid().ThumbnailCount(), 1);
  EXPECT_EQ(ShownFile(0), BrowsedName(20));
}

TEST_F(DesignBrowserTest, AFileChosenInTheFileListIsSelectedAndScrolledToTheTop) {
  WriteFiles(30);
  Open();
  // Shown already: selected where it is.
  browser_->FileListBox->SelectIndex(3);
  EXPECT_EQ(Grid().Selected(), Cell(3));
  EXPECT_EQ(Grid().FirstIndex(), 0);
  browser_->FileListBox->SelectIndex(27);
  // Index 27 is outside the first page's 0 to 24, so the grid starts at that very file. Moving the
  // bar to 27 would land on 25 instead.
  EXPECT_EQ(Grid().FirstIndex(), 27);
  EXPECT_EQ(Grid().ScrollBar()->Position(), 27);
  EXPECT_EQ(Grid().Selected(), Cell(0));
  EXPECT_EQ(ShownFile(0), BrowsedName(28));
  EXPECT_EQ(ShownFile(2), BrowsedName(30));
  EXPECT_EQ(ShownFile(3), "");
  EXPECT_EQ(browser_->FileEdit->Text(), BrowsedName(28));
  EXPECT_TRUE(browser_->OpenButton->Enabled());
}

TEST_F(DesignBrowserTest, ATypedNameEnablesOpenOnlyWhileItIsListed) {
  WriteFiles(3);
  Open();
  struct Typed {
    const char* Text;
    bool Enabled;
  };
  // Covers a missing file, a name without its extension, a file in the folder that the filter
  // hides, and no name. Listed names stand between and after them, so the button must switch both
  // ways.
  for (const Typed& typed : {Typed{"design04.k6z", false}, Typed{"design02.k6z", true}, Typed{"design02", false},
                             Typed{"notes.txt", false}, Typed{"", false}, Typed{"design03.k6z", true}}) {
    browser_->FileEdit->SetText(typed.Text);
    EXPECT_EQ(browser_->OpenButton->Enabled(), typed.Enabled) << typed.Text;
  }
}

TEST_F(DesignBrowserTest, EnterAppliesATypedMaskNameOrFolder) {
  WriteFiles(3);
  const std::filesystem::path inner = folder_.Path() / "inner";
  std::filesystem::create_directory(inner);
  std::ofstream(inner / "only.k6z", std::ios::binary) << FileBytes(ElbowFixture());
  Open();
  auto type = [this](const std::string& text) {
    browser_->FileEdit->SetText(text);
    TklPlatformInput::SendKey(browser_->FileEdit, KeyReturn);
  };
  type("*.txt");
  EXPECT_EQ(browser_->FileListBox->Names(), (std::vector<std::string>{"notes.txt"}));
  // The mask is in capitals and the files in small letters, so this also checks that matching
  // ignores case.
  type("*.K6Z");
  EXPECT_EQ(browser_->FileListBox->Names().size(), 3u);
  // A name selects its file, and its thumbnail with it.
  type(BrowsedName(3));
  EXPECT_EQ(browser_->GetFilePath(), (folder_.Path() / BrowsedName(3)).string());
  EXPECT_EQ(Grid().Selected(), Cell(2));
  type("inner");
  EXPECT_EQ(browser_->Directory(), inner.string());
  EXPECT_EQ(browser_->FileListBox->Names(), (std::vector<std::string>{"only.k6z"}));
  EXPECT_EQ(ShownFile(0), "only.k6z");
  EXPECT_EQ(ShownFile(1), "");
}

TEST_F(DesignBrowserTest, WeldAllWeldsTheShownDesignsAndWeldSelectedOnlyTheSelected) {
  WriteFiles(3);
  // Kept to compare at the end: welding happens in the designs the thumbnails hold and must not be
  // saved to their files.
  const std::string before = FileBytes(folder_.Path() / BrowsedName(1));
  Open();
  for (int i = 0; i < 3; ++i) ASSERT_FALSE(EveryDuctPartShows(Cell(i)->Design(), DuctPartyp::kSolid)) << i;
  PressOn(Cell(1));
  Click("WeldSelected1");
  EXPECT_FALSE(EveryDuctPartShows(Cell(0)->Design(), DuctPartyp::kSolid));
  EXPECT_TRUE(EveryDuctPartShows(Cell(1)->Design(), DuctPartyp::kSolid));
  EXPECT_FALSE(EveryDuctPartShows(Cell(2)->Design(), DuctPartyp::kSolid));
  Click("WeldAll1");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(EveryDuctPartShows(Cell(i)->Design(), DuctPartyp::kSolid)) << i;
  for (int i = 3; i < 25; ++i) EXPECT_EQ(Cell(i)->Design(), nullptr) << i;
  // The middle cell is still selected after Weld All, so it goes back to its outline while the
  // first stays solid.
  Click("OutlineSelected1");
  EXPECT_TRUE(EveryDuctPartShows(Cell(1)->Design(), DuctPartyp::kOutline));
  EXPECT_TRUE(EveryDuctPartShows(Cell(0)->Design(), DuctPartyp::kSolid));
  Click("OutlineAll1");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(EveryDuctPartShows(Cell(i)->Design(), DuctPartyp::kOutline)) << i;
  // Looking changes no file.
  EXPECT_EQ(FileBytes(folder_.Path() / BrowsedName(1)), before);
}

TEST_F(DesignBrowserTest, WithWeldOnBrowseTheThumbnailsShowTheDesignsWelded) {
  WeldOnBrowseSetting()->SetValue(true);
  WriteFiles(2);
  Open();
  EXPECT_TRUE(EveryDuctPartShows(Cell(0)->Design(), DuctPartyp::kSolid));
  EXPECT_TRUE(EveryDuctPartShows(Cell(1)->Design(), DuctPartyp::kSolid));
}

TEST_F(DesignBrowserTest, TheViewMenuTurnsEveryThumbnail) {
  WriteFiles(2);
  Open();
  Click("XYView1");
  // The number of the XY view is read from the first cell rather than written out; the second cell
  // and the empty last one must agree with it, so empty cells turn too.
  const int xy = Cell(0)->ISOPanel()->GetCADSystem()->GetViewKind();
  EXPECT_EQ(Cell(1)->ISOPanel()->GetCADSystem()->GetViewKind(), xy);
  EXPECT_EQ(Cell(24)->ISOPanel()->GetCADSystem()->GetViewKind(), xy);
  Click("ISOView1");
  EXPECT_NE(Cell(0)->ISOPanel()->GetCADSystem()->GetViewKind(), xy);
  EXPECT_EQ(TklScrollDesignPanel::NewThumbnailViewKind(), 0);
}

TEST_F(DesignBrowserTest, TheStripLayoutsPlaceSquaresOneAfterAnotherFromTheOffset) {
  WriteFiles(2);
  Open();
  // Grid mode 0 lays the cells in one strip. They are squares as wide as the panel, shifted back
  // by the offset: with a width of 200, cell 1 stands at 200 * 1 - 10 = 190.
  Grid().SetGridMode(0);
  Grid().SetScrollOffset(10);
  const int width = Grid().InnerPanel()->ClientWidth();
  const int height = Grid().InnerPanel()->ClientHeight();
  Grid().Layout();
  for (int k : {0, 1, 24}) {
    EXPECT_EQ(Cell(k)->Top(), width * k - 10) << k;
    EXPECT_EQ(Cell(k)->Left(), 0) << k;
    EXPECT_EQ(Cell(k)->Width(), width) << k;
    EXPECT_EQ(Cell(k)->Height(), width) << k;
  }
  EXPECT_EQ(Grid().ScrollBar()->SmallChange(), 10);
  EXPECT_EQ(Grid().ScrollBar()->LargeChange(), height / 2);
  // Orientation 0 turns the strip sideways, so the panel's height now sets the size of the squares
  // and the offset counts from the left.
  Grid().SetOrientation(0);
  Grid().Layout();
  for (int k : {0, 1, 24}) {
    EXPECT_EQ(Cell(k)->Left(), height * k - 10) << k;
    EXPECT_EQ(Cell(k)->Top(), 0) << k;
    EXPECT_EQ(Cell(k)->Width(), height) << k;
  }
  EXPECT_EQ(Grid().ScrollBar()->SmallChange(), 1);
  EXPECT_EQ(Grid().ScrollBar()->LargeChange(), 1);
}

TEST_F(DesignBrowserTest, AFolderThatDoesNotExistShowsTheProgramFolder) {
  Open();
  browser_->SetDirectory((folder_.Path() / "gone").string());
  EXPECT_EQ(browser_->Directory(), TklSwitches::ProgramFolder());
  EXPECT_EQ(browser_->DirLabel->Caption(), TklSwitches::ProgramFolder());
}

TEST_F(DesignBrowserTest, TheFilterAndTheFolderListChooseTheFiles) {
  WriteFiles(2);
  std::filesystem::create_directory(folder_.Path() / "inner");
  std::ofstream(folder_.Path() / "inner" / "only.k6z", std::ios::binary) << FileBytes(ElbowFixture());
  Open();
  EXPECT_EQ(browser_->FilterMask(), "*.k6z");
  EXPECT_EQ(browser_->FileListBox->Names(), (std::vector<std::string>{BrowsedName(1), BrowsedName(2)}));
  browser_->FilterComboBox->Choose(1);
  EXPECT_EQ(browser_->FileListBox->Names(),
            (std::vector<std::string>{BrowsedName(1), BrowsedName(2), "notes.txt"}));
  EXPECT_EQ(Grid().ItemCount(), 3);
  // The text file is no design: its cell stays empty.
  EXPECT_EQ(ShownFile(2), "");
  // The folder list's second line is the inner folder.
  ASSERT_EQ(browser_->DirectoryListBox->Item(1), "inner");
  browser_->DirectoryListBox->SetItemIndex(1);
  TklPlatformEventArgs doubleClick;
  browser_->DirectoryListBox->ListDoubleClicked(nullptr, doubleClick);
  EXPECT_EQ(browser_->FileListBox->Names(), (std::vector<std::string>{"only.k6z"}));
  EXPECT_EQ(ShownFile(0), "only.k6z");
  EXPECT_EQ(Grid().FirstIndex(), 0);
}

// The browser as the duct frame runs it, from the main window's File > Open.
class DuctBrowseTest : public ::testing::Test {
 protected:
  // The initializer reads the parameters and the setting before the body replaces them. Both are
  // replaced before the main form is created, so it starts with no parameters and with the startup
  // options form told not to show.
  DuctBrowseTest()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklSwitches::SetParameters({});
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
    const std::string elbow = FileBytes(ElbowFixture());
    for (int i = 1; i <= 3; ++i) std::ofstream(folder_.Path() / BrowsedName(i), std::ios::binary) << elbow;
    Frame()->SetLastFolder(folder_.Path().string());
  }
  ~DuctBrowseTest() override {
    form_.reset();
    TklPlatformModalDriver::Clear();
    TklSwitches::SetParameters(parameters_);
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
  }
  static TDuctToolBarFrame* Frame() { return TDuctToolBarFrame::Instance(); }
  // The next browser: what it showed kept, then the hook's choice made.
  std::shared_ptr<std::string> DriveBrowser(std::function<void(TDesignBrowserForm&)> choose) {
    // Shared, because the hook runs after this function has returned. The starting text stays if
    // no browser comes up, so a later comparison shows why it failed.
    auto seen = std::make_shared<std::string>("(no browser)");
    TklPlatformModalDriver::DriveNextForm([seen, choose](TklPlatformForm& form) {
      // Casting to a reference throws if another kind of form comes up first, so the wrong form is
      // not driven by mistake.
      auto& browser = dynamic_cast<TDesignBrowserForm&>(form);
      *seen = browser.Caption() + "|" + browser.Directory();
      // The choice has to end the browser's modal run itself, by Open, Cancel or a double click;
      // the call that opened the browser returns after that.
      choose(browser);
    });
    return seen;
  }

  std::vector<std::string> parameters_;
  bool dontShow_;
  std::unique_ptr<TMainForm> form_;
  TemporaryFolder folder_;
};

TEST_F(DuctBrowseTest, BrowseOpensTheChosenFileInANewDuctWindow) {
  // Both hooks are set before the click, because Open1 runs the list of entries and then the
  // browser before it returns. They are set in the order in which the two forms come up.
  auto offered = StartEntryNamed("Browse 3D-CAD Designs");
  auto seen = DriveBrowser([](TDesignBrowserForm& browser) {
    PressOn(browser.FilesPanel()->ThumbnailAt(1));
    browser.OpenButton->Click();
  });
  form_->Open1->Click();
  EXPECT_EQ(offered->Lines[0],
            (std::vector<std::string>{"Open Parametric Library Design", "Browse Parametric Library Designs",
                                      "Open 3D-CAD Design", "Browse 3D-CAD Designs"}));
  EXPECT_EQ(*seen, "Open Design|" + folder_.Path().string());
  const std::vector<TMDICADChild*> windows = DesignWindowsOf(*form_);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->GetDesignName(), (folder_.Path() / BrowsedName(2)).string());
  EXPECT_EQ(windows[0]->GetComponentFrame(), Frame());
  EXPECT_NE(dynamic_cast<TklDuctDesignManager*>(windows[0]->GetDesignManager()), nullptr);
  EXPECT_EQ(Frame()->LastFolder(), folder_.Path().string());
}

TEST_F(DuctBrowseTest, ADoubleClickOnAThumbnailOpensItsFile) {
  DriveBrowser([](TDesignBrowserForm& browser) {
    TklScrollDesignPanel* third = browser.FilesPanel()->ThumbnailAt(2);
    PressOn(third);
    third->ISOPanel()->GetISOCADSystem()->SignalDoubleClick();
  });
  const TklResult<TMDICADChild*> opened = Frame()->OpenDesignByBrowserInLastFolder();
  ASSERT_TRUE(opened) << opened.Reason().Text();
  ASSERT_NE(opened.Value(), nullptr);
  EXPECT_EQ(opened.Value()->GetDesignName(), (folder_.Path() / BrowsedName(3)).string());
}

TEST_F(DuctBrowseTest, CancelOrAnEmptyCellDoubleClickedOpensNothing) {
  const std::string before = folder_.Path().string();
  DriveBrowser([](TDesignBrowserForm& browser) {
    // A file is chosen first, so the test shows that Cancel drops an existing choice and that an
    // empty cell does not open the selected file in its place.
    PressOn(browser.FilesPanel()->ThumbnailAt(0));
    // An empty cell asks nothing to open.
    browser.FilesPanel()->ThumbnailAt(20)->ISOPanel()->GetISOCADSystem()->SignalDoubleClick();
    ASSERT_TRUE(browser.Visible());
    browser.CancelButton->Click();
  });
  // Cancelled: no window, and nothing to tell.
  const TklResult<TMDICADChild*> cancelled = Frame()->OpenDesignByBrowserInLastFolder();
  // A good result with a null window stands for cancelled. A failed result is for a file that
  // would not load, as the damaged file shows below.
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled.Value(), nullptr);
  EXPECT_TRUE(DesignWindowsOf(*form_).empty());
  EXPECT_EQ(Frame()->LastFolder(), before);
}

TEST_F(DuctBrowseTest, OpeningAsNewLeavesTheWindowWithoutAFileName) {
  DriveBrowser([](TDesignBrowserForm& browser) {
    browser.FileEdit->SetText(BrowsedName(1));
    browser.OpenButton->Click();
  });
  ASSERT_TRUE(Frame()->OpenDesignAsNewByBrowser());
  const std::vector<TMDICADChild*> windows = DesignWindowsOf(*form_);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_FALSE(windows[0]->HasFileName());
}

TEST_F(DuctBrowseTest, AChosenFileThatFailsToLoadSaysWhyAndKeepsTheLastFolder) {
  const std::filesystem::path inner = folder_.Path() / "inner";
  std::filesystem::create_directory(inner);
  const std::filesystem::path damaged = inner / "damaged.k6z";
  std::ofstream(damaged, std::ios::binary) << "no design";
  // Loaded directly first, so the expected reason comes from the loader and the test does not fix
  // its wording.
  const TklResult<std::unique_ptr<Ductsetyp>> refused = Ductsetyp::LoadDuctDesign(damaged);
  ASSERT_FALSE(refused.Ok());
  const TklLoadError& expected = refused.Reason();
  DriveBrowser([inner](TDesignBrowserForm& browser) {
    browser.ApplyFilePath(inner.string());
    // Listed, though no thumbnail could show it.
    browser.FileEdit->SetText("damaged.k6z");
    ASSERT_TRUE(browser.OpenButton->Enabled());
    browser.OpenButton->Click();
  });
  // Set before the call, because the message comes up and is closed before the call returns.
  auto message = NextMessageText();
  const TklResult<TMDICADChild*> failed = Frame()->OpenDesignByBrowserInLastFolder();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.Reason().Text(), expected.Text());
  EXPECT_NE(message->find("File load failed.\n" + expected.Text()), std::string::npos) << *message;
  EXPECT_TRUE(DesignWindowsOf(*form_).empty());
  // The browser had moved to the inner folder, but a failed load must not make that the last
  // folder.
  EXPECT_EQ(Frame()->LastFolder(), folder_.Path().string());
  EXPECT_EQ(FileBytes(damaged), "no design");
}

TEST_F(DuctBrowseTest, BrowsingTheParametricLibraryOpensADefinitionNewOrUnderItsName) {
  const std::filesystem::path library = folder_.Path() / "parametric";
  std::filesystem::create_directory(library);
  WriteParametricChain(library / "chain.p6z");
  WriteParametricChain(library / "other.p6z");
  TParametricToolBarFrame* frame = TParametricToolBarFrame::Instance();
  ASSERT_NE(frame, nullptr);
  frame->SetLastFolder(library.string());
  // The thumbnails show the definitions as parametric designs.
  auto shown = std::make_shared<std::vector<std::string>>();
  auto offered = StartEntryNamed("Browse Parametric Library Designs");
  auto seen = DriveBrowser([shown](TDesignBrowserForm& browser) {
    TklScrolledDesignFilesPanel* grid = browser.FilesPanel();
    // A cell without a design gives null in the cast and is skipped. An entry joins file name and
    // part count: three parts in chain.p6z give chain.p6z:3.
    for (int i = 0; i < grid->ThumbnailCount(); ++i)
      if (auto* design = dynamic_cast<ParameterDuctAssemblytyp*>(grid->ThumbnailAt(i)->Design()))
        shown->push_back(std::filesystem::path(grid->ThumbnailAt(i)->DesignManager()->GetName()).filename().string() +
                         ":" + std::to_string(design->PartCount()));
    PressOn(grid->ThumbnailAt(0));
    browser.OpenButton->Click();
  });
  // New and Open run the same browser, but a definition chosen through New becomes a design
  // without a file name, while Open keeps the name.
  form_->New1->Click();
  EXPECT_EQ(offered->Lines[0], (std::vector<std::string>{"New Parametric Library Design",
                                                        "Browse Parametric Library Designs", "New 3D-CAD Design"}));
  EXPECT_EQ(*seen, "Open Parametric|" + library.string());
  EXPECT_EQ(*shown, (std::vector<std::string>{"chain.p6z:3", "other.p6z:3"}));
  std::vector<TMDICADChild*> windows = DesignWindowsOf(*form_);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_NE(dynamic_cast<ParameterDuctAssemblytyp*>(windows[0]->GetDesign()), nullptr);
  EXPECT_EQ(windows[0]->GetComponentFrame(), frame);
  // A new design from the library: Save asks for a name.
  EXPECT_FALSE(windows[0]->HasFileName());

  StartEntryNamed("Browse Parametric Library Designs");
  DriveBrowser([](TDesignBrowserForm& browser) {
    PressOn(browser.FilesPanel()->ThumbnailAt(1));
    browser.OpenButton->Click();
  });
  form_->Open1->Click();
  windows = DesignWindowsOf(*form_);
  ASSERT_EQ(windows.size(), 2u);
  // The newest window comes first in the list: other.p6z is at 0, and the window made by New has
  // moved to 1.
  EXPECT_EQ(windows[0]->GetDesignName(), (library / "other.p6z").string());
  EXPECT_TRUE(windows[0]->HasFileName());
  EXPECT_EQ(frame->LastFolder(), library.string());
}
