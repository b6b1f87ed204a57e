/*
 * Builds the menus and tool bars shown for the web window from tables, and carries out Print and
 * Refresh on the current web child. A file-wide state links the static and the per-frame parts:
 * StartModule puts the operation texts there, DefineOperations reads them, and the constructor
 * records the frame that Instance hands out. StartModule therefore has to run before a frame
 * defines its operations. Print and Refresh look the web child up anew at each call.
 */
#include "shell/web/KelWebBrowserToolBarFrame.h"

#include "commands/KelOperations.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformMenu.h"
#include "shell/KelMenuBuilder.h"
#include "shell/web/KelWebBrowser.h"
#include "shell/web/KelWebBrowserFrame.h"
#include "ui/KelTranslationManager.h"
#include "views/KelPrintJob.h"
#include "views/KelPrinter.h"

#include <array>

namespace {

// A line that gives a name alone is a shared row or run
// (shell/KelFrameTables.h).
const TklMenuLine kWebMainMenu[] = {
    {0, "File1"},
    {1, "New1", "&New", "Ctrl+N", 72},
    {1, "Open1", "&Open", "Ctrl+O", 72},
    {1, "Close1"},
    {1, "CloseAll1"},
    {1, "N1", "-"},
    {1, "Print1", "P&rint", "", 72},
    {1, "PrinterSetup1"},
    {1, "N2", "-"},
    {1, "Exit1"},
    {0, "View1"},
    {1, "Toolbars1"},
    {2, "FileToolbarMenuItem"},
    {2, "ViewToolbarMenuItem"},
    {1, "ShowEditor1"},
    {0, "Options1", "&Options", "", 151},
    {1, "SaveConfiguration1"},
    {1, "Refresh1"},
    {1, "N3", "-"},
    {1, "Options", "&Options...", "", 151},
    {0, "Window1"},
    {1, "window items"},
    {1, "ShowTranscript1"},
    {0, "Help1"},
    {0, "Test1"},
};

// The operation only the web frame binds, after the shared ones.
const TklFrameBinding kWebBindings[] = {
    {"Print", UpdateEnabled, nullptr, "Print1 PrintToolButton"},
};

using WebOperationEntry = TklFrameOperationEntry<TWebBrowserToolBarFrame>;

// The last member of a row makes the handler for the frame it is given, so one constant table can
// serve more than one frame.
const std::array<WebOperationEntry, 1> kWebOperations{{
    {"Print", nullptr, "Always", "PRINT_VIEW_STR", "Print the view.",
     [](TWebBrowserToolBarFrame* f) {
       return TklOperationMethod(f, TKL_OPERATION(TWebBrowserToolBarFrame, ExecutePrint));
     }},
}};

// Sized from kWebOperations, so a row added there gets its entry here too.
const std::array<char, kWebOperations.size()> kWebOperationKeys{};

struct TklWebFrameState {
  // Same index as kWebOperations; null until StartModule fills it, and again after StopModule.
  std::array<TklText*, kWebOperations.size()> Texts{};
  TWebBrowserToolBarFrame* Instance = nullptr;
};

// Built at the first call, so it does not depend on the order in which files initialise their
// statics.
TklWebFrameState& WebFrameState() {
  static TklWebFrameState state;
  return state;
}

}  // namespace

