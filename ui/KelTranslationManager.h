#pragma once
// The translation manager: the one owner of the translation state. It lists
// the languages (the "*.lgu" files beside the program), keeps the entries of
// the registered form and frame classes and the control-type translators,
// gathers every text into one list sorted by key, and reads and writes
// language files into and from that list.
//
// Start-up makes no form: it notes which entries the list holds, and their
// texts join it when the list is first asked for (a language file read or
// written, a text looked up). Every entry is gathered before a language file
// changes any text, so the design texts are never read from translated
// windows; a form made before that gathers its own class's entry.
//
// A language file is UTF-8 text with CR LF line ends: nine fixed banner
// lines, the line "Language = '<name>'" and one line "<key> = '<text>'" per
// text. A file is read whole before any text changes, so a file that fails
// to read changes nothing; one is written beside the target under another
// name and renamed over it, so a failed save leaves the old file.

#include "foundation/KelLoadError.h"
#include "foundation/KelObject.h"
#include "foundation/KelResult.h"
#include "foundation/KelText.h"
#include "ui/KelTranslateComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

class TklBooleanGlobalVariable;
class TklStringGlobalVariable;

class TklLanguage : public TklEventObject {
 public:
  TklLanguage(std::string fileName, std::string name) : fileName_(std::move(fileName)), name_(std::move(name)) {}
  const std::string& FileName() const { return fileName_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string fileName_;
  std::string name_;
};

class TklTranslationManager : public TklEventObject, public TklTextTranslation {
 public:
  TklTranslationManager();
  ~TklTranslationManager() override;

  // The one manager; none before the user-interface library starts.
  static TklTranslationManager* Instance();
  // Module start-up: the settings, the manager with the languages found
  // beside the program, the translators and the keyed texts' hook.
  static void StartModule();
  static void StopModule();

  // Registration (module start-up). The class is made once, untranslated, to
  // gather its texts when they are first needed (see Build of the entry).
  template <class Form>
  TklTranslateFormDialog* RegisterFormClass() {
    return RegisterClass<TklTranslateFormDialog, Form>();
  }
  template <class Frame>
  TklTranslateFrameDialog* RegisterFrameClass() {
    return RegisterClass<TklTranslateFrameDialog, Frame>();
  }
  TklTranslateDialog* AddDialog(std::unique_ptr<TklTranslateDialog> dialog);
  TklTranslateClassifyType* AddClassifier(std::unique_ptr<TklTranslateClassifyType> translator);
  TklLanguage* AddLanguage(std::unique_ptr<TklLanguage> language);

  // After the settings are loaded: gathers and sorts the texts (the forms'
  // texts when first asked for) and, unless "-nolanguage" or "No Language"
  // says otherwise, loads the language named by "Language Name". Fails, with
  // why, when that language has no file listed (its file, named after it,
  // refused, or none) or its file fails to load: the texts then stay the
  // program's own and the setting as it was.
  TklResult<> StartUp();
  // Gathers every entry now and lists the global texts and then every
  // entry's texts.
  void GatherAllTexts() override;
  void SortAll();
  // Gathers every entry not yet gathered; the text list stays as it is.
  void BuildEntries();

  // Applied by the normal constructors of messenger forms and frames; a
  // class without an entry stays untranslated. The class's entry is gathered
  // first if it is not yet.
  void TranslateComponent(TklPlatformComponent* component) const;
  // Sets the properties of the component and everything it owns from the
  // dialog texts whose native text equals their value.
  void TranslateTreeByDialogTexts(TklPlatformComponent* component) const;

  // Queries.
  std::size_t AllTextCount() const override;
  TklBaseText* AllTextAt(std::size_t index) const override;
  TklBaseText* FindText(const std::string& key) const override;
  // Binary search of the sorted list; the first of equal keys.
  TklBaseText* FindTextSorted(const std::string& key) const override;
  bool TextExists(const std::string& key) const { return FindText(key) != nullptr; }
  int DialogCount() const { return static_cast<int>(dialogs_.size()); }
  TklTranslateDialog* DialogAt(int index) const { return dialogs_.at(static_cast<std::size_t>(index)).get(); }
  TklTranslateDialog* FindDialogForClass(std::type_index type) const;
  int ClassifierCount() const { return static_cast<int>(translators_.size()); }
  TklTranslateClassifyType* ClassifierAt(int index) const {
    return translators_.at(static_cast<std::size_t>(index)).get();
  }

