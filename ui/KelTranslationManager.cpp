/*
 * Keeps the program's texts, form entries, component translators and language files together and
 * switches the program from one language to another. StartModule reads the language files,
 * registers the translators and then hands the manager to the text layer; StartUp later lists the
 * texts and applies the saved language. Building forms is costly, so entries are first noted as
 * pending, and the text lookups build them on first use, which is why const methods change the
 * shared text list. Settings and the manager live in one module-wide state, and StopModule must
 * undo the hook before the manager goes.
 */
#include "ui/KelTranslationManager.h"

#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelPlaceholders.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformToolButton.h"
#include "ui/KelFileDialogs.h"
#include "ui/KelMessengerForm.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

// The manager is owned here. The two settings are plain pointers that StopModule sets to null
// without deleting, so readers test them before use.
struct ManagerState {
  std::unique_ptr<TklTranslationManager> Manager;
  TklStringGlobalVariable* LanguageName = nullptr;
  TklBooleanGlobalVariable* NoLanguage = nullptr;
  TklText* NoLanguageFile = nullptr;  // owned by the text layer
};

// Serves both as the native form of the keyed text and as the fallback when that text has not been
// created. With the name "German", %s1 becomes German.
constexpr const char* kNoLanguageFile = "No language file for \"%s1\" was found in the program's folder.";

// A function-local static is built on first call, so its use does not depend on the order in which
// source files initialise their globals.
ManagerState& State() {
  static ManagerState state;
  return state;
}

// Matches derived classes too, so one component can satisfy several translators. A null component
// gives false.
template <class T>
bool IsA(const TklPlatformComponent* component) {
  return dynamic_cast<const T*>(component) != nullptr;
}

// A radio button is a check box to the platform, but has a translator of its own.
bool IsPlainCheckBox(const TklPlatformComponent* component) {
  // Without the second test HandlersOf would return both the check box and the radio button
  // translator for a radio button.
  return IsA<TklPlatformCheckBox>(component) && !IsA<TklPlatformRadioButton>(component);
}

using Names = std::vector<std::string>;

const Names kCheckBoxEvents{"OnClick",   "OnContextPopup", "OnDragDrop",  "OnDragOver", "OnEndDock",  "OnEndDrag",
                            "OnEnter",   "OnExit",         "OnKeyDown",   "OnKeyPress", "OnKeyUp",    "OnMouseDown",
                            "OnMouseMove", "OnMouseUp",    "OnStartDock", "OnStartDrag"};

// Takes the list by value, so the shared one stays as it is: the radio button gets the 16 check
// box events plus one, 17 in total.
Names With(Names names, const char* extra) {
  names.push_back(extra);
  return names;
}

}  // namespace

TklTranslationManager::TklTranslationManager() = default;

// The pending list holds bare pointers into dialogs_, so it is emptied first; a text lookup made
// while the entries are being released then finds nothing left to build. The translators are
// members destroyed after this body, so they still exist at that point.
TklTranslationManager::~TklTranslationManager() {
  pendingDialogs_.clear();
  // Entries release their instances, which may still ask for translators.
  dialogs_.clear();
}

// Null before StartModule and again from StopModule on.
TklTranslationManager* TklTranslationManager::Instance() { return State().Manager.get(); }

TklStringGlobalVariable* TklTranslationManager::LanguageNameSetting() { return State().LanguageName; }

TklBooleanGlobalVariable* TklTranslationManager::NoLanguageSetting() { return State().NoLanguage; }

void TklTranslationManager::StartModule() {
  auto& state = State();
  state.LanguageName = TklStringGlobalVariable::Create("", "Language Name");
  state.NoLanguage = TklBooleanGlobalVariable::Create(false, "No Language");
  state.NoLanguageFile = CurrentTextClass::CreateText("NO_LANGUAGE_FILE_STR", kNoLanguageFile);
  // The manager is filled before it is installed, so the text layer does not meet one without
  // languages or translators. No language is applied yet; that is left to StartUp.
  state.Manager = std::make_unique<TklTranslationManager>();
  state.Manager->FindLanguageFiles();
  state.Manager->RegisterTranslators();
  TklBaseText::InstallTranslation(state.Manager.get());
}

