/*
 * Connects a CAD system to a panel: the panel passes on its mouse, resize and paint events, and
 * the system draws its entity lists through a draw packet, layer by layer, each under a numbered
 * draw state. Paint runs with painting_ set and a message hook installed. A wheel message
 * dispatched meanwhile sets stream bit 0, at which the walk through the entities stops, and a
 * Redraw asked for in that time is noted and issued once the paint has ended. Panel and system can
 * go in either order, as each end is told or unlinked.
 */
#include "views/KelPanelCADSystem.h"

#include "commands/KelCADOverlay.h"
#include "drawing/KelDimensionEntity.h"
#include "drawing/KelDrawPacketCADStream.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelViewSettings.h"
#include "ui/KelPanelRepainter.h"
#include "views/KelIconManager.h"

#include <typeinfo>
#include <utility>

namespace {

// The one hook slot, shared by all systems; as a local static it is constructed at its first use.
TklPanelCADSystem::MessageHook& PaintHookSlot() {
  static TklPanelCADSystem::MessageHook hook;
  return hook;
}

// Puts the previous value back however the scope ends.
class PaintHookScope {
 public:
  // SetMessageHook hands back the hook it replaces, so nested scopes unwind to the outer hook in
  // turn.
  explicit PaintHookScope(TklPanelCADSystem::MessageHook hook) : previous_(TklPanelCADSystem::SetMessageHook(hook)) {}
  ~PaintHookScope() { TklPanelCADSystem::SetMessageHook(previous_); }
  PaintHookScope(const PaintHookScope&) = delete;
  PaintHookScope& operator=(const PaintHookScope&) = delete;

 private:
  TklPanelCADSystem::MessageHook previous_;
};

// Gives the packet another replacer, or none, for the length of a scope; the former one returns
// even when drawing throws.
class PacketReplacerScope {
 public:
  PacketReplacerScope(TklEntityDrawPacket* packet, TklEntityReplacer* replacer)
      : packet_(packet), previous_(packet->Replacer()) {
    packet_->SetReplacer(replacer);
  }
  ~PacketReplacerScope() { packet_->SetReplacer(previous_); }
  PacketReplacerScope(const PacketReplacerScope&) = delete;
  PacketReplacerScope& operator=(const PacketReplacerScope&) = delete;

 private:
  TklEntityDrawPacket* packet_;
  TklEntityReplacer* previous_;
};

// Clears stream bits 0 and 2 on entry and on every way out.
class StreamBitsScope {
 public:
  explicit StreamBitsScope(TklDrawPacketCADStream& stream) : stream_(stream) { stream_.ClearDrawStateBits(); }
  ~StreamBitsScope() { stream_.ClearDrawStateBits(); }
  StreamBitsScope(const StreamBitsScope&) = delete;
  StreamBitsScope& operator=(const StreamBitsScope&) = delete;

 private:
  TklDrawPacketCADStream& stream_;
};

// Rubber bands and the overlay: a draw state of their own and stream bit 2,
// both put back afterwards.
class BandStateScope {
 public:
  BandStateScope(TklEntityDrawPacket* packet, std::uint8_t state) : packet_(packet), previous_(packet->DrawState()) {
    packet_->SetDrawState(state);
    packet_->Stream().SetDrawStateBit(2, true);
  }
  ~BandStateScope() {
    packet_->Stream().SetDrawStateBit(2, false);
    packet_->SetDrawState(previous_);
  }
  BandStateScope(const BandStateScope&) = delete;
  BandStateScope& operator=(const BandStateScope&) = delete;

