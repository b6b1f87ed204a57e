/*
 * Follows a web address from the redirect rules through the browser, the browser frame, the
 * welcome page, the main window and the modal dialog. TestHttpTransport stands in for the network:
 * it records each requested address, and a page gets its reply when the test calls Answer, so a
 * test can look at the state between request and reply. The rule manager, the switches, the
 * welcome setting and the main utility are shared by the whole process, so tests that change them
 * put them back before they end.
 */
#include "ShownMainWindow.h"
#include "RecordingOpener.h"
#include "TestHttpTransport.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformDesktop.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformModalDriver.h"
#include "shell/KelGuiTranscript.h"
#include "shell/KelMainUtility.h"
#include "shell/web/KelWebAddress.h"
#include "shell/web/KelWebBrowser.h"
#include "shell/web/KelWebBrowserDlg.h"
#include "shell/web/KelWebBrowserFrame.h"
#include "shell/KelWelcome.h"
#include "ui/KelProductIdentity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Rewrites every address to its own and may mark it for opening outside.
class RewriteRule : public TklURLRedirect {
 public:
  // With options 0 the rule applies to any address; with 1 it applies only once an earlier rule
  // has changed the address.
  RewriteRule(std::uint8_t options, std::string suffix, std::uint8_t outside)
      : TklURLRedirect(options), suffix_(std::move(suffix)), outside_(outside) {}
  // Returns true even for an empty suffix, so the rule counts as applied. Result is set after
  // MakeURLTarget because that assignment replaces the whole target.
  bool Redirect(const std::string& address, TklURLTarget& result) override {
    Seen.push_back(address);
    result = MakeURLTarget(address, outside_);
    result.Result = address + suffix_;
    return true;
  }
  // Holds the addresses as they came in, before the suffix; empty means the manager never asked
  // this rule.
  std::vector<std::string> Seen;

 private:
  std::string suffix_;
  std::uint8_t outside_;
};

// Records the web pages the main window is asked to show.
class RecordingUtility : public TklMainUtility {
 public:
  void OpenWebPageTitled(const std::string& title, const std::string& address) override {
    Pages.push_back({title, address});
  }
  std::vector<std::pair<std::string, std::string>> Pages;
};

}  // namespace

TEST(URLRules, WithNoRuleAnAddressPassesUnchangedToTheDesktop) {
  TklURLRedirectManager* rules = TklURLRedirectManager::Current();
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->RuleCount(), 0);
  TklURLTarget target;
  // False means that no rule applied, yet the target is still filled in and its Result can be
  // used.
  EXPECT_FALSE(rules->Redirect("https://host/a?b=c", target));
  EXPECT_EQ(target.Result, "https://host/a?b=c");
  EXPECT_FALSE(IsURLTargetChanged(target));
  // Lives through all five Open calls, so the last comparison shows that only the first reached
  // the desktop.
  RecordingOpener desktop;
  EXPECT_TRUE(TklWeb::Open("https://host/a?b=c"));
  // Other schemes and paths are never opened.
  EXPECT_FALSE(TklWeb::Open("http://host/a"));
  EXPECT_FALSE(TklWeb::Open("file:///etc/passwd"));
  EXPECT_FALSE(TklWeb::Open("/usr/bin/xterm"));
  EXPECT_FALSE(TklWeb::Open("javascript:alert(1)"));
  EXPECT_EQ(desktop.Opened, std::vector<std::string>{"https://host/a?b=c"});
}

