// A language file written with every text of the program translated reads
// back into exactly those translations, and is written again byte for byte:
// each text the program registers has a key of its own.

#include "common/ModuleEnvironment.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformPageControl.h"
#include "shell/options/KelOptionsForm.h"
#include "ui/KelTranslateComponent.h"
#include "ui/KelTranslationManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A translation no design text has, told apart per text.
std::string Changed(std::size_t index, const std::string& native) {
  return "~" + std::to_string(index) + " " + native;
}

}  // namespace

class LanguageRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = TklTranslationManager::Instance();
    ASSERT_NE(manager_, nullptr);
    manager_->GatherAllTexts();
    manager_->SortAll();
  }
  void TearDown() override {
    for (std::size_t i = 0; i < manager_->AllTextCount(); ++i) manager_->AllTextAt(i)->SetTranslatedText("");
    manager_->ClearLanguages();
    manager_->SetCurrentLanguage(nullptr);
  }
  TklTranslationManager* manager_ = nullptr;
  TemporaryFolder folder_;
};

TEST_F(LanguageRoundTrip, NoTwoTextsOfTheProgramShareAKey) {
  std::map<std::string, int> uses;
  for (std::size_t i = 0; i < manager_->AllTextCount(); ++i) ++uses[manager_->AllTextAt(i)->GetKey()];
  std::string shared;
  for (const auto& [key, count] : uses)
    if (count > 1) shared += key + " (" + std::to_string(count) + ") ";
  EXPECT_EQ(shared, "");
  EXPECT_GT(uses.size(), 1000u) << "every registered window's texts are gathered";
}

TEST_F(LanguageRoundTrip, EveryTextChangedIsReadBackAsItselfAndWrittenAgainUnchanged) {
  const std::size_t count = manager_->AllTextCount();
  // Empty design texts are written but never read back, so they stay out.
  std::vector<std::string> expected(count);
  for (std::size_t i = 0; i < count; ++i) {
    TklBaseText* text = manager_->AllTextAt(i);
    if (text->GetNativeText().empty()) continue;
    expected[i] = Changed(i, text->GetNativeText());
    text->SetTranslatedText(expected[i]);
  }
  const auto first = folder_.Path() / "Every.lgu";
  ASSERT_TRUE(manager_->SaveLanguageAs(first.string(), "Every"));

  for (std::size_t i = 0; i < count; ++i) manager_->AllTextAt(i)->SetTranslatedText("");
  const TklResult<> loaded = manager_->LoadLanguage(first.string());
  ASSERT_TRUE(loaded) << loaded.Reason().Text();
  for (std::size_t i = 0; i < count; ++i) {
    const TklBaseText* text = manager_->AllTextAt(i);
    if (expected[i].empty()) continue;
    EXPECT_EQ(text->GetTranslatedText(), expected[i]) << text->GetKey();
  }

  const auto second = folder_.Path() / "Again.lgu";
  ASSERT_TRUE(manager_->SaveLanguageAs(second.string(), "Every"));
  EXPECT_EQ(ReadBytes(second), ReadBytes(first));
}

// The Options dialog is titled by its own text and each of its tabs by the
// tab's, however many tabs it has.
TEST_F(LanguageRoundTrip, TheOptionsDialogAndEachOfItsTabsShowTheirOwnTranslation) {
  TklTranslateDialog* entry = manager_->FindDialogForClass(typeid(TOptionsForm));
  ASSERT_NE(entry, nullptr);
  const TklBaseText* title = manager_->FindTextSorted("TOptionsForm.Caption");
  ASSERT_NE(title, nullptr);
  const std::string nativeTitle = title->GetNativeText();
  for (std::size_t i = 0; i < manager_->AllTextCount(); ++i) {
    TklBaseText* text = manager_->AllTextAt(i);
    text->SetTranslatedText("<" + text->GetKey() + ">");
  }
  auto* form = dynamic_cast<TOptionsForm*>(entry->GetTranslatedInstance());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Caption(), "<TOptionsForm.Caption>");
  TklPlatformPageControl* pages = form->OptionsPageControl;
  ASSERT_EQ(pages->PageCount(), 10);
  std::map<std::string, int> captions;
  for (int i = 0; i < pages->PageCount(); ++i) {
    const std::string caption = pages->Page(i)->Caption();
    EXPECT_EQ(caption, "<TOptionsForm." + pages->Page(i)->Name() + ".Caption>");
    ++captions[caption];
  }
  EXPECT_EQ(captions.size(), 10u) << "each tab has a key of its own";
}