void TklTranslationManager::StopModule() {
  auto& state = State();
  // Unhooked first, so that the text layer no longer holds a manager about to be destroyed.
  TklBaseText::InstallTranslation(nullptr);
  // reset stores null before deleting, so Instance() already returns null while the entries
  // release their forms.
  state.Manager.reset();
  state.LanguageName = nullptr;
  state.NoLanguage = nullptr;
  state.NoLanguageFile = nullptr;
}

// Each registration joins a class name, a type test, the properties that hold text and the event
// names. The order here is the order in which HandlersOf returns matches.
void TklTranslationManager::RegisterTranslators() {
  AddClassifier(std::make_unique<TklTranslateClassifyType>(
      "TklMessengerForm", &IsA<TklMessengerForm>, Names{"Caption"},
      Names{"OnActivate",     "OnCanResize",  "OnClick",      "OnClose",      "OnCloseQuery",
            "OnConstrainedResize", "OnContextPopup", "OnCreate", "OnDblClick", "OnDestroy",
            "OnDeactivate", "OnDockDrop",   "OnDockOver",   "OnDragDrop",   "OnDragOver",
            "OnEndDock",    "OnGetSiteInfo", "OnHide",      "OnHelp",       "OnKeyDown",
            "OnKeyPress",   "OnKeyUp",      "OnMouseDown",  "OnMouseMove",  "OnMouseUp",
            "OnMouseWheel", "OnMouseWheelDown", "OnMouseWheelUp", "OnPaint", "OnResize",
            "OnShortCut",   "OnStartDock",  "OnUnDock",     "OnShow"}));
  AddClassifier(std::make_unique<TklTranslateClassifyType>(
      "TLabel", &IsA<TklPlatformLabel>, Names{"Caption"},
      Names{"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag",
            "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnMouseEnter", "OnMouseLeave", "OnStartDock",
            "OnStartDrag"}));
  AddClassifier(std::make_unique<TklTranslateClassifyType>("TCheckBox", &IsPlainCheckBox, Names{"Caption"},
                                                           kCheckBoxEvents));
  AddClassifier(std::make_unique<TklTranslateClassifyType>(
      "TGroupBox", &IsA<TklPlatformGroupBox>, Names{"Caption"},
      Names{"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDockDrop", "OnDockOver", "OnDragOver",
            "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnGetSiteInfo", "OnMouseDown", "OnMouseMove",
            "OnMouseUp", "OnStartDock", "OnStartDrag", "OnUnDock"}));
  AddClassifier(std::make_unique<TklTranslateClassifyType>(
      "TTabSheet", &IsA<TklPlatformTabSheet>, Names{"Caption"},
      Names{"OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnHide",
            "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize", "OnShow", "OnStartDrag"}));
  AddClassifier(std::make_unique<TklTranslateClassifyType>(
      "TMenuItem", &IsA<TklPlatformMenuItem>, Names{"Caption", "Hint"},
      Names{"OnClick", "OnDrawItem", "OnAdvancedDrawItem", "OnMeasureItem"}));
  AddClassifier(std::make_unique<TklTranslateClassifyType>("TButton", &IsA<TklPlatformButton>,
                                                           Names{"Caption", "Hint"}, kCheckBoxEvents));
  AddClassifier(std::make_unique<TklTranslateClassifyType>("TRadioButton", &IsA<TklPlatformRadioButton>,
                                                           Names{"Caption", "Hint"},
                                                           With(kCheckBoxEvents, "OnDblClick")));
  AddClassifier(std::make_unique<TklTranslateClassifyType>(
      "TToolButton", &IsA<TklPlatformToolButton>, Names{"Hint"},
      Names{"OnClick", "OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnMouseDown",
            "OnMouseMove", "OnMouseUp", "OnStartDock", "OnStartDrag"}));
  // The empty list is deliberate in effect: a page control contributes no text property itself,
  // and the captions of its pages go through the TTabSheet translator.
  AddClassifier(std::make_unique<TklTranslateClassifyType>(
      "TPageControl", &IsA<TklPlatformPageControl>, Names{},
      Names{"OnChange", "OnChanging", "OnContextPopup", "OnDockDrop", "OnDockOver", "OnDragDrop", "OnDragOver",
            "OnDrawTab", "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnGetImageIndex", "OnGetSiteInfo",
            "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize", "OnStartDock", "OnStartDrag", "OnUnDock"}));
  AddClassifier(std::make_unique<TklTranslateClassifyType>(
      "TOpenDialog", &IsA<TOpenDialog>, Names{"Title"},
      Names{"OnCanClose", "OnFolderChange", "OnSelectionChange", "OnTypeChange", "OnIncludeItem"}));
}

