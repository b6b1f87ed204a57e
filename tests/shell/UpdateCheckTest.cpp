/*
 * Checks the way from a fetched update page to what the user sees. The first tests feed pages to
 * the parser and compare version texts without any request. The others run TklWUPUpdateManager
 * over a TestHttpTransport: a check starts a fetch, the test answers it, and the manager keeps the
 * page as TklWUPInfo::Current() and shows a message, an offer or nothing. The dialogs open during
 * Answer, so the driver that handles a dialog must be queued before that call. The loaded page,
 * the settings and the switches are shared by the whole program, so the fixture resets or restores
 * them around each test.
 */
#include "RecordingOpener.h"
#include "TestHttpTransport.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformDesktop.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformTextControls.h"
#include "platform/KelPlatformTimer.h"
#include "shell/web/KelConfirmEmailUpdateDlg.h"
#include "shell/web/KelUpdateCheck.h"
#include "ui/KelProductIdentity.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kUpToDate = "The software is up to date with the latest version: ";
// Compared as the start of the message, because the reason comes in the same text.
const std::string kFailed = "Failed to obtain update info from the web.";

// Each check starts with nothing loaded and no fetch running; the settings
// and command line come back afterwards.
}  // namespace

// Saves the settings and the command line that its tests change, since they are static and would
// carry over into the next test.
class UpdateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A page left loaded by an earlier test would keep the check from asking the transport at all.
    TklWUPInfo::SetCurrent(nullptr);
    parameters_ = TklSwitches::Parameters();
    onStart_ = TklWUPUpdateManager::UpdateOnStart()->Value();
    timeout_ = TklWUPUpdateManager::Timeout()->Value();
  }
  void TearDown() override {
    // The transport is a member and still alive here, so a fetch that a test left running can be
    // cancelled while its request is still in order.
    if (TklWUPFetch* fetch = TklWUPUpdateManager::RunningFetch()) fetch->Client()->Cancel();
    TklWUPInfo::SetCurrent(nullptr);
    TklSwitches::SetParameters(parameters_);
    TklWUPUpdateManager::UpdateOnStart()->SetValue(onStart_);
    TklWUPUpdateManager::Timeout()->SetValue(timeout_);
    // Drops drivers that no dialog used up; one left over would act on a dialog of a later test.
    TklPlatformModalDriver::Clear();
    TklPlatformDesktop::SetOpener(nullptr);
  }
  // Queues a driver that keeps the next message's text and presses Button
  // (none: the dialog is cancelled).
  void CaptureMessage(int button = 0) {
    TklPlatformModalDriver::DriveNextForm([this, button](TklPlatformForm& form) {
      Messages.push_back(form.FindComponent("Message")->Caption());
      if (button != 0) form.SetModalResult(button);
    });
  }

  // Queues a driver for the update offer that keeps its message, then lets
  // the hook answer.
  void CaptureOffer(std::function<void(TklConfirmEmailUpdateDlg&)> answer) {
    TklPlatformModalDriver::DriveNextForm([this, answer](TklPlatformForm& form) {
      // The cast to a reference throws std::bad_cast when the dialog is not the offer, so a plain
      // message in its place cannot pass unnoticed.
      auto& offer = dynamic_cast<TklConfirmEmailUpdateDlg&>(form);
      EXPECT_EQ(offer.Caption(), "Product Version Update");
      Messages.push_back(offer.MessageText());
      answer(offer);
    });
  }

  // As a member it is in force before SetUp runs and gives way to the former transport only after
  // TearDown.
  TestHttpTransport transport;
  std::vector<std::string> Messages;

 private:
  std::vector<std::string> parameters_;
  bool onStart_ = false;
  int timeout_ = 0;
};

namespace {

// Writes the tag and attribute names in upper case, as the parser needs the tag.
// MetaLine("mxVersion", "6.3") gives <META NAME="mxVersion" CONTENT="6.3">.
std::string MetaLine(const std::string& name, const std::string& value) {
  return "<META NAME=\"" + name + "\" CONTENT=\"" + value + "\">";
}

}  // namespace

