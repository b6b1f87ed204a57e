/*
 * Supplies the conditions, operations and menu handlers that design windows have in common and
 * binds them to a frame's controls by name. StartModule creates the keyed captions;
 * DefineConditions and then DefineOperations fill the frame's tables, and the Bind methods look
 * operations up there, then in the bound design manager, and tie controls to them. The window
 * commands go on to the one TklMainUtility instance. Captions and the Help menu filler are held in
 * one state shared by the frames, while conditions and operations are made anew for each frame.
 */
#include "shell/KelDesignToolBarFrame.h"

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "commands/KelOperationsObject.h"
#include "commands/managers/KelDesignManager.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformMenu.h"
#include "shell/KelMainUtility.h"
#include "shell/options/KelOptionPages.h"
#include "shell/KelStartLog.h"
#include "shell/KelStartOperationDlg.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace {

// Only the addresses of these constants count: each is the identity a condition is added and found
// under. The value 0 is never read, and separate objects are needed because their addresses must
// differ.
const char kDesignAlways = 0, kDesignNever = 0, kDesignCanNew = 0, kDesignCanOpen = 0;
const char kDesignCanSave = 0, kDesignCanSaveAs = 0, kDesignCanSaveAndSelect = 0, kDesignCanSaveAsAndSelect = 0;

// The operations in creation order, each with its text's key and wording.
struct DesignOperationEntry {
  const char* Name;
  const char* TextKey;
  const char* Text;
  const char* Condition;
  TklOperationMethod (*Execute)(TDesignToolBarFrame*);
};

// The lambda captures nothing, so it converts to the plain function pointer in Execute. The table
// can therefore be shared by the frames, each passing itself when its operations are defined.
#define KEL_DESIGN_EXECUTE(Name) \
  [](TDesignToolBarFrame* f) { return TklOperationMethod(f, TKL_OPERATION(TDesignToolBarFrame, Name)); }

// An entry's index also selects its caption in Texts and its identity in kDesignOperationKeys, so
// entries may be reordered freely. The size has to be kept in step with the rows: missing rows
// would be filled with null pointers, and DefineOperations calls Execute on each row.
const std::array<DesignOperationEntry, 12> kDesignOperations{{
    {"New", "NEW_STR", "New", &kDesignCanNew, KEL_DESIGN_EXECUTE(ExecuteNew)},
    {"Open", "OPEN_STR", "Open", &kDesignCanOpen, KEL_DESIGN_EXECUTE(ExecuteOpen)},
    {"Cascade", "CASCADE_STR", "Cascade", &kDesignAlways, KEL_DESIGN_EXECUTE(ExecuteCascade)},
    {"TileHorizontally", "TILEHORIZONTALLY_STR", "Tile Horizontally", &kDesignAlways,
     KEL_DESIGN_EXECUTE(ExecuteTileHorizontally)},
    {"TileVertically", "TILEVERTICALLY_STR", "Tile Vertically", &kDesignAlways,
     KEL_DESIGN_EXECUTE(ExecuteTileVertically)},
    {"MinimizeAll", "MINIMIZEALL_STR", "Minimize All", &kDesignAlways, KEL_DESIGN_EXECUTE(ExecuteMinimizeAll)},
    {"ArrangeAll", "ARRANGEALL_STR", "Arrange All", &kDesignAlways, KEL_DESIGN_EXECUTE(ExecuteArrangeAll)},
    {"Exit", "EXIT_STR", "Exit", &kDesignAlways, KEL_DESIGN_EXECUTE(ExecuteExit)},
    {"Close", "CLOSE_STR", "Close", &kDesignAlways, KEL_DESIGN_EXECUTE(ExecuteClose)},
    {"CloseAll", "CLOSEALL_STR", "Close All", &kDesignAlways, KEL_DESIGN_EXECUTE(ExecuteCloseAll)},
    {"SaveAll", "SAVEALL_STR", "Save All", &kDesignAlways, KEL_DESIGN_EXECUTE(ExecuteSaveAll)},
    {"ToggleEditorVisibility", "TOGGLEEDITORVISIBILITY_STR", "Toggle Editor Visibility", &kDesignAlways,
     KEL_DESIGN_EXECUTE(ExecuteToggleEditorVisibility)},
}};

#undef KEL_DESIGN_EXECUTE

// The operations' identities, one per entry.
const std::array<char, kDesignOperations.size()> kDesignOperationKeys{};

