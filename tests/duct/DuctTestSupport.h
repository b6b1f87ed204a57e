#pragma once
// What the duct suites share: the next message box answered with OK, its
// text kept, a manager's operation found by name, and the main window's
// design windows.

#include "commands/KelDesignManager.h"
#include "commands/KelOperations.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformModalDriver.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "ui/KelMessageDialog.h"

#include <memory>
#include <string>
#include <vector>

inline std::shared_ptr<std::string> NextMessageText() {
  auto text = std::make_shared<std::string>("(none shown)");
  TklPlatformModalDriver::DriveNextForm([text](TklPlatformForm& form) {
    *text = static_cast<TklMessageForm&>(form).ClipboardText();
    dynamic_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
  });
  return text;
}

// Nil when the manager has no operation of that name.
inline TklOperation* OperationNamed(TklDesignManager& manager, const std::string& name) {
  TklOperations& operations = *manager.GetOperations();
  for (int i = 0; i < operations.Count(); ++i)
    if (operations.GetOperation(i)->HasName(name)) return operations.GetOperation(i);
  return nullptr;
}

// The design windows of the main window, in window order.
inline std::vector<TMDICADChild*> DesignWindowsOf(const TMainForm& form) {
  std::vector<TMDICADChild*> windows;
  for (int i = 0; i < form.ClientArea->ChildCount(); ++i)
    if (auto* child = dynamic_cast<TMDICADChild*>(form.ClientArea->Child(i)); child && child->GetDesignPanel())
      windows.push_back(child);
  return windows;
}
