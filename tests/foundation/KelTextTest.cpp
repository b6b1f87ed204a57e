/*
 * Checks how texts are created, found by key and translated before, during and after the run of
 * the text layer. The fixture stops the suite's foundation and starts two small module lists
 * instead: one that creates early, untranslatable texts and announces the pointers holding them,
 * and one that starts the layer. Starting the layer points the announced variables at translatable
 * texts, and stopping it puts the early ones back. A test therefore has to start the lists in that
 * order and create its own texts on the intended side of the layer's start.
 */
#include "foundation/KelFoundationLibrary.h"
#include "foundation/KelStartup.h"
#include "foundation/KelText.h"
#include "foundation/KelTextLayer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// The early foundation texts and the translatable keys that replace them.
struct Replacement {
  // The key the early module announces its pointer under, which the layer uses to choose the
  // replacement.
  const char* EarlyKey;
  const char* Default;
  // The key the replacement is registered under, and so the one to look up when translating it.
  const char* LayerKey;
};

// The order matters: earlyTexts uses the same indexes, and one test relies on index 2 being
// "True".
constexpr std::array<Replacement, 7> kReplacements{{
    {"DefaultNONAME_STR", "NONAME", "NONAME_LANG_STR"},
    {"FALSE_BOOLEAN", "False", "FALSE_LANG_STR"},
    {"TRUE_BOOLEAN", "True", "TRUE_LANG_STR"},
    {"VECTOR_SEPARATOR_STR", ",", "VECTOR_SEPARATOR_LANG_STR"},
    {"STANDARD_2D_FORMAT", "<X>, <Y>", "STANDARD_2D_LANG_FORMAT"},
    {"STANDARD_3D_FORMAT", "<X>, <Y>, <Z>", "STANDARD_3D_LANG_FORMAT"},
    {"UNSUPPORTED_PRERELEASE_FEATURE_STR",
     "This feature is unsupported in the pre-release version. Contact the program vendor for more information.",
     "UNSUPPORTED_PRERELEASE_FEATURE_LANG_STR"},
}};

// Texts of a module started before the text layer, held the way modules hold them.
std::array<TklText*, kReplacements.size()> earlyTexts{};
// Announced like the others but without a counterpart in the layer, so it keeps its early text
// after the layer starts.
TklText* unitsFileText = nullptr;

void StartEarlyModule() {
  for (std::size_t i = 0; i < kReplacements.size(); ++i) {
    earlyTexts[i] = CurrentTextClass::CreateText(kReplacements[i].EarlyKey, kReplacements[i].Default);
    // The address of the pointer is passed, not the text, so that the layer can redirect what the
    // module holds.
    TklTextLayer::AddReplaceable(kReplacements[i].EarlyKey, &earlyTexts[i]);
  }
  unitsFileText = CurrentTextClass::CreateText("CANNOT_OPEN_UNITS_FILE_STR", "Cannot open units file");
  TklTextLayer::AddReplaceable("CANNOT_OPEN_UNITS_FILE_STR", &unitsFileText);
}

constexpr TklModule kBeforeLayer[] = {{"KelText", &TklTextLayer::Initialize, nullptr},
                                      {"early", &StartEarlyModule, nullptr}};
constexpr TklModule kLayer[] = {{"KelTextLayer", &TklTextLayer::Start, &TklTextLayer::Stop}};

// Read through a callback at the time a text is asked for, so a test can switch it between two
// GetText calls.
bool showAsNative = false;
bool ReadShowAsNative() { return showAsNative; }

// Early texts are not TklBaseText objects, so the cast yields null and the marker stands in for a
// key. A null pointer gives the same marker.
std::string KeyOf(const TklText* text) {
  auto* translatable = dynamic_cast<const TklBaseText*>(text);
  return translatable ? translatable->GetKey() : std::string("(return text)");
}

// Starts its own module lists in place of the suite's foundation, so that
// texts can be created before and after the layer starts.
class KelTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The suite's foundation is already running with its layer. Without this stop no test could
    // create a text before the layer.
    TklModuleStartup::StopAll();
    TklBaseText::BindShowAsNative(&ReadShowAsNative);
    showAsNative = false;
  }
  void TearDown() override {
    // The binding is removed and the test's lists are stopped before the full foundation comes
    // back for the other tests.
    TklBaseText::BindShowAsNative(nullptr);
    TklModuleStartup::StopAll();
    TklFoundationLibrary::Start();
  }
  static void StartBeforeLayer() { TklModuleStartup::StartLibrary("texts-before", kBeforeLayer); }
  static void StartLayer() { TklModuleStartup::StartLibrary("texts-layer", kLayer); }
};

TEST_F(KelTextTest, BeforeTheLayerEveryRegistrationIsADefaultThatNothingTranslates) {
  StartBeforeLayer();
  // With no layer running, a repeated key is not looked up: each call makes its own text with its
  // own default, and the global count stays 0.
  TklText* first = CurrentTextClass::CreateText("POINT_STR", "Point");
  TklText* second = CurrentTextClass::CreateText("POINT_STR", "Dot");
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GetText(), "Point");
  EXPECT_EQ(second->GetText(), "Dot");
  EXPECT_EQ(TklBaseText::GlobalTextCount(), 0u);

  StartLayer();
  showAsNative = true;
  // This key was never announced, so starting the layer neither registers it nor touches the
  // pointers already handed out.
  EXPECT_FALSE(TklGlobalText::Exists("POINT_STR"));
  EXPECT_EQ(first->GetText(), "Point");
  EXPECT_EQ(unitsFileText->GetText(), "Cannot open units file");
  EXPECT_EQ(KeyOf(unitsFileText), "(return text)");
}