  // Languages.
  int LanguageCount() const { return static_cast<int>(languages_.size()); }
  TklLanguage* LanguageAt(int index) const { return languages_.at(static_cast<std::size_t>(index)).get(); }
  TklLanguage* FindLanguageByName(const std::string& name) const;
  TklLanguage* FindLanguageByFileName(const std::string& fileName) const;
  bool LanguageExists(const std::string& name) const { return FindLanguageByName(name) != nullptr; }
  TklLanguage* CurrentLanguage() const { return current_; }
  int CurrentLanguageIndex() const;
  std::string CurrentLanguageName() const;
  std::string CurrentLanguageFileName() const;
  // Also stores the language's name, or nothing, in "Language Name".
  void SetCurrentLanguage(TklLanguage* language);
  // Loads the language's file and makes it current; a file that fails to
  // load changes nothing and answers why. None: no language, the texts
  // keep their translations.
  TklResult<> ApplyLanguage(TklLanguage* language);
  bool SelectLanguageByName(const std::string& name);
  bool SelectLanguageFromSetting();
  // Lists the "*.lgu" files of the program's folder, in byte order of
  // names; a file that fails the probe is not listed.
  void FindLanguageFiles();
  void FindLanguageFilesIn(const std::string& folder);
  void ClearLanguages();

  // Language files.
  static bool SplitTextLine(const std::string& line, std::string& key, std::string& text);
  static std::string FormatTextLine(const std::string& key, const std::string& text);
  static const std::vector<std::string>& BannerLines();
  // The file's language, read from its head alone; fails, with why, for a
  // file that cannot be read, is too large, or names no language.
  static TklResult<std::unique_ptr<TklLanguage>> ProbeLanguageFile(const std::string& fileName);
  // Every text the file translates takes its translation: the language's
  // name, or why the file was refused, with no text changed.
  TklResult<std::string> LoadLanguageFile(const std::string& fileName) override;
  TklResult<> SaveLanguage(TklLanguage* language) override { return SaveLanguageFile(language); }
  // Writes the language's file beside it and renames it into place; fails,
  // with the system's reason, leaving the old file as it was.
  TklResult<> SaveLanguageFile(TklLanguage* language);
  // A language file larger than this is refused unread.
  static constexpr std::uintmax_t kMaxLanguageFileSize = 16 * 1024 * 1024;
  // Reads the file and makes its language the current one; a failed load
  // changes nothing and says why.
  TklResult<> LoadLanguage(const std::string& fileName);
  // A known file's language gets the name; another file becomes a new,
  // current language. A failed save leaves the languages as they were and
  // answers why.
  TklResult<> SaveLanguageAs(const std::string& fileName, const std::string& name);

  static TklStringGlobalVariable* LanguageNameSetting();
  static TklBooleanGlobalVariable* NoLanguageSetting();

 private:
  template <class Dialog, class Window>
  Dialog* RegisterClass();
  void RegisterTranslators();

  std::vector<TklTranslateClassifyType*> HandlersOf(const TklPlatformComponent* component) const;
  // Why no listed language has the name: its file's refusal, else none found.
  TklLoadError WhyLanguageIsMissing(const std::string& name) const;
  // The global texts now, and the entries whose texts follow them in the
  // list once gathered.
  void GatherLater();
  // Gathers the noted entries into the text list, sorting it when SortAll
  // came in between; the list is then what GatherAllTexts would have made
  // when the entries were noted.
  void GatherPending() const;
  void SortTexts() const;
  friend class TklTranslateComponent;
  friend class TklTranslateClassifyType;

  std::vector<std::unique_ptr<TklTranslateDialog>> dialogs_;
  std::vector<std::unique_ptr<TklLanguage>> languages_;
  // The folder the languages were last listed from; none yet: empty.
  std::string languageFolder_;
  TklLanguage* current_ = nullptr;
  std::vector<std::unique_ptr<TklTranslateClassifyType>> translators_;
  // Filled in by the queries when entries are pending.
  mutable std::vector<TklBaseText*> allTexts_;
  mutable std::vector<TklTranslateDialog*> pendingDialogs_;
  mutable bool pendingSort_ = false;
};

template <class Dialog, class Window>
Dialog* TklTranslationManager::RegisterClass() {
  auto dialog = std::make_unique<Dialog>(typeid(Window), TklObject::ClassNameOf(typeid(Window)),
                                         [] { return Window::template CreateUntranslated<Window>(); });
  auto* entry = dialog.get();
  AddDialog(std::move(dialog));
  return entry;
}
