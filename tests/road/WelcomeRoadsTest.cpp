// The welcome page at start, as a user meets it: without the network no
// window covers the document area and the transcript says why; when the page
// loads, its window opens inside the document area, also of a small main
// window.

#include "RoadFixture.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformHttp.h"
#include "platform/KelPlatformMemo.h"
#include "shell/KelGuiTranscript.h"
#include "shell/web/KelMainFormWeb.h"
#include "shell/web/KelWebBrowser.h"
#include "shell/web/KelWebBrowserFrame.h"
#include "shell/KelWelcome.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// Answers every request from the event loop, as a server would, with one
// page.
class PageTransport : public TklHttpTransport {
 public:
  PageTransport() : previous_(TklPlatformHttpClient::Transport()) { TklPlatformHttpClient::SetTransport(this); }
  ~PageTransport() override { TklPlatformHttpClient::SetTransport(previous_); }
  PageTransport(const PageTransport&) = delete;
  PageTransport& operator=(const PageTransport&) = delete;
  std::unique_ptr<TklHttpRequest> Get(const std::string&, int, std::size_t, TklHttpDone done) override {
    TklHttpReply reply;
    reply.Status = 200;
    reply.Body = "<h1>Welcome to the program</h1><p>What is new in this version.</p>";
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), reply] { done(reply); }, Qt::QueuedConnection);
    return std::make_unique<TklHttpRequest>();
  }

 private:
  TklHttpTransport* previous_;
};

// The program started as a user starts it: without "-nowelcome", with the
// welcome page asked for on start; the command line and setting come back.
class StartWithWelcome {
 public:
  StartWithWelcome()
      : parameters_(TklSwitches::Parameters()), onStart_(TklWelcome::WelcomeOnStart()->Value()) {
    std::vector<std::string> without;
    for (const std::string& parameter : parameters_)
      if (parameter != "-nowelcome") without.push_back(parameter);
    TklSwitches::SetParameters(without);
    TklWelcome::WelcomeOnStart()->SetValue(true);
  }
  ~StartWithWelcome() {
    TklSwitches::SetParameters(parameters_);
    TklWelcome::WelcomeOnStart()->SetValue(onStart_);
  }
  StartWithWelcome(const StartWithWelcome&) = delete;
  StartWithWelcome& operator=(const StartWithWelcome&) = delete;

 private:
  std::vector<std::string> parameters_;
  bool onStart_;
};

std::vector<std::string> TranscriptLines() {
  auto* transcript = dynamic_cast<TqnGuiTranscript*>(TqnTranscript::Current());
  auto* panel = transcript ? dynamic_cast<TklTranscriptPanel*>(transcript->ViewerPanel()) : nullptr;
  return panel ? panel->Memo()->Lines() : std::vector<std::string>{};
}

bool TranscriptHas(const std::string& text) {
  for (const std::string& line : TranscriptLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

class WelcomeRoads : public RoadTest {};

TEST_F(WelcomeRoads, WithoutTheNetworkTheStartLeavesTheDocumentAreaEmptyAndTheTranscriptSaysWhy) {
  StartWithWelcome start;
  TklMainFormWeb::FirstActivation();
  SettleScreen();
  // The offline answer came: the reason is in the transcript.
  EXPECT_TRUE(TranscriptHas("The welcome page could not be loaded: " + TklWelcome::Address()));
  EXPECT_TRUE(TranscriptHas("Tests never reach the network"));
  EXPECT_EQ(Main().ClientArea->ChildCount(), 0);
  EXPECT_TRUE(DocumentAreaIsEmpty());
}

TEST_F(WelcomeRoads, TheLoadedPageOpensInsideTheDocumentAreaOfASmallMainWindow) {
  StartWithWelcome start;
  PageTransport transport;
  QWidget* main = Main().Widget();
  const QSize before = main->size();
  // A document area narrower than the web window's own size, larger than
  // its smallest.
  main->resize(640, 560);
  SettleScreen();
  TklMainFormWeb::FirstActivation();
  SettleScreen();
  TMDIWebBrowserChild* web = TMDIWebBrowserChild::Current();
  ASSERT_NE(web, nullptr);
  EXPECT_TRUE(IsOnScreen(*web));
  EXPECT_TRUE(ScreenShowsWidget(web->ClientWidget()));
  EXPECT_NE(web->Frame()->CurrentBrowser()->PlainText().find("Welcome to the program"), std::string::npos);
  const QMdiArea* area = static_cast<QMdiArea*>(Main().ClientArea->Widget());
  const QWidget* frame = web->MDIFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(area->viewport()->rect().contains(frame->geometry()))
      << frame->geometry().width() << "x" << frame->geometry().height() << " in " << area->viewport()->width() << "x"
      << area->viewport()->height();
  CloseEveryWindow();
  main->resize(before);
  SettleScreen();
  EXPECT_TRUE(DocumentAreaIsEmpty());
}
