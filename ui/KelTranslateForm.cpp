/*
 * Lets the user browse the texts of forms and the global texts, edit their translations, and load
 * or save them as a language file. Each list box runs parallel to a vector (entries_, formTexts_
 * or globalTexts_), so the selected index leads from a click to the text behind it, and both sides
 * have to be refilled together. An edit reaches its text when Return is pressed; clicks and arrow
 * keys only load another text into the edit. Files, languages and form entries come from the
 * translation manager.
 */
#include "ui/KelTranslateForm.h"

#include "foundation/KelPlaceholders.h"
#include "foundation/KelString.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "foundation/KelUtility.h"
#include "platform/KelPlatformHttp.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalResult.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelOnlineTranslate.h"
#include "ui/KelTextInputDialog.h"
#include "ui/KelTranslationManager.h"

#include <QLineEdit>
#include <filesystem>

namespace {

// The editor's own messages. The pointers are null before StartModule and again after StopModule,
// so they are read through EditorText, which has a fallback.
struct TranslateFormTexts {
  TklText* TranslateProgram = nullptr;
  TklText* RenameLanguage = nullptr;
  TklText* Language = nullptr;
  TklText* LanguageExists = nullptr;
  TklText* OverwriteFile = nullptr;
  TklText* OverwriteCurrent = nullptr;
  TklText* FailedToSave = nullptr;
  TklText* FailedToLoad = nullptr;
  TklText* OnlineFailed = nullptr;
};

// A local static is made on the first call, so its use does not depend on the order in which
// globals of different source files are initialised.
TranslateFormTexts& EditorTexts() {
  static TranslateFormTexts texts;
  return texts;
}

// The fallback replaces a missing text only; a registered text is used as it is.
std::string EditorText(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

// The tool bar has to exist before the first call, since it is passed as the button's parent.
// Separators pass a null hint, which leaves the hint unset.
TklPlatformToolButton* MakeToolButton(TklTranslateForm* form, const char* name, const char* hint,
                                      TklToolButtonStyle style) {
  auto* button = AddDesignedControl<TklPlatformToolButton>(form, form->ToolBar1, name);
  button->SetStyle(style);
  if (hint) button->SetHint(hint);
  return button;
}

// A bottom strip with the label "Translation" over a translation edit.
TklPlatformEdit* AddTranslationRow(TklTranslateForm* form, TklPlatformControl* parent, const char* panelName,
                                   const char* labelName, const char* editName, int editWidth) {
  auto* panel = AddDesignedControl<TklPlatformPanel>(form, parent, panelName);
  panel->SetAlign(TklAlign::Bottom);
  panel->SetHeight(48);
  AddDesignedControl<TklPlatformLabel>(form, panel, labelName, 4, 2, 100, 15)->SetCaption("Translation");
  auto* edit = AddDesignedControl<TklPlatformEdit>(form, panel, editName, 4, 20, editWidth, 23);
  // Return stores the translation typed (the form's key-down) and leaves
  // the editor open for the next one.
  TklPlatformForm::SetTakesReturn(edit, true);
  // The caller can reach the strip through the edit's Parent(), which is how the constructor puts
  // the online button beside the global edit.
  return edit;
}

void ShowEditorError(const std::string& message) {
  ShowMessageDialog(message, TklMessageType::Error, MessageButtonOK);
}

// "Failed to save file <name>" and, on a line of its own, why.
void ShowLanguageSaveFailed(const std::string& fileName, const TklLoadError& reason) {
  std::string text = FormatPlaceholders(EditorText(EditorTexts().FailedToSave, "Failed to save file <%s1>"), fileName);
  if (reason.Failed()) text += "\n" + reason.Text();
  ShowFailureMessage(text);
}

// The edit takes the focus with its whole text selected, when it can.
void FocusAndSelect(TklPlatformEdit* edit) {
  // RefreshLists fills both pages and also runs in the constructor, before the form is shown, so
  // the edit may well be hidden here. It then keeps its text but is not given the focus.
  if (!edit->Showing() || !edit->Enabled()) return;
  if (TklPlatformForm* form = edit->ParentForm()) form->SetActiveControl(edit);
  static_cast<QLineEdit*>(edit->Widget())->selectAll();
}

}  // namespace

// Builds the controls first and fills them last: RefreshLists reads both lists, both edits and the
// state of the native button, so it can run only after all of them exist.
TklTranslateForm::TklTranslateForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("TranslateForm");
  SetCaption("Translate Program");
  SetClientSize(560, 420);
  // Both mode buttons share this handler, which just refills the lists from the buttons' state.
  const TklPlatformEvent listMode(this, TKL_OPERATION(TklTranslateForm, ListModeClick));

