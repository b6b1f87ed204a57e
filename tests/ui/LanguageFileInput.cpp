/*
 * Feeds arbitrary bytes to the translation manager as a language file and judges the outcome by
 * comparing files the manager saves. A snapshot of texts and current language is taken first and
 * put back last, because the manager is shared by the whole program. The seeds are built from the
 * manager's own banner, so they get past the banner check and reach the reading of lines.
 */
#include "LanguageFileInput.h"

#include "foundation/KelLoadError.h"
#include "foundation/KelText.h"
#include "ui/KelTranslationManager.h"

#include <fstream>
#include <iterator>

namespace {

std::string LanguageInputBytes(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

bool ReadLanguageInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder) {
  TklTranslationManager& manager = *TklTranslationManager::Instance();
  const std::filesystem::path path = folder / "fuzz.lgu";
  {
    // The inner block closes the stream, so the bytes are in the file before the manager opens it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  }
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < manager.AllTextCount(); ++i) texts.push_back(manager.AllTextAt(i)->GetTranslatedText());
  TklLanguage* const previous = manager.CurrentLanguage();
  // The three carry the same name, so the language line cannot be what makes two saved files
  // differ.
  TklLanguage before((folder / "before.lgu").string(), "Fuzz");
  TklLanguage first((folder / "first.lgu").string(), "Fuzz");
  TklLanguage second((folder / "second.lgu").string(), "Fuzz");
  // Must come before the load: this file is the picture of the texts that a refused load is
  // measured against.
  bool kept = manager.SaveLanguageFile(&before).Ok();
  const TklResult<> loaded = manager.LoadLanguage(path.string());
  const TklLoadError reason = loaded.Reason();
  if (!loaded) {
    // Refused: nothing changed, and the reason names the file.
    kept = kept && reason.Failed() && !reason.Subject.empty() && !reason.Text().empty() &&
           manager.SaveLanguageFile(&first) &&
           LanguageInputBytes(first.FileName()) == LanguageInputBytes(before.FileName());
  } else {
    // The first save is not compared with the input, which may hold unknown keys, broken lines or
    // duplicates that saving does not repeat. Only from the first saved file on must reading and
    // writing give the same bytes.
    kept = kept && manager.SaveLanguageFile(&first) && manager.LoadLanguage(first.FileName()).Ok() &&
           manager.SaveLanguageFile(&second) &&
           LanguageInputBytes(first.FileName()) == LanguageInputBytes(second.FileName());
  }
  // The second bound keeps the index valid should the manager hold fewer texts now than when they
  // were noted.
  for (std::size_t i = 0; i < texts.size() && i < manager.AllTextCount(); ++i)
    manager.AllTextAt(i)->SetTranslatedText(texts[i]);
  manager.SetCurrentLanguage(previous);
  return kept;
}

std::vector<std::string> LanguageSeeds() {
  std::string head;
  // The banner lines come without line ends, so CR LF is added to each.
  for (const std::string& line : TklTranslationManager::BannerLines()) head += line + "\r\n";
  return {head + "Language = 'Deutsch'\r\nYES_DLG_TXT = 'Ja'\r\nTRUE_LANG_STR = 'Wahr'\r\n",
          head + "Language = 'Quotes'\r\nYES_DLG_TXT = 'it''s'\r\nNO_KEY = 'x'\r\nbroken line\r\nTRUE_LANG_STR = ''\r\n"};
}
