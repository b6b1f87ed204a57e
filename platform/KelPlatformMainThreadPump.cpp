#include "platform/KelPlatformMainThreadPump.h"

#include "foundation/KelMainThreadQueue.h"
#include "platform/KelPlatformGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <atomic>
#include <mutex>

namespace {

const QEvent::Type kServeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Lives on the main thread; each serve event runs what is queued.
class TklServeReceiver : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != kServeEvent) return QObject::event(event);
    wakePending.store(false);
    RunFromEventLoop([] { TklMainThreadQueue::Serve(); });
    return true;
  }
  // Set while a serve event is on its way, so that a burst of posts wakes
  // the loop once.
  static inline std::atomic<bool> wakePending{false};
};

std::mutex receiverLock;
TklServeReceiver* receiver = nullptr;

// Any thread, right after a post.
void Wake() {
  std::lock_guard lock(receiverLock);
  if (!receiver || TklServeReceiver::wakePending.exchange(true)) return;
  QCoreApplication::postEvent(receiver, new QEvent(kServeEvent));
}

}  // namespace

void TklPlatformMainThreadPump::Install() {
  {
    std::lock_guard lock(receiverLock);
    if (receiver) return;
    receiver = new TklServeReceiver;
    TklServeReceiver::wakePending.store(false);
  }
  TklMainThreadQueue::SetWakeHook(&Wake);
  if (TklMainThreadQueue::PendingCount() > 0) Wake();
}

void TklPlatformMainThreadPump::Uninstall() {
  TklMainThreadQueue::SetWakeHook(nullptr);
  TklServeReceiver* old = nullptr;
  {
    std::lock_guard lock(receiverLock);
    old = receiver;
    receiver = nullptr;
  }
  // Its pending serve events go with it.
  delete old;
}
