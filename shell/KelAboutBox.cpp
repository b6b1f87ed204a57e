/*
 * Shows the product's name and version in a modal box. StartModule creates the two caption texts
 * and registers the form class; the constructor reads those texts each time a box is made, and
 * uses plain English words if StartModule has not run. Execute makes, shows and releases a new box
 * on each call.
 */
#include "shell/KelAboutBox.h"

#include "drawing/KelColor.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalResult.h"
#include "ui/KelProductIdentity.h"
#include "ui/KelTranslationManager.h"

#include <memory>

namespace {
// Both pointers are null until StartModule fills them, so they are read through TextOr.
struct TklAboutTexts {
  const TklText* About = nullptr;
  const TklText* Version = nullptr;
};

// The local static is built on first use, so it does not depend on the order in which files
// initialize their globals.
TklAboutTexts& AboutTexts() {
  static TklAboutTexts texts;
  return texts;
}

std::string TextOr(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

TklPlatformLabel* AddLabel(TklPlatformComponent* owner, const char* name, int top, const std::string& caption) {
  auto* label = new TklPlatformLabel(owner);
  label->SetName(name);
  label->SetParent(dynamic_cast<TklPlatformControl*>(owner));
  label->SetAutoSize(false);
  // Left 24 and width 454 end at 478, which leaves the same 24 free at the right of the 502 wide
  // client area.
  label->SetBounds(24, top, 454, 24);
  label->SetCaption(caption);
  return label;
}
}  // namespace

TAboutBoxBase::TAboutBoxBase(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetCaption("About");
  SetClientSize(502, 255);
  SetColor(ColorWhite);
}

TAboutBox::TAboutBox(TklPlatformComponent* owner) : TAboutBoxBase(owner) {
  ProgramNameLabel = AddLabel(this, "ProgramNameLabel", 40, "Program");
  // Font settings are changed on a copy, which has no effect on the label until SetFont hands it
  // back.
  TklFont bold = ProgramNameLabel->Font();
  bold.Bold = true;
  ProgramNameLabel->SetFont(bold);
  VersionLabel = AddLabel(this, "VersionLabel", 72, "Version");
  NoteLabel = AddLabel(this, "NoteLabel", 104, "Sheet-metal development and CAD for fabricators.");
  OKButton = new TklPlatformButton(this);
  OKButton->SetName("OKButton");
  OKButton->SetParent(this);
  OKButton->SetBounds(404, 214, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  OKButton->SetModalResult(ModalResultOk);
  // From here the real product name and version replace the placeholder captions set above.
  const std::string product = TklVersion::ProductName();
  SetCaption(TextOr(AboutTexts().About, "About") + " " + product);
  ProgramNameLabel->SetCaption(product);
  VersionLabel->SetCaption(TextOr(AboutTexts().Version, "Version") + " " + TklVersion::VersionText());
  CenterOnScreen();
}

void TAboutBox::Execute() {
  TAboutBox* box = TklMessengerForm::Create<TAboutBox>(nullptr);
  box->ShowModal();
  TklMessengerForm::ReleaseForm(box);
}

void TAboutBox::StartModule() {
  AboutTexts().About = CurrentTextClass::CreateText("ABOUT_STR", "About");
  AboutTexts().Version = CurrentTextClass::CreateText("VERSION_STR", "Version");
  // The lookup keeps a second start from registering the class twice, and without a manager the
  // registration is skipped.
  if (TklTranslationManager* manager = TklTranslationManager::Instance())
    if (!manager->FindDialogForClass(typeid(TAboutBox))) manager->RegisterFormClass<TAboutBox>();
}