TEST(UpdatePage, MetaNamesAreFoundInUpperCaseOnlyAndTheLastLineWins) {
  struct Case {
    const char* Page;
    const char* Version;
  };
  // The rows in turn: a plain page, CONTENT in mixed case (accepted), the tag in lower case
  // (ignored), the name in another case (not found), two lines of one name (6.30 replaces 6.22), a
  // value without its closing quote (dropped), and a page without a meta line.
  const Case cases[] = {
      {"<html>\r\n<META NAME=\"mxVersion\" content=\"6.22\">\r\n</html>", "6.22"},
      {"<META NAME=\"mxVersion\" CoNtEnT=\"6.22\">", "6.22"},
      {"<meta name=\"mxVersion\" content=\"6.22\">", ""},
      {"<META NAME=\"mxversion\" CONTENT=\"6.22\">", ""},
      {"<META NAME=\"mxVersion\" CONTENT=\"6.22\">\n<META NAME=\"mxVersion\" CONTENT=\"6.30\">", "6.30"},
      {"<META NAME=\"mxVersion\" CONTENT=\"6.22", ""},
      {"<p>no meta here</p>", ""},
  };
  for (const Case& c : cases) {
    TklWUPInfo info;
    info.ParsePage(c.Page);
    EXPECT_EQ(info.Value("mxVersion"), c.Version) << c.Page;
  }
  TklWUPInfo info;
  // Two names on one page are kept side by side, and a name that the page lacks gives an empty
  // text.
  info.ParsePage(MetaLine("mxInformation", "https://host/Info") + "\n" + MetaLine("mxDownload", "https://host/Get"));
  EXPECT_EQ(info.Value("mxInformation"), "https://host/Info");
  EXPECT_EQ(info.Value("mxDownload"), "https://host/Get");
  EXPECT_EQ(info.Value("mxUnknown"), "");
}

TEST(UpdatePage, ARegisteredCatcherGetsTheValueOfItsName) {
  std::vector<std::string> caught;
  TklWUPTagCatcherManager* catchers = TklWUPTagCatcherManager::Current();
  ASSERT_NE(catchers, nullptr);
  // The manager is shared and may hold catchers already, so the counts are compared with this one
  // and not with fixed numbers.
  const int before = catchers->CatcherCount();
  auto* catcher = new TklWUPTagCatcher(
      "mxTestExtra", [&caught](TklWUPTagCatcher*, const std::string& value) { caught.push_back(value); });
  catchers->AddCatcher(catcher);
  TklWUPInfo info;
  info.ParsePage(MetaLine("mxTestExtra", "one") + "\n" + MetaLine("mxVersion", "6.22"));
  // The mxVersion line of the same page must not reach this catcher: it gets the value of its own
  // name and nothing else.
  EXPECT_EQ(caught, std::vector<std::string>{"one"});
  EXPECT_EQ(catchers->CatcherCount(), before + 1);
  // The catcher holds this test's list: it goes with the test.
  catchers->RemoveCatcher(catcher);
  EXPECT_EQ(catchers->CatcherCount(), before);
}

TEST(UpdateVersions, MajorsCompareAsNumbersAndMinorsAsDecimalFractions) {
  const std::string own = TklVersion::VersionText();
  // The table below is built around 6.21. When the program's own version moves on, the test stops
  // here instead of failing row by row.
  ASSERT_EQ(own.substr(0, 4), "6.21");
  struct Case {
    const char* Latest;
    bool Newer;
  };
  // The part after the point is read as a fraction: .3 is more than .21, but .100 is .1 and so
  // less. The part before it is a whole number, so 10.0 beats 6.21, which a comparison of texts
  // would get wrong. A text without a number, empty or "six", is never newer.
  const Case cases[] = {
      {"6.3", true},   {"6.22", true},  {"6.100", false}, {"6.21", false}, {"10.0", true},
      {"6.2", false},  {"5.99", false}, {"7.0", true},    {"", false},     {"six", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TklVersionOrder::IsNewer(c.Latest, own), c.Newer) << c.Latest;
  // The edition letter counts only between equal numbers.
  EXPECT_TRUE(TklVersionOrder::IsNewer("6.21d", "6.21c"));
  EXPECT_FALSE(TklVersionOrder::IsNewer("6.21c", "6.21c"));
  // The letter z cannot help here, since .20 is already below .21.
  EXPECT_FALSE(TklVersionOrder::IsNewer("6.20z", "6.21c"));
}

TEST_F(UpdateCheckTest, APageWithoutAVersionIsUpToDateAndTheCheckNeverWaits) {
  TklWUPUpdateManager::Timeout()->SetValue(2);
  TklWUPUpdateManager::CheckInteractive();
  // The call came back at once: the fetch runs while the windows go on.
  TklWUPFetch* fetch = TklWUPUpdateManager::RunningFetch();
  ASSERT_NE(fetch, nullptr);
  // The setting is in seconds and the timer in milliseconds: 2 becomes 2000.
  EXPECT_EQ(fetch->Client()->Deadline()->Interval(), 2000);
  ASSERT_EQ(transport.Addresses.size(), 1u);
  EXPECT_EQ(transport.Addresses[0], TklProductBaseKey::Current()->Update().UpdateInformationPage);
  // A second check meanwhile asks nothing more.
  TklWUPUpdateManager::CheckSilently();
  EXPECT_EQ(transport.Addresses.size(), 1u);
  // Queued only now, just ahead of the answer that opens the message.
  CaptureMessage();
  // The page has a meta line but no mxVersion. It still counts as loaded, and a missing version is
  // reported as up to date, not as a failure.
  transport.Answer(TklHttpError::None, 200, "<html><META NAME=\"mxAuthor\" CONTENT=\"Vandrel\"></html>");
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], kUpToDate + TklVersion::VersionText());
  EXPECT_NE(TklWUPInfo::Current(), nullptr);
  EXPECT_EQ(TklWUPUpdateManager::RunningFetch(), nullptr);
  // Loaded once for the run: the next check asks nobody.
  CaptureMessage();
  // No answer is given this time: the message comes from the page already loaded, within the call
  // itself.
  TklWUPUpdateManager::CheckInteractive();
  EXPECT_EQ(transport.Addresses.size(), 1u);
  EXPECT_EQ(Messages.size(), 2u);
}

