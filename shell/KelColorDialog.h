#pragma once
// "Color": a colour chosen by its red, green and blue levels (0 to 255; a
// level outside them is taken as the nearest), shown on a sample as typed.
//
// Windowed: a modal form. Main thread only.

#include "drawing/KelColor.h"
#include "ui/KelMessengerForm.h"

class TColorButton;
class TklIntegerPropertyEdit;
class TklPlatformButton;

class TklColorDialog : public TklMessengerForm {
 public:
  explicit TklColorDialog(TklPlatformComponent* owner);
  static void StartModule();

  TklColor Color() const;
  void SetColor(TklColor color);
  // Shows the dialog preset to the colour; true, with the colour chosen,
  // after OK.
  static bool Choose(TklColor& color);

  void LevelChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OKButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklIntegerPropertyEdit* RedEdit;
  TklIntegerPropertyEdit* GreenEdit;
  TklIntegerPropertyEdit* BlueEdit;
  TColorButton* SampleButton;
  TklPlatformButton* OKButton;
  TklPlatformButton* CancelButton;
};
