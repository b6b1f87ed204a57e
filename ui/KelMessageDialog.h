#pragma once
// The program's message boxes: one modal dialog built in code with an icon
// by message type, the message wrapped to half the screen width and a
// centred row of buttons. Its title and captions are dialog texts, so they
// follow the language. Escape and the title bar's close press the cancel
// button; every other button but OK carries an accelerator, whose letter
// presses it, alone or with Alt; Ctrl+C copies the dialog's texts to the
// clipboard.

#include "platform/KelPlatformForm.h"

#include <cstdint>
#include <string>

enum class TklMessageType : std::uint8_t { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Bit i stands for button i.
using TklMessageButtons = std::uint16_t;
constexpr TklMessageButtons MessageButtonYes = 1u << 0;
constexpr TklMessageButtons MessageButtonNo = 1u << 1;
constexpr TklMessageButtons MessageButtonOK = 1u << 2;
constexpr TklMessageButtons MessageButtonCancel = 1u << 3;
constexpr TklMessageButtons MessageButtonAbort = 1u << 4;
constexpr TklMessageButtons MessageButtonRetry = 1u << 5;
constexpr TklMessageButtons MessageButtonIgnore = 1u << 6;
constexpr TklMessageButtons MessageButtonAll = 1u << 7;
constexpr TklMessageButtons MessageButtonNoToAll = 1u << 8;
constexpr TklMessageButtons MessageButtonYesToAll = 1u << 9;
constexpr TklMessageButtons MessageButtonHelp = 1u << 10;

// The dialog's own form class: a plain form, never translated as a whole.
class TklMessageForm : public TklPlatformForm {
 public:
  explicit TklMessageForm(TklPlatformComponent* owner);
  // The dialog's texts, as Ctrl+C puts them on the clipboard.
  std::string ClipboardText() const;
  int HelpContext() const { return helpContext_; }
  void SetHelpContextOf(int context) { helpContext_ = context; }
  void HelpClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void KeyDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 protected:
  void CloseRequested() override;

 private:
  int helpContext_ = 0;
};

// Builds the dialog, shows it modally centred on the screen, frees it and
// answers the modal result of the button pressed.
int ShowMessageDialog(const std::string& message, TklMessageType type, TklMessageButtons buttons,
                      int helpContext = 0);

// A failure the user is told of: its lines on the current transcript, where
// they stay once the box is gone, then the box (an error box unless told)
// with OK.
void ShowFailureMessage(const std::string& message, TklMessageType type = TklMessageType::Error);

class TklMessageDialogModule {
 public:
  // Registers the button captions and titles as dialog texts and forgets
  // the measured caption widths.
  static void Initialize();
  // Hook for the Help button; none by default.
  using HelpHook = void (*)(int helpContext);
  static void SetHelpHook(HelpHook hook);
};