// Texts runs parallel to kDesignOperations. Its pointers are null before StartModule and after
// StopModule, and DefineOperations then falls back to the wording in the table.
struct TklDesignFrameState {
  std::array<TklText*, kDesignOperations.size()> Texts{};
  TDesignToolBarFrame::HelpMenuFiller HelpFiller;
};

TklDesignFrameState& DesignFrameState() {
  static TklDesignFrameState state;
  return state;
}

// Takes the command as a member pointer so that the null test stands in one place: without a main
// utility the command does nothing.
void ForUtility(void (TklMainUtility::*call)()) {
  if (TklMainUtility* utility = TklMainUtility::Instance()) (utility->*call)();
}

}  // namespace

TDesignToolBarFrame::TDesignToolBarFrame(TklPlatformComponent* owner) : TklPartCADComponentFrame(owner) {}

// The base class goes first; the Help menu is looked for only after its part of the construction
// is done.
void TDesignToolBarFrame::Constructed() {
  TklPartCADComponentFrame::Constructed();
  HookHelpMenu();
}

// Has to run before a frame defines its operations if that frame is to show the keyed captions,
// since DefineOperations reads them just once.
void TDesignToolBarFrame::StartModule() {
  TklDesignFrameState& state = DesignFrameState();
  for (std::size_t i = 0; i < kDesignOperations.size(); ++i)
    state.Texts[i] = CurrentTextClass::CreateText(kDesignOperations[i].TextKey, kDesignOperations[i].Text);
}

// Resets the Help menu filler along with the text pointers, so after a stop both StartModule and
// SetHelpMenuFiller are needed again. The texts themselves are not deleted here.
void TDesignToolBarFrame::StopModule() { DesignFrameState() = {}; }

void TDesignToolBarFrame::SetHelpMenuFiller(HelpMenuFiller filler) { DesignFrameState().HelpFiller = std::move(filler); }

// The identities live in this file's unnamed namespace; subclasses reach them through these two
// methods, for instance for the FrameCondition of a table entry.
const void* TDesignToolBarFrame::AlwaysKey() { return &kDesignAlways; }
const void* TDesignToolBarFrame::NeverKey() { return &kDesignNever; }

TklPlatformMenuItem* TDesignToolBarFrame::FindHelpMenu() const {
  TklPlatformMainMenu* menu = Menu();
  if (!menu) return nullptr;
  TklPlatformMenuItem* root = menu->Items();
  // Only the top level is searched and case counts: "HelpMenu" is found, "help1" is not.
  for (int i = 0; i < root->Count(); ++i)
    if (root->Item(i)->Name().starts_with("Help")) return root->Item(i);
  return nullptr;
}

void TDesignToolBarFrame::HookHelpMenu() {
  TklPlatformMenuItem* help = FindHelpMenu();
  if (!help) return;
  // The filler is read at this moment, so it must be set before a frame is constructed to fill
  // that frame's menu during construction.
  if (const HelpMenuFiller& filler = DesignFrameState().HelpFiller) filler(help);
  // Nothing to offer yet: no empty menu.
  else help->SetVisible(false);
}

std::vector<TklPlatformComponent*> TDesignToolBarFrame::ControlsNamed(const std::string& names) const {
  std::vector<TklPlatformComponent*> controls;
  std::istringstream list(names);
  // Extraction skips any run of white space, so double blanks do no harm and an empty list yields
  // no controls. The result keeps the order of the names.
  for (std::string name; list >> name;)
    if (TklPlatformComponent* control = FindComponent(name)) controls.push_back(control);
  return controls;
}

void TDesignToolBarFrame::BindTable(const TklFrameBinding* bindings, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const TklFrameBinding& binding = bindings[i];
    const std::vector<TklPlatformComponent*> controls = ControlsNamed(binding.Controls);
    // A binding that names a toggle condition becomes a toggle, and its Kind is then not used.
    if (binding.Toggle) BindToggle(binding.Operation, binding.Toggle, controls);
    else BindNamed(binding.Operation, binding.Kind, controls);
  }
}

void TDesignToolBarFrame::BindSharedTable(std::initializer_list<std::string_view> leftOut) {
  for (const TklFrameBinding& binding : SharedBindings()) {
    // The names are compared exactly, so a left-out operation must be spelled as in the shared
    // table.
    if (std::find(leftOut.begin(), leftOut.end(), binding.Operation) != leftOut.end()) continue;
    const std::vector<TklPlatformComponent*> controls = ControlsNamed(binding.Controls);
    // Unlike BindTable, a binding with no control on this frame is dropped here, so no operation
    // component is made that would serve nothing.
    if (controls.empty()) continue;
    if (binding.Toggle) BindToggle(binding.Operation, binding.Toggle, controls);
    else BindNamed(binding.Operation, binding.Kind, controls);
  }
}

