/*
 * Checks the startup dialog that picks the language and the length unit and can switch itself off.
 * Some tests create the form directly, inspect it and hand it back with ReleaseForm. Others queue
 * a hook and call ShowUnlessDisabled, which runs the hook on the shown dialog and returns after it
 * has closed. The choices land in global settings and in the shared translation manager, so the
 * fixture puts the settings back around a test.
 */
#include "TranslationFixture.h"
#include "UiEnvironment.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelUnit.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformFontMetrics.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelStartupOptionsForm.h"
#include "ui/KelTranslationManager.h"

#include <QWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

// The don't-show flag and the length unit are global and outlive a form, so both are reset before
// and after a test. Otherwise a ticked box in one test would keep the dialog from showing in the
// next.
class StartupOptionsTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    TStartupOptionsForm::DontShowSetting()->SetValue(false);
    TklUnits::GlobalLengthUnit()->SetValue(TklUnits::MillimetreUnit());
  }
  void TearDown() override {
    TStartupOptionsForm::DontShowSetting()->SetValue(false);
    TklUnits::GlobalLengthUnit()->SetValue(TklUnits::MillimetreUnit());
    // Drops hooks that never ran. TheTickedBoxTurnsTheDialogOff leaves one queued on purpose, and
    // it would otherwise act on the first form of a later test.
    TklPlatformModalDriver::Clear();
    RunEventLoopOnce();
    // The base goes last, mirroring SetUp, so the steps above still run with its set-up in place.
    TranslationTest::TearDown();
  }
  static TklTranslationManager& Manager() { return *TklTranslationManager::Instance(); }
  // Two languages, Dansk and Deutsch, in the test folder.
  void AddTwoLanguages() {
    // The two files give DEFAULT_STR different wordings, so a test can tell from the text which
    // file was loaded.
    WriteFile(folder_.Path() / "Dansk.lgu", LanguageFileText("Dansk", {"DEFAULT_STR = 'Engelsk'"}));
    WriteFile(folder_.Path() / "Deutsch.lgu", LanguageFileText("Deutsch", {"DEFAULT_STR = 'Englisch'"}));
    Manager().FindLanguageFilesIn(folder_.Path().string());
    // An ASSERT in a helper leaves only the helper; the calling test is marked as failed but goes
    // on.
    ASSERT_EQ(Manager().LanguageCount(), 2);
  }
};

TEST_F(StartupOptionsTest, WithoutLanguagesOnlyTheDefaultIsListedAndSelected) {
  // The manager is shared, so languages found earlier are dropped to leave just the default entry.
  Manager().ClearLanguages();
  auto* form = TklMessengerForm::Create<TStartupOptionsForm>(nullptr);
  EXPECT_EQ(form->Caption(), std::string("Arclume Pro") + " - " + "Startup Options");
  ASSERT_EQ(form->LanguageComboBox->Count(), 1);
  EXPECT_EQ(form->LanguageComboBox->Item(0), "English (Default)");
  EXPECT_EQ(form->LanguageComboBox->ItemIndex(), 0);
  // The default entry stands for no language file, hence a null language at index 0.
  EXPECT_EQ(form->LanguageOfEntry(0), nullptr);
  // Every length unit, the setting's selected.
  TklMeasurement* length = TklUnits::LengthMeasurement();
  ASSERT_EQ(form->LengthUnitComboBox->Count(), length->UnitCount());
  for (int i = 0; i < length->UnitCount(); ++i) {
    EXPECT_EQ(form->LengthUnitComboBox->Item(i), length->Unit(i)->Name());
    EXPECT_EQ(form->UnitOfEntry(i), length->Unit(i));
  }
  // The combo box keeps the order of the measurement's units, so a unit's index there is also its
  // entry here.
  EXPECT_EQ(form->LengthUnitComboBox->ItemIndex(), length->IndexOfUnit(TklUnits::MillimetreUnit()));
  EXPECT_FALSE(form->DontShowCheckBox->Checked());
  // No title-bar buttons.
  EXPECT_FALSE(form->Widget()->windowFlags() & Qt::WindowCloseButtonHint);
  TklMessengerForm::ReleaseForm(form);
}

TEST_F(StartupOptionsTest, TheChoicesApplyHoweverItCloses) {
  AddTwoLanguages();
  TklMeasurement* length = TklUnits::LengthMeasurement();
  const int inch = length->IndexOfUnit(TklUnits::InchUnit());
  // Guards the index before it is used for a selection in the hooks below.
  ASSERT_GE(inch, 0);
  struct CloseCase {
    const char* Name;
    std::function<void(TStartupOptionsForm&)> Close;
  };
  // The third case returns from its hook with the dialog still open. ShowUnlessDisabled is
  // expected to come back all the same, with the choices applied.
  const CloseCase cases[] = {
      {"ok", [](TStartupOptionsForm& f) { f.OKButton->Click(); }},
      {"title bar", [](TStartupOptionsForm& f) { f.Widget()->close(); }},
      {"left open", [](TStartupOptionsForm&) {}},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Language and unit start from the defaults in each round, so a result left by the round
    // before cannot pass for a new one.
    Manager().SetCurrentLanguage(nullptr);
    TklUnits::GlobalLengthUnit()->SetValue(TklUnits::MillimetreUnit());
    // Capturing by reference works because the hook runs inside ShowUnlessDisabled below, while c
    // and inch are still alive.
    TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
      auto& dialog = dynamic_cast<TStartupOptionsForm&>(form);
      // Three entries: the default at 0, Dansk at 1 and Deutsch at 2. A failing ASSERT here leaves
      // only the hook, not the test.
      ASSERT_EQ(dialog.LanguageComboBox->Count(), 3);
      EXPECT_EQ(dialog.LanguageComboBox->Item(2), "Deutsch");
      dialog.LanguageComboBox->SetItemIndex(2);
      dialog.LengthUnitComboBox->SetItemIndex(inch);
      c.Close(dialog);
    });
    TStartupOptionsForm::ShowUnlessDisabled();
    // Four effects are checked: the unit setting, the current language, its stored name, and a
    // text that really comes from the Deutsch file.
    EXPECT_EQ(TklUnits::GlobalLengthUnit()->Value(), TklUnits::InchUnit());
    EXPECT_EQ(Manager().CurrentLanguageName(), "Deutsch");
    EXPECT_EQ(TklTranslationManager::LanguageNameSetting()->Value(), "Deutsch");
    EXPECT_EQ(Wording("DEFAULT_STR"), "Englisch");
  }
  // The default entry forgets the language; the texts stay loaded.
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TStartupOptionsForm&>(form);
    // Opens on Deutsch because the last round above left it as the current language.
    EXPECT_EQ(dialog.LanguageComboBox->ItemIndex(), 2);
    dialog.LanguageComboBox->SetItemIndex(0);
    dialog.OKButton->Click();
  });
  TStartupOptionsForm::ShowUnlessDisabled();
  EXPECT_EQ(Manager().CurrentLanguage(), nullptr);
  EXPECT_EQ(TklTranslationManager::LanguageNameSetting()->Value(), "");
}

