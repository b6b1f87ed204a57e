#pragma once
// Menus: a main menu shown at the top of a form, and its menu items. An item
// with the caption "-" is a separator. Items form a tree of their own
// (Add / Item), apart from ownership: the form or frame usually owns every
// item, in the order they were made.

#include "platform/KelPlatformComponent.h"

#include <QPointer>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TklPlatformForm;

class TklPlatformMenuItem : public TklPlatformComponent {
 public:
  explicit TklPlatformMenuItem(TklPlatformComponent* owner);
  ~TklPlatformMenuItem() override;

  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& caption) override;
  bool IsSeparator() const { return caption_ == "-"; }
  std::string Hint() const override;
  void SetHint(const std::string& hint) override;
  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  bool Visible() const override;
  void SetVisible(bool visible) override;
  // Setting Checked runs nothing.
  bool Checked() const;
  void SetChecked(bool checked);
  // A key sequence in the platform's text form ("Ctrl+C"); empty for none.
  std::string ShortCut() const;
  void SetShortCut(const std::string& keys);

  // The item's sub-items, in menu order; not owned.
  TklPlatformMenuItem* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(items_.size()); }
  TklPlatformMenuItem* Item(int index) const;
  void Add(TklPlatformMenuItem* item);
  void Insert(int index, TklPlatformMenuItem* item);
  void Remove(TklPlatformMenuItem* item);
  int IndexOf(const TklPlatformMenuItem* item) const;

  // Runs OnClick, as choosing the item does; an exception reaches the caller.
  void Click();
  // Opens the drop-down menu that holds the item and puts the highlight on
  // it, as pointing at it does; an item of a menu bar's top row is only
  // highlighted in its bar.
  void Highlight();
  // The item under the highlight of the drop-down menu open now; none when
  // no menu of ours is open or nothing in it is highlighted.
  static TklPlatformMenuItem* Highlighted();

  QAction* Action() const { return action_.get(); }

 private:
  friend class TklPlatformMainMenu;
  friend class TklPlatformPopupMenu;
  // Where the sub-items' actions are shown: a menu bar for the top items of
  // a main menu, else the item's own drop-down menu, made on demand.
  QWidget* SubMenuHost();
  void DetachFromParent();
  // Takes every sub-item out, leaving the items themselves alone.
  void RemoveAll();

  std::unique_ptr<QAction> action_;
  std::unique_ptr<QMenu> subMenu_;
  QMenuBar* bar_ = nullptr;  // set on a main menu's root item
  std::string caption_;
  TklPlatformMenuItem* parent_ = nullptr;
  std::vector<TklPlatformMenuItem*> items_;  // not owned
};

class TklPlatformMainMenu : public TklPlatformComponent {
 public:
  explicit TklPlatformMainMenu(TklPlatformComponent* owner);
  ~TklPlatformMainMenu() override;

  // The root whose sub-items are the menu's top-level items.
  TklPlatformMenuItem* Items() const { return root_.get(); }
  QMenuBar* Bar() const;
  // The form that shows the menu, or none.
  TklPlatformForm* Form() const { return form_; }

 private:
  friend class TklPlatformForm;
  QPointer<QMenuBar> bar_;
  std::unique_ptr<TklPlatformMenuItem> root_;
  TklPlatformForm* form_ = nullptr;
};
