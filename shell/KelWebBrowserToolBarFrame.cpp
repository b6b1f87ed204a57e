/*
 * Builds a frame window with a menu and two toolbars for web pages, and ties both to named
 * operations. The tables below hold the menu lines, the control bindings and the one operation
 * added here; names are what join them, so a renamed control has to change in each table that
 * mentions it. StartModule creates the operation texts and registers the class, the constructor
 * builds the controls, and DefineOperations and BindOperationControls hand the tables over. The
 * texts and the current frame sit in one shared state, which StopModule empties.
 */
#include "shell/KelWebBrowserToolBarFrame.h"

#include "commands/KelOperations.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformMenu.h"
#include "shell/KelMenuBuilder.h"
#include "shell/KelWebBrowserFrame.h"
#include "ui/KelTranslationManager.h"

#include <array>

namespace {

// The first number is the nesting level and the order of the lines makes the tree:
// FileToolbarMenuItem at level 2 belongs to Toolbars1 at level 1, which belongs to View1 at level
// 0. The names are looked up again by kWebBindings and by Constructed.
const TklMenuLine kWebMainMenu[] = {
    {0, "File1", "&File", "", 72},
    {1, "New1", "&New", "Ctrl+N", 72},
    {1, "Open1", "&Open", "Ctrl+O", 72},
    {1, "Close1", "&Close", "", 72},
    {1, "CloseAll1", "Close A&ll", "", 72},
    {1, "N1", "-"},
    {1, "Print1", "P&rint", "", 72},
    {1, "PrinterSetup1", "Pr&inter Setup", "", 72},
    {1, "N2", "-"},
    {1, "Exit1", "E&xit", "", 72},
    {0, "View1", "&View", "", 107},
    {1, "Toolbars1", "&Toolbars", "", 107},
    {2, "FileToolbarMenuItem", "&File"},
    {2, "ViewToolbarMenuItem", "&View"},
    {1, "ShowEditor1", "Show &Editor", "", 107},
    {0, "Options1", "&Options", "", 151},
    {1, "SaveConfiguration1", "&Save Configuration", "", 151},
    {1, "Refresh1", "&Refresh", "", 151},
    {1, "N3", "-"},
    {1, "Options", "&Options...", "", 151},
    {0, "Window1", "&Window", "", 155},
    {1, "Cascade1", "&Cascade", "", 155},
    {1, "TileHorizontally1", "Tile &Horizontally", "", 155},
    {1, "TileVertically1", "Tile &Vertically", "", 155},
    {1, "MinimizeAll1", "&Minimize All", "", 155},
    {1, "ArrangeAll1", "&Arrange All", "", 155},
    {1, "ShowTranscript1", "Show &Transcript", "", 155},
    {0, "Help1", "&Help"},
    {0, "Test1", "Test"},
};

// The bindings in binding order: the design frame's operations, then the
// frame's own.
const TklFrameBinding kWebBindings[] = {
    {"New", UpdateVisible, nullptr, "New1 NewToolButton"},
    {"Open", UpdateVisible, nullptr, "Open1 OpenToolButton"},
    {"Cascade", UpdateEnabled, nullptr, "Cascade1 CascadeToolButton"},
    {"TileHorizontally", UpdateEnabled, nullptr, "TileHorizontally1 TileHorizontallyToolButton"},
    {"TileVertically", UpdateEnabled, nullptr, "TileVertically1 TileVerticallyToolButton"},
    {"MinimizeAll", UpdateEnabled, nullptr, "MinimizeAll1"},
    {"ArrangeAll", UpdateEnabled, nullptr, "ArrangeAll1"},
    {"Exit", UpdateEnabled, nullptr, "Exit1"},
    {"CloseAll", UpdateEnabled, nullptr, "CloseAll1"},
    {"Close", UpdateEnabled, nullptr, "Close1"},
    {"ToggleEditorVisibility", UpdateChecked, nullptr, "ShowEditor1"},
    {"Print", UpdateEnabled, nullptr, "Print1 PrintToolButton"},
};

using WebOperationEntry = TklFrameOperationEntry<TWebBrowserToolBarFrame>;

// The position in this array is shared with the keys and the texts: entry i uses
// kWebOperationKeys[i] and Texts[i]. Both take their length from here, so a new operation needs
// only its entry.
const std::array<WebOperationEntry, 1> kWebOperations{{
    {"Print", nullptr, "Always", "PRINT_VIEW_STR", "Print the view.",
     [](TWebBrowserToolBarFrame* f) {
       // The method is bound to the frame passed in, so that one constant table can serve several
       // frames.
       return TklOperationMethod(f, TKL_OPERATION(TWebBrowserToolBarFrame, ExecutePrint));
     }},
}};

const std::array<char, kWebOperations.size()> kWebOperationKeys{};

// Outlives the single frames: the texts are made once for the module and handed to a frame in
// DefineOperations.
struct TklWebFrameState {
  std::array<TklText*, kWebOperations.size()> Texts{};
  // Not owned; the last frame constructed with an owner, or null.
  TWebBrowserToolBarFrame* Instance = nullptr;
};

TklWebFrameState& WebFrameState() {
  static TklWebFrameState state;
  return state;
}

}  // namespace

