#pragma once
// A modal dialog whose caller adds one radio button per option, shows it
// and reads back the index of the chosen option. The form grows with every
// option, keeping OK and Cancel below the options.

#include "ui/KelMessengerForm.h"

#include <string>
#include <vector>

class TklPlatformButton;
class TklPlatformRadioButton;

class TRadioOptionsDialog : public TklMessengerForm {
 public:
  explicit TRadioOptionsDialog(TklPlatformComponent* owner);

  // A new option below the others; the first one added is checked. Answers
  // its index, from 0.
  int AddOption(const std::string& caption);
  // The first checked option; -1 when the form was never closed through a
  // button (it has no modal result) or no option is checked.
  int SelectedIndex() const;
  // Checks that option; the others clear.
  void CheckOption(int index);
  int OptionCount() const { return static_cast<int>(options_.size()); }
  TklPlatformRadioButton* Option(int index) const { return options_.at(static_cast<std::size_t>(index)); }
  // Shows the dialog modally; true when closed with OK.
  bool Execute();

  TklPlatformButton* OKButton() const { return okButton_; }

  // Module start-up: the class with the translator.
  static void StartModule();

 private:
  // OK and Cancel keep their distance from the bottom edge.
  void PlaceButtons();

  std::vector<TklPlatformRadioButton*> options_;  // owned by the form
  TklPlatformButton* okButton_ = nullptr;
  TklPlatformButton* cancelButton_ = nullptr;
};
