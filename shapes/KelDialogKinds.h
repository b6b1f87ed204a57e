#pragma once
// The kind tables of parametric fields: each kind of element field (a
// quantity of one duct part) and of relative field (a quantity of a pair of
// parts) has a name, which the definition file uses, and a keyed label,
// which dimensions show. Kinds with an empty name cannot be named in a file.

#include <string>

class TklText;

class TklDialogKinds {
 public:
  static constexpr int kElementKindCount = 105;
  static constexpr int kRelativeKindCount = 29;

  // The table's name; empty outside the table.
  static std::string ElementName(int kind);
  static std::string RelativeName(int kind);
  // The label's current wording; the name before start-up.
  static std::string ElementLabel(int kind);
  static std::string RelativeLabel(int kind);
  // The kind whose name, without outer blanks, is the name without outer
  // blanks; -1 for an unknown or empty name.
  static int FindElementKind(const std::string& name);
  static int FindRelativeKind(const std::string& name);

  // Module start-up: the labels' keyed texts.
  static void StartModule();
  static void StopModule();
};
