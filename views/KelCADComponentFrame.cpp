/*
 * Ties a component frame to one design panel at a time and carries out the questions and file
 * writing around saving and closing a design. The getters reach the managers through the current
 * panel and answer null when a link is absent. A close request runs from AskCloseWindow through
 * AskSaveBeforeClose to SaveDesignToFile, directly or by way of SaveDesignAs, which first obtains
 * a name. The panel pointer and the remembered messenger change together, and signals are
 * connected and disconnected around each change. Message texts are shared by all frames and exist
 * between StartModule and StopModule; outside that time English fallbacks serve.
 */
#include "views/KelCADComponentFrame.h"

#include "commands/managers/KelDesignManager.h"
#include "commands/KelOperations.h"
#include "drawing/KelView.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelPlaceholders.h"
#include "foundation/KelText.h"
#include "model/KestAssembly.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformModalResult.h"
#include "ui/KelMessageDialog.h"
#include "views/KelCADSystem.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"

#include <filesystem>
#include <system_error>

namespace {

struct TklFrameTexts {
  TklText* Design = nullptr;
  TklText* ExitThe = nullptr;
  TklText* SaveFile = nullptr;
  TklText* AlreadyExists = nullptr;
  TklText* FailedToSave = nullptr;
  TklText* InLibrary = nullptr;
};

// A local static is built on first use, so the texts do not depend on the order in which files
// initialise their globals.
TklFrameTexts& FrameTexts() {
  static TklFrameTexts texts;
  return texts;
}

std::string TextOr(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

}  // namespace

TklCADComponentFrame::TklCADComponentFrame(TklPlatformComponent* owner) : TklComponentFrame(owner) {}

// Disconnects the handlers, which would otherwise leave the panel's messenger calling a frame that
// is gone.
TklCADComponentFrame::~TklCADComponentFrame() { SetDesignPanel(nullptr); }

// The English texts are repeated as fallbacks where they are used, so a change of wording belongs
// in both places. The mark %s1 is filled in by FormatPlaceholders and has to survive any
// rewording.
void TklCADComponentFrame::StartModule() {
  TklFrameTexts& texts = FrameTexts();
  texts.Design = CurrentTextClass::CreateText("DESIGN_STR", "Design");
  texts.ExitThe = CurrentTextClass::CreateText("EXIT_THE_DESIGN_STR", "Exit the %s1?");
  texts.SaveFile = CurrentTextClass::CreateText("SAVE_FILE_STR", "Save File");
  texts.AlreadyExists =
      CurrentTextClass::CreateText("FILE_ALREADY_EXISTS_STR", "File <%s1> already exists. Overwrite file?");
  texts.FailedToSave = CurrentTextClass::CreateText("FAILED_TO_SAVE_FILE_STR", "Failed to save file <%s1>");
  texts.InLibrary = CurrentTextClass::CreateText(
      "FILE_IN_LIBRARY_FOLDER_STR",
      "File <%s1> lies in the program's Library folder, whose designs and templates are kept as shipped: no save "
      "writes there. Choose another folder.");
}

void TklCADComponentFrame::StopModule() { FrameTexts() = {}; }

// One routine serves both directions, so the keys and handlers taken out are the same ones that
// were put in. On either path panel_ must already, or still, be the panel concerned, because two
// of the keys are made from it.
void TklCADComponentFrame::WatchPanel(bool connect) {
  if (connect) panelMessenger_ = panel_->GetMessenger();
  // A local copy is taken because the member is cleared on disconnecting, before the handlers are
  // removed through it.
  TklMessenger* messenger = panelMessenger_;
  if (!connect) panelMessenger_ = nullptr;
  if (!messenger) return;
  const auto wire = [&](const TklSignalKey& key, const TklHandler& handler) {
    if (connect) messenger->ConnectHandler(GetMessenger(), key, handler);
    else messenger->DisconnectHandler(GetMessenger(), key, handler);
  };
  // This key names the messenger as sender, not the panel, which is why OnPanelDestroyed compares
  // its sender with the messenger.
  wire(TklSignalKey(messenger, TKL_OPERATION(TklEventObject, SignalDestroyed)),
       TklHandler(this, TKL_OPERATION(TklCADComponentFrame, OnPanelDestroyed)));
  wire(TklSignalKey(panel_, TKL_OPERATION(TklDesignCADPanel, SignalViewChanged)),
       TklHandler(this, TKL_OPERATION(TklCADComponentFrame, OnPanelViewChanged)));
  wire(TklSignalKey(panel_, TKL_OPERATION(TklDesignCADPanel, SignalViewKindChanged)),
       TklHandler(this, TKL_OPERATION(TklCADComponentFrame, OnPanelViewKindChanged)));
}

void TklCADComponentFrame::SetDesignPanel(TklDesignCADPanel* panel) {
  // Setting the same panel again must not connect its handlers a second time.
  if (panel == panel_) return;
  // The old panel is released while panel_ still points to it, and the new one is watched only
  // once panel_ holds it.
  if (panel_) WatchPanel(false);
  panel_ = panel;
  if (panel_) WatchPanel(true);
}

// Only forgets the pointers and disconnects nothing, since the messenger is itself going away.
// With panel_ null, a later SetDesignPanel or the destructor does not touch the dead panel.
void TklCADComponentFrame::OnPanelDestroyed(TklEventObject* sender, TklSIGArgs*) {
  if (panelMessenger_ && sender == panelMessenger_) {
    panel_ = nullptr;
    panelMessenger_ = nullptr;
  }
}

TklDesignManager* TklCADComponentFrame::GetDesignManager() const { return panel_ ? panel_->GetDesignManager() : nullptr; }

Assemblytyp* TklCADComponentFrame::GetDesign() const {
  TklDesignManager* manager = GetDesignManager();
  return manager ? manager->GetDesign() : nullptr;
}

TklView* TklCADComponentFrame::GetView() const {
  return panel_ && panel_->GetCADSystem() ? panel_->GetCADSystem()->GetView() : nullptr;
}

TklOperationsManager* TklCADComponentFrame::GetOperationsManager() const {
  return panel_ ? panel_->GetOperationsManager() : nullptr;
}

TklConditions* TklCADComponentFrame::GetConditions() const {
  TklOperationsManager* manager = GetOperationsManager();
  return manager ? &manager->Conditions() : nullptr;
}

TklOperations* TklCADComponentFrame::GetOperations() const {
  TklOperationsManager* manager = GetOperationsManager();
  return manager ? &manager->Operations() : nullptr;
}

TklOperationComponents* TklCADComponentFrame::GetOperationComponents() const {
  TklOperationsManager* manager = GetOperationsManager();
  return manager ? &manager->Components() : nullptr;
}

TklDimensionEditor* TklCADComponentFrame::GetDimensionEditor() const {
  return panel_ ? panel_->GetDimensionEditor() : nullptr;
}

TklCADIconManager* TklCADComponentFrame::GetIconManager() const {
  return panel_ && panel_->GetCADSystem() ? panel_->GetCADSystem()->GetIconManager() : nullptr;
}

std::string TklCADComponentFrame::GetDocumentWord() const { return TextOr(FrameTexts().Design, "Design"); }

// Gives the close question the window's caption as a name and remembers the window for
// AskAboutWindow. A null panel gives an empty caption and a null manager.
int TklCADComponentFrame::AskCloseWindow(TklDesignCADPanel* panel) {
  TklPlatformForm* window = panel ? panel->ParentForm() : nullptr;
  std::string caption = window ? window->Caption() : std::string();
  // A caption of the type alone ("Design: ") names it without the colon.
  while (!caption.empty() && (caption.back() == ' ' || caption.back() == ':')) caption.pop_back();
  askedWindow_ = window;
  // The destructor clears the remembered window on every way out, an exception included, so no
  // later question raises a window that may be closed by then.
  struct Forget {
    TklPlatformForm*& Asked;
    ~Forget() { Asked = nullptr; }
  } forget{askedWindow_};
  return AskSaveBeforeClose(panel ? panel->GetDesignManager() : nullptr, caption);
}

int TklCADComponentFrame::AskAboutWindow(const std::string& question, int buttons) const {
  // With several windows open, the one in question comes forward before the message box appears.
  // No window is remembered when AskSaveBeforeClose is called other than through AskCloseWindow.
  if (askedWindow_) askedWindow_->BringToFront();
  return ShowMessageDialog(question, TklMessageType::Confirmation, buttons);
}

// The busy mark means changes since the last save, as SaveDesignToFile clears it. An unmarked
// design still counts when it has content but no file of its own, such as one opened from the
// Library folder.
bool TklCADComponentFrame::HasUnsavedWork(TklDesignManager* manager) const {
  if (!manager) return false;
  if (manager->IsBusy()) return true;
  const Assemblytyp* design = manager->GetDesign();
  return !HasFileName(manager) && design && !design->IsEmpty();
}

// Answers kClose when the window may go, kCloseUnsaved when the user chose to drop the work, and
// kKeepOpen when the user backed out or the save failed. With AskSaveOnClose off nothing is saved
// here, and at most the exit question is asked.
int TklCADComponentFrame::AskSaveBeforeClose(TklDesignManager* manager, const std::string& caption) {
  // A name in the question's own brackets: "Save File<name>?".
  const auto named = [](std::string question, const std::string& name, const char* end) {
    return name.empty() ? question : question + "<" + name + ">" + end;
  };
  if (!AskSaveOnClose) {
    if (!AskExitOnClose) return kClose;
    // Several windows of one kind ask in turn: the caption tells them apart
    // (a caption of the word alone adds nothing to it, and a caption that
    // begins with the word and ": " names its window by the rest).
    const std::string word = GetDocumentWord();
    const std::string prefix = word + ": ";
    std::string name = caption == word ? std::string() : caption;
    // With the word "Design", the caption "Design: Pump" leaves "Pump" and asks "Exit the
    // Design<Pump>?", while the caption "Design" asks "Exit the Design?". The size test keeps the
    // name from being cut to nothing.
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    const std::string question =
        FormatPlaceholders(TextOr(FrameTexts().ExitThe, "Exit the %s1?"), named(word, name, ""));
    return AskAboutWindow(question, MessageButtonYes | MessageButtonNo) == ModalResultYes ? kClose : kKeepOpen;
  }
  if (!manager) return kClose;
  // A design whose work a file holds closes unasked.
  if (!AlwaysAskSave && !HasUnsavedWork(manager)) return kClose;
  // Settles both the name shown in the question and, after a yes, whether the design goes back to
  // its own file or needs a new name.
  const bool hasFile = HasFileName(manager);
  const std::string question =
      named(TextOr(FrameTexts().SaveFile, "Save File"), hasFile ? manager->GetName() : caption, "?");
  const int answer = AskAboutWindow(question, MessageButtonYes | MessageButtonNo | MessageButtonCancel);
  if (answer == ModalResultNo) return kCloseUnsaved;
  // Cancel and any other answer that is neither yes nor no keep the window, so dismissing the
  // question loses no work.
  if (answer != ModalResultYes) return kKeepOpen;
  if (hasFile) return SaveDesignToFile(manager, manager->GetName()).Ok() ? kClose : kKeepOpen;
  // A user who gives up on the name, or on overwriting, keeps the window and
  // the unsaved work.
  return SaveDesignAs(manager) ? kClose : kKeepOpen;
}

bool TklCADComponentFrame::ConfirmOverwrite(TklDesignManager*, const std::string& fileName) {
  return ConfirmOverwriteFile(fileName);
}

// False covers both a refused Library name and a no to overwriting, and the user has seen a
// message in either case. A caller need only stop.
bool TklCADComponentFrame::ConfirmOverwriteFile(const std::string& fileName) {
  if (RefuseLibraryFile(fileName)) return false;
  std::error_code error;
  // The form with an error code does not throw. A check that fails counts as no such file, so no
  // question is asked.
  if (!std::filesystem::exists(fileName, error)) return true;
  const std::string question = FormatPlaceholders(
      TextOr(FrameTexts().AlreadyExists, "File <%s1> already exists. Overwrite file?"), fileName);
  return ShowMessageDialog(question, TklMessageType::Confirmation, MessageButtonYes | MessageButtonNo) ==
         ModalResultYes;
}

// True means the name was refused and the warning already shown, so callers must not report it
// again.
bool TklCADComponentFrame::RefuseLibraryFile(const std::string& fileName) {
  if (!TklFileGlobals::IsInLibraryFolder(fileName)) return false;
  const std::string text = FormatPlaceholders(
      TextOr(FrameTexts().InLibrary,
             "File <%s1> lies in the program's Library folder, whose designs and templates are kept as shipped: no "
             "save writes there. Choose another folder."),
      fileName);
  ShowFailureMessage(text, TklMessageType::Warning);
  return true;
}

// A Library name brings the dialog back, while cancelling, an empty name or a no to overwriting
// ends with false. The caller does the writing, and only after true.
bool TklCADComponentFrame::ChooseFileToWrite(TklPlatformFileDialog& dialog) {
  do {
    if (!dialog.Execute() || dialog.FileName().empty()) return false;
  } while (RefuseLibraryFile(dialog.FileName()));
  return ConfirmOverwriteFile(dialog.FileName());
}

// Supplies no name itself, so a SaveDesignAs that reaches this body answers false and writes
// nothing.
bool TklCADComponentFrame::AskSaveFileName(TklDesignManager*, std::string&) { return false; }

bool TklCADComponentFrame::SaveDesignAs(TklDesignManager* manager) {
  std::string fileName;
  // The shipped library keeps its bytes: a name there is asked again.
  do {
    // Emptied on each round so that a refused name cannot pass for the next answer.
    fileName.clear();
    if (!AskSaveFileName(manager, fileName) || fileName.empty()) return false;
  } while (RefuseLibraryFile(fileName));
  // Asked once, after the Library test: a no ends the save and does not ask for another name.
  if (!ConfirmOverwrite(manager, fileName)) return false;
  return SaveDesignToFile(manager, fileName).Ok();
}

bool TklCADComponentFrame::SaveDesign(TklDesignManager* manager) {
  if (!manager) return false;
  // A design without a file of its own (a template's included) is given one.
  if (!HasFileName(manager)) return SaveDesignAs(manager);
  return SaveDesignToFile(manager, manager->GetName()).Ok();
}

// Reports a failure to the user itself, so callers only look at the result to decide whether to go
// on.
TklResult<> TklCADComponentFrame::SaveDesignToFile(TklDesignManager* manager, const std::string& fileName) {
  Assemblytyp* design = manager ? manager->GetDesign() : nullptr;
  // Without a design nothing can be written.
  if (!design) {
    ShowSaveFailed(fileName, TklLoadError::CannotWriteFile(fileName, {}));
    return TklLoadError::CannotWriteFile(fileName, {});
  }
  // The design is written with a fresh view of its own, so the view on the screen is not involved
  // in saving.
  TklView view;
  if (auto saved = design->SaveToFile(view, fileName); !saved) {
    ShowSaveFailed(fileName, saved.Reason());
    return saved;
  }
  // Name and busy mark change only after the write succeeded. A failed save keeps the old name and
  // still counts as unsaved work; after a successful one the next SaveDesign writes to this file
  // without asking for a name.
  manager->SetName(fileName);
  manager->SetBusy(false);
  return {};
}

void TklCADComponentFrame::ShowSaveFailed(const std::string& fileName, const TklLoadError& reason) {
  std::string text = FormatPlaceholders(TextOr(FrameTexts().FailedToSave, "Failed to save file <%s1>"), fileName);
  // The reason goes on a line of its own below the file name, and is left out when there is none
  // to give.
  if (reason.Failed()) text += "\n" + reason.Text();
  // The transcript keeps the reason after the message is closed, as for a
  // file that could not be opened.
  ShowFailureMessage(text);
}

// Tells whether a plain save has a file to write back to. A name inside the Library folder does
// not count, which sends shipped designs and templates to SaveDesignAs.
bool TklCADComponentFrame::HasFileName(TklDesignManager* manager) const {
  return manager && manager->HasName() && !TklFileGlobals::IsInLibraryFolder(manager->GetName());
}

void TklCADComponentFrame::RefreshFrame() {
  if (panel_) {
    panel_->BuildOperations();
    return;
  }
  if (TklOperationsManager* manager = GetOperationsManager()) {
    manager->ClearAll();
    DefineConditions();
    DefineOperations();
    BindOperationControls();
  }
}

// Lends the frame to another panel while the definitions run, because they find their managers
// through the current panel. The signal connections move with it and return afterwards; if the
// panel is already the current one, both switches do nothing.
void TklCADComponentFrame::RebuildForPanel(TklDesignCADPanel* panel) {
  TklDesignCADPanel* previous = panel_;
  SetDesignPanel(panel);
  try {
    DefineConditions();
    DefineOperations();
    BindOperationControls();
  } catch (...) {
    // The former panel is put back before the exception goes on, so a failed definition does not
    // leave the frame tied to the borrowed one.
    SetDesignPanel(previous);
    throw;
  }
  SetDesignPanel(previous);
}

void TklCADComponentFrame::RefreshDesignView() {
  // Does nothing without a panel or its design manager, so it may be called before a panel is set.
  if (TklDesignManager* manager = GetDesignManager()) manager->RefreshDisplay();
}
