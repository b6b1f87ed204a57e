#pragma once
// What the duct suites share: the next message box answered with OK, its
// text kept.

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelMessageDialog.h"

#include <memory>
#include <string>

inline std::shared_ptr<std::string> NextMessageText() {
  auto text = std::make_shared<std::string>("(none shown)");
  TklPlatformModalDriver::DriveNextForm([text](TklPlatformForm& form) {
    *text = static_cast<TklMessageForm&>(form).ClipboardText();
    dynamic_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
  });
  return text;
}