TEST_F(UpdateCheckTest, OnlyStatus200WithABodyLoadsAndAnAskedCheckSaysWhy) {
  struct Case {
    const char* Name;
    TklHttpError Error;
    int Status;
    const char* Body;
    const char* Reason;
  };
  // The first three rows arrive without a transport error, so the check itself has to turn them
  // down by status or empty body, and Reason is part of the wording it must produce. In the other
  // rows the transport reports the error.
  const Case cases[] = {
      {"204", TklHttpError::None, 204, "", "status 204"},
      {"200 empty", TklHttpError::None, 200, "", "empty"},
      {"401", TklHttpError::None, 401, "<p>who are you</p>", "status 401"},
      {"404", TklHttpError::Status, 404, "", "Not Found"},
      {"500", TklHttpError::Status, 500, "", "Internal Server Error"},
      {"refused", TklHttpError::Network, 0, "", "Connection refused"},
  };
  for (const Case& c : cases) {
    Messages.clear();
    TklWUPUpdateManager::CheckInteractive();
    // Without a request there would be no callback for Answer to call.
    ASSERT_FALSE(transport.Addresses.empty()) << c.Name;
    CaptureMessage();
    // The transport's own error text is passed on only for the rows with an error; for the others
    // Reason stays out, so that finding it in the message proves the check wrote it.
    transport.Answer(c.Error, c.Status, c.Body, c.Error == TklHttpError::None ? "" : c.Reason);
    EXPECT_EQ(TklWUPInfo::Current(), nullptr) << c.Name;
    ASSERT_EQ(Messages.size(), 1u) << c.Name;
    EXPECT_EQ(Messages[0].rfind(kFailed, 0), 0u) << c.Name;
    EXPECT_NE(Messages[0].find(c.Reason), std::string::npos) << c.Name << ": " << Messages[0];
  }
  // Every failed load was tried afresh by the next check.
  EXPECT_EQ(transport.Addresses.size(), std::size(cases));
}

TEST_F(UpdateCheckTest, AServerThatNeverAnswersEndsAtTheTimeOutAndItsRequestIsFreed) {
  TklWUPUpdateManager::CheckInteractive();
  TklWUPFetch* fetch = TklWUPUpdateManager::RunningFetch();
  ASSERT_NE(fetch, nullptr);
  EXPECT_EQ(fetch->Client()->Deadline()->Interval(), TklWUPUpdateManager::Timeout()->Value() * 1000);
  CaptureMessage();
  // Fires the deadline by hand, so that the test need not wait for the real time to pass.
  fetch->Client()->Deadline()->Tick();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].rfind(kFailed, 0), 0u);
  EXPECT_EQ(TklWUPUpdateManager::RunningFetch(), nullptr);
  // The request was never answered, so ending the fetch at the time-out is what frees it.
  EXPECT_EQ(transport.Freed(), 1);
  // A silent check that fails says nothing.
  TklWUPUpdateManager::CheckSilently();
  transport.Answer(TklHttpError::Network, 0, "", "Connection refused");
  EXPECT_EQ(Messages.size(), 1u);
  // No driver is left waiting: the one queued above was used up by the time-out message, and the
  // silent failure opened no dialog.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

TEST_F(UpdateCheckTest, AnHttpAddressIsNeverAskedFor) {
  // Uses a fetch of its own, without the manager, as the address is turned down before any request
  // is made.
  TklWUPFetch fetch;
  std::string reason;
  // Starts as true, so that the test also fails if the callback is never called. The callback has
  // run by the time Start returns, which is why the locals can be checked right after it.
  bool loaded = true;
  fetch.Start("http://www.vandrel.example/Update/AkPro6/Update.html", 1000,
              [&](bool ok, const std::string&, const std::string& why) {
                loaded = ok;
                reason = why;
              });
  EXPECT_FALSE(loaded);
  EXPECT_NE(reason.find("https"), std::string::npos);
  EXPECT_TRUE(transport.Addresses.empty());
  EXPECT_FALSE(fetch.Busy());
}

