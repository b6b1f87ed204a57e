#pragma once
// What the weld task's tests share: a part's result as text, and a task run
// to its end with its progress, its thread ends and what it tells the window
// watched, its worker held at a chosen point when the test asks.

#include "WeldTaskHold.h"
#include "drawing/KelProgress.h"
#include "engine/KelDesignEntitySource.h"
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

// A window's manager as the task sees it, drawing from no design: counts
// how often it was told that the design shows a weld handed over, and how
// many parts were welded when it was last told.
class WeldTaskSource : public TklEventObject, public TklDesignEntitySource {
 public:
  explicit WeldTaskSource(const Ductsetyp& design) : design_(&design) {}
  Assemblytyp* SourceDesign() const override { return nullptr; }
  TklProgress* SourceProgress() const override { return nullptr; }
  void RegenerateSource() override {}
  void SourceWelded() override {
    ++Told;
    WeldedWhenTold = 0;
    for (int i = 1; i <= design_->PartCount(); ++i) WeldedWhenTold += design_->GetDuctPart(i)->IsWelded() ? 1 : 0;
  }
  TklEventObject* SourceObject() override { return this; }
  int Told = 0;
  int WeldedWhenTold = -1;

 private:
  const Ductsetyp* design_;
};

// A started task, run to its end: the worker is joined and the main
// thread's queue served until nothing is left.
struct WeldTaskRun {
  TklProgress progress;
  WeldTaskSource source;
  WeldTaskWatcher watcher;
  // Outlives the manager, which tells it of its cancel as it goes.
  std::unique_ptr<WeldTaskHold> hold;
  TklDuctWeldThreadManager* manager = nullptr;
  int threadEnds = 0;
  bool handedOver = false;

  explicit WeldTaskRun(Ductsetyp& design) : source(design) {
    manager = TklDuctWeldThreadManager::Create(&source, &progress, {}, &design);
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