  ToolBar1 = AddDesignedControl<TklPlatformToolBar>(this, this, "ToolBar1");
  ToolBar1->SetAlign(TklAlign::Top);
  ToolBar1->SetHeight(26);
  LoadToolButton = MakeToolButton(this, "LoadToolButton", "Load translation", TklToolButtonStyle::Button);
  LoadToolButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklTranslateForm, LoadClick)));
  SaveToolButton = MakeToolButton(this, "SaveToolButton", "Save translation", TklToolButtonStyle::Button);
  SaveToolButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklTranslateForm, SaveClick)));
  SaveAsToolButton = MakeToolButton(this, "SaveAsToolButton", "Save translation as file", TklToolButtonStyle::Button);
  SaveAsToolButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklTranslateForm, SaveAsClick)));
  MakeToolButton(this, "ToolButton1", nullptr, TklToolButtonStyle::Separator);
  DisplayFormToolButton =
      MakeToolButton(this, "DisplayFormToolButton", "Display translated form", TklToolButtonStyle::Button);
  DisplayFormToolButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklTranslateForm, DisplayFormClick)));
  RenameToolButton = MakeToolButton(this, "RenameToolButton", "Rename language", TklToolButtonStyle::Button);
  RenameToolButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklTranslateForm, RenameClick)));
  MakeToolButton(this, "ToolButton2", nullptr, TklToolButtonStyle::Separator);
  NativeToolButton = MakeToolButton(this, "NativeToolButton", "List native text", TklToolButtonStyle::Check);
  NativeToolButton->SetGrouped(true);
  NativeToolButton->SetOnClick(listMode);
  TranslatedToolButton =
      MakeToolButton(this, "TranslatedToolButton", "List translated text", TklToolButtonStyle::Check);
  TranslatedToolButton->SetGrouped(true);
  // The lists start with translated texts. ListTexts asks only the native button for the mode, so
  // this one needs no check of its own.
  TranslatedToolButton->SetDown(true);
  TranslatedToolButton->SetOnClick(listMode);

  TopPanel = AddDesignedControl<TklPlatformPanel>(this, this, "TopPanel");
  TopPanel->SetAlign(TklAlign::Top);
  TopPanel->SetHeight(30);
  auto* nameLabel = AddDesignedControl<TklPlatformLabel>(this, TopPanel, "NameLabel");
  nameLabel->SetCaption("Name:");
  nameLabel->SetBounds(8, 8, 40, 15);
  NameEdit = AddDesignedControl<TklPlatformEdit>(this, TopPanel, "NameEdit");
  NameEdit->SetReadOnly(true);
  NameEdit->SetBounds(52, 4, 496, 23);

  BottomPanel = AddDesignedControl<TklPlatformPanel>(this, this, "BottomPanel");
  BottomPanel->SetAlign(TklAlign::Bottom);
  BottomPanel->SetHeight(36);
  OKButton = AddDesignedControl<TklPlatformButton>(this, BottomPanel, "OKButton");
  OKButton->SetCaption("OK");
  OKButton->SetModalResult(ModalResultOk);
  OKButton->SetBounds(392, 6, 75, 25);
  // Both buttons carry just a modal result and no handler. Translations already stored with Return
  // are therefore not taken back by Cancel.
  CancelButton = AddDesignedControl<TklPlatformButton>(this, BottomPanel, "CancelButton");
  CancelButton->SetCaption("Cancel");
  CancelButton->SetModalResult(ModalResultCancel);
  CancelButton->SetCancel(true);
  CancelButton->SetBounds(476, 6, 75, 25);

  PageControl1 = AddDesignedControl<TklPlatformPageControl>(this, this, "PageControl1");
  PageControl1->SetAlign(TklAlign::Client);
  FormsTabSheet = AddDesignedControl<TklPlatformTabSheet>(this, PageControl1, "FormsTabSheet");
  FormsTabSheet->SetCaption("Forms");
  auto* formsSplitter = AddDesignedControl<TklPlatformSplitter>(this, FormsTabSheet, "Splitter1");
  formsSplitter->SetAlign(TklAlign::Client);
  DialogListBox = AddDesignedControl<TklPlatformListBox>(this, formsSplitter, "DialogListBox");
  DialogListBox->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklTranslateForm, DialogListClick)));
  auto* formsRight = AddDesignedControl<TklPlatformPanel>(this, formsSplitter, "FormsTextPanel");
  TranslationEdit =
      AddTranslationRow(this, formsRight, "FormsEditPanel", "TranslationLabel", "TranslationEdit", 300);
  DialogTextListBox = AddDesignedControl<TklPlatformListBox>(this, formsRight, "DialogTextListBox");
  DialogTextListBox->SetAlign(TklAlign::Client);
  DialogTextListBox->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklTranslateForm, DialogTextListClick)));

  GlobalTabSheet = AddDesignedControl<TklPlatformTabSheet>(this, PageControl1, "GlobalTabSheet");
  GlobalTabSheet->SetCaption("Globals");
  GlobalTranslationEdit = AddTranslationRow(this, GlobalTabSheet, "GlobalEditPanel", "GlobalTranslationLabel",
                                            "GlobalTranslationEdit", 440);
  GlobalTextListBox = AddDesignedControl<TklPlatformListBox>(this, GlobalTabSheet, "GlobalTextListBox");
  GlobalTextListBox->SetAlign(TklAlign::Client);
  GlobalTextListBox->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklTranslateForm, GlobalTextListClick)));
  // Placed in the strip of the global edit. That edit starts at 4 and is 440 wide, so it ends at
  // 444 and leaves a gap of 6 before the button at 450; a wider edit would need the button moved.
  TranslateButton = AddDesignedControl<TklPlatformButton>(this, GlobalTranslationEdit->Parent(), "TranslateButton",
                                                         450, 19, 40, 25);
  TranslateButton->SetCaption(">>");
  TranslateButton->SetHint("Translate online");
  TranslateButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklTranslateForm, TranslateClick)));
  PageControl1->SetActivePage(GlobalTabSheet);

  // The form is the owner of both file dialogs and of the HTTP client below, so its destructor
  // does not delete them.
  TranslationOpenDialog = new TOpenDialog(this);
  TranslationOpenDialog->SetName("TranslationOpenDialog");
  TranslationOpenDialog->SetDefaultExt(".lgu");
  TranslationOpenDialog->SetFilter("Language File|*.lgu");
  TranslationSaveDialog = new TSaveDialog(this);
  TranslationSaveDialog->SetName("TranslationSaveDialog");
  TranslationSaveDialog->SetDefaultExt(".lgu");
  TranslationSaveDialog->SetFilter("Language File|*.lgu");
  TranslationSaveDialog->SetTitle("Save Translation File");

  online_ = new TklPlatformHttpClient(this);
  online_->SetName("OnlineClient");
  // One handler on the form serves both translation edits; HandleEditKey finds out which of them
  // has the focus.
  SetEvent("OnKeyDown", TklPlatformEvent(this, TKL_OPERATION(TklTranslateForm, FormKeyDown)));
  CenterOnScreen();

  const std::string programFolder = TklSwitches::ProgramFolder();
  TranslationOpenDialog->SetInitialDir(programFolder);
  TranslationSaveDialog->SetInitialDir(programFolder);
  if (TklTranslationManager* manager = TklTranslationManager::Instance()) {
    // Every form's texts are listed, and the design texts are read before a
    // translation is edited.
    manager->BuildEntries();
    // The list and entries_ grow in step, so line i of the list stands for entries_[i]. Sorting or
    // filtering only one of them would open the wrong form.
    for (int i = 0; i < manager->DialogCount(); ++i) {
      DialogListBox->Add(manager->DialogAt(i)->GetPath());
      entries_.push_back(manager->DialogAt(i));
    }
  }
  RefreshLists();
  UpdateCaption();
  UpdateTranslateButton();
}

