#pragma once
// The Options dialog: every registered option page on a tab of its own, in
// registration order. Each showing reloads the pages from the settings, so a
// cancelled edit never survives; OK saves every page inside one settings
// batch (the file is written once) and has the design windows regenerate;
// Reset Defaults puts every setting back to its start-up default at once,
// which Cancel does not undo.
//
// Windowed: a modal form, made once and kept until the module stops. Main
// thread only.

#include "shell/options/KelOptionsFrame.h"

class TklPlatformButton;
class TklStream;
class TklPlatformPageControl;
class TklPlatformPanel;

class TOptionsForm : public TklMessengerForm {
 public:
  explicit TOptionsForm(TklPlatformComponent* owner);
  ~TOptionsForm() override;

  // The one dialog, made at the first call.
  static TOptionsForm* Instance();
  static void StartModule();
  static void StopModule();

  TklPlatformTabSheet* ActiveSheet() const;
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TklOptionsFrame* PageAt(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  // The first page the test accepts; nil when none.
  TklOptionsFrame* FindPage(const TklOptionsFrame::PageTest& isPage) const;
  void AddPage(TklOptionsFrame* page);
  void LoadPages();
  // Every page into the settings in one batch, closed also when a page
  // raises.
  void SavePages();
  // The tab of the first page of the class becomes active; then shown.
  int ShowWithPage(const TklOptionsFrame::PageTest& isPage);
  // Diagnostic: the captions of every page's check boxes, labels and menu
  // items, page by page, to the debug transcript (or the stream).
  void DumpToTranscript() const;
  void DumpTo(TklStream& stream) const;
  void DumpPage(TklStream& stream, const TklOptionsFrame* page) const;
  // The control's parents reach the container; false for none.
  static bool IsInside(const TklPlatformControl* control, const TklPlatformControl* container);
  std::string HelpKeyword() const { return "OptionDialog"; }
  // F1 and Help: the topic of the page on the active tab, else the dialog's.
  std::string GetHelpKeywordCurrent() const override;
  // Reloads the pages, shows the dialog modally, then, after OK, has the
  // design windows regenerate; every close repaints the design panels.
  int ShowModal() override;

  void OKButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ResetDefaultsButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void HelpButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformPageControl* OptionsPageControl;
  TklPlatformPanel* BottomPanel;
  TklPlatformButton* OKButton;
  TklPlatformButton* CancelButton;
  TklPlatformButton* ResetDefaultsButton;
  TklPlatformButton* HelpButton;

 protected:
  void Constructed() override;

 private:
  std::vector<TklOptionsFrame*> pages_;  // owned by the form as components
};
