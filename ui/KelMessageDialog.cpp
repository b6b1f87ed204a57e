/*
 * Builds a modal message dialog sized to its font, text and buttons, and returns the form's modal
 * result. Initialize creates the translatable captions and titles; ShowMessageDialog then
 * measures, places the icon, message and buttons, and runs the form. The form answers accelerators
 * and Ctrl+C by walking its components, so it depends on the names and captions they were given.
 * ShowFailureMessage writes the message to the transcript before showing it.
 */
#include "ui/KelMessageDialog.h"

#include "foundation/KelText.h"
#include "foundation/KelTranscript.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformClipboard.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformFontMetrics.h"
#include "platform/KelPlatformImage.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformScreen.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>

namespace {

struct ButtonKind {
  const char* Name;
  const char* Key;
  const char* Caption;
  int ModalResult;
};

// A button's index is also its bit in the TklMessageButtons mask: OK, at index 2, is tested with
// 1u << 2. The order is therefore fixed, and the numbers in ShowMessageDialog that pick the
// default, cancel and help buttons rely on it.
constexpr std::array<ButtonKind, 11> kButtons{{
    {"Yes", "YES_DLG_TXT", "Yes", ModalResultYes},
    {"No", "NO_DLG_TXT", "No", ModalResultNo},
    {"OK", "OK_DLG_TXT", "OK", ModalResultOk},
    {"Cancel", "CANCEL_DLG_TXT", "Cancel", ModalResultCancel},
    {"Abort", "ABORT_DLG_TXT", "Abort", ModalResultAbort},
    {"Retry", "RETRY_DLG_TXT", "Retry", ModalResultRetry},
    {"Ignore", "IGNORE_DLG_TXT", "Ignore", ModalResultIgnore},
    {"All", "ALL_DLG_TXT", "All", ModalResultAll},
    {"NoToAll", "NOTOALL_DLG_TXT", "NoToAll", ModalResultNoToAll},
    {"YesToAll", "YESTOALL_DLG_TXT", "YesToAll", ModalResultYesToAll},
    // Help does not close the dialog.
    {"Help", "HELP_DLG_TXT", "Help", ModalResultNone},
}};
// OK and Cancel answer to Enter and Escape; every other button carries an
// accelerator, its caption's own "&" or else the first letter no button
// before it took.
constexpr std::size_t kOKButton = 2;
constexpr std::size_t kCancelButton = 3;

struct TitleKind {
  const char* Key;
  const char* Default;
};

// Warning, error, information, confirmation, and the custom title no dialog shows.
constexpr std::array<TitleKind, 5> kTitles{{
    {"WARNING_DLG_TXT", "Warning"},
    {"ERROR_DLG_TXT", "Error"},
    {"INFORMATION_DLG_TXT", "Information"},
    {"CONFIRM_DLG_TXT", "Confirm"},
    {"CUSTOM_DLG_TXT", "Custom"},
}};

// Indexed by message type in the order of kTitles, but with no entry for the custom type, so the
// type must be checked before a lookup.
constexpr std::array<QStyle::StandardPixmap, 4> kIcons{
    QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
    QStyle::SP_MessageBoxQuestion};

struct DialogState {
  std::array<TklText*, kButtons.size()> Captions{};
  std::array<TklText*, kTitles.size()> Titles{};
  // A caption's width is measured when its button is first used.
  std::array<int, kButtons.size()> CaptionWidths{};
  TklMessageDialogModule::HelpHook Help = nullptr;
};

DialogState& State() {
  static DialogState state;
  return state;
}

std::string Text(TklText* text, const char* fallback) { return text ? text->GetText() : std::string(fallback); }

// Scales a by b / c, rounding to the nearest for values that are not negative; the product is
// taken in 64 bits so that it does not overflow. With 50, 7 and 4 it gives (350 + 2) / 4 = 88.
int MulDiv(int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b + c / 2) / c); }

const std::string kRule(27, '-');

std::string WithoutAmpersands(std::string caption) {
  caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
  return caption;
}

// The key of a caption's accelerator ("&Yes": 'Y'); 0 without one.
int AcceleratorKey(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    const char next = caption[i + 1];
    // A doubled "&" stands for a literal one and is skipped whole: "Save && &Quit" gives 'Q'.
    if (next == '&') {
      ++i;
      continue;
    }
    const int key = std::toupper(static_cast<unsigned char>(next));
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') ? key : 0;
  }
  return 0;
}

