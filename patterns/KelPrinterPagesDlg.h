#pragma once
// "Printer Pages Arrangement": the page grid arranged to cover the layout
// ("Auto Arrange Pages", checked at first) or set by hand, pages wide and
// high. A count outside 1 to 300 is refused: OK says so and the dialog
// stays open, since the pages are numbered by dividing by the count.
//
// Windowed: a modal form. Main thread only.

#include "ui/KelMessengerForm.h"

class TNumEdit;
class TklPlatformButton;
class TklPlatformCheckBox;
class TklPlatformLabel;
class TklPrintPagesIcon;

class TklPrinterPagesDlg : public TklMessengerForm {
 public:
  explicit TklPrinterPagesDlg(TklPlatformComponent* owner);
  // The refusal's text; registers the form for translation.
  static void StartModule();
  static void StopModule();

  TklPrintPagesIcon* Icon() const { return icon_; }
  // The icon's counts go into the edits.
  void SetIcon(TklPrintPagesIcon* icon);
  // The counts can be typed only while the grid is not arranged by itself.
  void UpdateControls();
  bool IsAutoArrange() const;
  // Both counts into the icon; false, and the icon as it was, when one is
  // outside 1 to 300.
  bool ApplyToIcon();
  bool CountsInRange() const;
  bool IsOK() const { return ok_; }
  // Runs the dialog for the icon; true, with the counts applied, after OK.
  static bool ArrangeIcon(TklPrintPagesIcon* icon);

  void AutoArrangeClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OKButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformCheckBox* AutoArrangeCheckBox;
  TklPlatformLabel* WideLabel;
  TklPlatformLabel* HighLabel;
  TNumEdit* WideEdit;
  TNumEdit* HighEdit;
  TklPlatformButton* OKButton;
  TklPlatformButton* CancelButton;

 private:
  TklPrintPagesIcon* icon_ = nullptr;  // not owned
  bool ok_ = false;
};