TEST(URLRules, ALoneChangedOnlyRuleNeverAppliesAndTwoApplyingRulesChainAndOrTheirFlags) {
  TklURLRedirectManager lone;
  // The pointer is kept to read Seen after the rule has been handed to the manager.
  auto* changedOnly = new RewriteRule(1, "/x", 1);
  lone.AddRule(changedOnly);
  TklURLTarget target;
  // No earlier rule can have changed the address, so this one is not even asked and its outside
  // flag of 1 never reaches the target.
  EXPECT_FALSE(lone.Redirect("https://host/a", target));
  EXPECT_TRUE(changedOnly->Seen.empty());
  EXPECT_EQ(target.Result, "https://host/a");
  EXPECT_EQ(target.OpenOutside, 0);

  TklURLRedirectManager two;
  auto* first = new RewriteRule(0, "/one", 0);
  auto* second = new RewriteRule(1, "/two", 1);
  two.AddRule(first);
  two.AddRule(second);
  // The first rule turns .../a into .../a/one, the second gets that and makes .../a/one/two.
  // Requested keeps the address from before the chain, and the flags 0 and 1 combine to 1.
  EXPECT_TRUE(two.Redirect("https://host/a", target));
  EXPECT_EQ(second->Seen, std::vector<std::string>{"https://host/a/one"});
  EXPECT_EQ(target.Requested, "https://host/a");
  EXPECT_EQ(target.Result, "https://host/a/one/two");
  EXPECT_EQ(target.OpenOutside, 1);
}

TEST(WebBrowser, AnHttpsPageLoadsOnlyFrom200WithABodyAndANavigationCanBeCancelled) {
  // Declared before the browser so that it is destroyed after it.
  TestHttpTransport transport;
  TklWebBrowser browser(nullptr);
  browser.Navigate("https://host/page");
  // The location moves as soon as the navigation starts, before any reply.
  EXPECT_EQ(browser.LocationURL(), "https://host/page");
  transport.Answer(TklHttpError::None, 200, "<p>Hello page</p>");
  EXPECT_EQ(browser.PlainText(), "Hello page");
  browser.Navigate("https://host/secret");
  // A reply with a body but a status other than 200 shows a message naming the address in place of
  // the body.
  transport.Answer(TklHttpError::None, 401, "<p>secret</p>");
  EXPECT_NE(browser.PlainText().find("could not be loaded: https://host/secret"), std::string::npos);
  EXPECT_EQ(browser.PlainText().find("secret</p>"), std::string::npos);
  // Never another scheme.
  browser.Navigate("http://host/plain");
  // Still the two https requests: the http address was never handed to the transport.
  EXPECT_EQ(transport.Addresses.size(), 2u);
  // A before-navigate handler that cancels keeps the location.
  browser.SetBeforeNavigate([](const std::string&, bool& cancel) { cancel = true; });
  browser.Navigate("https://host/other");
  // The http navigation moved the location although it fetched nothing; the cancelled one then
  // left it there.
  EXPECT_EQ(browser.LocationURL(), "http://host/plain");
  EXPECT_EQ(transport.Addresses.size(), 2u);
  // A followed relative link is fetched against the location.
  browser.SetBeforeNavigate(nullptr);
  browser.Navigate("https://host/dir/page");
  // The link replaces the last path segment: /dir/page becomes /dir/next.html. No reply is needed,
  // as the location is already set.
  browser.ClickLink("next.html");
  EXPECT_EQ(transport.Addresses.back(), "https://host/dir/next.html");
}

TEST(WebBrowserFrame, OpenPageWithAnEmptyTitleOnTwoTabbedPagesMakesPage3) {
  TestHttpTransport transport;
  std::unique_ptr<TklWebBrowserFrame> frame(TklMessengerFrame::Create<TklWebBrowserFrame>(nullptr));
  frame->SetMode(TklWebBrowserFrame::kTabbed);
  int changes = 0;
  frame->SetChangedMethod([&changes](TklWebBrowserFrame*) { ++changes; });
  frame->OpenPage("First", "https://host/1");
  // An empty title is made from the page's number, counting titled pages too: this is the second
  // page, hence Page2.
  frame->OpenPage("", "https://host/2");
  EXPECT_EQ(frame->Title(), "Page2");
  EXPECT_EQ(frame->PageCount(), 2);
  frame->OpenPage("", "https://host/3");
  EXPECT_EQ(frame->PageCount(), 3);
  EXPECT_EQ(frame->Title(), "Page3");
  EXPECT_EQ(frame->LocationURL(), "https://host/3");
  EXPECT_EQ(frame->PageAt(0)->Caption(), "First");
  EXPECT_EQ(frame->BrowserCount(), 3);
  // One change for each OpenPage, although no page has had a reply yet.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(transport.Addresses, (std::vector<std::string>{"https://host/1", "https://host/2", "https://host/3"}));
}

