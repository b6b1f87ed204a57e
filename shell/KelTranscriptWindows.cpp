/*
 * Builds the windows that show transcript text and links two of them, the separate window and the
 * child window, to a transcript that each owns. Both are set up in two steps: the constructor
 * makes the panel, then Constructed makes the transcript over it and connects the panel's changed
 * signal, so the session methods may be called only after Constructed. That signal brings the
 * separate window into sight, while the child window matches the active child's state. Closing
 * either one hides it, so panel and transcript last as long as the form.
 */
#include "shell/KelTranscriptWindows.h"

#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformPopupMenu.h"
#include "platform/KelPlatformStatusBar.h"
#include "shell/KelMenuBuilder.h"
#include "shell/KelWindowPlacement.h"
#include "ui/KelTranslationManager.h"

#include <QDateTime>

namespace {
// The transcript child's client area is never narrower.
constexpr int kSmallestTranscriptWidth = 160;
}  // namespace

// Form viewer -----------------------------------------------------------------------------

void TqnTranscriptForm::SignalChanged(TklSIGArgs* callerArgs) {
  // The caller gives up its arguments here. The signal goes out with an empty set, so handlers
  // learn that something changed but not what.
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeEmpty(), TklSignalKey(this, TKL_OPERATION(TqnTranscriptForm, SignalChanged)));
}

TTranscriptForm::TTranscriptForm(TklPlatformComponent* owner) : TqnTranscriptForm(owner) {
  SetName("TranscriptForm");
  SetCaption("Transcript");
  Memo = new TklPlatformMemo(this);
  Memo->SetName("Memo");
  Memo->SetParent(this);
  Memo->SetAlign(TklAlign::Client);
}

void TTranscriptForm::AddLine(const std::string& text) { Memo->AddLine(text); }

void TTranscriptForm::AppendText(const std::string& text) {
  const int count = Memo->LineCount();
  if (count == 0) Memo->AddLine(text);
  else Memo->SetLine(count - 1, Memo->GetLine(count - 1) + text);
}

void TTranscriptForm::Clear() { Memo->Clear(); }

// Separate window ---------------------------------------------------------------------------

TTranscriptWindowForm::TTranscriptWindowForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("TranscriptWindowForm");
  SetCaption("Transcript");
  panel_ = new TklTranscriptPanel(this);
  panel_->SetName("TranscriptPanel");
  panel_->SetParent(this);
  panel_->SetAlign(TklAlign::Client);

  MainMenu1 = new TklPlatformMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  // Binds an operation of this form as a menu handler. The parameter is auto because each
  // operation is passed as its own argument to the same binding.
  auto event = [this](auto operation) { return TklPlatformEvent(this, operation); };
  TklPlatformMenuItem* file = AddDesignedMenuItem(this, MainMenu1->Items(), "File1", "&File");
  AddDesignedMenuItem(this, file, "Close1", "&Close", "Ctrl+Z", event(TKL_OPERATION(TTranscriptWindowForm, CloseClick)));
  TklPlatformMenuItem* edit = AddDesignedMenuItem(this, MainMenu1->Items(), "Edit1", "&Edit");
  AddDesignedMenuItem(this, edit, "Cut1", "Cu&t", "Ctrl+X", event(TKL_OPERATION(TTranscriptWindowForm, CutClick)));
  AddDesignedMenuItem(this, edit, "Copy1", "&Copy", "Ctrl+C", event(TKL_OPERATION(TTranscriptWindowForm, CopyClick)));
  AddDesignedMenuItem(this, edit, "Paste1", "&Paste", "Ctrl+V", event(TKL_OPERATION(TTranscriptWindowForm, PasteClick)));
  AddDesignedMenuItem(this, edit, "Delete1", "&Delete", "Ctrl+D",
                      event(TKL_OPERATION(TTranscriptWindowForm, DeleteClick)));
  AddDesignedMenuItem(this, edit, "Clear1", "C&lear", "Ctrl+Alt+C",
                      event(TKL_OPERATION(TTranscriptWindowForm, ClearClick)));
  AddDesignedMenuItem(this, edit, "SelectAll1", "Select &All", "Ctrl+Alt+A",
                      event(TKL_OPERATION(TTranscriptWindowForm, SelectAllClick)));
  SetMenu(MainMenu1);
  // Ctrl+Z closes the window even from the text box, whose undo it would be.
  SetMenuShortcutsFirst(true);

  // The popup repeats the edit commands with the same handlers, so a change to a handler affects
  // both menus. Its items carry no shortcuts; those belong to the main menu's items.
  PopupMenu1 = new TklPlatformPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  TklPlatformMenuItem* popup = PopupMenu1->Items();
  AddDesignedMenuItem(this, popup, "Cut2", "Cu&t", "", event(TKL_OPERATION(TTranscriptWindowForm, CutClick)));
  AddDesignedMenuItem(this, popup, "Copy2", "&Copy", "", event(TKL_OPERATION(TTranscriptWindowForm, CopyClick)));
  AddDesignedMenuItem(this, popup, "Paste2", "&Paste", "", event(TKL_OPERATION(TTranscriptWindowForm, PasteClick)));
  AddDesignedMenuItem(this, popup, "Delete2", "&Delete", "", event(TKL_OPERATION(TTranscriptWindowForm, DeleteClick)));
  AddDesignedMenuItem(this, popup, "N1", "-");
  AddDesignedMenuItem(this, popup, "Clear2", "C&lear", "", event(TKL_OPERATION(TTranscriptWindowForm, ClearClick)));
  AddDesignedMenuItem(this, popup, "SelectAll2", "Select &All", "",
                      event(TKL_OPERATION(TTranscriptWindowForm, SelectAllClick)));
  panel_->Memo()->SetPopupMenu(PopupMenu1);
  SetClientSize(477, 263);
}