 private:
  TklEntityDrawPacket* packet_;
  std::uint8_t previous_;
};

// Draws an entity as the packet's replacer wants it shown, going down through plain groups by
// recursion. A null answer from ReplaceEntity leaves the entity out, with whatever is below it.
void DrawReplacing(TklDrawPacketCADStream& stream, TklEntityDrawPacket& packet, TklEntity* entity,
                   TklObjectFilter* filter) {
  // Bit 0 is the stop signal. It is tested at each entity, so a long pass ends soon after a wheel
  // turn.
  if (stream.HasDrawState(0)) return;
  TklEntity* shown = packet.ReplaceEntity(entity);
  if (!shown) return;
  // Plain groups are walked here, so that a hide group anywhere below them
  // is drawn through the packet's replacer.
  if (shown != entity || !TklCADSystem::IsPlainGroup(entity)) {
    // A replacement, or an entity that is no plain group, is drawn whole by its own DrawFiltered;
    // this function does not visit its children.
    stream.DrawEntityFiltered(shown, filter,
                              [shown](TklCADStream& s, TklObjectFilter* f) { shown->DrawFiltered(s, f); });
    return;
  }
  // A group the filter refuses takes its whole subtree with it, even children the filter would
  // accept.
  if (filter && !filter->Accepts(entity)) return;
  auto* group = static_cast<TklEntities*>(entity);
  stream.DrawEntityFiltered(group, filter, [&stream, &packet, group](TklCADStream&, TklObjectFilter* f) {
    // A child that changes the group while drawing ends the pass.
    const int count = group->Count();
    for (int i = 0; i < count; ++i) {
      // The count is compared before each access, so index i stays within the group even if
      // drawing the previous child removed some.
      if (stream.HasDrawState(0) || group->Count() != count) return;
      if (TklEntity* child = group->Items(i)) DrawReplacing(stream, packet, child, f);
    }
  });
}

}  // namespace

// ---------------------------------------------------------------------------

TklCADPanel::TklCADPanel(TklPlatformComponent* owner) : TklMessengerPanel(owner) {}

TklCADPanel::~TklCADPanel() = default;

void TklCADPanel::PaintNow() {
  Repaint();
  if (system_) system_->PanelPainted();
}

bool TklCADPanel::HandleMouseWheel(TklShiftState shift, int delta, int x, int y) {
  // The message goes out before the wheel is handled: a paint in progress gets its stop bit first,
  // and the Redraw that follows the zoom is then noted for afterwards.
  TklPanelCADSystem::DispatchMessage(TklPanelCADSystem::kMouseWheelMessage);
  return system_ && system_->PanelMouseWheel(shift, delta, x, y);
}

void TklCADPanel::MouseDown(TklMouseButton button, TklShiftState shift, int x, int y) {
  if (system_) system_->PanelMouseDown(button, shift, x, y);
}

void TklCADPanel::MouseUp(TklMouseButton button, TklShiftState shift, int x, int y) {
  if (system_) system_->PanelMouseUp(button, shift, x, y);
}

void TklCADPanel::MouseMove(TklShiftState shift, int x, int y) {
  if (system_) system_->PanelMouseMove(shift, x, y);
}

void TklCADPanel::DoubleClick() {
  if (system_) system_->PanelDoubleClick();
}

void TklCADPanel::WidgetResized() {
  // The child controls are laid out before the system reacts, so it finds them in their new
  // places.
  AlignControls();
  if (system_) system_->PanelResized();
}

// ---------------------------------------------------------------------------

void TklPanelCADSystem::PanelResized() {
  // The hook runs last and so sees the view already resized.
  Resize();
  if (resizedHook_) resizedHook_();
}

// Without an owner the system has to delete the panel itself. The messenger is kept beside the
// panel so that ObjectDestroyed can recognise the panel's end by comparing pointers, without
// touching the panel.
TklPanelCADSystem::TklPanelCADSystem(TklPlatformComponent* owner)
    : panel_(new TklCADPanel(owner)), panelMessenger_(panel_->GetMessenger()), ownsPanel_(owner == nullptr) {
  panel_->SetSystem(this);
  Rewatch(nullptr, panelMessenger_);
}

TklPanelCADSystem::~TklPanelCADSystem() {
  if (!panel_) return;
  // Both links are cut before the delete, so that the dying panel neither forwards events to this
  // system nor reports its end to it.
  panel_->SetSystem(nullptr);
  Rewatch(panelMessenger_, nullptr);
  if (ownsPanel_) delete panel_;
}