TklCondition* TDesignToolBarFrame::FrameCondition(const void* identity) const {
  TklConditions* conditions = GetConditions();
  return conditions ? conditions->FindByIdentity(identity) : nullptr;
}

TklOperation* TDesignToolBarFrame::FrameOperation(const void* identity) const {
  TklOperations* operations = GetOperations();
  return operations ? operations->FindByIdentity(identity) : nullptr;
}

namespace {

// The getter comes in as a member pointer, which lets conditions and operations share one search.
// A missing table gives nil, empty slots are passed over, and the first item with exactly this
// name wins.
template <class Table, class Item>
Item* FindNamedIn(const Table* table, const std::string& name, Item* (Table::*at)(int) const) {
  if (!table) return nullptr;
  for (int i = 0; i < table->Count(); ++i)
    if (Item* item = (table->*at)(i); item && item->Name() == name) return item;
  return nullptr;
}

}  // namespace

TklCondition* TDesignToolBarFrame::FindConditionNamed(const std::string& name) const {
  if (TklCondition* found = FindNamedIn(GetConditions(), name, &TklConditions::GetCondition)) return found;
  // The manager's tables are reached through TklOperationsObject, hence the cast; it gives nil
  // both for no manager and for one of another type. The frame is asked first, so its own
  // condition hides a manager's of the same name.
  auto* manager = dynamic_cast<TklOperationsObject*>(GetDesignManager());
  return manager ? FindNamedIn(manager->GetConditions(), name, &TklConditions::GetCondition) : nullptr;
}

TklOperation* TDesignToolBarFrame::FindOperationNamed(const std::string& name) const {
  if (TklOperation* found = FindNamedIn(GetOperations(), name, &TklOperations::GetOperation)) return found;
  auto* manager = dynamic_cast<TklOperationsObject*>(GetDesignManager());
  return manager ? FindNamedIn(manager->GetOperations(), name, &TklOperations::GetOperation) : nullptr;
}

// Looks the operation up before anything is made: if it or the component list is missing, the
// controls are hidden, make is not called and the result is false. Otherwise make runs exactly
// once, and the one component serves all the controls.
bool TDesignToolBarFrame::BindComponent(const std::string& name, const std::vector<TklPlatformComponent*>& controls,
                                        const std::function<TklOperationComponent*(TklOperation*)>& make) {
  TklOperation* operation = FindOperationNamed(name);
  TklOperationComponents* components = GetOperationComponents();
  if (!operation || !components) {
    for (TklPlatformComponent* control : controls) control->SetVisible(false);
    return false;
  }
  TklOperationComponent* component = make(operation);
  for (TklPlatformComponent* control : controls) component->AddControl(control);
  components->AddComponent(component);
  return true;
}

bool TDesignToolBarFrame::BindNamed(const std::string& name, std::uint8_t kind,
                                    const std::vector<TklPlatformComponent*>& controls) {
  return BindComponent(name, controls,
                       [kind](TklOperation* operation) { return new TklOperationComponent(operation, kind); });
}

bool TDesignToolBarFrame::BindToggle(const std::string& name, const std::string& toggle,
                                     const std::vector<TklPlatformComponent*>& controls) {
  // Capturing by reference is sound because BindComponent calls the function before it returns and
  // does not keep it. A toggle name that is not found passes a nil condition to the component.
  return BindComponent(name, controls, [&](TklOperation* operation) {
    return new TklToggleComponent(operation, UpdateEnabled, FindConditionNamed(toggle), UpdateChecked);
  });
}

// The base class's conditions are added first. These must be in place before DefineOperations,
// which looks its conditions up by identity. The save conditions are left to DefineSaveConditions,
// which a frame that saves calls itself.
void TDesignToolBarFrame::DefineConditions() {
  TklPartCADComponentFrame::DefineConditions();
  TklConditions* conditions = GetConditions();
  if (!conditions) return;
  // The predicate parameter is generic so that the result of TKL_OPERATION can be passed without
  // spelling out its type.
  auto add = [&](const char* key, const char* name, const char* description, auto predicate) {
    conditions->AddCondition(new TklCondition(key, name, description, TklConditionPredicate(this, predicate)));
  };
  add(&kDesignAlways, "Always", "Always.", TKL_OPERATION(TDesignToolBarFrame, Always));
  add(&kDesignNever, "Never", "Never.", TKL_OPERATION(TDesignToolBarFrame, Never));
  add(&kDesignCanNew, "CanNew", "Can new.", TKL_OPERATION(TDesignToolBarFrame, CanNew));
  add(&kDesignCanOpen, "CanOpen", "Can open.", TKL_OPERATION(TDesignToolBarFrame, CanOpen));
}

