/*
 * Keeps one process-wide state of texts and function pointers, from which the static functions of
 * the text classes work. Creation runs through the two hook classes, whose pointer in force at
 * that moment decides whether a text is merely stored or also indexed by key. Global texts have a
 * single owning list; the key index and the dialog list borrow pointers to its elements, so the
 * three must be emptied together. Searches over all texts go to the installed translation object,
 * or to the global texts when there is none.
 */
#include "foundation/KelText.h"

#include "foundation/KelBaseStream.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

struct TextState {
  // Return texts are never handed back by the modules that hold them, so they
  // live as long as the process.
  std::vector<std::unique_ptr<TklText>> ReturnTexts;
  // Owns plain global and dialog texts alike. Each sits behind its own unique_ptr, so growing or
  // sorting the vector moves the owners and not the texts, and borrowed pointers stay valid.
  std::vector<std::unique_ptr<TklGlobalText>> GlobalTexts;
  // The first global text registered under each key: modules make thousands
  // of texts at start-up, each asking first whether its key exists.
  std::unordered_map<std::string, TklGlobalText*> FirstByKey;
  std::vector<TklDialogText*> DialogTexts;
  TklTextClass TextClass = &TklReturnText::CreateText;
  TklTextClass DialogTextClass = &TklReturnText::CreateText;
  bool (*ShowAsNativeReader)() = nullptr;
  TklTextTranslation* Translation = nullptr;
};

// Built on the first call, so a text created during static initialisation of another source file
// already finds a complete state.
TextState& State() {
  static TextState state;
  return state;
}

}  // namespace

std::string TklText::GetText() const { return {}; }

TklText* TklReturnText::CreateText(const std::string& /*key*/, const std::string& defaultText) {
  auto& texts = State().ReturnTexts;
  texts.push_back(std::make_unique<TklReturnText>(defaultText));
  return texts.back().get();
}

std::string TklBaseText::GetText() const {
  if (ShowAsNative()) return native_;
  return GetTranslatedText();
}