TEST_F(KelTextTest, AModuleReadsTheCurrentWordingOfItsKeyEachTime) {
  StartBeforeLayer();
  StartLayer();
  TklText* text = CurrentTextClass::CreateText("RADIUS_STR", "Radius");
  EXPECT_EQ(text->GetText(), "Radius");
  // The lookup reaches the same object the module holds, so the module sees the new wording
  // without fetching its pointer again.
  TklGlobalText::Find("RADIUS_STR")->SetTranslatedText("Halbmesser");
  EXPECT_EQ(text->GetText(), "Halbmesser");
  // An empty translation is no translation.
  TklGlobalText::Find("RADIUS_STR")->SetTranslatedText("");
  EXPECT_EQ(text->GetText(), "Radius");
}

TEST_F(KelTextTest, AKeyRegisteredByTwoModulesIsOneTextWithTheFirstDefault) {
  StartBeforeLayer();
  StartLayer();
  // The layer registers texts of its own when it starts, so the count is compared with this value
  // and not with zero. The new text is appended, which puts it at this index.
  const std::size_t before = TklBaseText::GlobalTextCount();
  TklText* first = CurrentTextClass::CreateText("OBJECT_STR", "Object");
  TklText* second = CurrentTextClass::CreateText("OBJECT_STR", "Thing");
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->GetText(), "Object");
  EXPECT_EQ(TklBaseText::GlobalTextCount(), before + 1);
  EXPECT_EQ(TklBaseText::GlobalTextAt(before), first);
}

TEST_F(KelTextTest, ShowAsNativeGivesTheDefaultWhileTheTranslationStaysAvailable) {
  StartBeforeLayer();
  StartLayer();
  // The cast holds only because the layer is running; before that, the same call gives a text that
  // is no TklBaseText.
  auto* text = static_cast<TklBaseText*>(CurrentTextClass::CreateText("WIDTH_STR", "Width"));
  text->SetTranslatedText("Breite");
  showAsNative = true;
  EXPECT_EQ(text->GetText(), "Width");
  EXPECT_EQ(text->GetTranslatedText(), "Breite");
  showAsNative = false;
  EXPECT_EQ(text->GetText(), "Breite");
}

TEST_F(KelTextTest, TheLayerPutsTranslatableTextsInPlaceOfTheEarlyFoundationTexts) {
  StartBeforeLayer();
  for (std::size_t i = 0; i < kReplacements.size(); ++i) EXPECT_EQ(KeyOf(earlyTexts[i]), "(return text)");
  // Kept to prove that stopping restores the very same object, not just an equal text.
  TklText* const untranslatable = earlyTexts[2];

  StartLayer();
  for (std::size_t i = 0; i < kReplacements.size(); ++i) {
    SCOPED_TRACE(kReplacements[i].EarlyKey);
    EXPECT_EQ(KeyOf(earlyTexts[i]), kReplacements[i].LayerKey);
    EXPECT_EQ(earlyTexts[i]->GetText(), kReplacements[i].Default);
    // Translating through the layer's key must show through the module's own pointer, which proves
    // that both lead to one text.
    TklGlobalText::Find(kReplacements[i].LayerKey)->SetTranslatedText("translated");
    EXPECT_EQ(earlyTexts[i]->GetText(), "translated");
  }
  EXPECT_EQ(TklGlobalText::Find("DEFAULT_STR")->GetText(), "English (Default)");

  // Stopping gives the modules their early texts back.
  TklModuleStartup::StopAll();
  EXPECT_EQ(earlyTexts[2], untranslatable);
  EXPECT_EQ(earlyTexts[2]->GetText(), "True");
}

TEST_F(KelTextTest, AReferenceAnnouncedAfterTheLayerStartedIsReplacedAtOnce) {
  StartBeforeLayer();
  StartLayer();
  // TklReturnText gives an untranslatable text even while the layer runs. Announcing the pointer
  // is what swaps it.
  TklText* late = TklReturnText::CreateText("TRUE_BOOLEAN", "True");
  TklTextLayer::AddReplaceable("TRUE_BOOLEAN", &late);
  EXPECT_EQ(KeyOf(late), "TRUE_LANG_STR");
}

TEST_F(KelTextTest, DialogTextsAreGlobalTextsListedOncePerRegistration) {
  StartBeforeLayer();
  StartLayer();
  // Unlike ordinary texts, a repeated dialog key gives a second object with its own default.
  // Lookup by key keeps returning the first.
  TklText* first = CurrentDialogTextClass::CreateText("OK_DLG_TXT", "OK");
  TklText* second = CurrentDialogTextClass::CreateText("OK_DLG_TXT", "Okay");
  EXPECT_NE(first, second);
  EXPECT_EQ(TklDialogText::DialogTextCount(), 2u);
  EXPECT_EQ(TklGlobalText::Find("OK_DLG_TXT"), first);
  EXPECT_EQ(second->GetText(), "Okay");
}

TEST_F(KelTextTest, TheFoundationLibraryEndsWithTranslatableTexts) {
  TklFoundationLibrary::Start();
  EXPECT_TRUE(TklTextLayer::IsStarted());
  EXPECT_EQ(KeyOf(CurrentTextClass::CreateText("NODE_STR", "Node")), "NODE_STR");
  TklModuleStartup::StopAll();
  EXPECT_FALSE(TklTextLayer::IsStarted());
  // Stopping also drops the registered global texts, so a key does not carry over into the next
  // start.
  EXPECT_FALSE(TklGlobalText::Exists("NODE_STR"));
}

}  // namespace
