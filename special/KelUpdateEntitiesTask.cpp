/*
 * Watches a design manager and the design it held at construction, and turns that design's change
 * signal into a call of the step callback. The constructor registers a destroy observer on both
 * objects and a handler on the design. The destructor takes them back, and an object that is
 * destroyed first is forgotten instead.
 */
#include "special/KelUpdateEntitiesTask.h"

#include "commands/KelDesignManager.h"
#include "model/KestAssembly.h"

namespace {

TklSignalKey DesignChangedKey(Assemblytyp* design) {
  return TklSignalKey(design, TKL_OPERATION(TklEventObject, SignalChanged));
}

}  // namespace

TklDesignEntitiesUpdateGenerator::TklDesignEntitiesUpdateGenerator(TklDesignManager* manager) : manager_(manager) {
  if (manager_ == nullptr) return;
  manager_->AddDestroyObserver(this);
  watched_ = manager_->GetDesign();
  if (watched_ != nullptr) {
    watched_->AddDestroyObserver(this);
    watched_->ConnectHandler(this, DesignChangedKey(watched_),
                             TklHandler(this, TKL_OPERATION(TklDesignEntitiesUpdateGenerator, FireStep)));
  }
}

TklDesignEntitiesUpdateGenerator::~TklDesignEntitiesUpdateGenerator() {
  Unwatch();
  if (manager_ != nullptr) manager_->RemoveDestroyObserver(this);
}

void TklDesignEntitiesUpdateGenerator::Unwatch() {
  if (watched_ == nullptr) return;
  // The same key and handler as in the constructor, so that the connection made there is the one
  // taken away.
  watched_->DisconnectHandler(this, DesignChangedKey(watched_),
                              TklHandler(this, TKL_OPERATION(TklDesignEntitiesUpdateGenerator, FireStep)));
  watched_->RemoveDestroyObserver(this);
  watched_ = nullptr;
}

Assemblytyp* TklDesignEntitiesUpdateGenerator::Design() const {
  return manager_ != nullptr ? manager_->GetDesign() : nullptr;
}

void TklDesignEntitiesUpdateGenerator::DrawPart(TklCADStream& stream, Partyp& part) {
  TklDesignManager::DrawPart(stream, part);
}

void TklDesignEntitiesUpdateGenerator::FireStep(TklEventObject*, TklSIGArgs*) {
  if (stepCallback_) stepCallback_();
}

void TklDesignEntitiesUpdateGenerator::Run() {
  BeforeRun();
  AfterRun();
}

void TklDesignEntitiesUpdateGenerator::ObjectDestroyed(TklEventObject* object) {
  TklEventObject::ObjectDestroyed(object);
  if (object == watched_) watched_ = nullptr;
  if (object == manager_) {
    // If the design went first, watched_ is already null and this returns at once.
    Unwatch();
    manager_ = nullptr;
  }
}
