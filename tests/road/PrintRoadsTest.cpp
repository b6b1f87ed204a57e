// Printing as a user on a machine without a printer meets it: Printer Setup
// shows its form on the screen and chooses a PDF file left unnamed; then
// each print, from a design window's File menu, a special window's Print
// button and a pattern window's Print Pages, asks for the file's name and
// writes the pages there.

#include "RoadFixture.h"
#include "duct/KelDuctToolBarFrame.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelPartCADComponentFrame.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "patterns/KelPrintRangeDlg.h"
#include "special/KelSpecialToolBarFrame.h"
#include "foundation/KelGlobalVariables.h"
#include "ui/KelNumEdit.h"
#include "views/KelPrinter.h"
#include "views/PdfReadBack.h"

#include <QWidget>

#include <filesystem>
#include <string>

class PrintRoads : public RoadTest {
 protected:
  PrintRoads() : pages_(TklPartCADComponentFrame::AdditionalCADPages()->Value()) {
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(false);
  }
  ~PrintRoads() override {
    TklPrinter::GetPrinter()->Platform().SetOutputFile("");
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(pages_);
  }
  static TklPlatformMenuItem* ItemOf(TklPlatformComponent* frame, const std::string& name) {
    return dynamic_cast<TklPlatformMenuItem*>(frame->FindComponent(name));
  }
  // File > Printer Setup of the main window: the form is looked at on the
  // screen, then a PDF file is chosen without a name.
  static void SetUpAnUnnamedPdfFile() {
    bool shown = false;
    TklPlatformModalDriver::DriveNextPrinterSetup([&shown](TklPlatformPrinterSetupDialog& dialog) {
      SettleScreen();
      shown = static_cast<bool>(ScreenShowsWidget(static_cast<QWidget*>(dialog.Widget())));
      EXPECT_TRUE(dialog.ChooseDestination(TklPlatformPrinterSetupDialog::kPdfFile));
      dialog.EnterFileName("");
      dialog.PressOk();
    });
    Main().PrinterSetup1->Click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(TklPrinter::GetPrinter()->Platform().HasDestination());
  }
  std::filesystem::path Pdf(const char* name) const { return folder_.Path() / name; }

  TemporaryFolder folder_;
  bool pages_;
};

TEST_F(PrintRoads, ADesignViewASpecialViewAndLayoutPagesEachPrintToTheFileTheUserNames) {
  SetUpAnUnnamedPdfFile();

  // File > Open, then File > Print of the duct window.
  TMDICADChild* duct = OpenedBy([] {
    StartEntryNamed("Open 3D-CAD Design");
    ChooseFile(ElbowFixture().string());
    Main().Open1->Click();
  });
  ASSERT_TRUE(Shown(duct));
  ChooseFile(Pdf("design.pdf").string());
  ItemOf(TDuctToolBarFrame::Instance(), "Print1")->Click();
  EXPECT_EQ(PdfPageCount(Pdf("design.pdf")), 1);

  // Action > Unfold All, then Print Pages 1 to 1 of the pattern window.
  TMDICADChild* pattern = OpenedBy([] { ItemOf(TDuctToolBarFrame::Instance(), "UnfoldAll")->Click(); });
  ASSERT_TRUE(Shown(pattern));
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& range = dynamic_cast<TklPrintRangeDlg&>(form);
    range.ToEdit->SetText("1");
    range.OKButton->Click();
  });
  ChooseFile(Pdf("pages.pdf").string());
  ItemOf(TPatternToolBarFrame::Instance(), "PrintPages1")->Click();
  EXPECT_EQ(PdfPageCount(Pdf("pages.pdf")), 1);
  EXPECT_NE(PdfPageText(Pdf("pages.pdf"), 1).find("Page:1 of"), std::string::npos);
  CloseEveryWindow();

  // File > New of a swept bend, then its Print tool button.
  TMDICADChild* special = OpenedBy([] {
    StartEntryNamed("Create Swept (Lobster) Bend");
    Main().New1->Click();
  });
  ASSERT_TRUE(Shown(special));
  ChooseFile(Pdf("special.pdf").string());
  dynamic_cast<TklPlatformToolButton*>(TSpecialToolBarFrame::Instance()->FindComponent("PrintToolButton"))->Click();
  EXPECT_EQ(PdfPageCount(Pdf("special.pdf")), 1);
  EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0);
  CloseEveryWindow();
  EXPECT_TRUE(DocumentAreaIsEmpty());
}
