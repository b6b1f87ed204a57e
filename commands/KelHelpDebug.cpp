/*
 * Writes text listings derived from a form's menus and controls: help context assignments, help
 * constants, topic headings, and lists of controls without a click event or of captions. The menu
 * writers recurse from the root's items downwards, while the control lists walk the ownership tree
 * of the form. Context and constant listings take their identifiers from the same helper, so for
 * the same item and path the names agree.
 */
#include "commands/KelHelpDebug.h"

#include "commands/KelOperations.h"
#include "foundation/KelStream.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformToolButton.h"

#include <functional>

namespace {

// Works byte by byte and keeps the order. The callers drop ASCII characters only, so multi-byte
// UTF-8 letters in a caption come through whole.
std::string WithoutCharacters(const std::string& text, const std::string& dropped) {
  std::string kept;
  for (char c : text) {
    if (dropped.find(c) == std::string::npos) kept += c;
  }
  return kept;
}

// Every component the form owns, depth first in creation order.
void VisitOwnedComponents(TklPlatformComponent& owner, const std::function<void(TklPlatformComponent&)>& visit) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TklPlatformComponent* component = owner.Component(i);
    visit(*component);
    VisitOwnedComponents(*component, visit);
  }
}

// Menu items that are leaves and tool buttons, visible, no separators, with
// no click event.
bool IsUnservedControl(TklPlatformComponent& component) {
  if (auto* item = dynamic_cast<TklPlatformMenuItem*>(&component)) {
    return item->Visible() && !item->IsSeparator() && item->Count() == 0 && !item->OnClick();
  }
  if (auto* button = dynamic_cast<TklPlatformToolButton*>(&component)) {
    return button->Visible() && !button->IsSeparator() && !button->OnClick();
  }
  return false;
}

void ListUnserved(TklStream& stream, TklPlatformComponent& form, const std::string& title,
                  const TklOperationComponents* components) {
  stream.NewLine();
  stream.WriteLine("Start: " + title);
  VisitOwnedComponents(form, [&](TklPlatformComponent& component) {
    if (!IsUnservedControl(component)) return;
    // This is where the two lists part: with a table, a control bound to an operation is left out;
    // with null, it is listed as long as it has no click event.
    if (components && components->FindByControl(&component)) return;
    stream.WriteLine("  " + component.Name() + " : " + component.ClassName());
  });
  stream.WriteLine("End: " + title);
}

// The given path, or for a leaf without one its parent's caption and "Menu",
// then the item's caption.
std::string HelpIdentifierOf(const TklPlatformMenuItem& item, const std::string& path) {
  std::string itemPath = path;
  if (itemPath.empty() && item.Count() == 0 && item.Parent()) {
    // A leaf "&Open..." below "&File" gets the path "FileMenu" and ends up as "hlp_FileMenuOpen".
    // An item with children and no path uses its own caption alone, so "&File" gives "hlp_File".
    itemPath = TklHelpDebug::MakeHelpIdentifier("", item.Parent()->Caption()) + "Menu";
  }
  return TklHelpDebug::MakeHelpIdentifier("hlp_", itemPath + item.Caption());
}

}  // namespace

// Only the caption is cleaned, the prefix stays as given: "hlp_" with "Save &As..." gives
// "hlp_SaveAs". Captions that differ only in the dropped characters produce the same identifier.
std::string TklHelpDebug::MakeHelpIdentifier(const std::string& prefix, const std::string& caption) {
  return prefix + WithoutCharacters(caption, " &*-.");
}

// The path applies to this item alone. Sub-items are called with an empty one, so a leaf further
// down is named after its direct parent and not after the whole chain of menus.
void TklHelpDebug::WriteMenuItemHelpContexts(TklStream& stream, TklPlatformMenuItem& item, const std::string& path) {
  if (item.IsSeparator()) {
    stream.WriteLine("// break.");
    return;
  }
  stream.WriteLine(item.Name() + ".HelpContext := " + HelpIdentifierOf(item, path) + ";");
  // Leaving here for a leaf keeps the indentation and the closing blank line to items that have a
  // submenu.
  if (item.Count() == 0) return;
  stream.Indent();
  for (int i = 0; i < item.Count(); ++i) WriteMenuItemHelpContexts(stream, *item.Item(i), "");
  stream.Outdent();
  stream.NewLine();
}