// The control bar comes before the toolbars because each of them is given it. Button names such as
// PrintToolButton are the ones kWebBindings refers to, so the buttons must exist before the
// bindings are made.
TWebBrowserToolBarFrame::TWebBrowserToolBarFrame(TklPlatformComponent* owner) : TklOwnTablesToolBarFrame(owner) {
  SetName("WebBrowserToolBarFrame");
  SetFileTypeName("");
  SetExtension(".wbb");
  ControlBar = AddControlBar(this);
  FileToolBar = AddToolBar(this, ControlBar, "FileToolBar",
                           {{"NewToolButton", "New"}, {"OpenToolButton", "Open"}, {"PrintToolButton", "Print"}});
  ViewToolBar = AddToolBar(this, ControlBar, "ViewToolBar",
                           {{"CascadeToolButton", "Cascade"},
                            {"TileHorizontallyToolButton", "Tile Horizontally"},
                            {"TileVerticallyToolButton", "Tile Vertically"}});
  WebMenu = new TklPlatformMainMenu(this);
  WebMenu->SetName("WebMenu");
  // The items are named as they are added, with this frame passed along, which lets Constructed
  // find them by name through Control.
  AddMenuLines(this, WebMenu->Items(), kWebMainMenu);
  SetMenu(WebMenu);
  // The frame the translation layer makes for its texts has no owner and
  // serves no window.
  if (owner) WebFrameState().Instance = this;
}

// Clears the shared pointer only when it still names this frame. If frame A is made and then frame
// B, destroying A leaves B as the instance; destroying B leaves none, even while A lives.
TWebBrowserToolBarFrame::~TWebBrowserToolBarFrame() {
  if (WebFrameState().Instance == this) WebFrameState().Instance = nullptr;
}

// The texts are in place before the class is registered. They pair with kWebOperations by index,
// each made from the entry's key and its English text.
void TWebBrowserToolBarFrame::StartModule() {
  TklWebFrameState& state = WebFrameState();
  for (std::size_t i = 0; i < kWebOperations.size(); ++i)
    state.Texts[i] = CurrentTextClass::CreateText(kWebOperations[i].TextKey, kWebOperations[i].Text);
  // Without a translation manager this registration is skipped, and a class the manager already
  // knows is not registered a second time.
  if (TklTranslationManager* manager = TklTranslationManager::Instance())
    if (!manager->FindDialogForClass(typeid(TWebBrowserToolBarFrame)))
      manager->RegisterFrameClass<TWebBrowserToolBarFrame>();
  RegisterToolbarClass<TWebBrowserToolBarFrame>();
}

// Forgets the texts and the frame without deleting either; Instance returns null from here on.
void TWebBrowserToolBarFrame::StopModule() { WebFrameState() = {}; }

TWebBrowserToolBarFrame* TWebBrowserToolBarFrame::Instance() { return WebFrameState().Instance; }

// Wires the menu items that have a click handler of their own instead of an operation. The base
// class goes first.
void TWebBrowserToolBarFrame::Constructed() {
  TklOwnTablesToolBarFrame::Constructed();
  for (const char* name : {"FileToolbarMenuItem", "ViewToolbarMenuItem"}) {
    // The names must stay those of items in kWebMainMenu, since the result of the cast is used
    // without a test.
    auto* item = dynamic_cast<TklPlatformMenuItem*>(Control(name));
    item->SetChecked(true);
    item->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, ToggleToolBarClick)));
  }
  dynamic_cast<TklPlatformMenuItem*>(Control("Refresh1"))
      ->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TWebBrowserToolBarFrame, RefreshClick)));
}

// The base class defines the operations it shares with this frame, then Print is added from the
// table.
void TWebBrowserToolBarFrame::DefineOperations() {
  TklOwnTablesToolBarFrame::DefineOperations();
  AddTableOperations(this, kWebOperations, kWebOperationKeys, WebFrameState().Texts);
}

// One line of the table can serve several controls: "Print1 PrintToolButton" ties the menu item
// and the button to the same operation.
void TWebBrowserToolBarFrame::BindOperationControls() { BindTable(kWebBindings); }

// Reloads by navigating the current child to the address it already has. Without a child, or with
// a child that has no address yet, the click does nothing.
void TWebBrowserToolBarFrame::RefreshClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  TMDIWebBrowserChild* child = TMDIWebBrowserChild::Current();
  if (!child) return;
  // Held as a string of its own, so it stays valid while Navigate changes the frame's location.
  const std::string address = child->Frame()->LocationURL();
  if (!address.empty()) child->Frame()->Navigate(address);
}
