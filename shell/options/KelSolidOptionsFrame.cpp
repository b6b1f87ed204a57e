/*
 * Shows the two colours of the solid view as buttons and lets the user change them. No control is
 * bound through the base class, so load and save copy the colours themselves and skip a setting
 * that is not found. A click goes round the buttons: it edits the setting directly, then reloads
 * the page from the settings.
 */
#include "shell/options/KelOptionPages.h"

#include "drawing/KelColorGlobalVariable.h"
#include "shell/KelColorDialog.h"
#include "ui/KelColorButton.h"

TklSolidOptionsFrame::TklSolidOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("SolidOptionsFrame");
  AddLabel(this, "SolidColorLabel", "Solid Color", 16, 16);
  SolidColorButton = new TColorButton(this);
  SolidColorButton->SetName("SolidColorButton");
  SolidColorButton->SetParent(this);
  SolidColorButton->SetBounds(186, 16, 75, 25);
  AddLabel(this, "BackgroundColorLabel", "Background Color", 16, 50);
  BackgroundColorButton = new TColorButton(this);
  BackgroundColorButton->SetName("BackgroundColorButton");
  BackgroundColorButton->SetParent(this);
  BackgroundColorButton->SetBounds(186, 50, 75, 25);
  for (TColorButton* button : {SolidColorButton, BackgroundColorButton})
    button->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklSolidOptionsFrame, ColorButtonClick)));
}

std::string TklSolidOptionsFrame::GetPageCaption() const { return TklOptionPages::Text("SOLID_STR", "Solid"); }

void TklSolidOptionsFrame::LoadFromSettings() {
  if (auto* color = FindSetting<TklColorGlobalVariable>("OPENGL_SOLID_COLOR"))
    SolidColorButton->SetColor(color->Value());
  if (auto* color = FindSetting<TklColorGlobalVariable>("OPENGL_SOLID_BACKGROUND_COLOR"))
    BackgroundColorButton->SetColor(color->Value());
}

void TklSolidOptionsFrame::SaveToSettings() {
  if (auto* color = FindSetting<TklColorGlobalVariable>("OPENGL_SOLID_COLOR"))
    color->SetValue(SolidColorButton->Color());
  if (auto* color = FindSetting<TklColorGlobalVariable>("OPENGL_SOLID_BACKGROUND_COLOR"))
    color->SetValue(BackgroundColorButton->Color());
}

void TklSolidOptionsFrame::ColorButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs&) {
  // Any sender but the solid button counts as the background button, so a third button on this
  // handler would need its own case.
  const char* name = sender == SolidColorButton ? "OPENGL_SOLID_COLOR" : "OPENGL_SOLID_BACKGROUND_COLOR";
  auto* setting = FindSetting<TklColorGlobalVariable>(name);
  if (!setting) return;
  TklColor color = setting->Value();
  // A dialog that returns false leaves both setting and button as they were.
  if (!TklColorDialog::Choose(color)) return;
  // The choice is stored at once, without waiting for SaveToSettings.
  setting->SetValue(color);
  LoadFromSettings();
}
