/*
 * Exercises component frames that answer a toolbar host broadcast, and the application object that
 * carries the broadcast, the key handlers and the shutdown signal. FrameCollector stands at both
 * ends: it fires the broadcast and gathers the frames announced in reply. Tests of frames and of
 * real key presses go through the shared application instance, so whatever they connect to it has
 * to be taken off again before their local objects die. The remaining application tests use an
 * instance of their own.
 */
#include "UiEnvironment.h"

#include "foundation/KelException.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformKeyHook.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelApplication.h"
#include "ui/KelComponentFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Collects the frames announced to the application, as the main window does.
class FrameCollector : public TklEventObject {
 public:
  FrameCollector() {
    TklApplication* application = TklApplication::Instance();
    application->ConnectHandler(this, AvailableKey(), TklHandler(this, TKL_OPERATION(FrameCollector, Available)));
  }
  // The shared application outlives the collector, so the connection has to go here or a later
  // announcement would call a destroyed object.
  ~FrameCollector() override { TklApplication::Instance()->DisconnectTarget(this); }
  // Item 0 is the announced frame itself, which the tests compare by address.
  void Available(TklEventObject*, TklSIGArgs* args) { Frames.push_back(args->Item(0).Object()); }
  static TklSignalKey AvailableKey() {
    return TklSignalKey(TklApplication::Instance(), TKL_OPERATION(TklApplication, SignalComponentFrameAvailable));
  }
  // Fires the broadcast as the host does: the host form and its toolbar panel.
  void Broadcast(TklObject* second) {
    // Emptied first, so Frames holds the answers to this broadcast alone. They have arrived by the
    // time the call returns.
    Frames.clear();
    TklApplication::Instance()->BroadcastToolbarHost(TklSIGArgs::TakeTwo(&Host, second));
  }
  TklPlatformForm Host{nullptr};
  std::vector<TklObject*> Frames;
};

class KeyListener : public TklObject {
 public:
  // The flag tells the caller that the key was taken. It is set and never lowered here, so a
  // caller that reuses its variable has to reset it.
  void Take(bool& handled) {
    ++Calls;
    handled = true;
  }
  int Calls = 0;
};

// Ending the shared event loop would end every later modal run of the suite.
class KeptApplication : public TklApplication {
 public:
  // Ended copies the terminating flag at the moment of the call, so true shows that the flag was
  // already up when the event loop was to end.
  void TerminatePlatform() override { Ended = IsTerminating(); }
  bool Ended = false;
};

class ShutdownListener : public TklEventObject {
 public:
  void Heard(TklEventObject*, TklSIGArgs*) { ++Count; }
  int Count = 0;
};

}  // namespace

TEST(ComponentFrame, CreatedFrameAnswersOneBroadcastOnceAndNotAfterItIsGone) {
  FrameCollector collector;
  auto* toolbarPanel = new TklPlatformPanel(&collector.Host);
  auto* frame = TklComponentFrame::Create(nullptr);
  EXPECT_TRUE(frame->IsJoinedToToolbarHost());
  collector.Broadcast(toolbarPanel);
  ASSERT_EQ(collector.Frames.size(), 1u);
  EXPECT_EQ(collector.Frames[0], frame);

  // Destroying the frame has to end its connection to the application. Since Broadcast clears the
  // list, an empty one afterwards means that nobody answered.
  delete frame;
  collector.Broadcast(toolbarPanel);
  EXPECT_TRUE(collector.Frames.empty());
}

TEST(ComponentFrame, DetachedFrameNeverAnswers) {
  FrameCollector collector;
  auto* toolbarPanel = new TklPlatformPanel(&collector.Host);
  std::unique_ptr<TklComponentFrame> detached(TklComponentFrame::CreateDetached(nullptr));
  // The joined frame is the control: its single answer shows that the broadcast went out and that
  // the detached frame stayed silent.
  std::unique_ptr<TklComponentFrame> joined(TklComponentFrame::Create(nullptr));
  EXPECT_FALSE(detached->IsJoinedToToolbarHost());
  collector.Broadcast(toolbarPanel);
  ASSERT_EQ(collector.Frames.size(), 1u);
  EXPECT_EQ(collector.Frames[0], joined.get());
}

TEST(ComponentFrame, BroadcastWithoutAPanelRaisesInTheFrame) {
  FrameCollector collector;
  std::unique_ptr<TklComponentFrame> frame(TklComponentFrame::Create(nullptr));
  // The second argument is a platform frame where a panel is expected. The exception leaves the
  // frame's handler, passes through the application's broadcast and reaches the caller before any
  // frame is announced.
  auto* notAPanel = new TklPlatformFrame(&collector.Host);
  EXPECT_THROW(collector.Broadcast(notAPanel), EklInvalidTypeError);
  EXPECT_TRUE(collector.Frames.empty());
}

TEST(ComponentFrame, SubstitutesInItsOwnMenuTexts) {
  std::unique_ptr<TklComponentFrame> frame(TklComponentFrame::CreateDetached(nullptr));
  // The item is tied to the frame by ownership alone and is put into no menu, yet both its caption
  // and its hint are rewritten.
  auto* item = new TklPlatformMenuItem(frame.get());
  item->SetCaption("New %s1");
  item->SetHint("Open %s1 file");
  frame->SubstituteInMenuTexts("%s1", "Duct");
  EXPECT_EQ(item->Caption(), "New Duct");
  EXPECT_EQ(item->Hint(), "Open Duct file");
}

