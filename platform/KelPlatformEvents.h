#pragma once
// The events of platform components. Every event is a bound operation that
// takes the sender and one argument record, so that an event can be read,
// replaced and cleared by name (the translators disarm a control by the names
// of its events) and a handler found again by identity.

#include "foundation/KelBoundOperation.h"

#include <cstdint>
#include <string_view>
#include <vector>

class TklPlatformComponent;

// What a form does when it closes.
enum class TklCloseAction : std::uint8_t { None = 0, Hide = 1, Free = 2, Minimize = 3 };

// Shift state bits of key and mouse events.
using TklShiftState = std::uint8_t;
constexpr TklShiftState ShiftShift = 1;
constexpr TklShiftState ShiftAlt = 2;
constexpr TklShiftState ShiftCtrl = 4;

// The mouse button of a mouse event.
enum class TklMouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

// The arguments of one event; each event reads and writes the fields it is
// documented with and leaves the others alone.
struct TklPlatformEventArgs {
  TklCloseAction Action = TklCloseAction::Hide;  // OnClose
  bool CanClose = true;                          // OnCloseQuery
  int Key = 0;  // OnKeyDown: a virtual key, OnKeyPress: a character; 0 marks it handled
  TklShiftState Shift = 0;                       // OnKeyDown, OnMouseDown
  TklMouseButton Button = TklMouseButton::Left;  // OnMouseDown
  int X = 0;                                     // OnMouseDown: client point
  int Y = 0;                                     // OnMouseDown
  int NewSize = 0;                               // OnCanResize: the size asked for
  bool Accept = true;                            // OnCanResize: false refuses it
};

using TklPlatformEvent = TklBoundOperation<void(TklPlatformComponent* sender, TklPlatformEventArgs& args)>;

// The events a component class publishes, in the order it declares them.
class TklPlatformEvents {
 public:
  void Declare(const char* name);
  bool Has(std::string_view name) const;
  // An event the class does not publish reads as unassigned; setting it
  // answers false and changes nothing.
  TklPlatformEvent Get(std::string_view name) const;
  bool Set(std::string_view name, TklPlatformEvent handler);
  bool Clear(std::string_view name) { return Set(name, {}); }
  std::vector<const char*> Names() const;
  // Calls the handler when one is assigned; an exception reaches the caller.
  void Fire(std::string_view name, TklPlatformComponent* sender, TklPlatformEventArgs& args) const;

 private:
  struct Slot {
    const char* Name;
    TklPlatformEvent Handler;
  };
  const Slot* Find(std::string_view name) const;
  std::vector<Slot> slots_;
};
