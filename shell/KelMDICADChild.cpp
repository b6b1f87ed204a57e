/*
 * Wraps a design panel in a child window and forwards design, caption, view and save requests to
 * it, or to the frame and manager reached through it. Panel signals are wired once the window is
 * constructed, and the window passes them on as signals of its own. Windows can depend on one
 * another: an owner lists its added windows, refreshes their captions with its own and asks before
 * closing them. The numbers of untitled windows are shared by all instances. A window may have no
 * panel, so the methods that use it check for that first.
 */
#include "shell/KelMDICADChild.h"

#include "commands/managers/KelDesignManager.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMessenger.h"
#include "foundation/KelPlaceholders.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformModalResult.h"
#include "shell/KelMainUtility.h"
#include "ui/KelDialogForm.h"
#include "ui/KelDimensionEditor.h"
#include "ui/KelMessageDialog.h"
#include "views/KelCADComponentFrame.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelPagedCADPanel.h"

#include <algorithm>
#include <set>

namespace {

// Shared by all windows and filled by StartModule. The pointers are null before that and again
// after StopModule, so readers need a fallback.
struct TklCADChildState {
  TklBooleanGlobalVariable* MultiPage = nullptr;
  TklText* CloseAllViews = nullptr;
  TklText* NoPartSelected = nullptr;
  // The numbers the untitled windows hold ("NONAME3").
  std::set<int> Untitled;
};

TklCADChildState& CADChildState() {
  static TklCADChildState state;
  return state;
}

}  // namespace

TMDICADChild::TMDICADChild(TklPlatformComponent* owner) : TMDIChild(owner) { SetName("MDICADChild"); }

TMDICADChild::TMDICADChild(TklPlatformComponent* owner, WithPanel) : TMDICADChild(owner) {
  TklBooleanGlobalVariable* multiPage = MultiPageChildren();
  // Without the global variable, which is null until StartModule has run, the window gets the
  // paged panel, the same as the variable's default of true.
  if (!multiPage || multiPage->Value()) panel_ = TklDesignCADPanel::Create<TklPagedCADPanel>(this);
  else panel_ = TklDesignCADPanel::Create(this);
  panel_->SetParent(this);
  panel_->SetAlign(TklAlign::Client);
}

TMDICADChild::TMDICADChild(TklPlatformComponent* owner, WithSinglePanel) : TMDICADChild(owner) {
  panel_ = TklDesignCADPanel::Create(this);
  panel_->SetParent(this);
  panel_->SetAlign(TklAlign::Client);
}

// The window's messenger exists only now: before, neither the panel's
// signals nor the main window could reach it.
void TMDICADChild::Constructed() {
  TMDIChild::Constructed();
  if (!panel_) return;
  ConnectPanel();
  if (TklMainUtility* utility = TklMainUtility::Instance()) utility->SetActiveChild(this);
}

TMDICADChild::~TMDICADChild() {
  // The messenger goes first, so the main window has forgotten this child.
  going_ = true;
  ReleaseUntitledNumber();
  // Both directions of the link are cut here: the owner drops this window from its list, and the
  // windows added to this one forget their owner. Otherwise either side would keep a pointer to a
  // destroyed window.
  if (ownerWindow_) ownerWindow_->RemoveWindow(this);
  for (TMDICADChild* window : added_) window->ownerWindow_ = nullptr;
  added_.clear();
  ReleaseMessenger();
  if (TklMainUtility* utility = TklMainUtility::Instance()) utility->ClearWhenNoDesignWindow();
}

void TMDICADChild::StartModule() {
  TklCADChildState& state = CADChildState();
  state.MultiPage = TklBooleanGlobalVariable::Create(true, "Multi Page Children");
  state.CloseAllViews = CurrentTextClass::CreateText("CLOSE_ALL_VIEWS_STR", "There are %s1 dependent views. Close all?");
  state.NoPartSelected = CurrentTextClass::CreateText("NO_PART_SELECTED_STR", "No part selected");
}

void TMDICADChild::StopModule() { CADChildState() = {}; }

TklBooleanGlobalVariable* TMDICADChild::MultiPageChildren() { return CADChildState().MultiPage; }

