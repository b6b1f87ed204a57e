#pragma once
// The open and save file dialogs of the user-interface layer. The save
// dialog is an open dialog too, so the one translator of open dialogs
// translates both titles. Both start with the first filter.

#include "platform/KelPlatformFileDialog.h"

class TOpenDialog : public TklPlatformFileDialog {
 public:
  explicit TOpenDialog(TklPlatformComponent* owner) : TklPlatformFileDialog(owner, false) {}

 protected:
  TOpenDialog(TklPlatformComponent* owner, bool save) : TklPlatformFileDialog(owner, save) {}
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TklPlatformComponent* owner) : TOpenDialog(owner, true) {}
};
