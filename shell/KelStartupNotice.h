#pragma once
// What the start-up could not do as the settings ask: the values of the
// settings files it refused (out of range or unreadable), and the language
// the settings name that it could not load (the program then starts in its
// own texts).
// The program object gathers them as it starts and tells them in one message,
// kept on the transcript, once the main window is on the screen, as it tells
// a design named on the command line that cannot be opened. Telling changes
// nothing: the settings keep what they hold.

#include "foundation/KelLoadError.h"

#include <string>
#include <vector>

class TklStartupNotice {
 public:
  // The values a settings load refused, each saying which setting, the text
  // found and why.
  void SettingsReset(const std::vector<TklLoadError>& problems);
  // The language the settings name, and why it was not loaded.
  void LanguageNotLoaded(const std::string& language, const TklLoadError& reason);
  // One paragraph per problem, in the order told; empty when start-up did
  // all the settings ask.
  std::string Text() const;

  // Module start-up: the keyed wording.
  static void StartModule();
  static void StopModule();

 private:
  std::vector<std::string> paragraphs_;
};
