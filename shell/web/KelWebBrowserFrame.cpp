/*
 * Hosts browsers in one of two modes, a single view or a tab sheet for each page, and puts the MDI
 * child window around a single-mode frame. Work on the current page goes through CurrentBrowser,
 * which also connects the browser to the frame's before-navigate decision. That decision belongs
 * to the navigation hook if there is one, else to the redirect rules together with the redirect
 * handler. SetMode has to come before the first single-mode navigation, as it creates the browser.
 */
#include "shell/web/KelWebBrowserFrame.h"

#include "shell/KelMainUtility.h"
#include "shell/web/KelWebAddress.h"
#include "shell/web/KelWebBrowser.h"
#include "shell/web/KelWebBrowserToolBarFrame.h"

TklWebTabSheet::TklWebTabSheet(TklPlatformComponent* owner)
    : TklPlatformTabSheet(owner), browser_(new TklWebBrowser(this)) {
  browser_->SetParent(this);
  browser_->SetAlign(TklAlign::Client);
}

TklWebBrowserFrame::TklWebBrowserFrame(TklPlatformComponent* owner) : TklMessengerFrame(owner) {}

int TklWebBrowserFrame::PageCount() const { return pages_ ? pages_->PageCount() : 0; }

TklWebTabSheet* TklWebBrowserFrame::PageAt(int index) const {
  // The cast gives null for a sheet of another class, which callers treat as no page.
  return pages_ ? dynamic_cast<TklWebTabSheet*>(pages_->Page(index)) : nullptr;
}

TklWebTabSheet* TklWebBrowserFrame::ActivePage() const {
  return pages_ ? dynamic_cast<TklWebTabSheet*>(pages_->ActivePage()) : nullptr;
}

void TklWebBrowserFrame::SetMode(std::uint8_t mode) {
  mode_ = mode;
  if (mode == kSingle) {
    // Asking for single mode again keeps the browser and its page.
    if (single_) return;
    single_ = new TklWebBrowser(this);
    single_->SetParent(this);
    single_->SetAlign(TklAlign::Client);
  } else {
    EnsurePageControl();
  }
}

TklPlatformPageControl* TklWebBrowserFrame::EnsurePageControl() {
  if (!pages_) {
    pages_ = new TklPlatformPageControl(this);
    pages_->SetParent(this);
    pages_->SetAlign(TklAlign::Client);
  }
  return pages_;
}

void TklWebBrowserFrame::Hook(TklWebBrowser* browser) {
  if (browser)
    browser->SetBeforeNavigate([this](const std::string& address, bool& cancel) { BeforeNavigate(address, cancel); });
}

TklWebBrowser* TklWebBrowserFrame::CurrentBrowser() const {
  TklWebBrowser* browser = nullptr;
  if (mode_ == kSingle) browser = single_;
  else if (TklWebTabSheet* page = ActivePage()) browser = page->Browser();
  // Hooking on each access means a new tab's browser is connected before its first navigation;
  // setting the handler again merely replaces it. The cast is needed because the handler calls a
  // non-const method of this frame.
  const_cast<TklWebBrowserFrame*>(this)->Hook(browser);
  return browser;
}

int TklWebBrowserFrame::BrowserCount() const { return mode_ == kSingle ? (single_ ? 1 : 0) : PageCount(); }

TklWebBrowser* TklWebBrowserFrame::BrowserAt(int index) const {
  // Single mode acts as a list of one, so any index but 0 gives null.
  if (mode_ == kSingle) return index == 0 ? single_ : nullptr;
  TklWebTabSheet* page = PageAt(index);
  return page ? page->Browser() : nullptr;
}

std::string TklWebBrowserFrame::LocationURL() const {
  TklWebBrowser* browser = CurrentBrowser();
  return browser ? browser->LocationURL() : std::string();
}

void TklWebBrowserFrame::Navigate(const std::string& address) {
  TklWebBrowser* browser = CurrentBrowser();
  if (!browser) return;
  browser->Navigate(address);
  // Sent as soon as the navigation was asked for, without waiting for the page and even when it
  // was vetoed.
  NotifyChanged();
}

std::string TklWebBrowserFrame::Title() const {
  if (mode_ == kTabbed) {
    TklWebTabSheet* page = ActivePage();
    return page ? page->Caption() : std::string();
  }
  return title_;
}

