#pragma once
// The CAD system on the screen: a CAD panel that forwards its paint, resize,
// mouse and wheel events to the system, and the paint of one frame in fixed
// layers, each in its own draw state of the colour packet:
//
//   1 displayed entities, 2 extra entities, 3 selected entities,
//   4 dimensions of the display list, 5 the selected dimension,
//   6 rubber bands of the actions, 7 the overlay of the second object,
//   8 icons, 9 icon grips.
//
// The displayed and selected layers draw every hide group through the entity
// replacer, so a group shows its hidden-line result once there is one. Rubber
// bands and the overlay are drawn in the XOR pen mode with stream bit 2 set,
// so drawing them again erases them.
//
// A long paint can be abandoned: while a paint runs, the system is the
// message hook in force, and a mouse-wheel message offered to it (the panel
// does so for every wheel turn) sets stop bit 0 of the draw packet's stream.
// Groups stop drawing their children while the bit is set; the wheel turn
// still zooms and asks for a repaint, which starts afresh. Every step that
// changes state for a paint (message hook, replacer, draw state, stream
// bits) puts it back also when drawing raises.
//
// Main thread only; paints do not nest.

#include "drawing/KelDrawPacket.h"
#include "foundation/KelBoundOperation.h"
#include "platform/KelPlatformEvents.h"
#include "ui/KelMessengerForm.h"
#include "views/KelCADSystem.h"

#include <cstdint>
#include <functional>
#include <utility>

class TklPanelCADSystem;

class TklCADPanel : public TklMessengerPanel {
 public:
  explicit TklCADPanel(TklPlatformComponent* owner);
  ~TklCADPanel() override;

  TklPanelCADSystem* System() const { return system_; }
  void SetSystem(TklPanelCADSystem* system) { system_ = system; }

  // The panel's background, then the system's PanelPainted.
  void PaintNow() override;
  // Offered to the paint message hook first, then the system's wheel zoom.
  bool HandleMouseWheel(TklShiftState shift, int delta, int x, int y) override;
  void MouseDown(TklMouseButton button, TklShiftState shift, int x, int y);
  void MouseUp(TklMouseButton button, TklShiftState shift, int x, int y);
  void MouseMove(TklShiftState shift, int x, int y);
  void DoubleClick();

 protected:
  // The system's Resize in place of the panel's own resize event.
  void WidgetResized() override;

 private:
  TklPanelCADSystem* system_ = nullptr;
};

class TklPanelCADSystem : public TklCADSystem {
 public:
  // The message a wheel turn sends.
  static constexpr int kMouseWheelMessage = 522;
  // (message, handled): the application's hook for the messages it sees.
  using MessageHook = TklBoundOperation<void(int message, bool& handled)>;

  // The panel is made with the owner, which frees it; without an owner the
  // system frees it.
  explicit TklPanelCADSystem(TklPlatformComponent* owner);
  ~TklPanelCADSystem() override;

  // None once the panel has gone.
  TklCADPanel* Panel() const { return panel_; }

  // The message hook in force while a paint runs; none otherwise.
  static MessageHook CurrentMessageHook();
  // Installs a hook and answers the one it replaces.
  static MessageHook SetMessageHook(MessageHook hook);
  // Offers the message to the hook in force; true when it handled it.
  static bool DispatchMessage(int message);

  // Run after each resize of the panel, once the view has taken the new
  // size; none stops it.
  void SetResizedHook(std::function<void()> hook) { resizedHook_ = std::move(hook); }
  void PanelResized();

  virtual void PanelPainted() { Paint(); }
  virtual void PaintMessageHook(int message, bool& handled);
  virtual void DrawIconLayer(TklEntityDrawPacket* packet);
  virtual void DrawDisplayedLayer(TklEntityDrawPacket* packet, TklObjectFilter* filter);
  virtual void DrawSelectedLayer(TklEntityDrawPacket* packet, TklObjectFilter* filter);
  virtual void DrawSelectedPlain(TklEntityDrawPacket* packet);
  virtual void DrawExtraLayer(TklEntityDrawPacket* packet, TklObjectFilter* filter);
  virtual void DrawDimensionLayer(TklEntityDrawPacket* packet);
  virtual void DrawSelectedDimension(TklEntityDrawPacket* packet);
  virtual void PanelMouseDown(TklMouseButton button, TklShiftState shift, int x, int y);
  virtual void PanelMouseUp(TklMouseButton button, TklShiftState shift, int x, int y);
  virtual void PanelMouseMove(TklShiftState shift, int x, int y);
  // Zooms about the pointer by "Zoom Wheel Factor", accelerated with Shift
  // by "Zoom Wheel Acceleration", inverted for a turn away from the user.
  virtual bool PanelMouseWheel(TklShiftState shift, int delta, int x, int y);
  virtual void PanelDoubleClick() {}

  void SelectDimension(TklDimensionEntity* dimension) override;
  // The packet follows the system's view and CAD scale.
  TklEntityDrawPacket* GetDrawPacket() override;
  // The panel lies on a form.
  bool IsVisible() const override;
  void Paint() override;
  // Asks the panel repainter for a repaint of the panel; during a paint,
  // the repaint follows the paint.
  void Redraw() override;
  void EraseRubberBands() override;
  void DrawRubberBands() override;
  void DrawOverlay() override;
  void EraseOverlay() override;
  void PaintAll() override;
  void PaintEntities(TklObjectFilter* filter) override;
  void PaintInto(TklEntityDrawPacket* packet) override;
  bool IsPainting() const { return painting_; }
  void ObjectDestroyed(TklEventObject* object) override;

 protected:
  // Draws the list with the filter; through the entity replacer when asked.
  void DrawList(TklEntityDrawPacket* packet, TklEntity* list, TklObjectFilter* filter, bool replace);

 private:
  template <class Draw>
  void DrawInState(TklEntityDrawPacket* packet, std::uint8_t state, Draw&& draw);
  // The call draws with the draw state and stream bit 2 of bands and overlay.
  template <class Call>
  void DrawInBandState(std::uint8_t state, Call&& call);
  // The entity layers, then bands and overlay, each unless the paint stopped.
  void DrawLayersAndBands(TklEntityDrawPacket* packet, TklObjectFilter* filter);
  static bool Stopped(TklEntityDrawPacket* packet);

  TklCADPanel* panel_;
  // Watched: it goes with the panel.
  TklEventObject* panelMessenger_;
  bool ownsPanel_;
  bool painting_ = false;
  bool redrawRequested_ = false;
  std::function<void()> resizedHook_;
};