// Takes ownership; the returned pointer survives later additions and SortAll, because those move
// the owning pointers and not the entries. An entry added after GatherLater has no texts in the
// list until the next gathering.
TklTranslateDialog* TklTranslationManager::AddDialog(std::unique_ptr<TklTranslateDialog> dialog) {
  dialogs_.push_back(std::move(dialog));
  return dialogs_.back().get();
}

TklTranslateClassifyType* TklTranslationManager::AddClassifier(std::unique_ptr<TklTranslateClassifyType> translator) {
  translators_.push_back(std::move(translator));
  return translators_.back().get();
}

TklLanguage* TklTranslationManager::AddLanguage(std::unique_ptr<TklLanguage> language) {
  languages_.push_back(std::move(language));
  return languages_.back().get();
}

// The result may be empty or hold several translators; they stay owned by the manager.
std::vector<TklTranslateClassifyType*> TklTranslationManager::HandlersOf(const TklPlatformComponent* component) const {
  std::vector<TklTranslateClassifyType*> handlers;
  for (const auto& translator : translators_)
    if (translator->Handles(component)) handlers.push_back(translator.get());
  return handlers;
}

TklResult<> TklTranslationManager::StartUp() {
  // Making every registered form here would cost most of the start-up.
  GatherLater();
  // With entries pending, this orders the entries and global texts now and leaves the full text
  // list to be sorted by GatherPending.
  SortAll();
  // The switch or the setting keeps the native texts and leaves the saved language name alone, so
  // it applies again once neither is set.
  if (TklSwitches::HasSwitch("-nolanguage") || (State().NoLanguage && State().NoLanguage->Value())) return {};
  const std::string name = State().LanguageName ? State().LanguageName->Value() : std::string();
  if (name.empty()) return {};
  if (TklLanguage* language = FindLanguageByName(name)) return ApplyLanguage(language);
  return WhyLanguageIsMissing(name);
}

TklLoadError TklTranslationManager::WhyLanguageIsMissing(const std::string& name) const {
  // A language's file is named after it: one there that was not listed was
  // refused, and its reason is the one to give.
  const std::filesystem::path named = std::filesystem::path(name + ".lgu");
  // Accepts a bare file name and nothing with a folder in it: "German" gives "German.lgu", equal
  // to its own filename(), while "sub/German" gives "sub/German.lgu", whose filename() is
  // "German.lgu", and is not probed.
  if (!languageFolder_.empty() && named.has_filename() && named == named.filename()) {
    const std::string fileName = (std::filesystem::path(languageFolder_) / named).string();
    std::error_code error;
    // The error_code form reports a failed check as false instead of throwing. A file that probes
    // well, for instance one whose language has another name, falls through to the general
    // message.
    if (std::filesystem::exists(fileName, error))
      if (auto probed = ProbeLanguageFile(fileName); !probed) return probed.Reason();
  }
  const TklText* text = State().NoLanguageFile;
  return TklLoadError::Of(TklLoadFailure::Described, name,
                          FormatPlaceholders(text ? text->GetText() : std::string(kNoLanguageFile), name));
}

// Builds the entries at once but leaves the texts in gathering order, since GatherLater clears the
// sort request. Call SortAll before relying on FindTextSorted.
void TklTranslationManager::GatherAllTexts() {
  GatherLater();
  GatherPending();
}

