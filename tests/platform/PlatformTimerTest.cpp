/*
 * Checks when a timer counts as running, what a tick does to its handler, and where a handler's
 * exception ends up. Ticks are called directly, so no test waits for real time; an EventRecorder
 * supplies the handler, counts the calls and can throw from its Then hook. An exception raised in
 * a tick reaches the caller, while one raised under a Qt click goes to the application's exception
 * handler.
 */
#include "EventRecorder.h"
#include "foundation/KelException.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformTimer.h"

#include <QPushButton>
#include <gtest/gtest.h>

TEST(PlatformTimer, ARepeatingTimerRunsWhileEnabledWithAHandler) {
  TklPlatformForm owner(nullptr);
  auto* timer = new TklPlatformTimer(&owner);
  EXPECT_EQ(timer->Interval(), 1000);
  EXPECT_TRUE(timer->Enabled());
  EXPECT_FALSE(timer->Running());  // nothing to call yet

  EventRecorder ticks;
  timer->SetOnTimer(ticks.Handler());
  timer->SetInterval(10);
  EXPECT_TRUE(timer->Running());
  EXPECT_EQ(timer->Interval(), 10);
  timer->Tick();
  timer->Tick();
  EXPECT_EQ(ticks.Calls, 2);
  EXPECT_EQ(ticks.Sender, timer);

  timer->Stop();
  EXPECT_FALSE(timer->Running());
  timer->Tick();  // a stopped timer does not tick
  EXPECT_EQ(ticks.Calls, 2);
  timer->Start();
  EXPECT_TRUE(timer->Running());
  // An interval of 0 stops the timer although Start was just called and the handler is still set.
  timer->SetInterval(0);
  EXPECT_FALSE(timer->Running());
}

TEST(PlatformTimer, AnExceptionOfATickReachesItsCaller) {
  TklPlatformTimer timer(nullptr);
  EventRecorder ticks;
  ticks.Then = [](TklPlatformEventArgs&) { throw EklException("tick failed"); };
  timer.SetOnTimer(ticks.Handler());
  EXPECT_THROW(timer.Tick(), EklException);
}


TEST(PlatformApplication, ExceptionsOfHandlersRunByTheEventLoopGoToTheApplication) {
  TklPlatformForm form(nullptr);
  auto* button = new TklPlatformButton(&form);
  button->SetParent(&form);
  EventRecorder clicks;
  clicks.Then = [](TklPlatformEventArgs&) { throw EklException("weld failed"); };
  button->SetOnClick(clicks.Handler());
  // The message list is shared by the whole program, so it is emptied before the comparison with
  // exactly one message.
  ReportedExceptions::Messages().clear();
  TklPlatformApplication::SetExceptionHandler(&ReportedExceptions::Report);
  static_cast<QPushButton*>(button->Widget())->click();  // a person's click
  TklPlatformApplication::ResetExceptionHandler();
  EXPECT_EQ(ReportedExceptions::Messages(), std::vector<std::string>{"weld failed"});
  EXPECT_THROW(button->Click(), EklException);  // our own call passes it on
}
