/*
 * Checks what the manager loads at start-up and which wording the texts and forms then show.
 * StartupTest points the program folder at a temporary one, writes three language files there and
 * has them listed; most of its tests then set the language name and call StartUp, which acts on
 * that setting. The last test needs no such folder, so it uses the plain TranslationTest and
 * compares the static functions of TklBaseText with the manager.
 */
#include "TranslationFixture.h"

#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "ui/KelTranslationManager.h"

#include <filesystem>
#include <memory>

namespace {

TklTranslationManager& Manager() { return *TklTranslationManager::Instance(); }

// Two languages beside the "program": the one listed first translates Yes
// as "Ja".
class StartupTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    WriteFile(folder_.Path() / "a.lgu",
              LanguageFileText("Deutsch", {"YES_DLG_TXT = 'Ja'", "TSampleOptionsForm.OKButton.Caption = 'Gut'"}));
    // The same language name as a.lgu but another wording, so the text shown tells which of the
    // two files was loaded.
    WriteFile(folder_.Path() / "b.lgu", LanguageFileText("Deutsch", {"YES_DLG_TXT = 'Jawohl'"}));
    WriteFile(folder_.Path() / "c.lgu", LanguageFileText("Francais", {"YES_DLG_TXT = 'Oui'"}));
    // The program folder is shared state: its old path is kept for TearDown, and the new one must
    // be set before FindLanguageFiles looks for the files.
    programFolder_ = TklFileGlobals::ProgramFolder()->Path();
    TklFileGlobals::ProgramFolder()->SetPath(folder_.Path().string());
    Manager().FindLanguageFiles();
  }
  void TearDown() override {
    TklFileGlobals::ProgramFolder()->SetPath(programFolder_);
    TranslationTest::TearDown();
  }
  static void ChooseLanguage(const std::string& name) { TklTranslationManager::LanguageNameSetting()->SetValue(name); }

  std::string programFolder_;
};

}  // namespace

TEST_F(StartupTest, LoadsTheFirstFileOfTheChosenName) {
  // Both Deutsch files count: the listing goes by file, not by name.
  ASSERT_EQ(Manager().LanguageCount(), 3);
  ChooseLanguage("Deutsch");
  ASSERT_TRUE(Manager().StartUp());
  EXPECT_EQ(Manager().CurrentLanguageFileName(), (folder_.Path() / "a.lgu").string());
  EXPECT_EQ(Wording("YES_DLG_TXT"), "Ja");
}

TEST_F(StartupTest, SwitchOrSettingLoadsNothingButListsAll) {
  for (bool bySwitch : {true, false}) {
    if (bySwitch) TklSwitches::SetParameters({"-nolanguage"});
    else TklTranslationManager::NoLanguageSetting()->SetValue(true);
    ChooseLanguage("Deutsch");
    // Loading nothing on purpose is a success, unlike a named language that cannot be loaded.
    EXPECT_TRUE(Manager().StartUp()) << bySwitch;
    EXPECT_EQ(Manager().LanguageCount(), 3) << bySwitch;
    EXPECT_EQ(Manager().CurrentLanguage(), nullptr) << bySwitch;
    EXPECT_EQ(Wording("YES_DLG_TXT"), "Yes") << bySwitch;
    // Both are reset after each pass, so the second pass runs without the switch and tests the
    // setting alone.
    TklSwitches::SetParameters({});
    TklTranslationManager::NoLanguageSetting()->SetValue(false);
  }
}

// A language the setting names that cannot be loaded says why: no file for
// it, its file (named after it) refused when listed, or its file gone since.
// The texts stay the program's own and the setting keeps the name.
TEST_F(StartupTest, ALanguageThatCannotBeLoadedSaysWhyAndKeepsTheTextsAndTheSetting) {
  const std::string damaged = (folder_.Path() / "Klingon.lgu").string();
  WriteFile(damaged, "not a language file\r\n");
  Manager().FindLanguageFiles();
  // Still 3: the damaged file is not counted, yet StartUp below must give the reason it was
  // refused.
  ASSERT_EQ(Manager().LanguageCount(), 3);
  const std::string gone = (folder_.Path() / "c.lgu").string();
  const struct {
    const char* language;
    std::string reason;
  } cases[] = {
      {"Vulcan", "No language file for \"Vulcan\" was found in the program's folder."},
      {"Klingon", "\"" + damaged + "\" is not a language file."},
      {"Francais", "Cannot open \"" + gone + "\"."},
  };
  // Removed only after the listing, so Francais is still a known language and the failure comes
  // from opening its file.
  std::filesystem::remove(gone);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ChooseLanguage(c.language);
    const TklResult<> started = Manager().StartUp();
    ASSERT_FALSE(started);
    EXPECT_EQ(started.Reason().Text(), c.reason);
    EXPECT_EQ(Manager().CurrentLanguage(), nullptr);
    EXPECT_EQ(Wording("YES_DLG_TXT"), "Yes");
    EXPECT_EQ(TklTranslationManager::LanguageNameSetting()->Value(), c.language);
  }
  // No language named: nothing to load, nothing to tell.
  ChooseLanguage("");
  EXPECT_TRUE(Manager().StartUp());
}