// A translated form still on display has handlers that point to this editor, and a running request
// has a callback that captured it. Both ties are cut before the editor goes.
TklTranslateForm::~TklTranslateForm() {
  ForgetDisplayForm();
  online_->Cancel();
}

void TklTranslateForm::Execute() { ShowModalAndRelease<TklTranslateForm>(); }

// Falls back in steps: the current language's name, then the keyed default text, then a literal,
// so there is a name to show even without a manager or registered texts.
std::string TklTranslateForm::DisplayName() const {
  if (const TklTranslationManager* manager = TklTranslationManager::Instance(); manager && manager->CurrentLanguage())
    return manager->CurrentLanguage()->Name();
  const TklGlobalText* text = TklGlobalText::Find("DEFAULT_STR");
  return text ? text->GetText() : "English (Default)";
}

// With the fallback texts and no current language this gives "Translate Program [English
// (Default)]". It has to be called again whenever the current language may have changed.
void TklTranslateForm::UpdateCaption() {
  SetCaption(EditorText(EditorTexts().TranslateProgram, "Translate Program") + " [" + DisplayName() + "]");
}

void TklTranslateForm::RefreshLists() {
  RefreshFormTexts();
  RefreshGlobalTexts();
}

// The caller reads the selected index before the list is cleared and passes it in. It is restored
// only if the new list reaches that far: index 7 is dropped when 5 lines come back, and -1 selects
// nothing.
void TklTranslateForm::ListTexts(TklPlatformListBox* list, const std::vector<TklBaseText*>& texts, int selected) {
  list->Clear();
  const bool native = NativeToolButton->Down();
  for (const TklBaseText* text : texts) list->Add(native ? text->GetNativeText() : text->GetTranslatedText());
  if (selected >= 0 && selected < list->Count()) list->SetItemIndex(selected);
}

