#pragma once
// A developer aid: lists the help contexts of menus as source lines and
// constants, help topic headings, and the controls that no operation (or no
// handler at all) serves. Reached from debugging menu handlers.
//
// Windowed: reads platform menus and controls.

#include <string>

class TklOperationComponents;
class TklPlatformComponent;
class TklPlatformMainMenu;
class TklPlatformMenuItem;
class TklStream;

class TklHelpDebug {
 public:
  // The prefix, then the caption without blanks, "&", "*", "-" and ".".
  static std::string MakeHelpIdentifier(const std::string& prefix, const std::string& caption);
  static void WriteMenuItemHelpContexts(TklStream& stream, TklPlatformMenuItem& item, const std::string& path);
  static void WriteMainMenuHelpContexts(TklStream& stream, TklPlatformMainMenu& menu);
  static void WriteMenuItemHelpConstants(TklStream& stream, TklPlatformMenuItem& item, const std::string& value,
                                         const std::string& path);
  static void WriteMainMenuHelpConstants(TklStream& stream, TklPlatformMainMenu& menu, const std::string& value);
  // "<b>", the caption without "&" and "*", "</b> - ".
  static std::string MakeHelpTopicHeading(const std::string& caption);
  static void WriteMenuHelpTopics(TklStream& stream, TklPlatformMenuItem& item);
  static void WriteMainMenuHelpTopics(TklStream& stream, TklPlatformMainMenu& menu);
  // Visible menu items and tool buttons without a click event that no
  // component of the collection has bound.
  static void ListUnboundControls(TklStream& stream, TklPlatformComponent& form,
                                  const TklOperationComponents& components);
  static void ListControlsWithoutHandler(TklStream& stream, TklPlatformComponent& form);
  // Menu item captions, check-box texts and label texts that are not empty.
  static void ListControlCaptions(TklStream& stream, TklPlatformComponent& form);
};
