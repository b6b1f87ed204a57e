#pragma once
// Panel repaints that are safe while signals fire: a repaint asked for while
// the calling thread's processor fires is queued and done when the outermost
// firing ends, first asked first; outside a firing it is done at once. While
// a modal form shows, a modal repainter with a processor of its own is in
// force and restores the previous repainter and processor when it goes.
// Main thread only.

#include "foundation/KelObject.h"

#include <memory>
#include <vector>

class TklMessenger;
class TklMessengerPanel;
class TklProcessor;

class TklPanelRepainter : public TklEventObject {
 public:
  TklPanelRepainter();
  ~TklPanelRepainter() override;

  int PendingCount() const { return static_cast<int>(pending_.size()); }
  TklMessengerPanel* PendingAt(int index) const;
  bool IsPending(const TklMessengerPanel* panel) const;
  void RequestRepaint(TklMessengerPanel* panel);
  void RemovePending(const TklMessengerPanel* panel);
  virtual void RepaintNow(TklMessengerPanel* panel);
  // Repaints the queued panels in request order and empties the queue.
  void FlushPending();
  void IdleHandler(TklEventObject* sender, TklSIGArgs* args);
  void ObjectDestroyed(TklEventObject* object) override;

  // The repainter in force.
  static TklPanelRepainter* Current();
  static void StartModule();
  static void StopModule();

 protected:
  // Flushes when the processor's outermost firing ends.
  void Watch(TklProcessor* processor);
  void Unwatch();
  static void SetCurrent(TklPanelRepainter* repainter);

 private:
  std::vector<TklMessenger*> pending_;  // not owned
  TklProcessor* watched_ = nullptr;
};

class TklModalPanelRepainter : public TklPanelRepainter {
 public:
  // Puts itself and its own processor in force.
  TklModalPanelRepainter();
  // Puts the previous repainter and processor back.
  ~TklModalPanelRepainter() override;

 private:
  std::unique_ptr<TklProcessor> processor_;
  TklPanelRepainter* previous_;
  TklProcessor* previousProcessor_;
};