// Call it once the design manager is bound, because "SelectIsActive" may come from the manager's
// table. If it is not found, the two joined conditions are still added but hold the save condition
// alone.
void TDesignToolBarFrame::DefineSaveConditions() {
  TklConditions* conditions = GetConditions();
  if (!conditions) return;
  auto add = [&](const char* key, const char* name, const char* description, auto predicate) {
    auto* condition = new TklCondition(key, name, description, TklConditionPredicate(this, predicate));
    conditions->AddCondition(condition);
    return condition;
  };
  TklCondition* canSave =
      add(&kDesignCanSave, "CanSave", "Can save.", TKL_OPERATION(TDesignToolBarFrame, TestCanSave));
  TklCondition* canSaveAs =
      add(&kDesignCanSaveAs, "CanSaveAs", "Can save as.", TKL_OPERATION(TDesignToolBarFrame, TestCanSaveAs));
  // Each time the frame is bound, with the bound manager's selection.
  TklCondition* selectIsActive = FindConditionNamed("SelectIsActive");
  // The plain save conditions are added to the table above and then joined here as the same
  // objects, so both names test one condition.
  auto compound = [&](const char* key, const char* name, const char* description, TklCondition* save) {
    auto* condition = new TklCompoundCondition(key, name, description, 0);
    if (selectIsActive) condition->AddCondition(selectIsActive);
    condition->AddCondition(save);
    conditions->AddCondition(condition);
  };
  compound(&kDesignCanSaveAndSelect, "CanSaveAndSelectIsActive", "Can save and multi select is active.", canSave);
  compound(&kDesignCanSaveAsAndSelect, "CanSaveAsAndSelectIsActive", "Can save as and multi select is active.",
           canSaveAs);
}

// A design without a file of its own is saved as Save As saves it: the user
// is asked for the name. Save stays enabled, so its key is never dead.
bool TDesignToolBarFrame::TestCanSave(TklCondition*) { return CanSave(); }

// Adds one operation per table entry, after the base class's. For index 0 that is "New", with the
// identity &kDesignOperationKeys[0], the caption from Texts[0] and the condition found under
// &kDesignCanNew. A condition not yet defined would be passed on as nil, so DefineConditions has
// to come first.
void TDesignToolBarFrame::DefineOperations() {
  TklPartCADComponentFrame::DefineOperations();
  TklOperations* operations = GetOperations();
  if (!operations) return;
  const TklDesignFrameState& state = DesignFrameState();
  for (std::size_t i = 0; i < kDesignOperations.size(); ++i) {
    const DesignOperationEntry& entry = kDesignOperations[i];
    const std::string caption = state.Texts[i] ? state.Texts[i]->GetText() : entry.Text;
    operations->AddOperation(new TklOperation(&kDesignOperationKeys[i], entry.Name, caption, entry.Execute(this),
                                              FrameCondition(entry.Condition)));
  }
}

// The library is asked at every test, so an entry added or removed later changes the answer
// without defining the condition again.
bool TDesignToolBarFrame::CanNew(TklCondition*) { return TklStartLogLibrary::NewLibrary().EntryCount() > 0; }
bool TDesignToolBarFrame::CanOpen(TklCondition*) { return TklStartLogLibrary::OpenLibrary().EntryCount() > 0; }
void TDesignToolBarFrame::ExecuteNew(TklOperation*) { TStartOperationDlg::Execute(TklStartLogLibrary::NewLibrary()); }
void TDesignToolBarFrame::ExecuteOpen(TklOperation*) { TStartOperationDlg::Execute(TklStartLogLibrary::OpenLibrary()); }
void TDesignToolBarFrame::ExecuteCascade(TklOperation*) { ForUtility(&TklMainUtility::Cascade); }
void TDesignToolBarFrame::ExecuteTileHorizontally(TklOperation*) { ForUtility(&TklMainUtility::TileHorizontally); }
void TDesignToolBarFrame::ExecuteTileVertically(TklOperation*) { ForUtility(&TklMainUtility::TileVertically); }
void TDesignToolBarFrame::ExecuteMinimizeAll(TklOperation*) { ForUtility(&TklMainUtility::MinimizeAll); }
void TDesignToolBarFrame::ExecuteArrangeAll(TklOperation*) { ForUtility(&TklMainUtility::ArrangeAll); }
void TDesignToolBarFrame::ExecuteExit(TklOperation*) { ForUtility(&TklMainUtility::ExitProgram); }
void TDesignToolBarFrame::ExecuteClose(TklOperation*) { ForUtility(&TklMainUtility::CloseWindow); }
void TDesignToolBarFrame::ExecuteCloseAll(TklOperation*) { ForUtility(&TklMainUtility::CloseAllWindows); }
void TDesignToolBarFrame::ExecuteSaveAll(TklOperation*) { ForUtility(&TklMainUtility::SaveAll); }
void TDesignToolBarFrame::ExecuteToggleEditorVisibility(TklOperation*) {
  ForUtility(&TklMainUtility::ToggleEditorVisibility);
}

