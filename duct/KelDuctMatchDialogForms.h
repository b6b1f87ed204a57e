#pragma once
// The two docked bars of interactive matching, "Match One Object" and
// "Match Chain": what a part is matched to (To, And), how it is displaced
// and how its section changes, with Match and Cancel. The Match button
// flashes between "Match >>" and ">>" on every tick of the bar's 400 ms
// timer. The chain bar adds Repeat and Auto. Each combo's change reaches its
// handler, when one is set, with the item index (-1 for none).

#include "ui/KelDialogForm.h"

#include <functional>
#include <string>
#include <vector>

class TklPlatformButton;
class TklPlatformCheckBox;
class TklPlatformComboBox;
class TklPlatformLabel;
class TklPlatformMenuItem;
class TklPlatformPopupMenu;
class TklPlatformTimer;

class TklMatchBarForm : public TklDialogForm {
 public:
  using ChangeHandler = std::function<void(int index)>;
  static constexpr int kFlashInterval = 400;

  int DialogHeight() const override { return 50; }
  // Match and Cancel keep their size, 10 pixels inside the right edge.
  void BeforeDock() override;
  const std::vector<TklControlRect*>& GetControlRects() override;

  const ChangeHandler& GetOnTo() const { return onTo_; }
  void SetOnTo(ChangeHandler handler) { onTo_ = std::move(handler); }
  const ChangeHandler& GetOnAnd() const { return onAnd_; }
  void SetOnAnd(ChangeHandler handler) { onAnd_ = std::move(handler); }
  const ChangeHandler& GetOnDisplace() const { return onDisplace_; }
  void SetOnDisplace(ChangeHandler handler) { onDisplace_ = std::move(handler); }
  const ChangeHandler& GetOnSection() const { return onSection_; }
  void SetOnSection(ChangeHandler handler) { onSection_ = std::move(handler); }

  TklPlatformLabel* ToLabel() const { return toLabel_; }
  TklPlatformComboBox* ToComboBox() const { return toCombo_; }
  TklPlatformLabel* AndLabel() const { return andLabel_; }
  TklPlatformComboBox* AndComboBox() const { return andCombo_; }
  TklPlatformComboBox* DisplaceComboBox() const { return displaceCombo_; }
  TklPlatformComboBox* SectionComboBox() const { return sectionCombo_; }
  TklPlatformButton* MatchButton() const { return matchButton_; }
  TklPlatformButton* CancelButton() const { return cancelButton_; }
  TklPlatformTimer* FlashTimer() const { return flashTimer_; }
  TklPlatformPopupMenu* PopupMenu() const { return popup_; }
  TklPlatformMenuItem* OptionsItem() const { return optionsItem_; }
  // The text the Match button flashes with " >>".
  const std::string& MatchText() const { return matchText_; }
  void FlashMatchButton();
  // Runs the bar's action; the match-one bar then closes itself.
  virtual void MatchClicked();

 protected:
  struct Layout {
    int Width, Height, LabelTop, ComboTop, ToLabel, ToCombo, AndLabel, AndCombo, DisplaceLabel, DisplaceCombo,
        SectionLabel, SectionCombo;
  };
  TklMatchBarForm(TklPlatformComponent* owner, const char* name, const char* caption, std::string matchText,
                  const Layout& layout);

 private:
  void ComboChanged(const ChangeHandler& handler, TklPlatformComboBox* combo);

  std::string matchText_;
  ChangeHandler onTo_;
  ChangeHandler onAnd_;
  ChangeHandler onDisplace_;
  ChangeHandler onSection_;
  TklPlatformLabel* toLabel_ = nullptr;
  TklPlatformComboBox* toCombo_ = nullptr;
  TklPlatformLabel* andLabel_ = nullptr;
  TklPlatformComboBox* andCombo_ = nullptr;
  TklPlatformLabel* displaceLabel_ = nullptr;
  TklPlatformComboBox* displaceCombo_ = nullptr;
  TklPlatformLabel* sectionLabel_ = nullptr;
  TklPlatformComboBox* sectionCombo_ = nullptr;
  TklPlatformButton* matchButton_ = nullptr;
  TklPlatformButton* cancelButton_ = nullptr;
  TklPlatformTimer* flashTimer_ = nullptr;
  TklPlatformPopupMenu* popup_ = nullptr;
  TklPlatformMenuItem* optionsItem_ = nullptr;
};

class TMatchOneDialogForm : public TklMatchBarForm {
 public:
  explicit TMatchOneDialogForm(TklPlatformComponent* owner);
  void MatchClicked() override;
};

class TMatchChainDialogForm : public TklMatchBarForm {
 public:
  explicit TMatchChainDialogForm(TklPlatformComponent* owner);
  TklPlatformCheckBox* RepeatCheckBox() const { return repeat_; }
  TklPlatformCheckBox* AutoCheckBox() const { return auto_; }
  // Checked or not without the box's click.
  static void ShowCheckedQuietly(TklPlatformCheckBox* box, bool checked);

 private:
  TklPlatformCheckBox* repeat_ = nullptr;
  TklPlatformCheckBox* auto_ = nullptr;
};

// Module start-up: the keyed texts and both bars as translatable frames.
void StartMatchBarForms();
void StopMatchBarForms();
// MATCH_OBJECT_STR and MATCH_OBJECT_NAMED_STR.
std::string MatchBarText(const char* key);