TTranscriptWindowForm::~TTranscriptWindowForm() {
  // Another window's transcript may be the current one, and then it stays. The test comes before
  // the reset so that the current transcript is never left pointing at a freed object.
  if (TqnTranscript::Current() == transcript_.get()) TqnTranscript::SetCurrent(nullptr);
  transcript_.reset();
}

void TTranscriptWindowForm::Constructed() {
  TklMessengerForm::Constructed();
  transcript_ = std::make_unique<TqnGuiTranscript>(this, TqnTranscript::kSignalOnFlush, panel_);
  // The transcript is made with kSignalOnFlush, and this connection turns the panel's changed
  // signal into a call of ShowWindow. The key names this panel and must match the operation that
  // fires the signal, or the window would not come up on a flush.
  panel_->GetMessenger()->ConnectHandler(GetMessenger(),
                                         TklSignalKey(panel_, TKL_OPERATION(TqnTranscriptPanel, SignalChanged)),
                                         TklHandler(this, TKL_OPERATION(TTranscriptWindowForm, ShowWindow)));
  // Routes closing through FormClose, which turns it into hiding.
  SetEvent("OnClose", TklPlatformEvent(this, TKL_OPERATION(TTranscriptWindowForm, FormClose)));
}

TklPlatformMemo* TTranscriptWindowForm::Memo() const { return panel_->Memo(); }

// Dereferences transcript_ without a test, so Constructed must have run.
void TTranscriptWindowForm::SessionOpened(const QDateTime& when) { TklTranscriptSession::WriteOpened(*transcript_, when); }

void TTranscriptWindowForm::SessionClosed(const QDateTime& when) { TklTranscriptSession::WriteClosed(*transcript_, when); }

void TTranscriptWindowForm::ShowWindow(TklEventObject*, TklSIGArgs*) {
  // A flush (a failure's reason, say) shows the lines without taking the
  // keyboard from the window the user works in: a minimized window stays
  // so and asks for attention, as coming back from its icon would take it.
  ShowWithoutActivating();
}

void TTranscriptWindowForm::SetVisible(bool visible) {
  // An owner that is null or not a form gives null here; the window is then shown wherever it is,
  // and placed_ stays false.
  const auto* main = dynamic_cast<const TklPlatformForm*>(Owner());
  if (visible && main) {
    // Beside the main window the first time; where the user left it after,
    // but never off the screen.
    if (!placed_) TklWindowPlacement::PlaceBeside(*this, *main);
    else TklWindowPlacement::KeepOnScreen(*this, *main);
    placed_ = true;
  }
  // Comes after the placing, so the window appears in its final position instead of jumping there.
  TklMessengerForm::SetVisible(visible);
}