TEST(WebBrowserFrame, TheNavigationHookDecidesAndARuleChangedAddressGoesToTheRedirectHandler) {
  TestHttpTransport transport;
  std::unique_ptr<TklWebBrowserFrame> frame(TklMessengerFrame::Create<TklWebBrowserFrame>(nullptr));
  frame->SetMode(TklWebBrowserFrame::kSingle);
  std::vector<std::string> redirected;
  frame->SetRedirectHandler([&redirected](const std::string& address, bool&) { redirected.push_back(address); });
  frame->Navigate("https://host/1");
  EXPECT_TRUE(redirected.empty());
  EXPECT_EQ(transport.Addresses.size(), 1u);
  // A hook set: a navigation starts cancelled unless the hook lets it go.
  frame->SetNavigationHook([](const std::string& address, bool& cancel) { cancel = address != "https://host/2"; });
  frame->Navigate("https://host/2");
  frame->Navigate("https://host/3");
  EXPECT_EQ(transport.Addresses, (std::vector<std::string>{"https://host/1", "https://host/2"}));
  EXPECT_EQ(frame->LocationURL(), "https://host/2");
  // Without a hook, a rule that changes the address hands it to the handler,
  // which here leaves it cancelled.
  frame->SetNavigationHook(nullptr);
  // The empty suffix leaves the text of the address alone; the outside flag is what differs, so
  // the handler receives the same address.
  TklURLRedirectManager::Current()->AddRule(new RewriteRule(0, "", 1));
  frame->Navigate("https://host/4");
  // Current() is shared, so the rule would otherwise act on later tests; the first test here
  // expects a manager with no rules.
  TklURLRedirectManager::StopModule();
  TklURLRedirectManager::StartModule();
  EXPECT_EQ(redirected, std::vector<std::string>{"https://host/4"});
  EXPECT_EQ(frame->LocationURL(), "https://host/2");
}

