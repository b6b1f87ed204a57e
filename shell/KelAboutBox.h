#pragma once
// The about box: the product's name and version, with an OK button.

#include "ui/KelMessengerForm.h"

class TklPlatformButton;
class TklPlatformLabel;

class TAboutBoxBase : public TklMessengerForm {
 public:
  explicit TAboutBoxBase(TklPlatformComponent* owner);
};

class TAboutBox : public TAboutBoxBase {
 public:
  explicit TAboutBox(TklPlatformComponent* owner);

  // Made with no owner, shown modally and released.
  static void Execute();
  static void StartModule();

  TklPlatformLabel* ProgramNameLabel;
  TklPlatformLabel* VersionLabel;
  TklPlatformLabel* NoteLabel;
  TklPlatformButton* OKButton;
};