// The caption with its accelerator marked; `taken` holds the keys in use.
std::string WithAccelerator(std::string caption, std::string& taken) {
  int key = AcceleratorKey(caption);
  if (key == 0) {
    // When Abort has taken 'A', All becomes "A&ll" and takes 'L'. If every letter of the caption
    // is in use, it stays unmarked and takes no key.
    for (std::size_t i = 0; i < caption.size(); ++i) {
      const int letter = std::toupper(static_cast<unsigned char>(caption[i]));
      if (letter < 'A' || letter > 'Z' || taken.find(static_cast<char>(letter)) != std::string::npos) continue;
      caption.insert(i, 1, '&');
      key = letter;
      break;
    }
  }
  if (key != 0) taken += static_cast<char>(key);
  return caption;
}

}  // namespace

void TklMessageDialogModule::Initialize() {
  auto& state = State();
  for (std::size_t i = 0; i < kButtons.size(); ++i)
    state.Captions[i] = CurrentDialogTextClass::CreateText(kButtons[i].Key, kButtons[i].Caption);
  for (std::size_t i = 0; i < kTitles.size(); ++i)
    state.Titles[i] = CurrentDialogTextClass::CreateText(kTitles[i].Key, kTitles[i].Default);
  // A negative width means not measured yet; zero would pass for a measured width, so this must
  // run before the first dialog.
  state.CaptionWidths.fill(-1);
}

void TklMessageDialogModule::SetHelpHook(HelpHook hook) { State().Help = hook; }

TklMessageForm::TklMessageForm(TklPlatformComponent* owner) : TklPlatformForm(owner) {
  SetEvent("OnKeyDown", TklPlatformEvent(this, TKL_OPERATION(TklMessageForm, KeyDown)));
}

void TklMessageForm::CloseRequested() {
  // As Escape does.
  if (TklPlatformButton* button = CancelButton()) button->Click();
  else Close();
}

void TklMessageForm::HelpClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (State().Help) State().Help(helpContext_);
}

void TklMessageForm::KeyDown(TklPlatformComponent*, TklPlatformEventArgs& args) {
  // A button's accelerator answers alone, as with Alt: the dialog has no
  // field to type into.
  if (args.Key != 0 && (args.Shift == 0 || args.Shift == ShiftAlt)) {
    // Captions without a marked letter yield 0, which cannot match because the key is nonzero
    // here. Disabled buttons are passed over, so another button with the same key can still
    // answer.
    for (int i = 0; i < ComponentCount(); ++i) {
      auto* button = dynamic_cast<TklPlatformButton*>(Component(i));
      if (!button || !button->Enabled() || AcceleratorKey(button->Caption()) != args.Key) continue;
      args.Key = 0;
      button->Click();
      return;
    }
  }
  if (args.Shift != ShiftCtrl || args.Key != 'C') return;
  QApplication::beep();
  TklPlatformClipboard::SetText(ClipboardText());
  args.Key = 0;
}

std::string TklMessageForm::ClipboardText() const {
  std::string buttons;
  std::string message;
  // Buttons are recognised by type and the message label by the name ShowMessageDialog gives it,
  // so renaming the label would leave the copied message empty. The captions "&Yes" and "&No" are
  // copied as "Yes" and "No", each followed by three spaces.
  for (int i = 0; i < ComponentCount(); ++i) {
    const TklPlatformComponent* component = Component(i);
    if (dynamic_cast<const TklPlatformButton*>(component)) {
      buttons += WithoutAmpersands(component->Caption()) + "   ";
    } else if (component->Name() == "Message") {
      message = component->Caption();
    }
  }
  const std::string end = "\r\n";
  return kRule + end + Caption() + end + kRule + end + message + end + kRule + end + buttons + end + kRule + end;
}