// The control names are links: kWebBindings names Print1 and PrintToolButton, and Constructed
// looks up its menu items by name, so a renaming must be made in both places.
TWebBrowserToolBarFrame::TWebBrowserToolBarFrame(TklPlatformComponent* owner) : TklOwnTablesToolBarFrame(owner) {
  SetName("WebBrowserToolBarFrame");
  SetFileTypeName("");
  SetExtension(".wbb");
  ControlBar = AddControlBar(this);
  FileToolBar = AddToolBar(this, ControlBar, "FileToolBar",
                           {{"NewToolButton", "New", nullptr, "new"},
                            {"OpenToolButton", "Open", nullptr, "open"},
                            {"PrintToolButton"}});
  ViewToolBar = AddToolBar(this, ControlBar, "ViewToolBar",
                           {{"CascadeToolButton"},
                            {"TileHorizontallyToolButton", "Tile Horizontally"},
                            {"TileVerticallyToolButton", "Tile Vertically"}});
  WebMenu = new TklPlatformMainMenu(this);
  WebMenu->SetName("WebMenu");
  AddMenuLines(this, WebMenu->Items(), kWebMainMenu);
  SetMenu(WebMenu);
  // The frame the translation layer makes for its texts has no owner and
  // serves no window.
  if (owner) WebFrameState().Instance = this;
}

// Only the recorded frame clears the pointer; the end of an ownerless frame must leave the main
// window's frame recorded.
TWebBrowserToolBarFrame::~TWebBrowserToolBarFrame() {
  if (WebFrameState().Instance == this) WebFrameState().Instance = nullptr;
}

void TWebBrowserToolBarFrame::StartModule() {
  TklWebFrameState& state = WebFrameState();
  CreateOperationTexts(kWebOperations, state.Texts);
  // Without a manager the translation step is skipped; the lookup keeps a second start from
  // registering the class twice.
  if (TklTranslationManager* manager = TklTranslationManager::Instance())
    if (!manager->FindDialogForClass(typeid(TWebBrowserToolBarFrame))) {
      // Gathered now, before the help module fills every design bar's Help
      // menu: its texts are the bar's own, whenever they are asked for.
      manager->RegisterFrameClass<TWebBrowserToolBarFrame>()->Build();
    }
  RegisterToolbarClass<TWebBrowserToolBarFrame>();
}

// Drops the pointers only; the texts are not deleted here.
void TWebBrowserToolBarFrame::StopModule() { WebFrameState() = {}; }

TWebBrowserToolBarFrame* TWebBrowserToolBarFrame::Instance() { return WebFrameState().Instance; }

void TWebBrowserToolBarFrame::Constructed() {
  TklOwnTablesToolBarFrame::Constructed();
  for (const char* name : {"FileToolbarMenuItem", "ViewToolbarMenuItem"}) {
    auto* item = dynamic_cast<TklPlatformMenuItem*>(Control(name));
    item->SetChecked(true);
    item->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, ToggleToolBarClick)));
  }
  dynamic_cast<TklPlatformMenuItem*>(Control("Refresh1"))
      ->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TWebBrowserToolBarFrame, RefreshClick)));
}

void TWebBrowserToolBarFrame::DefineOperations() {
  TklOwnTablesToolBarFrame::DefineOperations();
  AddTableOperations(this, kWebOperations, kWebOperationKeys, WebFrameState().Texts);
}

void TWebBrowserToolBarFrame::BindOperationControls() {
  BindSharedTable();
  BindTable(kWebBindings);
}

bool TWebBrowserToolBarFrame::PrintView() {
  TMDIWebBrowserChild* child = TMDIWebBrowserChild::Current();
  TklWebBrowser* browser = child ? child->Frame()->CurrentBrowser() : nullptr;
  TklPrinter* printer = TklPrinter::GetPrinter();
  // The browser is tested before the job begins, so without a web window no print job is opened;
  // EndDocument is reached only after Begin succeeded.
  if (!browser || !printer || !TklPrintJob::Begin(*printer)) return false;
  browser->PrintOn(printer->Platform());
  printer->EndDocument();
  return true;
}

void TWebBrowserToolBarFrame::RefreshClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  TMDIWebBrowserChild* child = TMDIWebBrowserChild::Current();
  if (!child) return;
  // Refreshing is navigating again to the present address, held as a copy while the frame
  // navigates; an empty one leaves nothing to fetch.
  const std::string address = child->Frame()->LocationURL();
  if (!address.empty()) child->Frame()->Navigate(address);
}
