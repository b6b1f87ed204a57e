#pragma once
// The frame of the web windows: one browser (single mode) or tabbed pages,
// each with its own browser. Before a browser navigates, the frame's
// navigation hook decides; without one, an address that the URL rules
// change goes to the redirect handler, which may open it elsewhere.

#include "platform/KelPlatformPageControl.h"
#include "shell/KelMDICADChild.h"
#include "ui/KelMessengerForm.h"

#include <cstdint>
#include <functional>
#include <string>

class TklWebBrowser;

class TklWebTabSheet : public TklPlatformTabSheet {
 public:
  explicit TklWebTabSheet(TklPlatformComponent* owner);
  TklWebBrowser* Browser() const { return browser_; }

 private:
  TklWebBrowser* browser_;  // owned as a component
};

class TklWebBrowserFrame : public TklMessengerFrame {
 public:
  static constexpr std::uint8_t kTabbed = 0;
  static constexpr std::uint8_t kSingle = 1;
  using ChangedMethod = std::function<void(TklWebBrowserFrame* frame)>;
  using NavigationHook = std::function<void(const std::string& address, bool& cancel)>;

  explicit TklWebBrowserFrame(TklPlatformComponent* owner);

  int PageCount() const;
  TklWebTabSheet* PageAt(int index) const;
  TklWebTabSheet* ActivePage() const;
  std::uint8_t Mode() const { return mode_; }
  void SetMode(std::uint8_t mode);
  std::string LocationURL() const;
  void Navigate(const std::string& address);
  // The single browser, or the active page's; none without.
  TklWebBrowser* CurrentBrowser() const;
  int BrowserCount() const;
  TklWebBrowser* BrowserAt(int index) const;
  // The active page's caption when tabbed, else the stored title.
  std::string Title() const;
  TklPlatformPageControl* EnsurePageControl();
  void NotifyChanged();
  void BeforeNavigate(const std::string& address, bool& cancel);
  // Tabbed: a new page captioned with the title, or "Page" and its number
  // when the title is empty. Both modes: the current browser goes there.
  void OpenPage(const std::string& title, const std::string& address);
  void Stop();

  void SetChangedMethod(ChangedMethod method) { changed_ = std::move(method); }
  void SetNavigationHook(NavigationHook hook) { navigationHook_ = std::move(hook); }
  void SetRedirectHandler(NavigationHook handler) { redirectHandler_ = std::move(handler); }

 private:
  void Hook(TklWebBrowser* browser);

  std::uint8_t mode_ = kTabbed;
  TklPlatformPageControl* pages_ = nullptr;  // owned as a component, made on demand
  TklWebBrowser* single_ = nullptr;          // owned as a component
  std::string title_;
  ChangedMethod changed_;
  NavigationHook navigationHook_;
  NavigationHook redirectHandler_;
};

// The main window's web child: one single-mode frame filling the window,
// captioned with the frame's title; an address the URL rules change opens
// in the desktop's browser instead. It holds no design: while it is active
// the main window shows the web frame's menus and tool bars.
class TMDIWebBrowserChild : public TMDICADChild {
 public:
  explicit TMDIWebBrowserChild(TklPlatformComponent* owner);
  ~TMDIWebBrowserChild() override;
  TklWebBrowserFrame* Frame() const { return frame_; }
  // The newest web child; none when it is closed or gone.
  static TMDIWebBrowserChild* Current();
  void UpdateCaption() override;
  void OpenOutside(const std::string& address, bool& cancel);
  // The one web frame.
  TklComponentFrame* GetToolbarFrame() const override;
  // The web frame's bound controls ask their conditions again.
  void UpdatePanelOperations() override;
  bool IsDesignWindow() const override { return false; }

 protected:
  // Made, it becomes the main window's active child.
  void Constructed() override;

 private:
  TklWebBrowserFrame* frame_;  // owned as a component
};
