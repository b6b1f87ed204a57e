#pragma once
// The "Translate Program" window: every registered form and frame with its
// component texts, and every global text, each shown in its native or
// translated form; a translation is accepted line by line with Enter. It
// shows a form with the current translations, loads, saves, saves under a
// new file and renames languages, and asks an online translation page for a
// suggestion when the page's address is set.

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformSplitter.h"
#include "platform/KelPlatformTextControls.h"
#include "platform/KelPlatformToolButton.h"
#include "ui/KelFileDialogs.h"
#include "ui/KelMessengerForm.h"

#include <QPointer>
#include <string>
#include <vector>

class TklBaseText;
class TklPlatformHttpClient;
class TklTranslateDialog;

class TklTranslateForm : public TklMessengerForm {
 public:
  explicit TklTranslateForm(TklPlatformComponent* owner);
  ~TklTranslateForm() override;

  // Creates the editor, shows it modally and releases it.
  static void Execute();

  void UpdateCaption();
  // The current language's name, else the default entry's text.
  std::string DisplayName() const;
  const std::string& PendingName() const { return pendingName_; }
  // The pending name when set, else the display name.
  std::string EffectiveName() const { return pendingName_.empty() ? DisplayName() : pendingName_; }

  void RefreshLists();
  void RefreshFormTexts();
  void RefreshGlobalTexts();
  void ShowFormText();
  void ShowGlobalText();
  // Enter, Up and Down in one of the two translation edits; true when the
  // key was taken.
  bool HandleEditKey(TklPlatformEdit* edit, int key);
  bool AskLanguageName();
  bool SaveAsFile();
  TklMessengerForm* DisplayForm() const;
  // The entry and text behind each list item.
  TklTranslateDialog* EntryOfItem(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
  TklBaseText* FormTextOfItem(int index) const { return formTexts_.at(static_cast<std::size_t>(index)); }
  TklBaseText* GlobalTextOfItem(int index) const { return globalTexts_.at(static_cast<std::size_t>(index)); }
  TklPlatformHttpClient* OnlineClient() const { return online_; }

  // Module start-up: the editor's keyed texts and the online address.
  static void StartModule();
  static void StopModule();

  TklPlatformToolBar* ToolBar1 = nullptr;
  TklPlatformToolButton* LoadToolButton = nullptr;
  TklPlatformToolButton* SaveToolButton = nullptr;
  TklPlatformToolButton* SaveAsToolButton = nullptr;
  TklPlatformToolButton* DisplayFormToolButton = nullptr;
  TklPlatformToolButton* RenameToolButton = nullptr;
  TklPlatformToolButton* NativeToolButton = nullptr;
  TklPlatformToolButton* TranslatedToolButton = nullptr;
  TklPlatformPanel* TopPanel = nullptr;
  TklPlatformEdit* NameEdit = nullptr;
  TklPlatformPageControl* PageControl1 = nullptr;
  TklPlatformTabSheet* FormsTabSheet = nullptr;
  TklPlatformListBox* DialogListBox = nullptr;
  TklPlatformListBox* DialogTextListBox = nullptr;
  TklPlatformEdit* TranslationEdit = nullptr;
  TklPlatformTabSheet* GlobalTabSheet = nullptr;
  TklPlatformListBox* GlobalTextListBox = nullptr;
  TklPlatformEdit* GlobalTranslationEdit = nullptr;
  TklPlatformButton* TranslateButton = nullptr;
  TklPlatformPanel* BottomPanel = nullptr;
  TklPlatformButton* OKButton = nullptr;
  TklPlatformButton* CancelButton = nullptr;
  TOpenDialog* TranslationOpenDialog = nullptr;
  TSaveDialog* TranslationSaveDialog = nullptr;

  void LoadClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SaveClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SaveAsClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DisplayFormClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void RenameClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ListModeClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DialogListClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DialogTextListClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void GlobalTextListClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void TranslateClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormKeyDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DisplayFormDeactivate(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DisplayFormClose(TklPlatformComponent*, TklPlatformEventArgs&) {}

 private:
  // The texts, native or translated as the tool buttons say; the selection
  // kept when it still exists.
  void ListTexts(TklPlatformListBox* list, const std::vector<TklBaseText*>& texts, int selected);
  void ShowText(TklPlatformListBox* list, const std::vector<TklBaseText*>& texts, TklPlatformEdit* edit);
  void ForgetDisplayForm();
  void UpdateTranslateButton();
  void OnlineFinished(bool ok, const std::string& result, const std::string& reason);

  std::vector<TklTranslateDialog*> entries_;
  std::vector<TklBaseText*> formTexts_;
  std::vector<TklBaseText*> globalTexts_;
  std::string pendingName_;
  TklMessengerForm* displayForm_ = nullptr;
  TklTranslateDialog* displayEntry_ = nullptr;
  QPointer<QWidget> displayWidget_;
  TklPlatformHttpClient* online_ = nullptr;
};