void TklWebBrowserFrame::NotifyChanged() {
  if (changed_) changed_(this);
}

void TklWebBrowserFrame::BeforeNavigate(const std::string& address, bool& cancel) {
  if (navigationHook_) {
    // Refusal is the default here: a hook that leaves cancel alone stops the navigation.
    cancel = true;
    navigationHook_(address, cancel);
    return;
  }
  TklURLRedirectManager* rules = TklURLRedirectManager::Current();
  TklURLTarget target;
  // Without a handler the navigation goes on to the address as asked, even when a rule applied.
  // The handler too receives the original address, not the rewritten one; the MDI child's handler
  // gets the rules applied again by way of TklWeb::OpenOrSay.
  if (rules && rules->Redirect(address, target) && redirectHandler_) {
    cancel = true;
    redirectHandler_(address, cancel);
  }
}

void TklWebBrowserFrame::OpenPage(const std::string& title, const std::string& address) {
  std::string caption = title;
  if (mode_ == kTabbed) {
    TklPlatformPageControl* pages = EnsurePageControl();
    // With two tabs open, an untitled page is captioned "Page3".
    if (caption.empty()) caption = "Page" + std::to_string(pages->PageCount() + 1);
    auto* page = new TklWebTabSheet(this);
    page->SetPageControl(pages);
    page->SetCaption(caption);
    // The new sheet must be active before CurrentBrowser is asked, or the address would load in
    // the tab shown before.
    pages->SetActivePage(page);
  }
  title_ = title;
  if (TklWebBrowser* browser = CurrentBrowser()) browser->Navigate(address);
  if (TklWebTabSheet* page = ActivePage(); page && mode_ == kTabbed) page->SetCaption(caption);
  NotifyChanged();
}

void TklWebBrowserFrame::Stop() {
  if (TklWebBrowser* browser = CurrentBrowser()) browser->Stop();
}

namespace {
TMDIWebBrowserChild*& CurrentWebChild() {
  static TMDIWebBrowserChild* child = nullptr;
  return child;
}
}  // namespace

TMDIWebBrowserChild* TMDIWebBrowserChild::Current() {
  // A closed child is freed later from the event loop: it is gone already.
  TMDIWebBrowserChild* child = CurrentWebChild();
  return child && child->CloseState() != 2 ? child : nullptr;
}

TMDIWebBrowserChild::~TMDIWebBrowserChild() {
  // A newer child may have taken the place since, and its entry must survive the end of this one.
  if (CurrentWebChild() == this) CurrentWebChild() = nullptr;
}

TMDIWebBrowserChild::TMDIWebBrowserChild(TklPlatformComponent* owner)
    : TMDICADChild(owner), frame_(TklMessengerFrame::Create<TklWebBrowserFrame>(this)) {
  SetName("MDIWebBrowserChild");
  frame_->SetParent(this);
  frame_->SetAlign(TklAlign::Client);
  frame_->SetMode(TklWebBrowserFrame::kSingle);
  // The frame reports each navigation or opened page, and the window caption follows its title.
  frame_->SetChangedMethod([this](TklWebBrowserFrame*) { UpdateCaption(); });
  frame_->SetRedirectHandler([this](const std::string& address, bool& cancel) { OpenOutside(address, cancel); });
  SetClientSize(693, 390);
  // The child made last is the current one.
  CurrentWebChild() = this;
}

void TMDIWebBrowserChild::Constructed() {
  TMDICADChild::Constructed();
  if (TklMainUtility* utility = TklMainUtility::Instance()) utility->SetActiveChild(this);
}

void TMDIWebBrowserChild::UpdateCaption() { SetCaption(frame_->Title()); }

TklComponentFrame* TMDIWebBrowserChild::GetToolbarFrame() const { return TWebBrowserToolBarFrame::Instance(); }

void TMDIWebBrowserChild::UpdatePanelOperations() {
  if (TWebBrowserToolBarFrame* frame = TWebBrowserToolBarFrame::Instance()) frame->UpdateOperations();
}

void TMDIWebBrowserChild::OpenOutside(const std::string& address, bool& cancel) {
  TklWeb::OpenOrSay(address);
  // The page must not load in this window as well, whether or not the desktop could show it.
  cancel = true;
}
