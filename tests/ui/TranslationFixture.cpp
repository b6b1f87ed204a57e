/*
 * Supplies the designed form and frame, the language file helpers and the cleanup that the
 * translation tests build on. SetUp registers both classes and gathers their texts in the one
 * shared manager, whose state outlasts a test. TearDown therefore undoes translations, languages,
 * settings and switches one by one.
 */
#include "TranslationFixture.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformContainers.h"
#include "ui/KelTranslationManager.h"

#include <fstream>
#include <iterator>

TSampleOptionsForm::TSampleOptionsForm(TklPlatformComponent* owner, bool full) : TklMessengerForm(owner) {
  SetCaption("Startup Options");
  OKButton = new TklPlatformButton(this);
  OKButton->SetName("OKButton");
  OKButton->SetParent(this);
  OKButton->SetCaption("OK");
  OKButton->SetHint("Keep these options");
  OKButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TSampleOptionsForm, OKClick)));
  // A named panel with an unnamed label: the label's path is the panel's.
  auto* panel = new TklPlatformPanel(this);
  panel->SetName("TopPanel");
  panel->SetParent(this);
  PickLabel = new TklPlatformLabel(panel);
  PickLabel->SetParent(panel);
  PickLabel->SetCaption("Pick a language");
  // With `full` false the form ends here and NeverBox stays null.
  if (!full) return;
  NeverBox = new TklPlatformCheckBox(this);
  NeverBox->SetName("NeverBox");
  NeverBox->SetParent(this);
  NeverBox->SetCaption("Do not show again");
}

TUnitsFrame::TUnitsFrame(TklPlatformComponent* owner) : TklMessengerFrame(owner) {
  MetricButton = new TklPlatformRadioButton(this);
  MetricButton->SetName("MetricButton");
  MetricButton->SetParent(this);
  MetricButton->SetCaption("Metric");
}

void RegisterTestClasses() {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  // The form's entry stands for both classes: they are registered together, so later SetUp calls
  // skip the pair.
  if (!manager->FindDialogForClass(typeid(TSampleOptionsForm))) {
    manager->RegisterFormClass<TSampleOptionsForm>();
    manager->RegisterFrameClass<TUnitsFrame>();
  }
  // Gathering comes before sorting, so that the sorted lookups cover the gathered texts.
  manager->GatherAllTexts();
  manager->SortAll();
}

std::string LanguageFileText(const std::string& name, const std::vector<std::string>& body) {
  std::string text;
  for (const std::string& line : TklTranslationManager::BannerLines()) text += line + "\r\n";
  // The name goes between the quotes as it is, without escaping: Forward gives Language =
  // 'Forward'.
  text += "Language = '" + name + "'\r\n";
  for (const std::string& line : body) text += line + "\r\n";
  return text;
}

void WriteFile(const std::filesystem::path& path, const std::string& content) {
  // Binary mode keeps the CR LF ends byte for byte.
  std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void TranslationTest::SetUp() { RegisterTestClasses(); }

void TranslationTest::TearDown() {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  for (std::size_t i = 0; i < manager->AllTextCount(); ++i) manager->AllTextAt(i)->SetTranslatedText("");
  manager->ClearLanguages();
  manager->SetCurrentLanguage(nullptr);
  TklTranslationManager::NoLanguageSetting()->SetValue(false);
  TklGBLUtility::ShowAsNative()->SetValue(false);
  TklSwitches::SetParameters({});
}

std::string TranslationTest::Wording(const std::string& key) {
  TklBaseText* text = TklBaseText::FindText(key);
  // An unknown key ABC gives "<no text ABC>", so a failed comparison shows the key instead of
  // dereferencing null.
  return text ? text->GetText() : "<no text " + key + ">";
}