// The vector is cleared first because AddTextsTo appends. The selection is kept as a plain line
// number, so after a click on another form the same line of that form's texts is selected, if
// there is one. With no form selected the text list stays empty.
void TklTranslateForm::RefreshFormTexts() {
  const int selected = DialogTextListBox->ItemIndex();
  formTexts_.clear();
  NameEdit->SetText("");
  TranslationEdit->SetText("");
  const int entry = DialogListBox->ItemIndex();
  if (entry >= 0 && entry < static_cast<int>(entries_.size()))
    entries_[static_cast<std::size_t>(entry)]->AddTextsTo(formTexts_);
  ListTexts(DialogTextListBox, formTexts_, selected);
  ShowFormText();
}

// Collects the global texts anew on each call, so the vector and the list follow texts registered
// or removed since the last one.
void TklTranslateForm::RefreshGlobalTexts() {
  const int selected = GlobalTextListBox->ItemIndex();
  globalTexts_.clear();
  GlobalTranslationEdit->SetText("");
  for (std::size_t i = 0; i < TklBaseText::GlobalTextCount(); ++i) globalTexts_.push_back(TklBaseText::GlobalTextAt(i));
  ListTexts(GlobalTextListBox, globalTexts_, selected);
  ShowGlobalText();
}

void TklTranslateForm::ShowText(TklPlatformListBox* list, const std::vector<TklBaseText*>& texts,
                                TklPlatformEdit* edit) {
  // The change handler is taken off while the edit is filled, so that loading a text does not pass
  // for typing, and is put back at the end on every path.
  const TklPlatformEvent change = edit->Event("OnChange");
  edit->ClearEvent("OnChange");
  NameEdit->SetText("");
  edit->SetText("");
  // Without a valid selection both edits stay blank. Otherwise the name edit, which both pages
  // share, shows the key, and the translation is loaded even while the list shows native texts.
  const int index = list->ItemIndex();
  if (index >= 0 && index < static_cast<int>(texts.size())) {
    const TklBaseText* text = texts[static_cast<std::size_t>(index)];
    NameEdit->SetText(text->GetKey());
    edit->SetText(text->GetTranslatedText());
    FocusAndSelect(edit);
  }
  edit->SetEvent("OnChange", change);
}

void TklTranslateForm::ShowFormText() { ShowText(DialogTextListBox, formTexts_, TranslationEdit); }

void TklTranslateForm::ShowGlobalText() { ShowText(GlobalTextListBox, globalTexts_, GlobalTranslationEdit); }