void TMDICADChild::ConnectPanel() {
  TklMessenger* messenger = panel_->GetMessenger();
  if (!messenger) return;
  // Each connection is keyed by the panel and one of its signals, and is received through this
  // window's messenger, which is why it must exist by now.
  const auto wire = [&](auto signal, auto handler) {
    messenger->ConnectHandler(GetMessenger(), TklSignalKey(panel_, signal), TklHandler(this, handler));
  };
  wire(TKL_OPERATION(TklDesignCADPanel, SignalToolbarFrameChanged), TKL_OPERATION(TMDICADChild, RelayFrameChanged));
  wire(TKL_OPERATION(TklDesignCADPanel, SignalCommandDialogChanged),
       TKL_OPERATION(TMDICADChild, RelayCommandDialogChanged));
  wire(TKL_OPERATION(TklDesignCADPanel, SignalDockedControlChanged),
       TKL_OPERATION(TMDICADChild, RelayDockedControlChanged));
  wire(TKL_OPERATION(TklDesignCADPanel, SignalCaptionChanged), TKL_OPERATION(TMDICADChild, OnCaptionChanged));
  // An attached design goes to the same handler as a changed caption, because BuildCaption depends
  // on both: a panel without a caption is numbered only once it has a design.
  wire(TKL_OPERATION(TklDesignCADPanel, SignalDesignAttached), TKL_OPERATION(TMDICADChild, OnCaptionChanged));
}

TklPagedCADPanel* TMDICADChild::GetPagedPanel() const { return dynamic_cast<TklPagedCADPanel*>(panel_); }

void TMDICADChild::SetDesignManager(std::unique_ptr<TklDesignManager> manager) {
  if (panel_) panel_->SetDesignManager(std::move(manager));
}

TklDesignManager* TMDICADChild::GetDesignManager() const { return panel_ ? panel_->GetDesignManager() : nullptr; }

Assemblytyp* TMDICADChild::GetDesign() const { return panel_ ? panel_->GetDesign() : nullptr; }

std::string TMDICADChild::GetDesignName() const {
  TklDesignManager* manager = GetDesignManager();
  return manager ? manager->GetName() : std::string();
}

void TMDICADChild::SetDesignFileName(const std::string& fileName) {
  // The name is kept by the manager, not the window; without a manager the name is dropped and
  // just the caption is rebuilt.
  if (TklDesignManager* manager = GetDesignManager()) manager->SetName(fileName);
  UpdateCaption();
}

TklCADComponentFrame* TMDICADChild::GetComponentFrame() const { return panel_ ? panel_->GetToolbarFrame() : nullptr; }

void TMDICADChild::SetComponentFrame(TklCADComponentFrame* frame) {
  if (panel_) panel_->SetToolbarFrame(frame);
}

TklDesignCADPanel* TMDICADChild::GetActivePagePanel() const {
  TklPagedCADPanel* paged = GetPagedPanel();
  TklDesignCADPanel* page = paged ? paged->GetActivePagePanel() : nullptr;
  // Null when the active page is the paged panel itself or there are no pages, so callers can take
  // null to mean that the window's own frame and manager apply.
  return page && page != paged ? page : nullptr;
}

TklComponentFrame* TMDICADChild::GetToolbarFrame() const {
  // An added page served by a frame of its own (an unfolded layout) shows
  // that frame's menus while it is the active page.
  if (TklDesignCADPanel* page = GetActivePagePanel(); page && page->GetToolbarFrame()) return page->GetToolbarFrame();
  return GetComponentFrame();
}

TklDialogForm* TMDICADChild::GetCommandDialog() const {
  // An added page with a manager of its own (an unfolded layout) runs its
  // commands there: its bar is the one to dock while it is the active page.
  TklDesignCADPanel* page = GetActivePagePanel();
  // A page without a manager of its own falls back to the window's manager.
  TklDesignManager* manager = page && page->GetDesignManager() ? page->GetDesignManager() : GetDesignManager();
  TklEventObject* form = manager ? manager->GetDialogForm() : nullptr;
  // A command hands its form to the manager by the form's messenger.
  if (auto* messenger = dynamic_cast<TklMessenger*>(form)) return dynamic_cast<TklDialogForm*>(messenger->Owner());
  // Null when the manager has no form, or when the form is not a dialog form.
  return dynamic_cast<TklDialogForm*>(form);
}

void TMDICADChild::SetTypeCaption(const std::string& caption) {
  typeCaption_ = caption;
  UpdateCaption();
}

std::string TMDICADChild::BuildCaption() const {
  std::string caption = panel_ ? panel_->GetCaption() : std::string();
  // A design without file name or description is told apart from the
  // others by a number of its own: the lowest no other untitled window
  // holds, given once it holds a design and kept while it is untitled.
  if (caption.empty() && GetDesign()) {
    // Zero means no number is held. With 1, 2 and 4 taken by other windows, the search stops at 3,
    // which is then entered in the shared set; later calls reuse it.
    if (untitled_ == 0) {
      std::set<int>& held = CADChildState().Untitled;
      untitled_ = 1;
      while (held.count(untitled_) != 0) ++untitled_;
      held.insert(untitled_);
    }
    caption = TklFileGlobals::DefaultBaseName() + std::to_string(untitled_);
  } else if (!caption.empty()) {
    // A real caption frees the number for the next untitled window. An empty caption without a
    // design reaches neither branch, so a number already held is kept.
    ReleaseUntitledNumber();
  }
  return typeCaption_ + ": " + caption;
}