TEST(Application, KeyHandlersRunWhenSetAndAreKnownByTheirObject) {
  TklApplication application;
  KeyListener first;
  KeyListener second;
  bool handled = false;
  // With no handler set the call leaves the flag as it was, and asking for nullptr answers true,
  // meaning the slot is empty.
  application.HandleEscapeKey(handled);
  EXPECT_FALSE(handled);
  EXPECT_TRUE(application.IsEscapeHandler(nullptr));

  application.SetEscapeHandler(TklKeyHandler(&first, TKL_OPERATION(KeyListener, Take)));
  EXPECT_TRUE(application.IsEscapeHandler(&first));
  EXPECT_FALSE(application.IsEscapeHandler(&second));
  EXPECT_FALSE(application.IsEscapeHandler(nullptr));
  // Each key has its own slot, so setting the Escape handler leaves Delete empty.
  EXPECT_TRUE(application.IsDeleteHandler(nullptr));
  application.HandleEscapeKey(handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(first.Calls, 1);

  // One handler at a time: setting replaces.
  application.SetEscapeHandler(TklKeyHandler(&second, TKL_OPERATION(KeyListener, Take)));
  // Take only raises the flag, so it is lowered by hand before the next key.
  handled = false;
  application.HandleEscapeKey(handled);
  EXPECT_EQ(first.Calls, 1);
  EXPECT_EQ(second.Calls, 1);
  application.ClearEscapeHandler();
  EXPECT_TRUE(application.IsEscapeHandler(nullptr));

  // The counts run on from above: both listeners stand at 1 from Escape, so one Delete and one
  // Help bring each to 2.
  application.SetDeleteHandler(TklKeyHandler(&first, TKL_OPERATION(KeyListener, Take)));
  application.SetHelpHandler(TklKeyHandler(&second, TKL_OPERATION(KeyListener, Take)));
  EXPECT_TRUE(application.IsDeleteHandler(&first));
  application.HandleDeleteKey(handled);
  application.HandleHelpKey(handled);
  EXPECT_EQ(first.Calls, 2);
  EXPECT_EQ(second.Calls, 2);
}

TEST(Application, TerminateAnnouncesTheShutdownOnceThenEndsTheEventLoop) {
  KeptApplication application;
  ShutdownListener listener;
  application.ConnectHandler(&listener, TklSignalKey(&application, TKL_OPERATION(TklApplication, SignalShutdown)),
                             TklHandler(&listener, TKL_OPERATION(ShutdownListener, Heard)));
  EXPECT_FALSE(application.IsTerminating());
  application.Terminate();
  EXPECT_TRUE(application.IsTerminating());
  EXPECT_TRUE(application.Ended);
  EXPECT_EQ(listener.Count, 1);
  // Disconnected while both objects are alive; the listener, declared later, is destroyed before
  // the application.
  application.DisconnectTarget(&listener);
}

TEST(Application, KeysPressedInAWindowReachTheHandlersFirst) {
  TklApplication* application = TklApplication::Instance();
  // Without the hook, keys sent to a window would not reach the application's handlers, so the
  // test stops here.
  ASSERT_TRUE(TklPlatformKeyHook::IsInstalled());
  KeyListener escape;
  KeyListener help;
  TklPlatformForm form(nullptr);
  auto* cancel = new TklPlatformButton(&form);
  cancel->SetParent(&form);
  cancel->SetCancel(true);
  cancel->SetModalResult(ModalResultAbort);
  int resultAfterTakenKey = -1;
  // The driver has to be registered before ShowModal, which does not return until the form closes.
  // The lambda runs inside that call, so the locals it captures by reference are still alive.
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& shown) {
    // Taken by the handler: the form's cancel button is not pressed.
    shown.SendKey(KeyEscape);
    resultAfterTakenKey = shown.ModalResult();
    shown.SendKey(KeyF1);
    // Once cleared, Escape reaches the form again.
    application->ClearEscapeHandler();
    // This Escape presses the cancel button, whose Abort result ends the modal run and becomes the
    // return value of ShowModal.
    shown.SendKey(KeyEscape);
  });
  application->SetEscapeHandler(TklKeyHandler(&escape, TKL_OPERATION(KeyListener, Take)));
  application->SetHelpHandler(TklKeyHandler(&help, TKL_OPERATION(KeyListener, Take)));
  const int result = form.ShowModal();
  // The handlers point at locals while the application is shared, so both slots are emptied before
  // the test returns. Escape was already cleared inside the modal run; clearing it again does no
  // harm and covers a run that ended early.
  application->ClearEscapeHandler();
  application->ClearHelpHandler();
  EXPECT_EQ(escape.Calls, 1);
  EXPECT_EQ(help.Calls, 1);
  EXPECT_EQ(resultAfterTakenKey, ModalResultNone);
  EXPECT_EQ(result, ModalResultAbort);
}