// Once the panel's messenger goes, both pointers are cleared. IsVisible is then false, which turns
// the paint methods into no-ops and keeps the destructor from deleting the panel again.
void TklPanelCADSystem::ObjectDestroyed(TklEventObject* object) {
  if (panel_ && object == panelMessenger_) {
    panel_ = nullptr;
    panelMessenger_ = nullptr;
  }
  TklCADSystem::ObjectDestroyed(object);
}

TklPanelCADSystem::MessageHook TklPanelCADSystem::CurrentMessageHook() { return PaintHookSlot(); }

TklPanelCADSystem::MessageHook TklPanelCADSystem::SetMessageHook(MessageHook hook) {
  return std::exchange(PaintHookSlot(), hook);
}

bool TklPanelCADSystem::DispatchMessage(int message) {
  // The call is made on a copy, so a handler may replace the slot's hook while it runs.
  const MessageHook hook = PaintHookSlot();
  bool handled = false;
  if (hook) hook(message, handled);
  return handled;
}

// Only marks the running pass as stopped; handled stays false, so the message takes its normal
// course.
void TklPanelCADSystem::PaintMessageHook(int message, bool& handled) {
  handled = false;
  if (message == kMouseWheelMessage) GetDrawPacket()->Stream().SetDrawStateBit(0, true);
}

bool TklPanelCADSystem::Stopped(TklEntityDrawPacket* packet) { return packet->Stream().HasDrawState(0); }

// The state is left set afterwards: a layer relies on setting its own state before it draws, not
// on finding a neutral one.
template <class Draw>
void TklPanelCADSystem::DrawInState(TklEntityDrawPacket* packet, std::uint8_t state, Draw&& draw) {
  packet->SetDrawState(state);
  draw();
}

// With replace false the packet's replacer is taken away for this list, so entities appear as they
// are; otherwise the system's own replacer applies. A null list draws nothing.
void TklPanelCADSystem::DrawList(TklEntityDrawPacket* packet, TklEntity* list, TklObjectFilter* filter,
                                 bool replace) {
  if (!list) return;
  if (!replace) {
    PacketReplacerScope plain(packet, nullptr);
    DrawReplacing(packet->Stream(), *packet, list, filter);
    return;
  }
  PacketReplacerScope scope(packet, GetEntityReplacer());
  DrawReplacing(packet->Stream(), *packet, list, filter);
}

// Icons and their grips take states 8 and 9. They are drawn unfiltered and without replacement,
// even in a pass that has a filter.
void TklPanelCADSystem::DrawIconLayer(TklEntityDrawPacket* packet) {
  TklCADIconManager* icons = GetIconManager();
  if (!GetShowIcons() || !icons->GetIcon()) return;
  DrawInState(packet, 8, [&] { DrawList(packet, icons->GetDrawing(), nullptr, false); });
  if (IconGripsShown()) DrawInState(packet, 9, [&] { DrawList(packet, icons->GetGrips(), nullptr, false); });
}

void TklPanelCADSystem::DrawDisplayedLayer(TklEntityDrawPacket* packet, TklObjectFilter* filter) {
  // A filter passed in takes the place of the one that leaves out dimensions; the two are not
  // combined.
  DrawInState(packet, 1, [&] { DrawList(packet, GetDisplayedEntities(), filter ? filter : NoDimensionsFilter(), true); });
}

// The order sets what lies on top: extra entities in state 2, the selected ones in 3, then
// dimensions in 4 and the selected dimension in 5.
void TklPanelCADSystem::DrawSelectedLayer(TklEntityDrawPacket* packet, TklObjectFilter* filter) {
  DrawExtraLayer(packet, filter);
  DrawInState(packet, 3, [&] { DrawList(packet, GetSelectedEntities(), filter ? filter : NoDimensionsFilter(), true); });
  DrawDimensionLayer(packet);
}

void TklPanelCADSystem::DrawSelectedPlain(TklEntityDrawPacket* packet) {
  DrawInState(packet, 3, [&] { DrawList(packet, GetSelectedEntities(), NoDimensionsFilter(), false); });
}