void TklHelpDebug::WriteMainMenuHelpContexts(TklStream& stream, TklPlatformMainMenu& menu) {
  stream.NewLine();
  stream.Indent();
  // The root is just the container of the top-level menus, so the listing starts with its
  // children.
  TklPlatformMenuItem* root = menu.Items();
  for (int i = 0; i < root->Count(); ++i) WriteMenuItemHelpContexts(stream, *root->Item(i), "");
  stream.Outdent();
}

// Parent first, then children, in the order WriteMenuItemHelpContexts uses but without
// indentation. The same value text is written for the item and everything below it.
void TklHelpDebug::WriteMenuItemHelpConstants(TklStream& stream, TklPlatformMenuItem& item, const std::string& value,
                                              const std::string& path) {
  if (item.IsSeparator()) {
    stream.WriteLine("// break.");
    return;
  }
  stream.WriteLine(HelpIdentifierOf(item, path) + " = " + value + ";");
  for (int i = 0; i < item.Count(); ++i) WriteMenuItemHelpConstants(stream, *item.Item(i), value, "");
}

void TklHelpDebug::WriteMainMenuHelpConstants(TklStream& stream, TklPlatformMainMenu& menu, const std::string& value) {
  stream.NewLine();
  TklPlatformMenuItem* root = menu.Items();
  for (int i = 0; i < root->Count(); ++i) WriteMenuItemHelpConstants(stream, *root->Item(i), value, "");
}

// Spaces, dots and hyphens stay, as this is text to be read and not an identifier: "Save &As..."
// becomes a bold "Save As..." followed by a dash.
std::string TklHelpDebug::MakeHelpTopicHeading(const std::string& caption) {
  return "<b>" + WithoutCharacters(caption, "&*") + "</b> - ";
}

// Covers one level only; deeper submenus get their own section from WriteMainMenuHelpTopics. The
// caption in brackets is written unchanged, including an ampersand.
void TklHelpDebug::WriteMenuHelpTopics(TklStream& stream, TklPlatformMenuItem& item) {
  stream.WriteLine("[" + item.Caption() + "]");
  for (int i = 0; i < item.Count(); ++i) stream.WriteLine(MakeHelpTopicHeading(item.Item(i)->Caption()));
  stream.NewLine();
}

void TklHelpDebug::WriteMainMenuHelpTopics(TklStream& stream, TklPlatformMainMenu& menu) {
  // A std::function is used because the lambda calls itself through the captured variable. Leaves
  // get no section, and a submenu's section comes before those nested in it: "File" containing
  // "Recent" gives File, then Recent.
  std::function<void(TklPlatformMenuItem&)> walk = [&](TklPlatformMenuItem& item) {
    for (int i = 0; i < item.Count(); ++i) {
      TklPlatformMenuItem& sub = *item.Item(i);
      if (sub.Count() == 0) continue;
      WriteMenuHelpTopics(stream, sub);
      walk(sub);
    }
  };
  walk(*menu.Items());
}

void TklHelpDebug::ListUnboundControls(TklStream& stream, TklPlatformComponent& form,
                                       const TklOperationComponents& components) {
  ListUnserved(stream, form, "Unused Components", &components);
}

void TklHelpDebug::ListControlsWithoutHandler(TklStream& stream, TklPlatformComponent& form) {
  ListUnserved(stream, form, "Unassigned Components", nullptr);
}

void TklHelpDebug::ListControlCaptions(TklStream& stream, TklPlatformComponent& form) {
  stream.WriteLine("Start: Components");
  VisitOwnedComponents(form, [&](TklPlatformComponent& component) {
    // Visibility and click events play no part here, so hidden controls and items with submenus
    // are listed too. Captions are written unchanged, and empty ones are skipped.
    const bool shows = dynamic_cast<TklPlatformMenuItem*>(&component) ||
                       dynamic_cast<TklPlatformCheckBox*>(&component) || dynamic_cast<TklPlatformLabel*>(&component);
    if (!shows) return;
    const std::string caption = component.Caption();
    if (!caption.empty()) stream.WriteLine(caption);
  });
  stream.WriteLine("End: Components");
}