// Returns true when the key was used, which tells FormKeyDown to swallow it. Any edit other than
// the two translation edits, and any key not listed here, is left to the normal handling.
bool TklTranslateForm::HandleEditKey(TklPlatformEdit* edit, int key) {
  const bool global = edit == GlobalTranslationEdit;
  if (!global && edit != TranslationEdit) return false;
  TklPlatformListBox* list = global ? GlobalTextListBox : DialogTextListBox;
  const std::vector<TklBaseText*>& texts = global ? globalTexts_ : formTexts_;
  switch (key) {
    case KeyReturn: {
      const int index = list->ItemIndex();
      if (index >= 0 && index < static_cast<int>(texts.size()))
        texts[static_cast<std::size_t>(index)]->SetTranslatedText(edit->Text());
      // Refilling the list shows the new translation in its line. The refresh also restores the
      // selection and loads the edit again with its text selected, ready for the next entry.
      global ? RefreshGlobalTexts() : RefreshFormTexts();
      return true;
    }
    case KeyUp:
    case KeyDown: {
      const int next = list->ItemIndex() + (key == KeyUp ? -1 : 1);
      if (next < 0 || next >= list->Count()) {
        TklUtility::Beep();
        return true;
      }
      list->SetItemIndex(next);
      // The edit is loaded with the new line's text, so anything typed for the former line and not
      // stored with Return is dropped.
      global ? ShowGlobalText() : ShowFormText();
      return true;
    }
    default: return false;
  }
}

// Keys pressed with a modifier are ignored. A key that was used is zeroed, so that a Return which
// stored a translation does not go on to close the editor. The cast yields null when no edit has
// the focus.
void TklTranslateForm::FormKeyDown(TklPlatformComponent*, TklPlatformEventArgs& args) {
  if (args.Shift != 0) return;
  if (auto* edit = dynamic_cast<TklPlatformEdit*>(ActiveControl()); edit && HandleEditKey(edit, args.Key))
    args.Key = 0;
}

void TklTranslateForm::ListModeClick(TklPlatformComponent*, TklPlatformEventArgs&) { RefreshLists(); }

void TklTranslateForm::DialogListClick(TklPlatformComponent*, TklPlatformEventArgs&) { RefreshFormTexts(); }

void TklTranslateForm::DialogTextListClick(TklPlatformComponent*, TklPlatformEventArgs&) { ShowFormText(); }

void TklTranslateForm::GlobalTextListClick(TklPlatformComponent*, TklPlatformEventArgs&) { ShowGlobalText(); }

// The form can be destroyed while it is on display, so its pointer is handed out only as long as
// the widget reference is not null. Other methods should ask here instead of reading displayForm_.
TklMessengerForm* TklTranslateForm::DisplayForm() const { return displayWidget_.isNull() ? nullptr : displayForm_; }

void TklTranslateForm::DisplayFormClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  const int entry = DialogListBox->ItemIndex();
  if (entry < 0 || entry >= static_cast<int>(entries_.size())) return;
  // The former form loses its handlers first; otherwise its late deactivation would act on the
  // members set below for the new form.
  ForgetDisplayForm();
  TklTranslateDialog* dialog = entries_[static_cast<std::size_t>(entry)];
  // For a frame entry this is the host form. An instance the entry still holds is translated again
  // and reused.
  TklMessengerForm* form = dialog->GetTranslatedInstance();
  if (!form) return;
  displayForm_ = form;
  displayEntry_ = dialog;
  displayWidget_ = form->Widget();
  form->SetEvent("OnDeactivate", TklPlatformEvent(this, TKL_OPERATION(TklTranslateForm, DisplayFormDeactivate)));
  form->SetEvent("OnClose", TklPlatformEvent(this, TKL_OPERATION(TklTranslateForm, DisplayFormClose)));
  form->Show();
}

// The pointers are copied before ForgetDisplayForm empties the members. That call also removes the
// deactivate and close handlers, so Close below cannot lead back into them. The entry releases its
// instance last, after the form has closed.
void TklTranslateForm::DisplayFormDeactivate(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklMessengerForm* form = DisplayForm();
  TklTranslateDialog* entry = displayEntry_;
  ForgetDisplayForm();
  if (!form) return;
  form->Close();
  entry->ReleaseInstance();
}

// Cuts the ties only: the form is neither closed nor released here. The events are cleared on a
// form that still exists, while the members are reset in either case, so a second call does no
// harm.
void TklTranslateForm::ForgetDisplayForm() {
  if (TklMessengerForm* form = DisplayForm()) {
    form->ClearEvent("OnDeactivate");
    form->ClearEvent("OnClose");
  }
  displayForm_ = nullptr;
  displayEntry_ = nullptr;
  displayWidget_.clear();
}