void TTranscriptWindowForm::CloseClick(TklPlatformComponent*, TklPlatformEventArgs&) { Close(); }
void TTranscriptWindowForm::CutClick(TklPlatformComponent*, TklPlatformEventArgs&) { Memo()->CutToClipboard(); }
void TTranscriptWindowForm::CopyClick(TklPlatformComponent*, TklPlatformEventArgs&) { Memo()->CopyToClipboard(); }
void TTranscriptWindowForm::PasteClick(TklPlatformComponent*, TklPlatformEventArgs&) { Memo()->PasteFromClipboard(); }
// Removes the selected text only, whereas ClearClick empties the whole memo whatever is selected.
void TTranscriptWindowForm::DeleteClick(TklPlatformComponent*, TklPlatformEventArgs&) { Memo()->ClearSelection(); }
void TTranscriptWindowForm::ClearClick(TklPlatformComponent*, TklPlatformEventArgs&) { Memo()->Clear(); }
void TTranscriptWindowForm::SelectAllClick(TklPlatformComponent*, TklPlatformEventArgs&) { Memo()->SelectAll(); }

void TTranscriptWindowForm::FormClose(TklPlatformComponent*, TklPlatformEventArgs& args) {
  // Hiding keeps the form and its transcript alive, so lines can still be written while it is
  // closed and are there at the next show.
  args.Action = TklCloseAction::Hide;
}

// Child window ------------------------------------------------------------------------------

TTranscriptChildForm::TTranscriptChildForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("TranscriptChildForm");
  // The caption text must exist before this form is made, as the result is used without a null
  // test.
  SetCaption(TklTranscriptSession::TranscriptCaption()->GetText());
  panel_ = new TklTranscriptPanel(this);
  panel_->SetName("TranscriptPanel");
  panel_->SetParent(this);
  panel_->SetAlign(TklAlign::Client);
  SetClientSize(582, 398);
}

TTranscriptChildForm::~TTranscriptChildForm() {
  // As in the separate window, only its own transcript is withdrawn as the current one, and that
  // before it is freed.
  if (TqnTranscript::Current() == transcript_.get()) TqnTranscript::SetCurrent(nullptr);
  transcript_.reset();
}

void TTranscriptChildForm::Constructed() {
  TklMessengerForm::Constructed();
  transcript_ = std::make_unique<TqnGuiTranscript>(this, TqnTranscript::kSignalOnFlush, panel_);
  panel_->GetMessenger()->ConnectHandler(GetMessenger(),
                                         TklSignalKey(panel_, TKL_OPERATION(TqnTranscriptPanel, SignalChanged)),
                                         TklHandler(this, TKL_OPERATION(TTranscriptChildForm, MirrorWindowState)));
  // Has to be in place before the first show, because FormShow opens the session.
  SetOnShow(TklPlatformEvent(this, TKL_OPERATION(TTranscriptChildForm, FormShow)));
  SetEvent("OnDeactivate", TklPlatformEvent(this, TKL_OPERATION(TTranscriptChildForm, FormDeactivate)));
  SetEvent("OnClose", TklPlatformEvent(this, TKL_OPERATION(TTranscriptChildForm, FormClose)));
  SetEvent("OnResize", TklPlatformEvent(this, TKL_OPERATION(TTranscriptChildForm, FormResize)));
  // The height is worked out once, here, from what the memo reports for three lines at this point.
  SetMinimumClientSize(kSmallestTranscriptWidth, SmallestClientHeight());
}

// Asks the memo on each call instead of holding a pixel count, so the checks on the frame use the
// memo's present answer.
int TTranscriptChildForm::SmallestClientHeight() const { return panel_->Memo()->HeightForLines(3); }

void TTranscriptChildForm::FormResize(TklPlatformComponent*, TklPlatformEventArgs&) { RememberUsableFrame(); }

void TTranscriptChildForm::RememberUsableFrame() {
  // A minimized or maximized frame, or one outside the document area, is no size to go back to, so
  // it never replaces the remembered one.
  if (!MDIArea() || !Visible() || WindowState() != TklWindowState::Normal) return;
  // A window squeezed below three lines leaves usableFrame_ at the last good frame, which is what
  // ShowUsable needs.
  if (ClientHeight() >= SmallestClientHeight()) usableFrame_ = FrameRect();
}