int ShowMessageDialog(const std::string& message, TklMessageType type, TklMessageButtons buttons, int helpContext) {
  auto& state = State();
  auto form = std::make_unique<TklMessageForm>(nullptr);
  form->SetHelpContextOf(helpContext);
  TklPlatformFontMetrics metrics(TklPlatformFontMetrics::MessageFont());
  const int charWidth = metrics.AverageCharWidth();
  const int charHeight = metrics.Height();
  // Horizontal sizes are in quarters of the average character width and vertical ones in eighths
  // of the character height, so the layout grows with the font. At a width of 7, a margin of 8
  // becomes (56 + 2) / 4 = 14.
  const int horzMargin = MulDiv(8, charWidth, 4);
  const int vertMargin = MulDiv(8, charHeight, 8);
  const int horzSpacing = MulDiv(10, charWidth, 4);
  const int vertSpacing = MulDiv(10, charHeight, 8);
  const int minButtonWidth = MulDiv(50, charWidth, 4);
  const int buttonHeight = MulDiv(14, charHeight, 8);
  const int buttonSpacing = MulDiv(4, charWidth, 4);

  int buttonWidth = minButtonWidth;
  int buttonCount = 0;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    if (!(buttons & (1u << i))) continue;
    ++buttonCount;
    if (state.CaptionWidths[i] < 0)
      state.CaptionWidths[i] = metrics.TextWidth(WithoutAmpersands(Text(state.Captions[i], kButtons[i].Caption))) + 8;
    buttonWidth = std::max(buttonWidth, state.CaptionWidths[i]);
  }

  const bool hasIcon = type != TklMessageType::Custom;
  const TklTextExtent text = metrics.WrappedTextExtent(message, TklPlatformScreen::Width() / 2);
  const int iconTextWidth = text.Width + (hasIcon ? 32 + horzSpacing : 0);
  const int textBlockHeight = hasIcon ? std::max(text.Height, 32) : text.Height;
  // Gaps lie only between buttons: three of width 88 with a gap of 7 take 264 + 14 = 278. The max
  // keeps the gap count from going below zero when no button is asked for.
  const int rowWidth = buttonCount * buttonWidth + std::max(buttonCount - 1, 0) * buttonSpacing;
  const int clientWidth = std::max(rowWidth, iconTextWidth) + 2 * horzMargin;
  const int clientHeight = textBlockHeight + vertSpacing + buttonHeight + 2 * vertMargin;
  form->SetClientSize(clientWidth, clientHeight);
  // The client size must be set first, since centring uses the form's resulting outer size. A form
  // larger than the screen starts at 0 instead of a negative position.
  form->SetBounds(std::max(TklPlatformScreen::Width() / 2 - form->Width() / 2, 0),
                  std::max(TklPlatformScreen::Height() / 2 - form->Height() / 2, 0), form->Width(), form->Height());
  if (hasIcon) {
    form->SetCaption(Text(state.Titles[static_cast<std::size_t>(type)], kTitles[static_cast<std::size_t>(type)].Default));
    auto* image = new TklPlatformImage(form.get());
    image->SetName("Image");
    image->SetParent(form.get());
    image->SetBounds(horzMargin, vertMargin, 32, 32);
    image->SetPicture(QApplication::style()->standardPixmap(kIcons[static_cast<std::size_t>(type)]));
  } else {
    TklPlatformApplication* application = TklPlatformApplication::Instance();
    form->SetCaption(application ? application->Title() : std::string());
  }
  auto* label = new TklPlatformLabel(form.get());
  label->SetName("Message");
  label->SetParent(form.get());
  label->SetWordWrap(true);
  label->SetCaption(message);
  label->SetBounds(horzMargin + (hasIcon ? 32 + horzSpacing : 0), vertMargin, text.Width, text.Height);

  // OK is the default before Yes, and Yes before Retry; Cancel is the cancel button before No, and
  // No before OK. Yes with No gives 0 and 1, while OK alone is both. A chosen bit whose button is
  // absent marks none: Abort, Retry and Ignore together have a default but no cancel button.
  const int defaultBit = (buttons & MessageButtonOK) ? 2 : (buttons & MessageButtonYes) ? 0 : 5;
  const int cancelBit = (buttons & MessageButtonCancel) ? 3 : (buttons & MessageButtonNo) ? 1 : 2;
  std::string takenKeys;
  int x = (clientWidth - rowWidth) / 2;
  const int y = textBlockHeight + vertSpacing + vertMargin;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    if (!(buttons & (1u << i))) continue;
    auto* button = new TklPlatformButton(form.get());
    button->SetName(kButtons[i].Name);
    button->SetParent(form.get());
    const std::string caption = Text(state.Captions[i], kButtons[i].Caption);
    button->SetCaption(i == kOKButton || i == kCancelButton ? caption : WithAccelerator(caption, takenKeys));
    button->SetModalResult(kButtons[i].ModalResult);
    button->SetDefault(static_cast<int>(i) == defaultBit);
    button->SetCancel(static_cast<int>(i) == cancelBit);
    // Help has no modal result, so its click calls the hook while the dialog stays open.
    if (i == 10) button->SetOnClick(TklPlatformEvent(form.get(), TKL_OPERATION(TklMessageForm, HelpClick)));
    button->SetBounds(x, y, buttonWidth, buttonHeight);
    x += buttonWidth + buttonSpacing;
  }
  return form->ShowModal();
}

void ShowFailureMessage(const std::string& message, TklMessageType type) {
  if (TqnTranscript* transcript = CurrentTranscript()) {
    std::size_t start = 0;
    // Each line of the message is written separately, including an empty one after a trailing line
    // break. An empty message writes one empty line.
    for (std::size_t end = message.find('\n'); ; end = message.find('\n', start)) {
      transcript->WriteLine(message.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // Flushed before the dialog blocks, so the transcript does not wait for the user's answer.
    transcript->Flush();
  }
  ShowMessageDialog(message, type, MessageButtonOK);
}