void TMDICADChild::ReleaseUntitledNumber() const {
  // The number must leave the shared set before the member is zeroed, since the member is the only
  // record of which entry belongs to this window. Calling this again does nothing.
  if (untitled_ != 0) CADChildState().Untitled.erase(untitled_);
  untitled_ = 0;
}

void TMDICADChild::UpdateCaption() {
  if (!panel_) return;
  SetCaption(BuildCaption());
  // Added windows rebuild their captions in turn, and so do theirs, so the ownership links must
  // not form a loop.
  for (TMDICADChild* window : added_) window->UpdateCaption();
}

void TMDICADChild::LendViewManipulator(TklViewManipulator* manipulator) {
  if (panel_) panel_->SetViewManipulator(manipulator);
}

void TMDICADChild::SetDimensionEditor(TklDimensionEditor* editor) {
  // The old editor loses the menu only if it still shows this window's; a menu set on it by
  // another user stays. This must come before editor_ is overwritten.
  if (editor_ && editor_->ContextMenu() == popup_) editor_->SetContextMenu(nullptr);
  editor_ = editor;
  if (panel_) panel_->SetDimensionEditor(editor);
  if (editor_) editor_->SetContextMenu(popup_);
}

void TMDICADChild::SetPopupMenu(TklPlatformPopupMenu* menu) {
  popup_ = menu;
  // Together with SetDimensionEditor this lets the menu and the editor arrive in either order.
  if (editor_) editor_->SetContextMenu(menu);
}

void TMDICADChild::ZoomExtents() {
  if (panel_) panel_->ZoomExtents(0);
}

void TMDICADChild::UpdatePanelOperations() {
  if (!panel_) return;
  panel_->UpdateOperations();
  // The active page's frame serves that page.
  if (TklDesignCADPanel* page = GetActivePagePanel()) page->UpdateOperations();
}

// Moves this window to another owner, or to none when given null. It leaves the old owner's list
// first, so that it is not listed by two owners, and a window cannot own itself.
void TMDICADChild::SetOwnerWindow(TMDICADChild* window) {
  if (window == this) return;
  if (ownerWindow_) ownerWindow_->RemoveWindow(this);
  ownerWindow_ = window;
  if (ownerWindow_) ownerWindow_->AddWindow(this);
  UpdateCaption();
}

void TMDICADChild::AddWindow(TMDICADChild* window) {
  // Null, the window itself and one already listed are ignored, so a window appears at most once
  // in the list.
  if (window && window != this && IndexOfAddedWindow(window) < 0) {
    added_.push_back(window);
    window->ownerWindow_ = this;
  }
}

void TMDICADChild::RemoveWindow(TMDICADChild* window) {
  const auto it = std::find(added_.begin(), added_.end(), window);
  if (it == added_.end()) return;
  added_.erase(it);
  // The back pointer is cleared only while it still points here; SetOwnerWindow may already have
  // given the window another owner.
  if (window->ownerWindow_ == this) window->ownerWindow_ = nullptr;
}

int TMDICADChild::IndexOfAddedWindow(const TMDICADChild* window) const {
  const auto it = std::find(added_.begin(), added_.end(), window);
  return it == added_.end() ? -1 : static_cast<int>(it - added_.begin());
}

std::vector<TMDICADChild*> TMDICADChild::OpenAddedWindows() const {
  // A view already closed stays listed until it is freed.
  std::vector<TMDICADChild*> open;
  for (TMDICADChild* window : added_)
    if (!window->IsReleased()) open.push_back(window);
  return open;
}

void TMDICADChild::CloseAddedWindows() {
  // A closed window leaves the list when it goes: close from a copy.
  const std::vector<TMDICADChild*> windows = added_;
  // The latest added closes first. Closing one window may remove others, so each pointer from the
  // copy is looked up in the live list, by address alone, before it is used.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (IndexOfAddedWindow(*it) >= 0) (*it)->Close();
}

bool TMDICADChild::ConfirmCloseAddedWindows() {
  // Views already released are not counted: with three listed and one released, the question is
  // given the number 2. With none open there is no question and closing goes on.
  const std::size_t open = OpenAddedWindows().size();
  if (open == 0) return true;
  const TklText* text = CADChildState().CloseAllViews;
  const std::string question = FormatPlaceholders(
      text ? text->GetText() : "There are %s1 dependent views. Close all?", std::to_string(open));
  // Any answer other than Yes counts as a refusal and leaves the views open.
  if (ShowMessageDialog(question, TklMessageType::Confirmation, MessageButtonYes | MessageButtonNo) !=
      ModalResultYes)
    return false;
  CloseAddedWindows();
  return true;
}