TEST_F(UpdateCheckTest, NoUpdateMakesNoNetworkAccessAtStart) {
  // The setting is on, so that the switch alone has to hold the check back.
  TklWUPUpdateManager::UpdateOnStart()->SetValue(true);
  TklSwitches::SetParameters({"-noupdate"});
  TklWUPUpdateManager::CheckOnStart();
  EXPECT_TRUE(transport.Addresses.empty());
  // The setting off: nothing either.
  TklSwitches::SetParameters({});
  TklWUPUpdateManager::UpdateOnStart()->SetValue(false);
  TklWUPUpdateManager::CheckOnStart();
  EXPECT_TRUE(transport.Addresses.empty());
  // Allowed: a silent check asks, and an up-to-date answer shows nothing.
  TklWUPUpdateManager::UpdateOnStart()->SetValue(true);
  TklWUPUpdateManager::CheckOnStart();
  ASSERT_EQ(transport.Addresses.size(), 1u);
  // 6.21 is the program's own number, which is not newer, so no offer may open. No driver is
  // queued for one either.
  transport.Answer(TklHttpError::None, 200, MetaLine("mxVersion", "6.21"));
  EXPECT_TRUE(Messages.empty());
  EXPECT_NE(TklWUPInfo::Current(), nullptr);
}

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedAndOnlyAnHttpsInformationPageOpens) {
  // Stands outside the loop and gathers what all three rounds open. Yes is pressed each time, but
  // of the file, http and https addresses only the last may arrive here.
  RecordingOpener desktop;
  for (const char* information : {"file:///etc/passwd", "http://host/Info", "https://host/Info"}) {
    // Forgets the page of the round before; while one is loaded the check sends no request, and
    // there would be nothing to answer.
    TklWUPInfo::SetCurrent(nullptr);
    Messages.clear();
    TklWUPUpdateManager::CheckSilently();
    // The silent check has already started its fetch; this must be in place before the answer
    // brings up the offer.
    CaptureOffer([](TklConfirmEmailUpdateDlg& offer) { offer.YesButton->Click(); });
    transport.Answer(TklHttpError::None, 200,
                     MetaLine("mxVersion", "10.0") + "\n" + MetaLine("mxInformation", information));
    ASSERT_EQ(Messages.size(), 1u) << information;
    EXPECT_NE(Messages[0].find("10.0"), std::string::npos);
    EXPECT_NE(Messages[0].find(TklVersion::VersionText()), std::string::npos);
  }
  EXPECT_EQ(desktop.Opened, std::vector<std::string>{"https://host/Info"});
}

TEST_F(UpdateCheckTest, TheOfferShowsBothVersionsWithoutTheEmailLineAndInformationOpensThePage) {
  RecordingOpener desktop;
  TklWUPInfo::SetCurrent(nullptr);
  TklWUPUpdateManager::CheckInteractive();
  // This and the flags below start with the values the test does not expect, so that a hook that
  // never ran shows up as a failure.
  bool emailShown = true;
  bool yes = false;
  bool information = false;
  std::vector<std::string> openedBeforeNo;
  CaptureOffer([&](TklConfirmEmailUpdateDlg& offer) {
    emailShown = offer.EmailLabel->Visible() || offer.EmailEdit->Visible();
    yes = offer.YesButton->Enabled();
    information = offer.InfoButton->Enabled();
    offer.InfoButton->Click();
    // Copied between the two clicks to tell what Information opened from what No might add.
    openedBeforeNo = desktop.Opened;
    offer.NoButton->Click();
  });
  transport.Answer(TklHttpError::None, 200,
                   MetaLine("mxVersion", "6.3") + "\n" + MetaLine("mxInformation", "https://host/Info"));
  ASSERT_EQ(Messages.size(), 1u);
  // The whole sentence is compared, so both versions have to stand in their right places: the
  // running one first, the available one second.
  EXPECT_EQ(Messages[0], "You are running version " + TklVersion::VersionText() +
                             ". Version 6.3 is available. Do you want to get the update?");
  EXPECT_FALSE(emailShown);
  EXPECT_TRUE(yes);
  EXPECT_TRUE(information);
  // Information opened the page while the offer stayed; No opened nothing more.
  EXPECT_EQ(openedBeforeNo, std::vector<std::string>{"https://host/Info"});
  EXPECT_EQ(desktop.Opened, std::vector<std::string>{"https://host/Info"});
}
