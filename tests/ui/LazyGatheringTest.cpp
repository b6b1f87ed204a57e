// Start-up makes no registered form: a form's texts are gathered when a
// language file is read or written, or when the first form of its class is
// made, and what is written is the same as when every form is gathered first.

#include "TranslationFixture.h"
#include "UiEnvironment.h"

#include "foundation/KelText.h"
#include "ui/KelTranslateComponent.h"
#include "ui/KelTranslationManager.h"

#include <memory>
#include <string>

namespace {

// Counts the instances made of each class, so a test sees which were made.
template <int Number>
class TCountedForm : public TklMessengerForm {
 public:
  explicit TCountedForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
    ++Made;
    SetCaption("Counted " + std::to_string(Number));
    Button = new TklPlatformButton(this);
    Button->SetName("GoButton");
    Button->SetParent(this);
    Button->SetCaption("Go " + std::to_string(Number));
  }
  static inline int Made = 0;
  TklPlatformButton* Button = nullptr;
};

}  // namespace

// A manager of the test's own, so every run starts with no class gathered;
// it shares the program's global texts and translators.
class LazyGatheringTest : public TranslationTest {
 protected:
  // The untranslated forms the entries were gathered from go first.
  void TearDown() override {
    RunEventLoopOnce();
    TranslationTest::TearDown();
  }
  std::string Key(const TklTranslateDialog* entry, const std::string& rest) { return entry->GetPath() + rest; }
  TklTranslationManager manager_;
};

TEST_F(LazyGatheringTest, StartUpMakesNoFormAndAFormMadeLaterGathersItsOwnClassOnly) {
  TklTranslateDialog* first = manager_.RegisterFormClass<TCountedForm<1>>();
  TklTranslateDialog* second = manager_.RegisterFormClass<TCountedForm<2>>();
  const int madeFirst = TCountedForm<1>::Made;
  const int madeSecond = TCountedForm<2>::Made;
  ASSERT_TRUE(manager_.StartUp());
  EXPECT_EQ(TCountedForm<1>::Made, madeFirst);
  EXPECT_EQ(TCountedForm<2>::Made, madeSecond);
  EXPECT_FALSE(first->Built());

  // What Create does once the form has built its components.
  std::unique_ptr<TCountedForm<1>> form(TklMessengerForm::CreateUntranslated<TCountedForm<1>>());
  manager_.TranslateComponent(form.get());
  // The form itself and the untranslated one its entry is gathered from.
  EXPECT_EQ(TCountedForm<1>::Made, madeFirst + 2);
  EXPECT_TRUE(first->Built());
  ASSERT_EQ(first->ChildCount(), 1);
  EXPECT_EQ(first->ChildAt(0)->GetPath(), Key(first, ".GoButton"));
  EXPECT_EQ(TCountedForm<2>::Made, madeSecond);
  EXPECT_FALSE(second->Built());
  manager_.TranslateComponent(form.get());
  EXPECT_EQ(TCountedForm<1>::Made, madeFirst + 2) << "an entry is gathered once";

  // Asking for the texts gathers the rest.
  const TklBaseText* go = manager_.FindTextSorted(Key(second, ".GoButton.Caption"));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetNativeText(), "Go 2");
  EXPECT_EQ(TCountedForm<2>::Made, madeSecond + 1);
  EXPECT_TRUE(second->Built());
  EXPECT_EQ(manager_.FindTextSorted("YES_DLG_TXT"), TklBaseText::FindTextSorted("YES_DLG_TXT"));
}

TEST_F(LazyGatheringTest, AFileWrittenRightAfterStartUpIsTheOneWrittenAfterGatheringEverything) {
  TklTranslateDialog* entry = manager_.RegisterFormClass<TCountedForm<3>>();
  manager_.RegisterFormClass<TCountedForm<4>>();
  const int made = TCountedForm<3>::Made;
  ASSERT_TRUE(manager_.StartUp());
  EXPECT_EQ(TCountedForm<3>::Made, made);
  const auto lazy = folder_.Path() / "Lazy.lgu";
  ASSERT_TRUE(manager_.SaveLanguageAs(lazy.string(), "Same"));
  EXPECT_EQ(TCountedForm<3>::Made, made + 1);
  const std::string written = ReadFile(lazy);
  EXPECT_NE(written.find("\r\n" + Key(entry, ".GoButton.Caption") + " = 'Go 3'\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\n" + Key(entry, ".Caption") + " = 'Counted 3'\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nYES_DLG_TXT = 'Yes'\r\n"), std::string::npos);

  manager_.GatherAllTexts();
  manager_.SortAll();
  const auto eager = folder_.Path() / "Eager.lgu";
  ASSERT_TRUE(manager_.SaveLanguageAs(eager.string(), "Same"));
  EXPECT_EQ(ReadFile(eager), written);
}

TEST_F(LazyGatheringTest, ReadingALanguageFileGathersEveryFormBeforeAnyTextChanges) {
  TklTranslateDialog* entry = manager_.RegisterFormClass<TCountedForm<5>>();
  const int made = TCountedForm<5>::Made;
  ASSERT_TRUE(manager_.StartUp());
  // A file that cannot be read gathers nothing.
  const auto wrong = folder_.Path() / "Wrong.lgu";
  WriteFile(wrong, "not a language file\r\n");
  EXPECT_FALSE(manager_.LoadLanguage(wrong.string()));
  EXPECT_FALSE(entry->Built());
  EXPECT_EQ(TCountedForm<5>::Made, made);

  const auto file = folder_.Path() / "Fuenf.lgu";
  WriteFile(file, LanguageFileText("Fuenf", {Key(entry, ".GoButton.Caption") + " = 'Los'"}));
  ASSERT_TRUE(manager_.LoadLanguage(file.string()));
  EXPECT_TRUE(entry->Built());
  EXPECT_EQ(TCountedForm<5>::Made, made + 1);
  std::unique_ptr<TCountedForm<5>> form(TklMessengerForm::CreateUntranslated<TCountedForm<5>>());
  manager_.TranslateComponent(form.get());
  EXPECT_EQ(form->Button->Caption(), "Los");
  EXPECT_EQ(form->Caption(), "Counted 5");
}
