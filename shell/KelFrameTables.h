#pragma once
// The rows of the frames' menus, tool bars, bindings and operations, each
// declared once: a menu item, tool button, bound operation or operation of a
// given name is the same in every frame that has it. A frame's own table
// lists its items in order and names a shared row by its name alone, or a
// run of rows that several frames show together by the run's name (lower
// case, with blanks: "zoom items"); it spells out in full only the rows it
// adds, and names the shared bindings it leaves out.
//
// Plain data: nothing here makes a window.

#include <cstdint>
#include <span>
#include <string_view>

// One line of a designed menu: its depth below the root (0 a top-level
// menu), name, caption, shortcut and help context (0 for none). A line with
// no caption is the shared item of its name.
struct TklMenuLine {
  int Depth;
  const char* Name;
  const char* Caption = nullptr;
  const char* ShortCut = "";
  int HelpContext = 0;
};

// One tool button: its name, hint, short caption (none: the hint) and
// picture (the name of one of the program's button pictures; none: the
// shared button's of the same name). A button with no hint is the shared
// button of its name. Each operation has a picture of its own, the same
// wherever a button runs it.
struct TklToolButtonLine {
  const char* Name;
  const char* Hint = nullptr;
  const char* Caption = nullptr;
  const char* Picture = nullptr;
};

// One binding of a frame's table: the operation, the update kind, the toggle
// condition (none for plain bindings) and the controls' names, separated by
// blanks.
struct TklFrameBinding {
  const char* Operation;
  std::uint8_t Kind;
  const char* Toggle;
  const char* Controls;
};

// A menu item the frames share: its name, caption, shortcut and help
// context; it stands at the depth the frame's line gives.
struct TklMenuItemRow {
  const char* Name;
  const char* Caption;
  const char* ShortCut = "";
  int HelpContext = 0;
};

// An operation the frames share: its name, the condition it asks by name
// (the frame's first, then the bound manager's) and its keyed caption.
struct TklOperationRow {
  const char* Name;
  const char* Condition;
  const char* TextKey;
  const char* Text;
};

// The shared menu item of the name; nil when no frame shares it.
const TklMenuItemRow* FindSharedMenuItem(std::string_view name);
// The shared items of the run of that name, each at its depth below the
// line that names the run; empty when no run has the name.
std::span<const TklMenuLine> SharedMenuRun(std::string_view name);
// The tool button every frame that names it shows; nil when none.
const TklToolButtonLine* FindSharedToolButton(std::string_view name);
// The shared buttons of the run of that name; empty when none.
std::span<const TklToolButtonLine> SharedToolButtonRun(std::string_view name);
// The shared operation of the name; nil when none.
const TklOperationRow* FindSharedOperation(std::string_view name);
// The operations the frames bind, each with every control that serves it in
// any frame: a frame binds those of its controls that the row names.
std::span<const TklFrameBinding> SharedBindings();