void TklPanelCADSystem::DrawExtraLayer(TklEntityDrawPacket* packet, TklObjectFilter* filter) {
  TklEntities* extra = GetExtraEntities();
  if (!extra) return;
  // The "Not Selected" filter asks about every extra entity: the selected
  // list is looked up in an index made for this layer.
  IndexSelected();
  // The index is dropped on every way out, so that later selection changes do not meet an outdated
  // one.
  struct IndexScope {
    TklCADSystem* System;
    ~IndexScope() { System->ForgetSelectedIndex(); }
  } index{this};
  DrawInState(packet, 2, [&] { DrawList(packet, extra, filter ? filter : HighSelectableFilter(), false); });
}

// Dimensions come from the display list, in a pass of their own, because the default filters of
// the displayed and selected layers leave them out.
void TklPanelCADSystem::DrawDimensionLayer(TklEntityDrawPacket* packet) {
  if (!IsSelectionEnabled()) return;
  DrawInState(packet, 4, [&] { DrawList(packet, GetDisplayList(), DimensionFilter(), false); });
  DrawSelectedDimension(packet);
}

void TklPanelCADSystem::DrawSelectedDimension(TklEntityDrawPacket* packet) {
  if (!IsSelectionEnabled() || !DimensionGripsAllowed()) return;
  DrawInState(packet, 5, [&] { DrawList(packet, GetSelectedDimension(), nullptr, false); });
}

void TklPanelCADSystem::PanelMouseDown(TklMouseButton, TklShiftState, int, int) {}

void TklPanelCADSystem::PanelMouseUp(TklMouseButton, TklShiftState, int, int) {}

void TklPanelCADSystem::PanelMouseMove(TklShiftState, int, int) {}

// Zooms about the mouse position. Shift multiplies the factor's distance from 1, and a positive
// delta inverts the result: a factor of 1.25 with an acceleration of 4 gives 4 * 0.25 + 1 = 2, and
// 0.5 for a positive delta. A factor of zero is not inverted, which avoids the division.
bool TklPanelCADSystem::PanelMouseWheel(TklShiftState shift, int delta, int x, int y) {
  double factor = TklViewSettings::ZoomWheelFactor();
  if (shift & ShiftShift) factor = TklViewSettings::ZoomWheelAcceleration() * (factor - 1) + 1;
  if (delta > 0 && factor != 0) factor = 1 / factor;
  ZoomAtPoint(x, y, factor);
  Redraw();
  return true;
}

void TklPanelCADSystem::SelectDimension(TklDimensionEntity* dimension) {
  TklCADSystem::SelectDimension(dimension);
  // The new dimension shows highlighted without a full repaint.
  if (IsVisible() && !painting_) {
    TklEntityDrawPacket* packet = GetDrawPacket();
    // This scope clears the stop bit as well, one reason why the block must not run in the middle
    // of a paint.
    StreamBitsScope bits(packet->Stream());
    DrawSelectedLayer(packet, nullptr);
  }
}

// View, scale and hidden-line treatment are brought up to date at each fetch, so drawing code
// should fetch the packet afresh rather than keep one across a change of view.
TklEntityDrawPacket* TklPanelCADSystem::GetDrawPacket() {
  TklEntityDrawPacket* packet = TklCADSystem::GetDrawPacket();
  if (packet->View() != GetView()) packet->SetView(GetView());
  packet->SetCADScale(GetCADScale());
  // Hidden-line treatment (a welded part leaving out the generators that
  // face away) belongs to the modes that remove hidden lines.
  packet->Stream().SetHiddenLineTreatment(GetDrawOptions()->IsRemoving());
  return packet;
}

bool TklPanelCADSystem::IsVisible() const { return panel_ && panel_->IsOnForm(); }

