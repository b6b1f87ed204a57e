#pragma once
// Tool bars and their buttons, and speed buttons.
//
// A tool button is a plain button, a check button, or a separator. Check
// buttons marked Grouped that stand next to each other on their tool bar
// form a group in which at most one is down (and one always is, unless
// AllowAllUp). Speed buttons with the same group index and parent form such
// a group too. Setting Down runs nothing; a click changes Down as the group
// rules say and then runs OnClick.

#include "platform/KelPlatformControl.h"

#include <cstdint>
#include <string>
#include <vector>

class QMenu;
class QToolButton;

enum class TklToolButtonStyle : std::uint8_t { Button = 0, Check = 1, DropDown = 2, Separator = 3, Divider = 4 };

class TklPlatformToolBar : public TklPlatformControl {
 public:
  explicit TklPlatformToolBar(TklPlatformComponent* owner);
  ~TklPlatformToolBar() override;
  // A bar aligned to the left or right is as wide as its shown buttons,
  // also as buttons come, go, show, hide or change their captions; other
  // bars keep the size they are given.
  void FitToButtons();

  // Where its window is too narrow for every bar of a row, the last bar that
  // starts inside the window ends in a chevron: its buttons that do not fit
  // and every button of the bars beyond the edge move into the chevron's
  // menu, so each button stays in reach. A bar that is not lined up with
  // others does the same with the room it is given.
  void AlignControls() override;
  // Whether the bar shows the chevron, and the buttons its menu offers, in
  // order; pressing an item presses its button.
  bool HasChevron() const;
  std::vector<TklPlatformControl*> ChevronButtons() const;
  // Runs the chevron's item for the button as a person's choice does.
  void ChooseFromChevron(TklPlatformControl* button);

 protected:
  // Buttons line up from the left in the order they are placed.
  void InsertChildWidget(TklPlatformControl* child) override;
  void RemoveChildWidget(TklPlatformControl* child) override;

 private:
  // The right end of the room the bar's row leaves it, in the bar's own
  // co-ordinates, and the bars of the row after it.
  int RoomInBar() const;
  std::vector<TklPlatformToolBar*> LaterBarsInRow() const;
  bool HostsChevron() const;
  void FillChevronMenu();

  QToolButton* chevron_ = nullptr;
  QMenu* chevronMenu_ = nullptr;
  // The own buttons hidden behind the chevron.
  std::vector<TklPlatformControl*> hiddenByChevron_;
};

// What tool and speed buttons share: a caption, the down state and a click.
class TklPlatformPressButton : public TklPlatformControl {
 public:
  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  bool Down() const { return down_; }
  void SetDown(bool down);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index) { imageIndex_ = index; }
  // The picture the button shows in place of its caption, read from a file
  // or resource (a picture file "name.png" beside "name@2x.png" serves dense
  // screens too), at the size the style gives tool bar pictures; the
  // caption becomes the tool tip, the hint stays the status bar's text. An
  // empty name or a file that cannot be read shows the caption again.
  std::string Picture() const { return picture_; }
  void SetPicture(const std::string& file);
  bool HasPicture() const;
  void SetHint(const std::string& hint) override;

  // Presses the button as a person does; an exception of OnClick reaches
  // the caller.
  void Click();

 protected:
  explicit TklPlatformPressButton(TklPlatformComponent* owner);
  QToolButton* Button() const;
  // Whether a click toggles Down, and the other members of the button's
  // group, found in one pass over the parent's controls.
  virtual bool Toggles() const = 0;
  virtual std::vector<TklPlatformPressButton*> GroupMates() const = 0;
  virtual bool Clickable() const { return true; }

 private:
  bool down_ = false;
  void ShowTip();

  bool allowAllUp_ = false;
  int imageIndex_ = -1;
  std::string picture_;
};

class TklPlatformToolButton : public TklPlatformPressButton {
 public:
  explicit TklPlatformToolButton(TklPlatformComponent* owner);
  TklToolButtonStyle Style() const { return style_; }
  void SetStyle(TklToolButtonStyle style);
  bool Grouped() const { return grouped_; }
  void SetGrouped(bool grouped) { grouped_ = grouped; }
  bool IsSeparator() const { return style_ == TklToolButtonStyle::Separator || style_ == TklToolButtonStyle::Divider; }

 protected:
  bool Toggles() const override { return style_ == TklToolButtonStyle::Check; }
  std::vector<TklPlatformPressButton*> GroupMates() const override;
  bool Clickable() const override { return !IsSeparator(); }

 private:
  bool GroupedCheck() const { return grouped_ && style_ == TklToolButtonStyle::Check; }

  TklToolButtonStyle style_ = TklToolButtonStyle::Button;
  bool grouped_ = false;
};

class TklPlatformSpeedButton : public TklPlatformPressButton {
 public:
  explicit TklPlatformSpeedButton(TklPlatformComponent* owner);
  // 0: a plain button; else the group the button belongs to.
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int index) { groupIndex_ = index; }
  bool Flat() const;
  void SetFlat(bool flat);

 protected:
  bool Toggles() const override { return groupIndex_ != 0; }
  std::vector<TklPlatformPressButton*> GroupMates() const override;

 private:
  int groupIndex_ = 0;
};
