#pragma once
// The caption of the Options dialog's tab that a menu item opens; the
// dialog is cancelled. "(not shown)" when the item shows no dialog.

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPageControl.h"
#include "shell/options/KelOptionsForm.h"

#include <memory>
#include <string>

inline std::string OpenedOptionsPage(TklPlatformMenuItem* item) {
  auto caption = std::make_shared<std::string>("(not shown)");
  TklPlatformModalDriver::DriveNextForm([caption](TklPlatformForm& form) {
    auto& options = dynamic_cast<TOptionsForm&>(form);
    *caption = options.ActiveSheet()->Caption();
    options.CancelButton->Click();
  });
  item->Click();
  TklPlatformModalDriver::Clear();
  return *caption;
}
