#pragma once
// "Print Pages": which of the layout's printer pages to print, from and to,
// each offered from 1 to the page count and preset to all of them. A range
// outside the pages is refused: OK says so and the dialog stays open.
//
// Windowed: a modal form. Main thread only.

#include "ui/KelMessengerForm.h"

class TNumEdit;
class TklPlatformButton;
class TklPlatformLabel;

class TklPrintRangeDlg : public TklMessengerForm {
 public:
  explicit TklPrintRangeDlg(TklPlatformComponent* owner);
  static void StartModule();
  static void StopModule();

  // Pages 1 to the count offered and chosen.
  void SetPageCount(int count);
  int PageCount() const { return count_; }
  int FromPage() const;
  int ToPage() const;
  bool RangeInPages() const;
  // True after OK, with the range chosen.
  bool Execute();

  void OKButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformLabel* FromLabel;
  TklPlatformLabel* ToLabel;
  TNumEdit* FromEdit;
  TNumEdit* ToEdit;
  TklPlatformButton* OKButton;
  TklPlatformButton* CancelButton;

 private:
  int count_ = 1;
  bool ok_ = false;
};