TEST_F(StartupTest, ShowAsNativeKeepsKeyedTextsEnglishButFormsTranslated) {
  ChooseLanguage("Deutsch");
  ASSERT_TRUE(Manager().StartUp());
  // The flag changes what GetText returns, not what is stored: the translation stays "Ja", and
  // turning the flag off shows it again without another load.
  TklGBLUtility::ShowAsNative()->SetValue(true);
  EXPECT_EQ(Wording("YES_DLG_TXT"), "Yes");
  EXPECT_EQ(TklBaseText::FindText("YES_DLG_TXT")->GetTranslatedText(), "Ja");
  // Created while the flag is on, the form still takes "Gut" from a.lgu.
  std::unique_ptr<TSampleOptionsForm> form(TklMessengerForm::Create<TSampleOptionsForm>(nullptr));
  EXPECT_EQ(form->OKButton->Caption(), "Gut");
  TklGBLUtility::ShowAsNative()->SetValue(false);
  EXPECT_EQ(Wording("YES_DLG_TXT"), "Ja");
}

TEST_F(StartupTest, ApplyingNoLanguageKeepsTheTexts) {
  ASSERT_TRUE(Manager().SelectLanguageByName("Francais"));
  EXPECT_EQ(TklTranslationManager::LanguageNameSetting()->Value(), "Francais");
  // Null clears the current language and the name in the setting, but the texts keep the
  // translations already loaded, so YES_DLG_TXT still reads "Oui".
  EXPECT_TRUE(Manager().ApplyLanguage(nullptr));
  EXPECT_EQ(Manager().CurrentLanguage(), nullptr);
  EXPECT_EQ(TklTranslationManager::LanguageNameSetting()->Value(), "");
  EXPECT_EQ(Wording("YES_DLG_TXT"), "Oui");
}

TEST_F(TranslationTest, TextClassFunctionsForwardToTheManager) {
  EXPECT_EQ(TklBaseText::Translation(), TklTranslationManager::Instance());
  EXPECT_EQ(TklBaseText::AllTextCount(), Manager().AllTextCount());
  // Strictly greater, because the total also holds component texts such as the one looked up next.
  EXPECT_GT(TklBaseText::AllTextCount(), TklBaseText::GlobalTextCount());
  // This key exists only if the gathering built the form with `full` true, since NeverBox is left
  // out otherwise.
  const TklBaseText* text = TklBaseText::FindTextSorted("TSampleOptionsForm.NeverBox.Caption");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(TklBaseText::FindText("TSampleOptionsForm.NeverBox.Caption"), text);
  const auto* component = dynamic_cast<const TklComponentText*>(text);
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->PropertyName(), "Caption");
  EXPECT_EQ(component->OwnerDialog(), Manager().FindDialogForClass(typeid(TSampleOptionsForm)));
  EXPECT_EQ(TklBaseText::FindTextSorted("NO SUCH KEY"), nullptr);
  // N sorts before O, and the result is checked as exactly -1, not just as negative.
  EXPECT_EQ(TklBaseText::CompareKeys(TklBaseText::FindText("NO_DLG_TXT"), TklBaseText::FindText("OK_DLG_TXT")), -1);
  const auto file = folder_.Path() / "Forward.lgu";
  WriteFile(file, LanguageFileText("Forward", {"NO_DLG_TXT = 'Nee'"}));
  // On success the result carries the name from the file's Language line, and the texts are
  // already translated.
  const TklResult<std::string> name = TklBaseText::LoadLanguageFile(file.string());
  ASSERT_TRUE(name) << name.Reason().Text();
  EXPECT_EQ(name.Value(), "Forward");
  EXPECT_EQ(Wording("NO_DLG_TXT"), "Nee");
}
