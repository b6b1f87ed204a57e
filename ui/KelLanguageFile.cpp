// Language files of the translation manager: probing, reading and writing.

#include "ui/KelTranslationManager.h"

#include "foundation/KelString.h"
#include "foundation/KelTextFile.h"
#include "ui/KelDocument.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kSeparator = " = '";
constexpr const char* kLanguageKey = "Language";

std::string Framed(const std::string& text) {
  std::string line = "*" + text;
  line.resize(80, ' ');
  return line + "*";
}

// The file's lines; fails, with why, when it cannot be read to its end or is
// larger than a language file may be.
TklResult<std::vector<std::string>> ReadLines(const std::string& fileName) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(fileName, error);
  if (!error && size > TklTranslationManager::kMaxLanguageFileSize) {
    return TklLoadError::Of(TklLoadFailure::TooLarge, fileName,
                            std::to_string(TklTranslationManager::kMaxLanguageFileSize));
  }
  TklDocument document;
  if (!document.LoadFromFile(fileName)) return TklLoadError::Of(TklLoadFailure::CannotOpen, fileName);
  return document.Lines();
}

// The banner and the language line; the name as written.
bool ReadHead(const std::vector<std::string>& lines, std::string& name) {
  const auto& banner = TklTranslationManager::BannerLines();
  if (lines.size() < banner.size() + 1) return false;
  if (!std::equal(banner.begin(), banner.end(), lines.begin())) return false;
  std::string key;
  return TklTranslationManager::SplitTextLine(lines[banner.size()], key, name) && key == kLanguageKey;
}

std::string OneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

}  // namespace

const std::vector<std::string>& TklTranslationManager::BannerLines() {
  static const std::vector<std::string> lines{
      std::string(81, '*'),
      Framed(" Arclume Pro language file. Copyright (c) Vandrel. All rights reserved."),
      Framed(""),
      Framed(" Translate the text between the quotes of each line and keep the key before"),
      Framed(" the \" = '\". Write every text on one line; an empty text keeps English."),
      Framed(" Save the file as UTF-8 text beside the program, named <language>.lgu."),
      Framed(" Send translations and questions to the translation desk at Vandrel."),
      std::string(81, '*'),
      std::string(),
  };
  return lines;
}

bool TklTranslationManager::SplitTextLine(const std::string& line, std::string& key, std::string& text) {
  const std::size_t at = line.find(kSeparator);
  if (at == std::string::npos) {
    key = line;
    text.clear();
    return false;
  }
  key = line.substr(0, at);
  std::string rest = line.substr(at + 4);
  text.clear();
  // An empty text between the quotes is never read.
  if (rest.size() < 2) return false;
  if (rest.back() == '\'') rest.pop_back();
  text = std::move(rest);
  return !text.empty();
}

std::string TklTranslationManager::FormatTextLine(const std::string& key, const std::string& text) {
  return key + " = '" + OneLine(text) + "'";
}

TklResult<std::unique_ptr<TklLanguage>> TklTranslationManager::ProbeLanguageFile(const std::string& fileName) {
  auto lines = ReadLines(fileName);
  if (!lines) return lines.Reason();
  std::string name;
  // A head without a name names no language either.
  if (!ReadHead(lines.Value(), name) || TrimSpaces(name).empty())
    return TklLoadError::Of(TklLoadFailure::WrongIdentifier, fileName, "language");
  return std::make_unique<TklLanguage>(fileName, TrimSpaces(name));
}

TklResult<std::string> TklTranslationManager::LoadLanguageFile(const std::string& fileName) {
  auto read = ReadLines(fileName);
  if (!read) return read.Reason();
  const std::vector<std::string>& lines = read.Value();
  std::string name;
  if (!ReadHead(lines, name)) return TklLoadError::Of(TklLoadFailure::WrongIdentifier, fileName, "language");
  // The whole file is read before any text changes. Every entry is gathered
  // before a text changes: an entry gathered later would take translated
  // wording, from the windows it makes, for its design texts.
  BuildEntries();
  std::string key;
  std::string text;
  for (std::size_t i = BannerLines().size() + 1; i < lines.size(); ++i) {
    if (!SplitTextLine(lines[i], key, text)) continue;
    if (TklBaseText* found = FindTextSorted(key)) found->SetTranslatedText(text);
  }
  return name;
}

TklResult<> TklTranslationManager::SaveLanguageFile(TklLanguage* language) {
  if (!language) return TklLoadError::CannotWriteFile({}, {});
  // The file holds every form's texts: the noted entries are gathered first.
  GatherPending();
  // Written beside the target and renamed over it only when complete.
  TklTextFile file;
  int err = 0;
  AssignTextFile(file, language->FileName(), err);
  OpenTextFileForWriting(file, err);
  for (const std::string& line : BannerLines()) WriteTextFileLine(file, line, err);
  WriteTextFileLine(file, FormatTextLine(kLanguageKey, language->Name()), err);
  for (const TklBaseText* text : allTexts_)
    WriteTextFileLine(file, FormatTextLine(text->GetKey(), text->GetTranslatedText()), err);
  if (CloseTextFile(file, err)) return TklLoadError::CannotWriteFile(language->FileName(), TextFileSystemError(file));
  return {};
}

TklResult<> TklTranslationManager::LoadLanguage(const std::string& fileName) {
  TklResult<std::string> read = LoadLanguageFile(fileName);
  if (!read) return read.Reason();
  const std::string name = read.Take();
  TklLanguage* language = FindLanguageByFileName(fileName);
  if (language) language->SetName(name);
  else language = AddLanguage(std::make_unique<TklLanguage>(fileName, name));
  SetCurrentLanguage(language);
  return {};
}

TklResult<> TklTranslationManager::SaveLanguageAs(const std::string& fileName, const std::string& name) {
  TklLanguage* language = FindLanguageByFileName(fileName);
  if (language) {
    const std::string oldName = language->Name();
    language->SetName(name);
    TklResult<> saved = SaveLanguageFile(language);
    if (!saved) language->SetName(oldName);
    return saved;
  }
  // A language whose file could not be written is not listed.
  TklLanguage* previous = current_;
  language = AddLanguage(std::make_unique<TklLanguage>(fileName, name));
  SetCurrentLanguage(language);
  TklResult<> saved = SaveLanguageFile(language);
  if (saved) return saved;
  SetCurrentLanguage(previous);
  languages_.pop_back();
  return saved;
}