TEST(Welcome, TheAddressCarriesEncodedValuesNoWelcomeShowsNothingAndAtStartOnlyALoadedPageOpens) {
  // A space becomes %20, not a plus sign, and a slash is encoded as well. The two UTF-8 bytes of
  // one letter are encoded one by one, while ~ stays as it is.
  EXPECT_EQ(TklWeb::PercentEncode("a b&c=d/\xC3\xA9~"), "a%20b%26c%3Dd%2F%C3%A9~");
  // The base is read from the product key, so the test holds whatever welcome page the product
  // names.
  const std::string expected =
      TklProductBaseKey::Current()->Update().WelcomePage + "?product=AkPro&username=&usercode=";
  EXPECT_EQ(TklWelcome::Address(), expected);
  auto recording = std::make_unique<RecordingUtility>();
  // Taken before the move, which leaves the unique_ptr empty.
  RecordingUtility* utility = recording.get();
  TklMainUtility::SetInstance(std::move(recording));
  // Both saved values are restored at the end. The checks are all EXPECT, since a failed ASSERT
  // would return before the restore.
  const std::vector<std::string> parameters = TklSwitches::Parameters();
  const bool onStart = TklWelcome::WelcomeOnStart()->Value();
  // Switched on so that only the -nowelcome switch can hold the page back; the next step turns
  // this round, with no switch and the setting off.
  TklWelcome::WelcomeOnStart()->SetValue(true);
  TklSwitches::SetParameters({"-nowelcome"});
  TklWelcome::ShowOnStart();
  EXPECT_TRUE(utility->Pages.empty());
  TklSwitches::SetParameters({});
  TklWelcome::WelcomeOnStart()->SetValue(false);
  TklWelcome::ShowOnStart();
  EXPECT_TRUE(utility->Pages.empty());
  TklWelcome::WelcomeOnStart()->SetValue(true);
  {
    // At start the page opens once it has loaded.
    TestHttpTransport transport;
    TklWelcome::ShowOnStart();
    EXPECT_EQ(transport.Addresses, std::vector<std::string>{expected});
    // The request is out, but the main window is asked for the page only after a good reply.
    EXPECT_TRUE(utility->Pages.empty());
    transport.Answer(TklHttpError::None, 200, "<p>Welcome</p>");
    const std::vector<std::pair<std::string, std::string>> shown{{"Welcome", expected}};
    EXPECT_EQ(utility->Pages, shown);
    // A page that cannot be loaded opens nothing: the reason goes to the
    // transcript.
    TklTranscriptPanel panel(nullptr);
    TqnGuiTranscript transcript(nullptr, TqnTranscript::kSignalOnFlush, &panel);
    TqnTranscript::SetCurrent(&transcript);
    TklWelcome::ShowOnStart();
    transport.Answer(TklHttpError::Network, 0, "", "Host not found");
    // The transcript is a local of this block, so it must stop being the current one before it is
    // destroyed.
    TqnTranscript::SetCurrent(nullptr);
    // Still the single entry from the successful load.
    EXPECT_EQ(utility->Pages, shown);
    EXPECT_EQ(panel.Memo()->Lines().front(), "The welcome page could not be loaded: " + expected + " Host not found");
  }
  TklWelcome::WelcomeOnStart()->SetValue(onStart);
  TklSwitches::SetParameters(parameters);
  // The main module's utility again.
  TMainForm::StopModule();
  TMainForm::StartModule();
}

TEST(Welcome, TheMainWindowShowsPagesInItsOneWebChild) {
  TestHttpTransport transport;
  ShownMainWindow main(1);
  TklMainUtility::Instance()->OpenWebPageTitled("Welcome", "https://host/welcome");
  TMDIWebBrowserChild* child = TMDIWebBrowserChild::Current();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Caption(), "Welcome");
  TklMainUtility::Instance()->OpenWebPage("https://host/next");
  // The same child is reused for the second page; no other is opened.
  EXPECT_EQ(TMDIWebBrowserChild::Current(), child);
  EXPECT_EQ(child->Frame()->LocationURL(), "https://host/next");
  EXPECT_EQ(transport.Addresses.back(), "https://host/next");
}

TEST(WebBrowserDialog, OkAnswersTrueCancelFalseAndTheURLHookDecides) {
  TestHttpTransport transport;
  std::vector<std::string> seen;
  // Set before Execute, which returns only after the form is closed; the hook runs while the
  // dialog is shown.
  TklPlatformModalDriver::DriveNextForm([&seen](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TklWebBrowserDlg&>(form);
    seen = {dialog.Caption(), dialog.LocationURL()};
    dialog.SetURLHook([](const std::string&, bool& cancel) { cancel = true; });
    dialog.Navigate("https://host/elsewhere");
    // The hook cancelled the navigation, so this is the terms address again and the transport sees
    // no second request.
    seen.push_back(dialog.LocationURL());
    dialog.OkButton->Click();
  });
  EXPECT_TRUE(TklWebBrowserDlg::Execute("https://host/terms", "Terms"));
  EXPECT_EQ(seen, (std::vector<std::string>{"Terms", "https://host/terms", "https://host/terms"}));
  EXPECT_EQ(transport.Addresses, std::vector<std::string>{"https://host/terms"});
  // A hook serves one form, so the second Execute needs its own.
  TklPlatformModalDriver::DriveNextForm(
      [](TklPlatformForm& form) { dynamic_cast<TklWebBrowserDlg&>(form).CancelButton->Click(); });
  EXPECT_FALSE(TklWebBrowserDlg::Execute("https://host/terms", "Terms"));
}
