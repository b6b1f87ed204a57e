#pragma once
// The design panel of design windows, with its tabs: the fixed page
// "Design" (the CAD view), the fixed page "Solid" (the solid view, while
// "Display Solids" is true) and closable added pages, each holding a further
// design panel (the layout pages are such pages). An added page is
// captioned with its name and its number among the pages of that name; the
// view operations act on the active page's panel. The solid is built each
// time its page is shown, and leaving the page stops its spin. On a
// display that cannot give the solid view an OpenGL context, showing the
// page says so and takes the page out; the window goes on with its CAD
// view.
//
// Also the small view-manipulation frame whose "Select", "Pan View" and
// "Rotate View" buttons set the mouse mode of the active design view.
//
// Windowed: panels and frames. Main thread only.

#include "ui/KelMessengerForm.h"
#include "views/KelCADSystem.h"
#include "views/KelDesignCADPanel.h"

#include <memory>
#include <string>
#include <vector>

class TklPlatformControl;
class TklPlatformMenuItem;
class TklPlatformPopupMenu;
class TklPlatformPageControl;
class TklPlatformTabSheet;
class TklPlatformToolBar;
class TklPlatformToolButton;
class TklOpenGLDesignPanel;

// One page: its name, whether it can be closed, its number among the pages
// of its name, the control it shows and its tab sheet (neither owned).
class TklPanelPage : public TklEventObject {
 public:
  TklPanelPage(std::string name, bool closable, int number, TklPlatformControl* control, TklPlatformTabSheet* sheet,
               TklMessenger* messenger = nullptr)
      : name_(std::move(name)), closable_(closable), number_(number), control_(control), sheet_(sheet),
        messenger_(messenger) {}

  const std::string& Name() const { return name_; }
  bool IsClosable() const { return closable_; }
  int Number() const { return number_; }
  TklPlatformControl* Control() const { return control_; }
  TklPlatformTabSheet* Sheet() const { return sheet_; }
  // The control's messenger, whose end ends the page.
  TklMessenger* Messenger() const { return messenger_; }
  // The name, followed by the number on a closable page.
  std::string Caption() const { return closable_ ? name_ + std::to_string(number_) : name_; }

 private:
  std::string name_;
  bool closable_;
  int number_;
  TklPlatformControl* control_;
  TklPlatformTabSheet* sheet_;
  TklMessenger* messenger_;
};

class TklPagedCADPanel : public TklDesignCADPanel {
 public:
  explicit TklPagedCADPanel(TklPlatformComponent* owner) : TklDesignCADPanel(owner) {}
  ~TklPagedCADPanel() override;
  // "Design", "Solid", "Close" and the text of a display without OpenGL.
  static void StartModule();
  static void StopModule();

