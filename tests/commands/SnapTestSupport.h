#pragma once
// Parts, pick packets and control presses that the point-selection and snap
// tests share.

#include "RecordingCADSystem.h"
#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelFacePolygon.h"
#include "drawing/KelFacePolygonEntity.h"
#include "drawing/KelSurfaceModel.h"
#include "foundation/KelLine.h"
#include "model/KestLink.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelPropertyEdits.h"

#include <memory>
#include <string>

inline TqmPointRec SnapPoint(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }

inline TqmXYZArray SnapXYZ(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }

// A part whose axis runs along X from its start for its length; positions
// are distances. It draws its axis as its centre line and as itself, a point
// marker at its start, and finds or adds the node where a point projects.
class AxisLinePart : public Partyp {
 public:
  AxisLinePart(const TqmPointRec& start = SnapPoint(0, 0, 0), double length = 1000.0)
      : start_(start), length_(length) {}
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<AxisLinePart>(); }
  bool GetAxisFrame(TqmLineRec& line) const override {
    line.MakeFromDirection(start_, TqmVectorRec().Make(1, 0, 0), length_);
    return true;
  }
  bool GetNodePoint(const LinkNodetyp& node, TqmPointRec& point) const override {
    TqmLineRec axis;
    (void)GetAxisFrame(axis);
    point = axis.PointAtDistance(node.GetPosition());
    return true;
  }
  bool NodeAtPoint(const TqmPointRec& point, LinkNodetyp*& node) const override {
    node = const_cast<AxisLinePart*>(this)->GetOrAddNodeAtDistance(point.X - start_.X);
    return node != nullptr;
  }
  void DrawCentreLine(TklCADStream& stream) override { stream.DrawLine(start_, End()); }
  void DrawRepresentation(TklCADStream& stream) override {
    stream.DrawLine(start_, End());
    stream.DrawMarker(start_, 1.0);
  }
  void DrawExtra(TklCADStream& stream) override {
    if (model_) stream.AddEntity(TklFacePolygonEntity::FaceEntitiesOf(model_.get()).release(), false);
  }
  TklSurfaceModel* GetSurfaceModel() override { return model_.get(); }
  void SetSurfaceModel(std::unique_ptr<TklSurfaceModel> model) { model_ = std::move(model); }
  TqmPointRec End() const { return SnapPoint(start_.X + length_, start_.Y, start_.Z); }

 private:
  TqmPointRec start_;
  double length_;
  std::unique_ptr<TklSurfaceModel> model_;
};

inline AxisLinePart* AddAxisPart(Assemblytyp& design, const TqmPointRec& start = SnapPoint(0, 0, 0),
                                 double length = 1000.0) {
  auto part = std::make_unique<AxisLinePart>(start, length);
  AxisLinePart* added = part.get();
  design.AddPart(std::move(part));
  return added;
}

// A user's choice in a combo box: the item, then its OnChange event.
inline void ChooseItem(TklPlatformComboBox* combo, int index) {
  combo->SetItemIndex(index);
  TklPlatformEventArgs args;
  if (TklPlatformEvent handler = combo->Event("OnChange")) handler(combo, args);
}

// Types the text into the edit and presses Enter.
inline void TypeAndEnter(TklConvertEdit* edit, const std::string& text) {
  edit->SetText(text);
  TklPlatformInput::SendKey(edit, KeyReturn);
}

// What a view does on a mouse move or click: the action's modifiers hold
// the point, it becomes current and goes out in a packet with the hit.
class ActionPick {
 public:
  static void Hover(TklAction* action, const TqmPointRec& point, TklEntity* hit = nullptr) {
    TklSelectActionEntityPacket packet;
    Prepare(packet, action, point, hit);
    action->SignalPointHovered(TklSIGArgs::TakeOne(&packet));
  }
  static void Select(TklAction* action, const TqmPointRec& point) {
    TklSelectActionEntityPacket packet;
    Prepare(packet, action, point, nullptr);
    action->SignalPointSelected(TklSIGArgs::TakeOne(&packet));
  }
  static void Pick(TklAction* action, TklEntity* hit) {
    TklSelectActionEntityPacket packet;
    Prepare(packet, action, action->GetCurrentPoint(), hit);
    action->SignalEntityPicked(TklSIGArgs::TakeOne(&packet));
  }

 private:
  static void Prepare(TklSelectActionEntityPacket& packet, TklAction* action, const TqmPointRec& point, TklEntity* hit) {
    TqmPointRec held = point;
    action->ModifyTrackedPoint(nullptr, held);
    action->SetCurrentPoint(held);
    packet.SetAction(action);
    packet.SetPickPoint(held);
    packet.SetBestHit(hit);
  }
};

// Counts the signals it hears and keeps the sender and first argument.
class SnapSignalCounter : public TklEventObject {
 public:
  void Heard(TklEventObject* sender, TklSIGArgs* args) {
    ++Count;
    Sender = sender;
    First = args && args->Count() > 0 ? args->Item(0).Object() : nullptr;
  }
  void Listen(TklEventObject* source, const TklSignalKey& signal) {
    source->ConnectHandler(this, signal, TklHandler(this, TKL_OPERATION(SnapSignalCounter, Heard)));
  }
  int Count = 0;
  TklEventObject* Sender = nullptr;
  TklObject* First = nullptr;
};

// The first entity below the group, depth first, of the class.
template <class T>
T* FindEntityOf(TklEntity* root) {
  if (auto* found = dynamic_cast<T*>(root)) return found;
  auto* group = dynamic_cast<TklEntities*>(root);
  if (!group) return nullptr;
  for (int i = 0; i < group->Count(); ++i)
    if (T* found = FindEntityOf<T>(group->Items(i))) return found;
  return nullptr;
}
