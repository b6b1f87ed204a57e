// Whatever opens a window makes it the one the program acts on: a saved
// design is open behind, its parts selected; then a road opens a window.
// The main window shows the new window's frame alone and its menus, with
// Cut, Copy and Delete as its own state says (nothing selected yet); Select
// All, Delete and Weld All from the menu bar act on it; the design behind
// keeps every part, is not changed, and its file keeps its bytes.

#include "DialogTestDesigns.h"
#include "SpecialWindowFixture.h"
#include "common/ShownMenuEntry.h"
#include "drawing/KelEntities.h"
#include "duct/KelSpecialForm.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "platform/KelPlatformApplication.h"
#include "special/KelDXFDuctImportDlg.h"
#include "special/KelShapeCreators.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Chosen as a user chooses it: only when shown and enabled. True when run.
bool Choose(const TMainForm& main, const std::vector<std::string>& path) {
  QAction* entry = ShownMenuEntry(main, path);
  if (!entry || !entry->isEnabled()) return false;
  entry->trigger();
  return true;
}

// Every question answered as one that goes on: OK, Yes.
void AnswerGoOn(int questions) {
  for (int i = 0; i < questions; ++i)
    TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
      for (const char* name : {"OK", "Yes", "OKButton"})
        if (auto* button = dynamic_cast<TklPlatformButton*>(form.FindComponent(name))) {
          button->Click();
          return;
        }
    });
}

}  // namespace

class WindowInFrontTest : public SpecialWindowFixture {
 protected:
  WindowInFrontTest() : pages_("Additional CAD Pages", false) {
    const std::filesystem::path elbow =
        TestDataFolder().parent_path().parent_path().parent_path() / "engine" / "data" / "weld" / "elbow.k6z";
    std::filesystem::copy_file(elbow, folder_.Path() / "behind.k6z");
    std::filesystem::copy_file(elbow, folder_.Path() / "front.k6z");
    WriteParametricChain(folder_.Path() / "chain.p6z");
    std::ofstream(folder_.Path() / "ducts.dxf", std::ios::binary) << kCornerDuctsDXF;
    form_->BringToFront();
    TklPlatformApplication::ProcessMessages();
  }

  std::string File(const char* name) const { return (folder_.Path() / name).string(); }

  // File > Open > "Open 3D-CAD Design" on the file: its window.
  TMDICADChild* Open(const char* name) {
    const std::vector<TMDICADChild*> before = DesignWindowsClosedFreed();
    StartEntryNamed("Open 3D-CAD Design");
    ChooseFile(File(name));
    form_->Open1->Click();
    TklPlatformModalDriver::Clear();
    return NewWindow(before);
  }

  // The one window the step opened; nil unless exactly one.
  TMDICADChild* OpenedBy(const std::function<void()>& step) {
    const std::vector<TMDICADChild*> before = DesignWindowsClosedFreed();
    step();
    TklPlatformModalDriver::Clear();
    return NewWindow(before);
  }

  // Each window closed, every question answered No to saving, else Yes.
  void CloseEveryWindow() {
    for (TMDICADChild* window : DesignWindowsClosedFreed()) {
      if (window->IsReleased()) continue;
      AnswerCloseQuestionsAsAUser();
      window->Close();
      TklPlatformModalDriver::Clear();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The roads that open a window.
  TMDICADChild* FromNew(const std::string& entry, const std::function<void()>& answers = {}) {
    return OpenedBy([&] {
      StartEntryNamed(entry);
      if (answers) answers();
      form_->New1->Click();
    });
  }
  TMDICADChild* FromOpen(const std::string& entry, const std::function<void()>& answers) {
    return OpenedBy([&] {
      StartEntryNamed(entry);
      answers();
      form_->Open1->Click();
    });
  }
  // The second design opened in front, its parts selected, then the menu
  // entry chosen in it.
  TMDICADChild* FromSecondDesign(const std::vector<std::string>& path) {
    TMDICADChild* second = Open("front.k6z");
    if (!second) return nullptr;
    Choose(*form_, {"Edit", "Select All"});
    return OpenedBy([&] { Choose(*form_, path); });
  }
  // A special shape's window, welded, then its menu entry chosen.
  TMDICADChild* FromSpecialWindow(const std::string& entry, const std::vector<std::string>& path, bool weld) {
    TMDICADChild* special = FromNew(entry);
    if (!special) return nullptr;
    if (weld) Choose(*form_, {"Action", "Weld All"});
    return OpenedBy([&] { Choose(*form_, path); });
  }
  TMDICADChild* FromEllipseWizard() {
    TklEllipseCreator* creator = nullptr;
    TklCommandGroup& registry = TklCommandGroup::Registry();
    for (int i = 0; i < registry.Count(); ++i)
      if (auto* found = dynamic_cast<TklEllipseCreator*>(registry.At(i))) creator = found;
    if (!creator) return nullptr;
    return OpenedBy([creator] {
      TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& shown) {
        dynamic_cast<TklPlatformButton*>(dynamic_cast<TSpecialForm&>(shown).FindComponent("OKButton"))->Click();
      });
      (void)creator->RunWizard();
    });
  }


