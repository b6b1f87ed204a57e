#pragma once
// The Special menu of the duct windows: one item for each creator the
// special library registers (the special shapes, the DXF import, "Import
// Spiral Chute"), in the order they were registered, then, after a
// separator, the other entries of those creators that no start entry runs:
// the standalone bend and the ellipse in their wizards and the asymmetric
// oval's arc polygon of two circles.
//
// Windowed: the menu items. Main thread only.

class TklCommandGroup;
class TklPlatformMenuItem;

class TklSpecialCommands {
 public:
  // Notes where the special library's creators begin in the registry; runs
  // before the first of them registers.
  static void BeginModule();
  // Lists the creators registered since, makes the other entries and gives
  // the duct frame its Special menu filler.
  static void StartModule();
  static void StopModule();

  // The special library's creators (the registry owns them) and the other
  // entries (owned).
  static const TklCommandGroup& Creators();
  static const TklCommandGroup& OtherEntries();
  // Both groups' items into the menu.
  static void FillMenu(TklPlatformMenuItem* special);
};