TEST_F(StartupOptionsTest, ALanguageThatFailsToLoadChangesNothing) {
  AddTwoLanguages();
  // Deleted after the search, so Dansk is still listed but its file can no longer be opened.
  std::filesystem::remove(folder_.Path() / "Dansk.lgu");
  // A starting text that cannot match, so a message that never appears fails the last check and
  // says so.
  std::string message = "(none shown)";
  TklPlatformModalDriver::DriveNextForm([&message](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TStartupOptionsForm&>(form);
    dialog.LanguageComboBox->SetItemIndex(1);
    // The reason is the next message, shown as the dialog closes.
    TklPlatformModalDriver::DriveNextForm([&message](TklPlatformForm& shown) {
      message = dynamic_cast<TklMessageForm&>(shown).ClipboardText();
      shown.SendKey(KeyEscape);
    });
    // Clicked only after the inner hook is queued, because the message comes up while this click
    // is closing the dialog.
    dialog.OKButton->Click();
  });
  TStartupOptionsForm::ShowUnlessDisabled();
  EXPECT_EQ(Manager().CurrentLanguage(), nullptr);
  EXPECT_EQ(TklTranslationManager::LanguageNameSetting()->Value(), "");
  EXPECT_THAT(message, ::testing::HasSubstr("Cannot open \"" + (folder_.Path() / "Dansk.lgu").string() + "\"."));
}

TEST_F(StartupOptionsTest, TheTickedBoxTurnsTheDialogOff) {
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TStartupOptionsForm&>(form);
    // SetUp stored false, so one toggle makes it true.
    dialog.DontShowCheckBox->Toggle();
    // Stored at once, before the dialog closes.
    EXPECT_TRUE(TStartupOptionsForm::DontShowSetting()->Value());
    dialog.OKButton->Click();
  });
  TStartupOptionsForm::ShowUnlessDisabled();
  EXPECT_TRUE(TStartupOptionsForm::DontShowSetting()->Value());
  // No hook left means the dialog really was shown this once, which gives the count of 1 below its
  // meaning.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  // Not shown again: the next hook stays queued.
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) { form.Close(); });
  TStartupOptionsForm::ShowUnlessDisabled();
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 1);
  // The box shows the setting.
  auto* form = TklMessengerForm::Create<TStartupOptionsForm>(nullptr);
  // A form created directly ignores the setting that stops ShowUnlessDisabled, so the box can
  // still be inspected.
  EXPECT_TRUE(form->DontShowCheckBox->Checked());
  TklMessengerForm::ReleaseForm(form);
}

TEST_F(StartupOptionsTest, IsWideEnoughForItsCaptionInABoldTitleAndForItsControls) {
  auto* form = TklMessengerForm::Create<TStartupOptionsForm>(nullptr);
  ASSERT_EQ(form->Caption(), "Arclume Pro - Startup Options");
  // Title bars often write in bold; beside the text sit the window's icon
  // and up to three buttons, some 20 pixels each.
  TklFont title = form->Font();
  // Bold is set on a local copy; the form keeps its own font.
  title.Bold = true;
  const int captionWidth = TklPlatformFontMetrics(title).TextWidth(form->Caption());
  // The allowance is 4 * 20 = 80 pixels: one icon and three buttons.
  EXPECT_GE(form->ClientWidth(), captionWidth + 4 * 20);
  // Every control inside the dialog, the check box wide enough for its text
  // beside its box.
  for (TklPlatformControl* control : std::initializer_list<TklPlatformControl*>{
           form->LanguageLabel, form->LanguageComboBox, form->DesignUnitsLabel, form->LengthUnitComboBox,
           form->DontShowCheckBox, form->OKButton}) {
    // The control's name is added to the failure text, since the loop gives no other hint which
    // one is out of place.
    EXPECT_GE(control->Left(), 0) << control->Name();
    EXPECT_LE(control->Left() + control->Width(), form->ClientWidth()) << control->Name();
  }
  const int checkText = TklPlatformFontMetrics(form->DontShowCheckBox->Font()).TextWidth(form->DontShowCheckBox->Caption());
  EXPECT_GE(form->DontShowCheckBox->Width(), checkText + 20);
  // The OK button in the middle.
  EXPECT_NEAR(form->OKButton->Left() + form->OKButton->Width() / 2.0, form->ClientWidth() / 2.0, 1);
  TklMessengerForm::ReleaseForm(form);
}