void TklPanelCADSystem::Paint() {
  // A paint that arrives during a paint is dropped, without being noted for later.
  if (painting_) return;
  // This paint fulfils a repaint still waiting for the panel, which would otherwise draw the same
  // picture twice.
  if (panel_ && TklPanelRepainter::Current()) TklPanelRepainter::Current()->RemovePending(panel_);
  {
    PaintHookScope hook(MessageHook(this, TKL_OPERATION(TklPanelCADSystem, PaintMessageHook)));
    painting_ = true;
    // Cleared before drawing starts, so that only requests made during this paint lead to another.
    redrawRequested_ = false;
    struct PaintingFlag {
      bool& Flag;
      ~PaintingFlag() { Flag = false; }
    } flag{painting_};
    TklCADSystem::Paint();
  }
  // A repaint asked for meanwhile (a wheel turn that stopped this one)
  // follows it and draws the whole picture.
  if (std::exchange(redrawRequested_, false)) Redraw();
}

// Does not draw by itself: the request goes to the current repainter, and without one, or without
// a panel, nothing happens.
void TklPanelCADSystem::Redraw() {
  if (painting_) {
    redrawRequested_ = true;
    return;
  }
  if (panel_ && TklPanelRepainter::Current()) TklPanelRepainter::Current()->RequestRepaint(panel_);
}

// Runs the call with the packet in the given band state, and not at all while the panel is off its
// form. Drawing and erasing pass the same number, 6 for rubber bands and 7 for the overlay, so
// both work under equal packet settings.
template <class Call>
void TklPanelCADSystem::DrawInBandState(std::uint8_t state, Call&& call) {
  if (!IsVisible()) return;
  TklEntityDrawPacket* packet = GetDrawPacket();
  BandStateScope scope(packet, state);
  call(packet);
}

void TklPanelCADSystem::EraseRubberBands() {
  DrawInBandState(6, [this](TklEntityDrawPacket* packet) { OwnActionSet()->EraseRubberBand(packet); });
}

void TklPanelCADSystem::DrawRubberBands() {
  DrawInBandState(6, [this](TklEntityDrawPacket* packet) { OwnActionSet()->DrawRubberBand(packet); });
}

void TklPanelCADSystem::DrawOverlay() {
  if (TklCADOverlay* overlay = GetOverlay()) {
    DrawInBandState(7, [overlay](TklEntityDrawPacket* packet) { overlay->DrawOverlay(packet); });
  }
}

void TklPanelCADSystem::EraseOverlay() {
  if (TklCADOverlay* overlay = GetOverlay()) {
    DrawInBandState(7, [overlay](TklEntityDrawPacket* packet) { overlay->EraseOverlay(packet); });
  }
}

// Draws from the bottom layer up. The stop bit is tested between layers, since one set during a
// layer must also keep the later ones, bands and overlay included, from starting.
void TklPanelCADSystem::DrawLayersAndBands(TklEntityDrawPacket* packet, TklObjectFilter* filter) {
  DrawDisplayedLayer(packet, filter);
  if (!Stopped(packet)) DrawSelectedLayer(packet, filter);
  if (!Stopped(packet)) DrawIconLayer(packet);
  if (!Stopped(packet)) DrawRubberBands();
  if (!Stopped(packet)) DrawOverlay();
}

void TklPanelCADSystem::PaintAll() {
  if (!IsVisible()) return;
  RebuildCombinedList();
  TklEntityDrawPacket* packet = GetDrawPacket();
  // Clears a stop left from an earlier pass, which would otherwise end this one at its first
  // entity.
  StreamBitsScope bits(packet->Stream());
  DrawLayersAndBands(packet, nullptr);
}

void TklPanelCADSystem::PaintEntities(TklObjectFilter* filter) {
  if (!IsVisible()) return;
  TklEntityDrawPacket* packet = GetDrawPacket();
  StreamBitsScope bits(packet->Stream());
  // The picture is drawn over what is already there, so bands and overlay are taken off first and
  // put back on top by DrawLayersAndBands.
  EraseRubberBands();
  EraseOverlay();
  DrawLayersAndBands(packet, filter);
}

// Draws into a packet the caller has prepared: view, scale and stream bits are used as they come.
// Rubber bands and overlay are left out, and the combined list is not rebuilt here.
void TklPanelCADSystem::PaintInto(TklEntityDrawPacket* packet) {
  if (!IsVisible() || !packet) return;
  DrawDisplayedLayer(packet, nullptr);
  DrawSelectedLayer(packet, nullptr);
  DrawIconLayer(packet);
}
