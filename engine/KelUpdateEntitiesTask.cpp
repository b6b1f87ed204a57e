/*
 * Subscribes a generator to one design and turns that design's changed signal into a call of the
 * owner's step callback. Construction registers the generator on the manager's object and on the
 * design; the destructor and ObjectDestroyed undo this, so neither is left holding a freed
 * generator. The watched design is fixed at construction, whereas Design asks the manager afresh.
 */
#include "engine/KelUpdateEntitiesTask.h"

#include "engine/KelDesignEntitySource.h"
#include "model/KestAssembly.h"
#include "model/KestPart.h"

namespace {

// Connecting and disconnecting both build their key here, because a handler is found again only
// under an equal key.
TklSignalKey DesignChangedKey(Assemblytyp* design) {
  return TklSignalKey(design, TKL_OPERATION(TklEventObject, SignalChanged));
}

}  // namespace

TklDesignEntitiesUpdateGenerator::TklDesignEntitiesUpdateGenerator(TklDesignEntitySource* manager) : manager_(manager) {
  if (manager_ == nullptr) return;
  managerObject_ = manager_->SourceObject();
  managerObject_->AddDestroyObserver(this);
  watched_ = manager_->SourceDesign();
  if (watched_ != nullptr) {
    watched_->AddDestroyObserver(this);
    watched_->ConnectHandler(this, DesignChangedKey(watched_),
                             TklHandler(this, TKL_OPERATION(TklDesignEntitiesUpdateGenerator, FireStep)));
  }
}

TklDesignEntitiesUpdateGenerator::~TklDesignEntitiesUpdateGenerator() {
  Unwatch();
  if (managerObject_ != nullptr) managerObject_->RemoveDestroyObserver(this);
}

// Clearing the pointer makes a second call harmless, as when the manager goes first and the
// destructor follows.
void TklDesignEntitiesUpdateGenerator::Unwatch() {
  if (watched_ == nullptr) return;
  watched_->DisconnectHandler(this, DesignChangedKey(watched_),
                              TklHandler(this, TKL_OPERATION(TklDesignEntitiesUpdateGenerator, FireStep)));
  watched_->RemoveDestroyObserver(this);
  watched_ = nullptr;
}

Assemblytyp* TklDesignEntitiesUpdateGenerator::Design() const {
  return manager_ != nullptr ? manager_->SourceDesign() : nullptr;
}

void TklDesignEntitiesUpdateGenerator::DrawPart(TklCADStream& stream, Partyp& part) {
  part.DrawRepresentation(stream);
}

void TklDesignEntitiesUpdateGenerator::FireStep(TklEventObject*, TklSIGArgs*) {
  if (stepCallback_) stepCallback_();
}

void TklDesignEntitiesUpdateGenerator::Run() {
  BeforeRun();
  AfterRun();
}

// A dying design is only forgotten, with nothing disconnected from it. A dying manager may leave
// its design alive, so that one is properly unwatched.
void TklDesignEntitiesUpdateGenerator::ObjectDestroyed(TklEventObject* object) {
  TklEventObject::ObjectDestroyed(object);
  if (object == watched_) watched_ = nullptr;
  if (object == managerObject_) {
    Unwatch();
    manager_ = nullptr;
    managerObject_ = nullptr;
  }
}
