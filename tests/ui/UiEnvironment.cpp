/*
 * Gives the shared offscreen environment the library's start function and suite name.
 */
#include "UiEnvironment.h"

#include "ui/KelUiLibrary.h"

namespace {
char uiSuiteName[] = "ui_tests";
}  // namespace

TklUiEnvironment::TklUiEnvironment() : TklOffscreenEnvironment(&TklUiLibrary::Start, uiSuiteName, false) {}