void TklTranslateForm::LoadClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (!TranslationOpenDialog->Execute()) return;
  const std::string fileName = TranslationOpenDialog->FileName();
  TklTranslationManager* manager = TklTranslationManager::Instance();
  if (auto loaded = manager->LoadLanguage(fileName); !loaded) {
    // A file too large to read says so; other failures keep their message.
    const TklLoadError& reason = loaded.Reason();
    ShowEditorError(reason.Failure == TklLoadFailure::TooLarge
                        ? reason.Text()
                        : FormatPlaceholders(EditorText(EditorTexts().FailedToLoad, "Failed to load file <%s1>"),
                                             fileName));
  }
  // Runs after a failure too, so the lists and the caption show whatever state the manager is in
  // by then.
  RefreshLists();
  UpdateCaption();
}

void TklTranslateForm::SaveClick(TklPlatformComponent* sender, TklPlatformEventArgs& args) {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  TklLanguage* language = manager->CurrentLanguage();
  // Without a current language there is no file to write to.
  if (!language) {
    SaveAsClick(sender, args);
    return;
  }
  const std::string question =
      FormatPlaceholders(EditorText(EditorTexts().OverwriteCurrent, "Overwrite <%s1> language"), DisplayName());
  // Only an explicit Yes goes on to write the file; every other way out of the question leaves it
  // as it is.
  if (ShowMessageDialog(question, TklMessageType::Confirmation, MessageButtonYes | MessageButtonNo, 1) !=
      ModalResultYes)
    return;
  if (auto saved = manager->SaveLanguageFile(language); !saved) ShowLanguageSaveFailed(language->FileName(), saved.Reason());
}

// The name is asked for only if none is pending from an earlier Rename or Save As. It stays
// pending when the save is cancelled or fails, so the next try does not ask again, and it is
// cleared once a save succeeds.
void TklTranslateForm::SaveAsClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  TranslationSaveDialog->SetFileName(DisplayName());
  if (pendingName_.empty() && !AskLanguageName()) return;
  if (SaveAsFile()) pendingName_.clear();
}

// Returns true only when the file was written; cancelling the file dialog, declining to overwrite
// and a failed save all give false, which keeps the pending name. The name goes into the language
// whatever file name the user picks.
bool TklTranslateForm::SaveAsFile() {
  const std::string name = EffectiveName();
  TranslationSaveDialog->SetFileName(name);
  if (!TranslationSaveDialog->Execute()) return false;
  const std::string fileName = TranslationSaveDialog->FileName();
  std::error_code error;
  // This overload reports trouble through the error code instead of throwing. If the check itself
  // fails, the file counts as absent and the save goes on to report its own failure.
  if (std::filesystem::exists(fileName, error)) {
    const std::string question =
        EditorText(EditorTexts().OverwriteFile, "Language file already exists. Overwite it?");
    if (ShowMessageDialog(question, TklMessageType::Confirmation, MessageButtonYes | MessageButtonNo, 1) !=
        ModalResultYes)
      return false;
  }
  const TklResult<> saved = TklTranslationManager::Instance()->SaveLanguageAs(fileName, name);
  if (!saved) ShowLanguageSaveFailed(fileName, saved.Reason());
  RefreshLists();
  UpdateCaption();
  return saved.Ok();
}

// The result is not needed: an accepted name is already stored as pending, and the next Save As
// goes on without asking for one. No file is touched here.
void TklTranslateForm::RenameClick(TklPlatformComponent*, TklPlatformEventArgs&) { AskLanguageName(); }