void TDesignToolBarFrame::PrinterSetupClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  ForUtility(&TklMainUtility::PrinterSetup);
}
void TDesignToolBarFrame::ShowTranscriptClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  ForUtility(&TklMainUtility::ShowTranscript);
}
void TDesignToolBarFrame::SaveConfigurationClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  ForUtility(&TklMainUtility::SaveConfiguration);
}

void TDesignToolBarFrame::OptionsClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  ForUtility(&TklMainUtility::ShowOptions);
}

namespace {

// Gives false for a null page too, since the cast of a null pointer is null.
template <class Page>
bool IsOptionPage(const TklOptionsFrame* page) {
  return dynamic_cast<const Page*>(page) != nullptr;
}

struct TklOptionPageItem {
  const char* Name;
  bool (*IsPage)(const TklOptionsFrame* page);  // none: the tab last active
};

// The same page under the names the frames give their items.
constexpr TklOptionPageItem kOptionPageItems[] = {
    {"Options1", nullptr},
    {"DXFOptions1", &IsOptionPage<TklDXFOutputOptionsFrame>},
    {"ZoomOptions1", &IsOptionPage<TklViewOptionsFrame>},
    {"Lines1", &IsOptionPage<TklLinesOptionsFrame>},
    {"Lines", &IsOptionPage<TklLinesOptionsFrame>},
    {"WeldOptions1", &IsOptionPage<TklWeldOptionsFrame>},
    {"MatchOptions1", &IsOptionPage<TklMatchOptionsFrame>},
    {"LayoutOptions1", &IsOptionPage<TklLayoutOptionsFrame>},
};

}  // namespace

// One handler serves all the option items and tells them apart by the sender's name. Without a
// sender the name is empty, matches no row and nothing happens.
void TDesignToolBarFrame::OptionPageClick(TklPlatformComponent* sender, TklPlatformEventArgs& args) {
  const std::string name = sender ? sender->Name() : std::string();
  for (const TklOptionPageItem& item : kOptionPageItems) {
    if (name != item.Name) continue;
    if (item.IsPage) TklOptionsFrame::ShowPageWhere(item.IsPage);
    else OptionsClick(sender, args);
    return;
  }
}

void TDesignToolBarFrame::WireOptionPageItems() {
  for (const TklOptionPageItem& item : kOptionPageItems) {
    // The cast skips both names the frame lacks and components that are no menu items. "Lines1"
    // and "Lines" are two names for one page, so a frame may use either.
    auto* menuItem = dynamic_cast<TklPlatformMenuItem*>(FindComponent(item.Name));
    if (!menuItem) continue;
    menuItem->SetVisible(true);
    menuItem->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, OptionPageClick)));
  }
}

void TDesignToolBarFrame::ToggleToolBarClick(TklPlatformComponent* sender, TklPlatformEventArgs&) {
  auto* item = dynamic_cast<TklPlatformMenuItem*>(sender);
  if (!item) return;
  std::string bar = item->Name();
  // For "FileToolbarMenuItem" the suffix is found at 4, which leaves "File" and gives
  // "FileToolBar"; note the small b in the item's name and the capital B in the bar's. A name
  // without the suffix is kept whole before "ToolBar" is added.
  bar = bar.substr(0, bar.find("ToolbarMenuItem")) + "ToolBar";
  // The check mark is flipped first and the bar then follows it, so the two agree after each
  // click. If no such bar exists, only the mark changes.
  item->SetChecked(!item->Checked());
  if (auto* toolBar = dynamic_cast<TklPlatformControl*>(FindComponent(bar))) toolBar->SetVisible(item->Checked());
}