// Global texts are listed immediately and come first; entries are just noted. The list borrows its
// pointers, and starting it afresh prevents duplicates when gathering is repeated.
void TklTranslationManager::GatherLater() {
  allTexts_.clear();
  pendingSort_ = false;
  for (std::size_t i = 0; i < TklBaseText::GlobalTextCount(); ++i) allTexts_.push_back(TklBaseText::GlobalTextAt(i));
  pendingDialogs_.clear();
  for (const auto& dialog : dialogs_) pendingDialogs_.push_back(dialog.get());
}

// Costs one test once nothing is pending, so the lookups can call it freely. A lookup made by a
// form during Build finds the pending list empty and returns here instead of starting a second
// gathering.
void TklTranslationManager::GatherPending() const {
  if (pendingDialogs_.empty()) return;
  // Taken first: gathering an entry makes forms, which look texts up.
  const std::vector<TklTranslateDialog*> pending = std::move(pendingDialogs_);
  pendingDialogs_.clear();
  // All entries are built before the first one adds its texts, so the list does not grow while
  // forms are still being made.
  for (TklTranslateDialog* dialog : pending) dialog->Build();
  for (TklTranslateDialog* dialog : pending) dialog->AddTextsTo(allTexts_);
  if (std::exchange(pendingSort_, false)) SortTexts();
}

// Counts by index and rereads the size, so the loop stays valid if building an entry adds another
// one to dialogs_.
void TklTranslationManager::BuildEntries() {
  for (std::size_t i = 0; i < dialogs_.size(); ++i) dialogs_[i]->Build();
}

// Entries are ordered by component path, and equal paths keep their order. Pending pointers stay
// good because the entries themselves do not move.
void TklTranslationManager::SortAll() {
  std::stable_sort(dialogs_.begin(), dialogs_.end(), [](const auto& a, const auto& b) {
    return TklTranslateComponent::ComparePaths(a.get(), b.get()) < 0;
  });
  TklGlobalText::SortByKey();
  // The noted entries' texts are sorted in once they are gathered.
  if (!pendingDialogs_.empty()) pendingSort_ = true;
  else SortTexts();
}

// Uses the plain string order that FindTextSorted searches by; the two must change together. Texts
// with equal keys keep their gathering order.
void TklTranslationManager::SortTexts() const {
  // Keys are made once each, not at every comparison.
  std::vector<std::pair<std::string, TklBaseText*>> keyed;
  keyed.reserve(allTexts_.size());
  for (TklBaseText* text : allTexts_) keyed.emplace_back(text->GetKey(), text);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) allTexts_[i] = keyed[i].second;
}

void TklTranslationManager::TranslateComponent(TklPlatformComponent* component) const {
  // Needed before typeid, which throws when given a dereferenced null pointer.
  if (!component) return;
  if (TklTranslateDialog* dialog = FindDialogForClass(typeid(*component))) {
    // The entry may still be pending, so it is built before its translations are used.
    dialog->Build();
    dialog->Translate(component);
  }
}

// Works from native texts and needs no entry for the component's class, unlike TranslateComponent.
// The component must not be null, as its children are walked recursively.
void TklTranslationManager::TranslateTreeByDialogTexts(TklPlatformComponent* component) const {
  std::vector<TklBaseText*> list;
  for (std::size_t i = 0; i < TklDialogText::DialogTextCount(); ++i) list.push_back(TklDialogText::DialogTextAt(i));
  for (TklTranslateClassifyType* translator : HandlersOf(component)) translator->ApplyByNativeText(component, list);
  for (int i = 0; i < component->ComponentCount(); ++i) TranslateTreeByDialogTexts(component->Component(i));
}

// May create forms on the first call. Gathering here as well as in AllTextAt keeps the count in
// step with the indexes that AllTextAt accepts; beyond them, at() throws.
std::size_t TklTranslationManager::AllTextCount() const {
  GatherPending();
  return allTexts_.size();
}

TklBaseText* TklTranslationManager::AllTextAt(std::size_t index) const {
  GatherPending();
  return allTexts_.at(index);
}

// A linear search that works in whatever order the list is; the first of several equal keys wins.
TklBaseText* TklTranslationManager::FindText(const std::string& key) const {
  GatherPending();
  for (TklBaseText* text : allTexts_)
    if (text->GetKey() == key) return text;
  return nullptr;
}