// Asks for a language name and keeps it in pendingName_; the manager's languages are not changed.
// False means cancelled, already taken by another language, or empty, and in each of these cases
// an earlier pending name survives.
bool TklTranslateForm::AskLanguageName() {
  auto* dialog = TklMessengerForm::Create<TTextInputDlg>(nullptr);
  TklReleaseFormGuard release(dialog);
  dialog->SetCaption(EditorText(EditorTexts().RenameLanguage, "Rename Language"));
  dialog->SetPrompt(EditorText(EditorTexts().Language, "Language"));
  dialog->SetInputText(EffectiveName());
  if (!dialog->Execute()) return false;
  // A name stays on its line of the language file.
  const std::string name = TrimSpaces(TklOnlineTranslate::CleanResult(dialog->GetInputText()));
  TklTranslationManager* manager = TklTranslationManager::Instance();
  const TklLanguage* existing = manager->FindLanguageByName(name);
  // The current language may keep its own name; only a different language of that name is a clash.
  if (existing && existing != manager->CurrentLanguage()) {
    ShowEditorError(EditorText(EditorTexts().LanguageExists, "Language already exists"));
    return false;
  }
  // The input dialog accepts an empty text, and one of blanks only is empty after trimming. It
  // must not be stored, because an empty pendingName_ means that no name is pending.
  if (name.empty()) return false;
  pendingName_ = name;
  UpdateCaption();
  return true;
}

// Depends on the client's state at the time of the call, so it is called again after a request
// starts and when one finishes.
void TklTranslateForm::UpdateTranslateButton() {
  TranslateButton->SetEnabled(TklOnlineTranslate::Available() && !online_->Busy());
}

void TklTranslateForm::TranslateClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (online_->Busy()) return;
  // Nothing starts while the service is off; ">>" stays disabled while a
  // request runs.
  TklOnlineTranslate::Translate(
      *online_, GlobalTranslationEdit->Text(), 0,
      [this](bool ok, const std::string& result, const std::string& reason) { OnlineFinished(ok, result, reason); });
  // Called after the start, so that a request now running is seen as busy and disables the button.
  UpdateTranslateButton();
}

// The button is updated first, so it is already right while the error message is open. A result
// only fills the edit; it becomes the translation when Return stores it, which lets the user
// correct it before that.
void TklTranslateForm::OnlineFinished(bool ok, const std::string& result, const std::string& reason) {
  UpdateTranslateButton();
  if (ok) GlobalTranslationEdit->SetText(result);
  else
    ShowEditorError(
        FormatPlaceholders(EditorText(EditorTexts().OnlineFailed, "Online translation failed: %s1"), reason));
}

// Registers the messages under their keys and keeps the pointers for EditorText. The default
// wordings appear a second time as fallbacks where the messages are used, so a changed wording has
// to be changed in both places.
void TklTranslateForm::StartModule() {
  TranslateFormTexts& texts = EditorTexts();
  texts.TranslateProgram = CurrentTextClass::CreateText("TRANSLATE_PROGRAM_STR", "Translate Program");
  texts.RenameLanguage = CurrentTextClass::CreateText("RENAME_LANGUAGE_STR", "Rename Language");
  texts.Language = CurrentTextClass::CreateText("LANGUAGE_STR", "Language");
  texts.LanguageExists = CurrentTextClass::CreateText("LANGUAGE_ALREADY_EXISTS_STR", "Language already exists");
  texts.OverwriteFile =
      CurrentTextClass::CreateText("OVERWITE_LANGUAGE_FILE_STR", "Language file already exists. Overwite it?");
  texts.OverwriteCurrent =
      CurrentTextClass::CreateText("OVERWITE_CURRENT_LANGUAGE_FILE_STR", "Overwrite <%s1> language");
  texts.FailedToSave = CurrentTextClass::CreateText("FAILED_TO_SAVE_FILE_STR", "Failed to save file <%s1>");
  texts.FailedToLoad = CurrentTextClass::CreateText("FAILED_TO_LOAD_FILE_STR", "Failed to load file <%s1>");
  texts.OnlineFailed = CurrentTextClass::CreateText("ONLINE_TRANSLATE_FAILED_STR", "Online translation failed: %s1");
  // The editor's creator offers it under "CREATE_TRANSLATE_STR"; the other
  // two are written to language files but shown nowhere.
  CurrentTextClass::CreateText("TRANSLATE_WIZARD_STR", "Translation Wizard");
  CurrentTextClass::CreateText("TRANSLATE_STR", "Translate");
  CurrentTextClass::CreateText("CREATE_TRANSLATE_STR", "Translate Program");
  TklOnlineTranslate::StartModule();
}

// Stops the online part first, the reverse of the start. The pointers are reset, not deleted, and
// from then on EditorText returns its fallbacks.
void TklTranslateForm::StopModule() {
  TklOnlineTranslate::StopModule();
  EditorTexts() = {};
}
