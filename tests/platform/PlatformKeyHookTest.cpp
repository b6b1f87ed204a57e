#include "PlatformEnvironment.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformKeyHook.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTextControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PlatformKeyHook, SeesEachKeyOnceAndWhatItTakesGoesNoFurther) {
  std::vector<int> seen;
  TklPlatformKeyHook::Install([&seen](int key, TklShiftState) {
    seen.push_back(key);
    return key == KeyEscape;
  });
  TklPlatformForm form(nullptr);
  auto* edit = new TklPlatformEdit(&form);
  edit->SetParent(&form);
  TklPlatformModalDriver::DriveNextForm([edit](TklPlatformForm& shown) {
    shown.SetActiveControl(edit);
    EXPECT_EQ(shown.ActiveControl(), edit);
    // Escape is taken, so the form is not cancelled by it.
    shown.SendKey(KeyEscape);
    // F5 is not taken: it travels from the edit up to the form, seen once.
    shown.SendKey(KeyF1 + 4);
    shown.SetModalResult(ModalResultOk);
  });
  EXPECT_EQ(form.ShowModal(), ModalResultOk);
  TklPlatformKeyHook::Remove();
  EXPECT_FALSE(TklPlatformKeyHook::IsInstalled());
  EXPECT_EQ(seen, (std::vector<int>{KeyEscape, KeyF1 + 4}));
  // Without the hook nothing more is seen.
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& shown) { shown.SendKey(KeyEscape); });
  EXPECT_EQ(form.ShowModal(), ModalResultCancel);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(PlatformKeyHook, AHookThatRemovesItselfFinishesItsCallAndSeesNoMoreKeys) {
  std::vector<int> seen;
  bool installedAfterRemove = true;
  // The captured name lives in the hook itself: the call reads it after the
  // removal.
  TklPlatformKeyHook::Install(
      [&seen, &installedAfterRemove, name = std::string(64, 'h')](int key, TklShiftState) {
        TklPlatformKeyHook::Remove();
        installedAfterRemove = TklPlatformKeyHook::IsInstalled();
        seen.push_back(key);
        seen.push_back(static_cast<int>(name.size()));
        return true;
      });
  TklPlatformForm form(nullptr);
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& shown) {
    shown.SendKey(KeyF1 + 4);
    // Not taken any more: Escape cancels the form.
    shown.SendKey(KeyEscape);
  });
  EXPECT_EQ(form.ShowModal(), ModalResultCancel);
  EXPECT_FALSE(installedAfterRemove);
  EXPECT_FALSE(TklPlatformKeyHook::IsInstalled());
  EXPECT_EQ(seen, (std::vector<int>{KeyF1 + 4, 64}));
}