  void BuildView() override;
  TklPlatformPageControl* PageControl() const { return pageControl_; }
  TklPlatformTabSheet* DesignSheet() const { return designSheet_; }
  // The "Solid" page's sheet and panel; none without that page.
  TklPlatformTabSheet* SolidSheet() const { return solidSheet_; }
  TklOpenGLDesignPanel* SolidPanel() const { return solidPanel_; }
  bool GetDrawBackFaces() const;
  void SetDrawBackFaces(bool draw);
  // The design manager's design goes to the solid page too.
  void SetDesignManager(std::unique_ptr<TklDesignManager> manager) override;
  void SignalDesignAttached(TklSIGArgs* callerArgs = nullptr) override;
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TklPanelPage* Page(int index) const { return pages_.at(static_cast<std::size_t>(index)).get(); }
  TklPanelPage* GetActivePage() const;
  // The design panel on the active page; the paged panel itself on a fixed
  // page; none without an active page.
  TklDesignCADPanel* GetActivePagePanel();
  TklDesignCADPanel* GetActiveViewPanel() override { return GetActivePagePanel(); }
  bool IsFirstPageActive() const;
  TklPlatformTabSheet* GetActiveSheet() const;
  void SetActiveSheet(TklPlatformTabSheet* sheet);
  // A new page of the name with a design panel of its own, made active.
  TklDesignCADPanel* AddDesignPage(const std::string& name, TklCADComponentFrame* frame,
                                   std::unique_ptr<TklDesignManager> manager);
  int NextPageNumber(const std::string& name) const;
  // The first page becomes active; the page's panel and sheet are freed.
  void ClosePage(TklPanelPage* page);
  TklPanelPage* LastClosablePage() const;
  TklDesignCADPanel* LastAddedDesignPanel() const;
  bool IsActivePageClosable() const;
  bool CanCloseActivePage() const { return IsActivePageClosable(); }
  void CloseActivePage();
  void CloseAllAddedPages();
  bool HasAddedPages() const { return LastClosablePage() != nullptr; }
  void SetViewManipulator(TklViewManipulator* manipulator) override;
  virtual void OnActivePageChanged();
  // The tabs' menu: "Close" while the active page can be closed, else none.
  TklPlatformPopupMenu* GetTabPopup() const { return tabPopup_; }
  TklPlatformMenuItem* CloseItem() const { return closeItem_.get(); }
  void UpdateTabPopup();
  void CloseItemClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  bool CanCloseActiveTabPage(TklCondition*) override { return CanCloseActivePage(); }
  bool HasAddedTabPages(TklCondition*) override { return HasAddedPages(); }
  void ExecuteCloseActiveTabPage(TklOperation*) override { CloseActivePage(); }
  void ExecuteCloseAllAddedTabPages(TklOperation*) override { CloseAllAddedPages(); }
  void PageControlChanged(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void PageOperationsUpdated(TklEventObject* sender, TklSIGArgs* args);
  // A page's panel went elsewhere: its record goes too.
  void PagePanelDestroyed(TklEventObject* sender, TklSIGArgs* args);
  // A page panel's frame, command dialog or docked control changed: the
  // window hears it from this panel.
  void RelayToolbarFrameChanged(TklEventObject*, TklSIGArgs*) { SignalToolbarFrameChanged(); }
  void RelayCommandDialogChanged(TklEventObject*, TklSIGArgs*) { SignalCommandDialogChanged(); }
  void RelayDockedControlChanged(TklEventObject*, TklSIGArgs*) { SignalDockedControlChanged(); }

 private:
  // The solid is built as its page shows; without a context the page goes.
  void ShowSolidPage();
  void LeaveOutSolidPage(const std::string& reason);
  TklPlatformPageControl* pageControl_ = nullptr;  // owned as a component
  TklPlatformTabSheet* designSheet_ = nullptr;     // owned as a component
  TklPlatformTabSheet* solidSheet_ = nullptr;      // owned as a component
  TklOpenGLDesignPanel* solidPanel_ = nullptr;     // owned as a component
  std::vector<std::unique_ptr<TklPanelPage>> pages_;
  TklViewManipulator* manipulator_ = nullptr;  // not owned
  TklPlatformPopupMenu* closeMenu_ = nullptr;  // owned as a component
  std::unique_ptr<TklPlatformMenuItem> closeItem_;  // in the close menu
  TklPlatformPopupMenu* tabPopup_ = nullptr;   // the close menu or none
};

class TklViewManipulationFrame;

// The manipulator of the frame: a mode change shows on the buttons.
class TklFrameViewManipulator : public TklViewManipulator {
 public:
  explicit TklFrameViewManipulator(TklViewManipulationFrame* frame) : frame_(frame) {}
  void SetMode(std::uint8_t mode) override;

 private:
  TklViewManipulationFrame* frame_;
};

class TklViewManipulationFrame : public TklMessengerFrame {
 public:
  explicit TklViewManipulationFrame(TklPlatformComponent* owner);
  ~TklViewManipulationFrame() override;

  TklViewManipulator* Manipulator() const { return manipulator_.get(); }
  // Exactly the button of the current mode is down.
  void UpdateButtons();
  void SelectClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void PanClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void RotateClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformToolBar* ViewToolBar;
  TklPlatformToolButton* SelectToolButton;
  TklPlatformToolButton* PanToolButton;
  TklPlatformToolButton* RotateToolButton;

 private:
  std::unique_ptr<TklFrameViewManipulator> manipulator_;
};