void TklBaseText::SetTranslatedText(const std::string& text) {
  translated_ = text;
  // Characters are replaced one by one and the length stays the same: "a\r\nb" turns into "a", two
  // blanks and "b".
  std::replace_if(translated_.begin(), translated_.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
}

void TklBaseText::WriteTo(TklBaseStream& stream) const { stream.WriteLine(GetKey() + " : " + GetTranslatedText()); }

void TklBaseText::InstallTranslation(TklTextTranslation* translation) { State().Translation = translation; }

TklTextTranslation* TklBaseText::Translation() { return State().Translation; }

void TklBaseText::GatherAllTexts() {
  if (TklTextTranslation* translation = Translation()) translation->GatherAllTexts();
}

std::size_t TklBaseText::AllTextCount() {
  TklTextTranslation* translation = Translation();
  return translation ? translation->AllTextCount() : GlobalTextCount();
}

TklBaseText* TklBaseText::AllTextAt(std::size_t index) {
  TklTextTranslation* translation = Translation();
  return translation ? translation->AllTextAt(index) : GlobalTextAt(index);
}

TklBaseText* TklBaseText::FindText(const std::string& key) {
  TklTextTranslation* translation = Translation();
  return translation ? translation->FindText(key) : TklGlobalText::Find(key);
}

TklBaseText* TklBaseText::FindTextSorted(const std::string& key) {
  TklTextTranslation* translation = Translation();
  return translation ? translation->FindTextSorted(key) : TklGlobalText::Find(key);
}

TklResult<std::string> TklBaseText::LoadLanguageFile(const std::string& fileName) {
  TklTextTranslation* translation = Translation();
  if (!translation) return TklLoadError::Of(TklLoadFailure::CannotOpen, fileName);
  return translation->LoadLanguageFile(fileName);
}

TklResult<> TklBaseText::SaveLanguage(TklLanguage* language) {
  TklTextTranslation* translation = Translation();
  if (!translation) return TklLoadError::CannotWriteFile({}, {});
  return translation->SaveLanguage(language);
}

int TklBaseText::CompareKeys(const TklBaseText* a, const TklBaseText* b) {
  const int order = a->GetKey().compare(b->GetKey());
  // compare may answer any positive or negative number, so only its sign is passed on.
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::size_t TklBaseText::GlobalTextCount() { return State().GlobalTexts.size(); }

// at() throws std::out_of_range for an index at or beyond GlobalTextCount.
TklBaseText* TklBaseText::GlobalTextAt(std::size_t index) { return State().GlobalTexts.at(index).get(); }

void TklBaseText::BindShowAsNative(bool (*reader)()) { State().ShowAsNativeReader = reader; }

bool TklBaseText::ShowAsNative() {
  auto reader = State().ShowAsNativeReader;
  return reader != nullptr && reader();
}

TklText* TklGlobalText::CreateText(const std::string& key, const std::string& defaultText) {
  // An existing key returns the old object and drops the new default: ("K", "One") followed by
  // ("K", "Two") gives both callers the text "One".
  if (TklGlobalText* existing = Find(key)) return existing;
  return Register(std::make_unique<TklGlobalText>(key, defaultText));
}

TklGlobalText* TklGlobalText::Register(std::unique_ptr<TklGlobalText> text) {
  auto& state = State();
  TklGlobalText* registered = state.GlobalTexts.emplace_back(std::move(text)).get();
  // emplace does nothing for a key already present, which is what keeps the first text of a key
  // the one found.
  state.FirstByKey.emplace(registered->GetKey(), registered);
  return registered;
}

bool TklGlobalText::Exists(const std::string& key) { return Find(key) != nullptr; }

TklGlobalText* TklGlobalText::Find(const std::string& key) {
  const auto& firstByKey = State().FirstByKey;
  const auto found = firstByKey.find(key);
  return found == firstByKey.end() ? nullptr : found->second;
}

void TklGlobalText::FreeAll() {
  auto& state = State();
  // The borrowing containers go first, so neither holds pointers to freed texts. Return texts
  // stay, since references to them may still be in use.
  state.DialogTexts.clear();
  state.FirstByKey.clear();
  state.GlobalTexts.clear();
}

void TklGlobalText::SortByKey() {
  // The key index needs no update: it holds the addresses of the texts, which sorting leaves
  // alone.
  auto& state = State();
  // Keys are compared bytewise (std::string compares as unsigned char).
  std::stable_sort(state.GlobalTexts.begin(), state.GlobalTexts.end(),
                   [](const auto& a, const auto& b) { return a->GetKey() < b->GetKey(); });
  std::stable_sort(state.DialogTexts.begin(), state.DialogTexts.end(),
                   [](const TklDialogText* a, const TklDialogText* b) { return a->GetKey() < b->GetKey(); });
}

TklText* TklDialogText::CreateText(const std::string& key, const std::string& defaultText) {
  // The cast down from Register's result is valid because the object was made as a TklDialogText
  // in this same expression. Unlike TklGlobalText::CreateText, no search for the key comes first,
  // so a repeated key makes another object.
  auto* text = static_cast<TklDialogText*>(Register(std::make_unique<TklDialogText>(key, defaultText)));
  State().DialogTexts.push_back(text);
  return text;
}

std::size_t TklDialogText::DialogTextCount() { return State().DialogTexts.size(); }

TklDialogText* TklDialogText::DialogTextAt(std::size_t index) { return State().DialogTexts.at(index); }

TklText* CurrentTextClass::CreateText(const std::string& key, const std::string& defaultText) {
  // The pointer is read at each call, so Set affects only texts created afterwards; those handed
  // out earlier keep their class.
  return State().TextClass(key, defaultText);
}

TklTextClass CurrentTextClass::Get() { return State().TextClass; }

void CurrentTextClass::Set(TklTextClass textClass) { State().TextClass = textClass; }

TklText* CurrentDialogTextClass::CreateText(const std::string& key, const std::string& defaultText) {
  return State().DialogTextClass(key, defaultText);
}

TklTextClass CurrentDialogTextClass::Get() { return State().DialogTextClass; }

void CurrentDialogTextClass::Set(TklTextClass textClass) { State().DialogTextClass = textClass; }
