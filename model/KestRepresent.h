#pragma once
// Representations of a part: each one way of building and drawing it (an
// outline, a centre line, a solid wire, a flat pattern ...). The set decides
// which representation is stored (selected), which one is built and drawn
// (shown) and which one the user asked for (requested). Indexes start at 1;
// 0 stands for the shown representation. Operations named "failed" return
// true on failure.

#include "foundation/KelObject.h"
#include "model/KestOwnedList.h"

#include <cstdint>
#include <memory>
#include <vector>

class TklCADStream;
class VersionFiletyp;

class Representyp : public TklEventObject {
 public:
  // Kind 0 is built beside the shown representation; kind 1 becomes the shown
  // one when it is shown.
  explicit Representyp(std::uint8_t kind) : kind_(kind) {}

  std::uint8_t GetKind() const { return kind_; }
  // Drops the built result.
  virtual void Invalidate();
  virtual bool IsBuilt() const { return true; }
  // Computes the result and fires SignalBuilt; failed.
  virtual bool Build();
  virtual void Draw(TklCADStream& /*stream*/) {}
  // Only enabled representations are written and read.
  bool IsEnabled() const { return enabled_ != 0; }
  void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
  virtual bool WriteToFile(VersionFiletyp& file) const;
  virtual bool ReadFromFile(VersionFiletyp& file);
  virtual void SignalBuilt(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalInvalidated(TklSIGArgs* callerArgs = nullptr);

 private:
  std::uint8_t kind_;
  std::uint8_t enabled_ = 1;
};

class RepresentSetyp : public TklEventObject {
 public:
  RepresentSetyp() = default;
  // Selected := 0, everything invalidated and disconnected, then freed last
  // first.
  ~RepresentSetyp() override;

  // 0 means the shown index.
  int ResolveIndex(int i) const { return i == 0 ? shown_ : i; }
  // Disconnects every representation's built signal from the set.
  void DisconnectRepresentations();
  int Count() const { return static_cast<int>(items_.size()); }
  // Its index. The first kind-0 representation becomes selected and shown
  // while those are still 0.
  int Add(std::unique_ptr<Representyp> representation);
  void InvalidateAll();
  // Null when out of range; 0 gives the shown one.
  Representyp* Get(int i) const;
  int IndexOf(const Representyp* representation) const;
  // Hook for subclasses; the base does nothing.
  virtual void RepresentationChanged(Representyp* /*representation*/, int /*index*/) {}
  void BuildShown();
  void ShowSelected();
  void ShowRequested();
  bool Show(int i);
  bool MakeShown(Representyp* representation);
  bool Rebuild(int i);
  bool RebuildShownOfKind(std::uint8_t kind);
  void DrawShown(TklCADStream& stream);
  bool WriteToFile(VersionFiletyp& file) const;
  bool ReadFromFile(VersionFiletyp& file);
  virtual void SignalRepresentationChanged(TklSIGArgs* callerArgs = nullptr);
  void OnRepresentationSignal(TklEventObject* sender, TklSIGArgs* args);

  int ShownIndex() const { return shown_; }
  void SetShownIndex(int i) { shown_ = i; }
  int SelectedIndex() const { return selected_; }
  // Invalidates the previously selected representation when the index changes.
  void SetSelected(int i);
  // Stores the index without touching any representation.
  void SetSelectedIndex(int i) { selected_ = i; }
  int RequestedIndex() const { return requested_; }
  void SetRequestedIndex(int i) { requested_ = i; }
  // The representation whose signal is being passed on.
  Representyp* ChangedRepresentation() const { return changed_; }

 private:
  // Representation i itself, without resolving 0.
  Representyp* At(int i) const;

  // First, so that it takes room the event object leaves free at its end.
  int selected_ = 0;
  // A part has two representations or many: two live in the set.
  TklOwnedList<Representyp, 2> items_;
  int shown_ = 0;
  int requested_ = 0;
  Representyp* changed_ = nullptr;
};