// The panel's answer is a number: from kKeepOpen upward the window stays open, below it closing
// may go on. Without a panel the answer is 0.
int TMDICADChild::QueryCloseDesign() { return panel_ ? panel_->AskCloseQuestion() : 0; }

// Asks about the design alone and closes nothing; the added windows are not part of this question.
bool TMDICADChild::ConfirmClose() { return !panel_ || QueryCloseDesign() < TklCADComponentFrame::kKeepOpen; }

void TMDICADChild::HandleClose(TklPlatformComponent* sender, TklPlatformEventArgs& args) {
  if (!panel_) {
    TMDIChild::HandleClose(sender, args);
    return;
  }
  // The close state starts at 0 and ends at 1 when the design question keeps the window open, or
  // at 2 when it is to be freed. Refusing to close the dependent views leaves it at 0.
  SetCloseState(0);
  if (CloseAnswered()) {
    // Answered ahead, with every other window: the views were asked too.
    CloseAddedWindows();
  } else {
    // Declined: the platform's default for a child window stays (minimized).
    if (!ConfirmCloseAddedWindows()) return;
    // Asked after the dependent views were told to close, so keeping the design open here does not
    // bring them back.
    if (QueryCloseDesign() >= TklCADComponentFrame::kKeepOpen) {
      args.Action = TklCloseAction::None;
      SetCloseState(1);
      return;
    }
  }
  args.Action = TklCloseAction::Free;
  SetCloseState(2);
}

bool TMDICADChild::HasFileName() const {
  TklCADComponentFrame* frame = GetComponentFrame();
  TklDesignManager* manager = GetDesignManager();
  return frame && manager && frame->HasFileName(manager);
}

bool TMDICADChild::SaveDesign() {
  TklCADComponentFrame* frame = GetComponentFrame();
  TklDesignManager* manager = GetDesignManager();
  if (!frame || !manager) return false;
  // A design that never had a name (opened as new) is not written to an
  // empty one: the user is asked for it.
  if (!HasFileName()) return SaveAs();
  return frame->SaveDesign(manager);
}

bool TMDICADChild::SaveAs() {
  TklCADComponentFrame* frame = GetComponentFrame();
  TklDesignManager* manager = GetDesignManager();
  // False without a frame or a manager; otherwise the result is the frame's own.
  return frame && manager && frame->SaveDesignAs(manager);
}

bool TMDICADChild::SaveDesignToFile(const std::string& fileName) {
  TklCADComponentFrame* frame = GetComponentFrame();
  TklDesignManager* manager = GetDesignManager();
  return frame && manager && frame->SaveDesignToFile(manager, fileName);
}

void TMDICADChild::Activate() {
  TMDIChild::Activate();
  // Tells the main window which design window is current, as Constructed does for a new one.
  if (TklMainUtility* utility = TklMainUtility::Instance()) utility->SetActiveChild(this);
}

void TMDICADChild::SignalToolbarFrameChanged(TklSIGArgs* callerArgs) {
  // The caller's arguments are released unread, and the signal goes out with fresh ones carrying
  // this window, so listeners learn which window changed. The two signals below work the same way.
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeOne(this), TklSignalKey(this, TKL_OPERATION(TMDICADChild, SignalToolbarFrameChanged)));
}

void TMDICADChild::SignalCommandDialogChanged(TklSIGArgs* callerArgs) {
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeOne(this), TklSignalKey(this, TKL_OPERATION(TMDICADChild, SignalCommandDialogChanged)));
}

void TMDICADChild::SignalDockedControlChanged(TklSIGArgs* callerArgs) {
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeOne(this), TklSignalKey(this, TKL_OPERATION(TMDICADChild, SignalDockedControlChanged)));
}

void TMDICADChild::SetHomeCorner(const TqmPointRec& corner) {
  if (!panel_ || !panel_->GetCADSystem()) return;
  panel_->GetCADSystem()->SetHomeCorner(corner);
  // The new corner is shown at once; without a panel or a CAD system the call does nothing.
  panel_->GetCADSystem()->ZoomHomeAndRedraw();
}

TqmPointRec TMDICADChild::GetHomeCorner() const {
  // Without a CAD system the result is a default-constructed point, so it does not prove that a
  // corner was set.
  return panel_ && panel_->GetCADSystem() ? panel_->GetCADSystem()->GetHomeCorner() : TqmPointRec();
}
