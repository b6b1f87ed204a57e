#pragma once
// A context menu: items shown at a point of the screen on request, as the
// commands and design managers hand them to the views.

#include "platform/KelPlatformComponent.h"

#include <memory>

class QMenu;
class TklPlatformMenuItem;

class TklPlatformPopupMenu : public TklPlatformComponent {
 public:
  explicit TklPlatformPopupMenu(TklPlatformComponent* owner);
  ~TklPlatformPopupMenu() override;

  // The root whose sub-items the menu shows.
  TklPlatformMenuItem* Items() const { return root_.get(); }
  QMenu* Menu() const;
  // Shows the menu with its top-left corner at a screen point; the menu
  // closes itself when an item is chosen or the mouse clicks elsewhere.
  void Popup(int x, int y);
  void CloseMenu();
  bool IsShowing() const;

 private:
  std::unique_ptr<TklPlatformMenuItem> root_;
};
