#pragma once
// What the weld task's tests share: a part's result as text, and a task run
// to its end with its progress and thread ends watched, its worker held at
// a chosen point when the test asks.

#include "WeldTaskHold.h"
#include "drawing/KelProgress.h"
#include "engine/KelDuctWeldTask.h"
#include "engine/KestBookPack.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"
#include "foundation/KelMainThreadQueue.h"

#include <memory>
#include <string>

// The solid's result as text: every pack's kind and points, in order.
inline std::string WeldTaskResultText(const DuctPartyp& part) {
  std::string text;
  const TklPCKPackManager* packs = part.Solid()->ResultPacks();
  if (packs == nullptr) return text;
  for (TklPCKPack* pack = packs->FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    text += "pack " + std::to_string(pack->Kind()) + ":";
    for (TklPCTPoint* point = pack->FirstPoint(); point != nullptr; point = point->NextIn(*pack)) {
      const TqmPointRec& p = point->Position();
      text += " " + std::to_string(p.X) + "," + std::to_string(p.Y) + "," + std::to_string(p.Z);
    }
    text += "\n";
  }
  return text;
}

// Tells when the watched object goes.
class WeldTaskWatcher : public TklEventObject {
 public:
  void ObjectDestroyed(TklEventObject* object) override {
    TklEventObject::ObjectDestroyed(object);
    Gone = true;
  }
  bool Gone = false;
};

// A started task, run to its end: the worker is joined and the main
// thread's queue served until nothing is left.
struct WeldTaskRun {
  TklProgress progress;
  WeldTaskWatcher watcher;
  // Outlives the manager, which tells it of its cancel as it goes.
  std::unique_ptr<WeldTaskHold> hold;
  TklDuctWeldThreadManager* manager = nullptr;
  int threadEnds = 0;
  bool handedOver = false;

  explicit WeldTaskRun(Ductsetyp& design) {
    manager = TklDuctWeldThreadManager::Create(nullptr, &progress, {}, &design);
    manager->AddDestroyObserver(&watcher);
    manager->SetOnThreadEnd([this](TklThreadManager* sender) {
      ++threadEnds;
      handedOver = static_cast<TklDuctWeldThreadManager*>(sender)->HandedOver();
      manager = nullptr;
    });
  }
  ~WeldTaskRun() {
    if (!watcher.Gone) TklEventObject::FreeIfAssigned(manager);
  }
  // Starts the worker and waits until it is held at the point, where it
  // stays until the task is cancelled or Finish lets it go; false when it
  // never got there.
  bool StartHeldAt(TklWeldTaskPoint point, int books) {
    hold = std::make_unique<WeldTaskHold>(point, books);
    manager->SetTestSeam(hold.get());
    manager->Start();
    return hold->WaitUntilHeld();
  }
  // Held after that many books: none is before the work.
  bool StartHeldAfterBooks(int books) {
    return StartHeldAt(books == 0 ? TklWeldTaskPoint::BeforeWork : TklWeldTaskPoint::AfterBook, books);
  }
  void Finish() {
    if (hold != nullptr) hold->Release();
    if (manager != nullptr) manager->WaitFor();
    while (TklMainThreadQueue::PendingCount() > 0) TklMainThreadQueue::Serve();
  }
};
