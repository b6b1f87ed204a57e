// What each frame shows while a window of its kind is active, pinned to the
// item: its menus and popup menus (names, captions, shortcuts, help contexts,
// hidden items), its tool bars (buttons, captions, hints, pictures, hidden
// buttons), its operations and the controls bound to each operation. The
// listings in data/frames were written from the program as its users know
// it; a frame built from shared tables must show every item, in the same
// place, as before.
// ARCLUME_WRITE_FRAME_LISTINGS=1 writes the listings afresh.

#include "SpecialWindowFixture.h"
#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "duct/KelParametricToolBarFrame.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformPopupMenu.h"
#include "shell/KelMainToolBarFrame.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "shell/web/KelWebBrowserToolBarFrame.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

void ListItems(std::ostream& out, const TklPlatformMenuItem& parent, int depth) {
  for (int i = 0; i < parent.Count(); ++i) {
    const TklPlatformMenuItem& item = *parent.Item(i);
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << item.Name() << " \"" << item.Caption() << '"';
    if (!item.ShortCut().empty()) out << ' ' << item.ShortCut();
    if (item.HelpContext() != 0) out << " help=" << item.HelpContext();
    if (!item.Visible()) out << " hidden";
    out << '\n';
    ListItems(out, item, depth + 1);
  }
}

// The name of the picture a button shows (" picture weld-all"), or nothing.
std::string PictureOf(const TklPlatformControl& control) {
  const auto* button = dynamic_cast<const TklPlatformPressButton*>(&control);
  if (!button || !button->HasPicture()) return "";
  const std::filesystem::path file = button->Picture();
  return " picture " + file.stem().string();
}

std::string NameOf(const TklPlatformControl* control) { return control ? control->Name() : "(none)"; }

// The frame's menus and tool bars in the order the frame made them, then
// its operations and bindings in table order.
std::string Listing(TklCADComponentFrame& frame) {
  std::ostringstream out;
  for (int i = 0; i < frame.ComponentCount(); ++i) {
    TklPlatformComponent* component = frame.Component(i);
    if (auto* menu = dynamic_cast<TklPlatformMainMenu*>(component)) {
      out << "menu " << menu->Name() << '\n';
      ListItems(out, *menu->Items(), 1);
    } else if (auto* popup = dynamic_cast<TklPlatformPopupMenu*>(component)) {
      out << "popup " << popup->Name() << '\n';
      ListItems(out, *popup->Items(), 1);
    } else if (auto* bar = dynamic_cast<TklPlatformToolBar*>(component)) {
      out << "toolbar " << bar->Name() << " in " << NameOf(bar->Parent()) << (bar->Visible() ? "" : " hidden") << '\n';
      for (int b = 0; b < bar->ControlCount(); ++b) {
        const TklPlatformControl& button = *bar->Control(b);
        out << "  " << button.Name() << " \"" << button.Caption() << "\" hint \"" << button.Hint() << '"'
            << PictureOf(button) << (button.Visible() ? "" : " hidden") << '\n';
      }
    } else if (auto* panel = dynamic_cast<TklPlatformPanel*>(component)) {
      out << "panel " << panel->Name() << " in " << NameOf(panel->Parent()) << '\n';
    }
  }
  if (TklOperations* operations = frame.GetOperations()) {
    for (int i = 0; i < operations->Count(); ++i) {
      const TklOperation& operation = *operations->GetOperation(i);
      const TklCondition* condition = operation.GetCondition();
      out << "operation " << operation.Name() << " \"" << operation.Description() << "\" if "
          << (condition ? condition->Name() : "(none)") << '\n';
    }
  }
  // Each control serves one operation, so the order of the bindings shows
  // nowhere: they are listed by operation.
  std::vector<std::string> bindings;
  if (TklOperationComponents* components = frame.GetOperationComponents()) {
    for (int i = 0; i < components->Count(); ++i) {
      const TklOperationComponent& component = *components->GetComponent(i);
      std::vector<std::string> controls;
      for (int c = 0; c < component.ControlCount(); ++c) controls.push_back(component.GetControl(c)->Name());
      std::sort(controls.begin(), controls.end());
      std::string line = "bind " + component.GetOperationName() + " kind " + std::to_string(component.UpdateKind()) +
                         (dynamic_cast<const TklToggleComponent*>(&component) ? " toggle" : "") + ':';
      for (const std::string& control : controls) line += ' ' + control;
      bindings.push_back(line);
    }
  }
  std::sort(bindings.begin(), bindings.end());
  for (const std::string& line : bindings) out << line << '\n';
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The listing against its file: the first line that differs, and the counts.
void ExpectListing(const std::string& name, TklCADComponentFrame& frame) {
  const std::filesystem::path file = TestDataFolder() / "frames" / (name + ".txt");
  const std::string now = Listing(frame);
  if (std::getenv("ARCLUME_WRITE_FRAME_LISTINGS") != nullptr) {
    std::ofstream out(file);
    out << now;
    ASSERT_TRUE(out.good()) << file;
  }
  std::ifstream in(file);
  ASSERT_TRUE(in.good()) << file;
  const std::vector<std::string> expected = Lines(std::string(std::istreambuf_iterator<char>(in), {}));
  const std::vector<std::string> actual = Lines(now);
  for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
    ASSERT_EQ(actual[i], expected[i]) << name << " line " << i + 1;
  EXPECT_EQ(actual.size(), expected.size()) << name;
}

}  // namespace

class FrameListingTest : public SpecialWindowFixture {
 protected:
  // The window becomes the active one; its frame binds to its panel.
  static TklCADComponentFrame& Shown(TMDICADChild* window) {
    TklMainUtility::Instance()->SetActiveChild(window);
    window->UpdatePanelOperations();
    return *window->GetComponentFrame();
  }
};

TEST_F(FrameListingTest, TheDuctFrameShowsItsItems) {
  ExpectListing("duct", Shown(TDuctToolBarFrame::Instance()->CreateDesignWindow(new Ductsetyp)));
}

TEST_F(FrameListingTest, TheParametricFrameShowsItsItems) {
  ExpectListing("parametric",
                Shown(TParametricToolBarFrame::Instance()->NewFromDuctDesign(std::make_unique<Ductsetyp>())));
}

TEST_F(FrameListingTest, TheSpecialFrameShowsItsItems) {
  ExpectListing("special", Shown(Frame()->CreateDesignWindow(new SpecialAssemblytyp)));
}

TEST_F(FrameListingTest, ThePatternFrameShowsItsItems) {
  ExpectListing("pattern", Shown(TPatternToolBarFrame::Instance()->CreateDesignWindow(new LayoutAssemblytyp)));
}

// The frames that serve no design window bind their own tables.
TEST_F(FrameListingTest, TheWebAndMainFramesShowTheirItems) {
  ASSERT_NE(TWebBrowserToolBarFrame::Instance(), nullptr);
  ExpectListing("web", *TWebBrowserToolBarFrame::Instance());
  const int main = TklPartCADComponentFrame::FindToolbarFactory(typeid(TMainToolBarFrame));
  ASSERT_GE(main, 0);
  ExpectListing("main", *TklPartCADComponentFrame::ToolbarAt(main));
}