// Requires the order made by SortAll. With keys A, C and E, a search for C stops at C, while one
// for D stops at E, whose key differs, and gives null.
TklBaseText* TklTranslationManager::FindTextSorted(const std::string& key) const {
  GatherPending();
  auto found = std::lower_bound(allTexts_.begin(), allTexts_.end(), key,
                                [](const TklBaseText* text, const std::string& k) { return text->GetKey() < k; });
  return found != allTexts_.end() && (*found)->GetKey() == key ? *found : nullptr;
}

TklTranslateDialog* TklTranslationManager::FindDialogForClass(std::type_index type) const {
  for (const auto& dialog : dialogs_)
    if (dialog->IsForClass(type)) return dialog.get();
  return nullptr;
}

// The match is exact, including case. If two files give the same name, the one whose path sorts
// first is found, as languages are added in that order.
TklLanguage* TklTranslationManager::FindLanguageByName(const std::string& name) const {
  for (const auto& language : languages_)
    if (language->Name() == name) return language.get();
  return nullptr;
}

TklLanguage* TklTranslationManager::FindLanguageByFileName(const std::string& fileName) const {
  for (const auto& language : languages_)
    if (language->FileName() == fileName) return language.get();
  return nullptr;
}

// Gives -1 when no language is current.
int TklTranslationManager::CurrentLanguageIndex() const {
  for (std::size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i].get() == current_) return static_cast<int>(i);
  return -1;
}

std::string TklTranslationManager::CurrentLanguageName() const { return current_ ? current_->Name() : std::string(); }

std::string TklTranslationManager::CurrentLanguageFileName() const {
  return current_ ? current_->FileName() : std::string();
}

// Also updates the setting StartUp reads; null stores an empty name, which StartUp takes as no
// language. It loads no texts, so ApplyLanguage calls it after a successful load.
void TklTranslationManager::SetCurrentLanguage(TklLanguage* language) {
  current_ = language;
  if (State().LanguageName) State().LanguageName->SetValue(language ? language->Name() : std::string());
}

TklResult<> TklTranslationManager::ApplyLanguage(TklLanguage* language) {
  if (!language) {
    SetCurrentLanguage(nullptr);
    return {};
  }
  // A file that fails to load leaves the texts and the current language.
  TklResult<std::string> loaded = LoadLanguageFile(language->FileName());
  if (!loaded) return loaded.Reason();
  // The name from the loaded file is taken over before the language becomes current, so the
  // setting receives that name and not the older one.
  language->SetName(loaded.Take());
  SetCurrentLanguage(language);
  return {};
}

// False covers both an unknown name and a file that failed to load; use ApplyLanguage when the
// reason is needed.
bool TklTranslationManager::SelectLanguageByName(const std::string& name) {
  TklLanguage* language = FindLanguageByName(name);
  return language && ApplyLanguage(language).Ok();
}

bool TklTranslationManager::SelectLanguageFromSetting() {
  return State().LanguageName && SelectLanguageByName(State().LanguageName->Value());
}

void TklTranslationManager::ClearLanguages() {
  // Cleared before the list because it points into it. The saved name is untouched, so StartUp can
  // look it up after a new scan.
  current_ = nullptr;
  languages_.clear();
}

void TklTranslationManager::FindLanguageFiles() { FindLanguageFilesIn(TklFileGlobals::ProgramFolder()->Path()); }

void TklTranslationManager::FindLanguageFilesIn(const std::string& folder) {
  ClearLanguages();
  // Remembered for WhyLanguageIsMissing, which probes a refused file there again to learn its
  // reason.
  languageFolder_ = folder;
  std::vector<std::string> names;
  std::error_code error;
  // A missing or unreadable folder ends the loop with no languages instead of an exception.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& path = it->path();
    // The extension is compared exactly, so "German.LGU" is passed over.
    if (path.extension() == ".lgu" && it->is_regular_file(error)) names.push_back(path.string());
  }
  // Directory order is unspecified; sorting makes the language indexes repeatable for the same set
  // of files.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    if (auto language = ProbeLanguageFile(name)) AddLanguage(language.Take());
}
