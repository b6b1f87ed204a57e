#pragma once
// A page control shows one of its tab sheets at a time; a tab sheet is
// placed on it by making the page control its parent.

#include "platform/KelPlatformControl.h"

class QTabWidget;
class TklPlatformTabSheet;

class TklPlatformPageControl : public TklPlatformControl {
 public:
  explicit TklPlatformPageControl(TklPlatformComponent* owner);

  int PageCount() const;
  TklPlatformTabSheet* Page(int index) const;
  // -1 when there is no page.
  int ActivePageIndex() const;
  // Changing the page from code runs no event; OnChange follows a person's
  // choice.
  void SetActivePageIndex(int index);
  TklPlatformTabSheet* ActivePage() const;
  void SetActivePage(TklPlatformTabSheet* page);

 protected:
  void InsertChildWidget(TklPlatformControl* child) override;
  void RemoveChildWidget(TklPlatformControl* child) override;

 private:
  friend class TklPlatformTabSheet;
  QTabWidget* Tabs() const;
  bool changing_ = false;
};

class TklPlatformTabSheet : public TklPlatformControl {
 public:
  explicit TklPlatformTabSheet(TklPlatformComponent* owner);
  TklPlatformPageControl* PageControl() const { return dynamic_cast<TklPlatformPageControl*>(Parent()); }
  void SetPageControl(TklPlatformPageControl* control) { SetParent(control); }
  // The sheet's place among its page control's pages; -1 when on none.
  int PageIndex() const;
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& caption) override;

 private:
  std::string caption_;
};
