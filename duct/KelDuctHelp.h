#pragma once
// The help context numbers of the duct window's menu items: each item asks
// the help for the topic of its number (F1 over the item), and a tool
// button bound to the same operation takes the item's number. The numbers
// belong to the help pages shipped with the program: a number here has its
// topic in the pages' topic map.

class TklPlatformComponent;

class TklDuctHelp {
 public:
  struct Entry {
    const char* Name;  // the menu item's component name
    int Context;
  };
  // Writes the numbers into the frame's items that have them.
  static void SetHelpContexts(const TklPlatformComponent& frame);
};
