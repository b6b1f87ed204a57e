#pragma once
// What the translation tests share: a designed test form and frame,
// registered once, language files written from lines, and a fixture that
// leaves no translation, language or setting behind.

#include "common/ModuleEnvironment.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "ui/KelMessengerForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Built in design order; `full` false leaves out the last components.
class TSampleOptionsForm : public TklMessengerForm {
 public:
  explicit TSampleOptionsForm(TklPlatformComponent* owner, bool full = true);
  void OKClick(TklPlatformComponent*, TklPlatformEventArgs&) { ++Clicks; }
  int Clicks = 0;
  TklPlatformButton* OKButton = nullptr;
  TklPlatformLabel* PickLabel = nullptr;
  TklPlatformCheckBox* NeverBox = nullptr;
};

class TUnitsFrame : public TklMessengerFrame {
 public:
  explicit TUnitsFrame(TklPlatformComponent* owner);
  TklPlatformRadioButton* MetricButton = nullptr;
};

// Registers the test classes with the manager once and gathers the texts.
void RegisterTestClasses();

// The banner, the language line and the body lines, CR LF ended.
std::string LanguageFileText(const std::string& name, const std::vector<std::string>& body);
void WriteFile(const std::filesystem::path& path, const std::string& content);
std::string ReadFile(const std::filesystem::path& path);

class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The wording the key's text shows now.
  static std::string Wording(const std::string& key);
  TemporaryFolder folder_;
};