  BooleanSettingScope pages_;
};

namespace {

struct FrontRoad {
  const char* Name;
  // Opens the window, its questions answered.
  std::function<TMDICADChild*()> Take;
};

}  // namespace

TEST_F(WindowInFrontTest, EveryRoadThatOpensAWindowMakesItTheWindowCommandsActOn) {
  const std::string chain = File("chain.p6z");
  const std::string dxf = File("ducts.dxf");
  const std::string front = File("front.k6z");
  const std::vector<FrontRoad> roads = {
      {"New 3D-CAD Design", [this] { return FromNew("New 3D-CAD Design", [] { AnswerGoOn(1); }); }},
      {"New Parametric Library Design",
       [this, chain] { return FromNew("New Parametric Library Design", [chain] { ChooseFile(chain); }); }},
      {"Create Swept (Lobster) Bend", [this] { return FromNew("Create Swept (Lobster) Bend"); }},
      {"Create Ellipse", [this] { return FromNew("Create Ellipse"); }},
      {"Create Asymmetric Oval", [this] { return FromNew("Create Asymmetric Oval"); }},
      {"Create Symmetric Oval", [this] { return FromNew("Create Symmetric Oval"); }},
      {"Create Helix Chute", [this] { return FromNew("Create Helix Chute"); }},
      {"Create Dome", [this] { return FromNew("Create Dome"); }},
      {"Create Spiral Chute", [this] { return FromNew("Create Spiral Chute"); }},
      {"Create Pressure Vessel", [this] { return FromNew("Create Pressure Vessel"); }},
      {"Create Feeder", [this] { return FromNew("Create Feeder"); }},
      {"Create Graded Spiral Chute", [this] { return FromNew("Create Graded Spiral Chute"); }},
      {"Open 3D-CAD Design",
       [this, front] { return FromOpen("Open 3D-CAD Design", [front] { ChooseFile(front); }); }},
      {"Import DXF (Center Lines)", [this, dxf] {
         return FromOpen("Import DXF (Center Lines)", [dxf] {
           ChooseFile(dxf);
           TklPlatformModalDriver::DriveNextForm(
               [](TklPlatformForm& form) { dynamic_cast<TDXFDuctImportForm&>(form).OKButton->Click(); });
         });
       }},
      {"Unfold All", [this] { return FromSecondDesign({"Action", "Unfold All"}); }},
      {"Unfold Selected", [this] { return FromSecondDesign({"Action", "Unfold Selected"}); }},
      {"a special window's Unfold All",
       [this] { return FromSpecialWindow("Create Symmetric Oval", {"Action", "Unfold All"}, true); }},
      {"Convert to Design",
       [this] { return FromSpecialWindow("Create Swept (Lobster) Bend", {"File", "Convert to Design"}, false); }},
      {"the ellipse wizard's OK", [this] { return FromEllipseWizard(); }},
  };
  for (const FrontRoad& road : roads) {
    SCOPED_TRACE(road.Name);
    const std::string bytes = FileBytes(File("behind.k6z"));
    TMDICADChild* behind = Open("behind.k6z");
    ASSERT_NE(behind, nullptr);
    // Its parts selected: its Cut, Copy and Delete are enabled.
    ASSERT_TRUE(Choose(*form_, {"Edit", "Select All"}));
    ASSERT_TRUE(ShownMenuEntry(*form_, {"Edit", "Delete Parts"})->isEnabled());
    const int parts = behind->GetDesign()->PartCount();
    ASSERT_GT(parts, 0);

    TMDICADChild* window = road.Take();
    ASSERT_NE(window, nullptr);
    TklPlatformApplication::ProcessMessages();
    // The window in front is the one the main window serves.
    EXPECT_EQ(form_->ClientArea->FrontChild(), window);
    EXPECT_EQ(form_->GetActiveChild(), window);
    auto* frame = dynamic_cast<TklCADComponentFrame*>(window->GetToolbarFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetDesignPanel(), window->GetDesignPanel());
    EXPECT_EQ(form_->Menu(), frame->Menu());
    // One frame on show, the window's own.
    int shown = 0;
    for (int i = 0; i < form_->ToolbarFrameCount(); ++i)
      if (form_->ToolbarFrameAt(i)->Widget()->isVisibleTo(form_->Widget())) ++shown;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(frame->Widget()->isVisibleTo(form_->Widget()));
    // Nothing is selected in it yet.
    for (const char* item : {"Cut Parts", "Copy Parts", "Delete Parts", "Delete Selected"})
      if (QAction* entry = ShownMenuEntry(*form_, {"Edit", item})) {
        EXPECT_FALSE(entry->isEnabled()) << item;
      }

    // The commands of its menus act on it.
    const bool selected = Choose(*form_, {"Edit", "Select All"});
    AnswerGoOn(1);
    const bool deleted = Choose(*form_, {"Edit", "Delete Parts"}) || Choose(*form_, {"Edit", "Delete Selected"});
    TklPlatformModalDriver::Clear();
    if (selected && deleted) {
      EXPECT_EQ(window->GetDesign()->PartCount(), 0);
    }
    AnswerGoOn(2);
    (void)Choose(*form_, {"Action", "Weld All"});
    TklPlatformModalDriver::Clear();

    // The design behind is as it was opened.
    EXPECT_EQ(behind->GetDesign()->PartCount(), parts);
    EXPECT_FALSE(behind->GetDesignManager()->IsBusy());
    EXPECT_EQ(FileBytes(File("behind.k6z")), bytes);
    CloseEveryWindow();
    ASSERT_TRUE(DesignWindows().empty());
  }
}

