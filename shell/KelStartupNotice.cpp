/*
 * Gathers start-up problems as ready-worded paragraphs and joins them into one message. The
 * wording is fixed when a problem is added, so the keyed text counts only if StartModule ran
 * before; otherwise the built-in sentence is used.
 */
#include "shell/KelStartupNotice.h"

#include "foundation/KelPlaceholders.h"
#include "foundation/KelText.h"

namespace {

constexpr const char* kLanguageNotLoaded =
    "The language \"%s1\" could not be loaded, so the program starts in its default language.";

TklText*& LanguageNotLoadedText() {
  static TklText* text = nullptr;  // owned by the text layer
  return text;
}

}  // namespace

void TklStartupNotice::SettingsReset(const std::vector<TklLoadError>& problems) {
  for (const TklLoadError& problem : problems) paragraphs_.push_back(problem.Text());
}

void TklStartupNotice::LanguageNotLoaded(const std::string& language, const TklLoadError& reason) {
  const TklText* text = LanguageNotLoadedText();
  paragraphs_.push_back(FormatPlaceholders(text ? text->GetText() : std::string(kLanguageNotLoaded), language) +
                        "\n" + reason.Text());
}

std::string TklStartupNotice::Text() const {
  std::string text;
  // The line break goes in only once text holds something: "A" and "B" give "A\nB", with no break
  // at either end.
  for (const std::string& paragraph : paragraphs_) text += (text.empty() ? "" : "\n") + paragraph;
  return text;
}

void TklStartupNotice::StartModule() {
  LanguageNotLoadedText() = CurrentTextClass::CreateText("STARTUP_LANGUAGE_NOT_LOADED_STR", kLanguageNotLoaded);
}

void TklStartupNotice::StopModule() { LanguageNotLoadedText() = nullptr; }
