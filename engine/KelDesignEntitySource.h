#pragma once
// What a task that works beside a design window asks of the window's
// manager: the design it draws, the progress it steps, a fresh drawing once
// the parts have changed, the design shown welded once a weld has handed its
// results over, and the observable object whose destroy observers hear when
// the manager goes. The design managers of the command library
// implement it, so that the weld task below the windows serves any design
// window.
//
// Threads: main thread only.

class Assemblytyp;
class TklEventObject;
class TklProgress;

class TklDesignEntitySource {
 public:
  // The manager's design; may be none.
  virtual Assemblytyp* SourceDesign() const = 0;
  // The progress the manager shows; may be none.
  virtual TklProgress* SourceProgress() const = 0;
  // Draws the design's parts again.
  virtual void RegenerateSource() = 0;
  // A weld task handed its results to the design's parts: the manager shows
  // the design welded, as after its own weld.
  virtual void SourceWelded() = 0;
  // The manager itself, to observe its end.
  virtual TklEventObject* SourceObject() = 0;

 protected:
  // Never freed through this interface.
  ~TklDesignEntitySource() = default;
};