// The design behind changes (its parts selected from the program, as a
// command or a signal of its own would): the menus still show the window
// in front and act on it. Made active from the program, the design behind
// comes to the front and takes them.
TEST_F(WindowInFrontTest, AChangeInTheDesignBehindLeavesTheMenusToTheWindowInFront) {
  TMDICADChild* behind = Open("behind.k6z");
  ASSERT_NE(behind, nullptr);
  TMDICADChild* front = Open("front.k6z");
  ASSERT_NE(front, nullptr);
  const int parts = behind->GetDesign()->PartCount();
  behind->GetDesignManager()->RequestSelectAll();
  TklPlatformApplication::ProcessMessages();
  ASSERT_GT(behind->GetDesignManager()->GetSelectedEntities()->Count(), 0);
  ASSERT_NE(ShownMenuEntry(*form_, {"Edit", "Delete Parts"}), nullptr);
  EXPECT_FALSE(ShownMenuEntry(*form_, {"Edit", "Delete Parts"})->isEnabled());
  ASSERT_TRUE(Choose(*form_, {"Edit", "Select All"}));
  AnswerGoOn(1);
  ASSERT_TRUE(Choose(*form_, {"Edit", "Delete Parts"}));
  TklPlatformModalDriver::Clear();
  EXPECT_EQ(front->GetDesign()->PartCount(), 0);
  EXPECT_EQ(behind->GetDesign()->PartCount(), parts);

  TklMainUtility::Instance()->SetActiveChild(behind);
  EXPECT_EQ(form_->ClientArea->FrontChild(), behind);
  EXPECT_EQ(form_->GetActiveChild(), behind);
  EXPECT_EQ(behind->GetComponentFrame()->GetDesignPanel(), behind->GetDesignPanel());
  EXPECT_TRUE(ShownMenuEntry(*form_, {"Edit", "Delete Parts"})->isEnabled());
  CloseEveryWindow();
}

// On a desktop the focus can come back into the window behind as a dialog
// closes, and its operations refresh there: the shared menus and keys still
// show the window in front and act on it.
TEST_F(WindowInFrontTest, ARefreshOfTheWindowBehindLeavesTheMenusAndKeysToTheWindowInFront) {
  TMDICADChild* behind = Open("behind.k6z");
  ASSERT_NE(behind, nullptr);
  const std::string bytes = FileBytes(File("behind.k6z"));
  const int parts = behind->GetDesign()->PartCount();
  ASSERT_GT(parts, 0);
  ASSERT_TRUE(Choose(*form_, {"Edit", "Select All"}));
  TMDICADChild* front = FromNew("New 3D-CAD Design", [] { AnswerGoOn(1); });
  ASSERT_NE(front, nullptr);
  ASSERT_EQ(front->GetDesign()->PartCount(), 0);

  behind->GetDesignPanel()->GetOperationComponents()->RefreshAll();
  behind->GetDesignPanel()->GetOperationsManager()->RefreshComponents();
  TklPlatformApplication::ProcessMessages();

  for (const char* item : {"Cut Parts", "Copy Parts", "Delete Parts"}) {
    ASSERT_NE(ShownMenuEntry(*form_, {"Edit", item}), nullptr) << item;
    EXPECT_FALSE(ShownMenuEntry(*form_, {"Edit", item})->isEnabled()) << item;
  }
  // Unselect All run from its menu item does not reach the design behind.
  const int selected = behind->GetDesignManager()->GetSelectedEntities()->Count();
  ASSERT_GT(selected, 0);
  ASSERT_NE(ShownMenuEntry(*form_, {"Edit", "Unselect All"}), nullptr);
  ShownMenuEntry(*form_, {"Edit", "Unselect All"})->trigger();
  TklPlatformApplication::ProcessMessages();
  EXPECT_EQ(behind->GetDesignManager()->GetSelectedEntities()->Count(), selected);
  EXPECT_EQ(behind->GetDesign()->PartCount(), parts);
  EXPECT_EQ(FileBytes(File("behind.k6z")), bytes);
  CloseEveryWindow();
}