void TTranscriptChildForm::ShowUsable() {
  Show();
  // Done before the size tests, which mean something only for a window in its normal state.
  if (WindowState() == TklWindowState::Minimized) SetWindowState(TklWindowState::Normal);
  // A maximized window keeps its size. A height of zero or less means that no usable frame has
  // been remembered yet, so there is nothing to restore.
  if (WindowState() != TklWindowState::Normal || usableFrame_.Height() <= 0) return;
  if (ClientHeight() >= SmallestClientHeight() && ClientWidth() >= kSmallestTranscriptWidth) return;
  const TklScreenRect frame = FrameRect();
  // Only the size is restored; the top left corner stays where it is now. With the window at left
  // 40, top 30 and a usable frame 500 wide and 300 high, the new frame is 40, 30, 540, 330.
  SetFrameRect({frame.Left, frame.Top, frame.Left + usableFrame_.Width(), frame.Top + usableFrame_.Height()});
}

void TTranscriptChildForm::SessionOpened(const QDateTime& when) { TklTranscriptSession::WriteOpened(*transcript_, when); }

void TTranscriptChildForm::SessionClosed(const QDateTime& when) { TklTranscriptSession::WriteClosed(*transcript_, when); }

// There are three cases. If another child is active, this window takes its state; if no child is
// active, or there is no area, it goes back to normal and rememberedState_ is kept; if this window
// is itself active, nothing changes.
void TTranscriptChildForm::MirrorWindowState(TklEventObject*, TklSIGArgs*) {
  TklPlatformMDIArea* area = TklPlatformMDIArea::AreaOf(this);
  TklPlatformForm* active = area ? area->ActiveChild() : nullptr;
  if (active && active != this) {
    // Stored for FormDeactivate. If the active child is maximized, this window becomes maximized
    // too, and the child that is active when this window is left is given the maximized state
    // again.
    rememberedState_ = active->WindowState();
    SetWindowState(rememberedState_);
  } else if (!active) {
    SetWindowState(TklWindowState::Normal);
  }
}

void TTranscriptChildForm::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Gives ShowUsable a size to return to even if the window is never resized. It stands before the
  // early return so that a later show can still record a frame when the first could not, for
  // example because the window was minimized.
  if (usableFrame_.Height() <= 0) RememberUsableFrame();
  // Minimizing and every show after a close show the window again: the
  // session opens once.
  if (sessionOpened_) return;
  // Set before the line is written, so a show that happens during the write cannot open the
  // session a second time.
  sessionOpened_ = true;
  SessionOpened(QDateTime::currentDateTime());
}

void TTranscriptChildForm::FormDeactivate(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklPlatformMDIArea* area = TklPlatformMDIArea::AreaOf(this);
  TklPlatformForm* active = area ? area->ActiveChild() : nullptr;
  // Hands the remembered state to the child that has taken over. Until MirrorWindowState has
  // copied one, that state is Normal. Nothing happens when no child is active or this window still
  // is.
  if (active && active != this) active->SetWindowState(rememberedState_);
}

void TTranscriptChildForm::FormClose(TklPlatformComponent*, TklPlatformEventArgs& args) {
  args.Action = TklCloseAction::Hide;
}

// Processing window -------------------------------------------------------------------------

TProgressForm::TProgressForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("ProgressForm");
  SetCaption("Processing");
  SetStayOnTop(true);
  ProgressBar = new TklPlatformProgressBar(this);
  ProgressBar->SetName("ProgressBar");
  ProgressBar->SetParent(this);
  // Centred in the client area set below: 8 + 274 leaves 8 of the 290 pixels on the right, and 16
  // + 18 leaves 17 of the 51 at the bottom.
  ProgressBar->SetBounds(8, 16, 274, 18);
  ProgressBar->SetRange(0, 100);
  SetClientSize(290, 51);
}

// Status bar ----------------------------------------------------------------------------------

void TklStatusBarCommandDisplayer::DisplayedText(std::string& text) const {
  // Replaces whatever the caller's string held; without a status bar it becomes empty.
  text = statusBar_ ? statusBar_->SimpleText() : std::string();
}

void TklStatusBarCommandDisplayer::ShowText(const std::string& text) {
  // Without a status bar the text is dropped, not kept, so a bar set later does not show it.
  if (statusBar_) statusBar_->SetSimpleText(text);
}

void TklTranscriptWindows::StartModule() {
  // Without an application object no form is registered, and the translation manager is not asked
  // for. Past this point the manager must exist, as it is used without a test.
  if (!TklPlatformApplication::Instance()) return;
  TklTranslationManager* translations = TklTranslationManager::Instance();
  translations->RegisterFormClass<TTranscriptForm>();
  translations->RegisterFormClass<TTranscriptWindowForm>();
  translations->RegisterFormClass<TProgressForm>();
}
