/*
 * Switches text creation from return texts to global texts and back, and redirects the pointers
 * that modules have announced. Each pointer is recorded with its early text; starting overwrites
 * it with the layer's text for that key, and stopping restores it before the global texts are
 * freed. A pointer variable announced here must therefore stay in place until Stop has run.
 */
#include "foundation/KelTextLayer.h"

#include "foundation/KelText.h"

#include <array>
#include <vector>

namespace {

struct LayerText {
  const char* Key;
  const char* Default;
  const char* Replaces;  // the early key whose references get this text, or null
};

constexpr std::array<LayerText, 8> kLayerTexts{{
    {"NONAME_LANG_STR", "NONAME", "DefaultNONAME_STR"},
    {"FALSE_LANG_STR", "False", "FALSE_BOOLEAN"},
    {"TRUE_LANG_STR", "True", "TRUE_BOOLEAN"},
    {"VECTOR_SEPARATOR_LANG_STR", ",", "VECTOR_SEPARATOR_STR"},
    {"STANDARD_2D_LANG_FORMAT", "<X>, <Y>", "STANDARD_2D_FORMAT"},
    {"STANDARD_3D_LANG_FORMAT", "<X>, <Y>, <Z>", "STANDARD_3D_FORMAT"},
    {"UNSUPPORTED_PRERELEASE_FEATURE_LANG_STR",
     "This feature is unsupported in the pre-release version. Contact the program vendor for more "
     "information.",
     "UNSUPPORTED_PRERELEASE_FEATURE_STR"},
    // The name shown for the choice of no language.
    {"DEFAULT_STR", "English (Default)", nullptr},
}};

struct Replaceable {
  std::string EarlyKey;
  TklText** Reference;
  TklText* Early;
};

struct LayerState {
  bool Started = false;
  std::vector<Replaceable> References;
};

LayerState& State() {
  static LayerState state;
  return state;
}

// The layer's text that replaces texts of the early key, or null.
TklText* ReplacementFor(const std::string& earlyKey) {
  for (const LayerText& text : kLayerTexts)
    if (text.Replaces && earlyKey == text.Replaces) return TklGlobalText::Find(text.Key);
  return nullptr;
}

void Replace(const Replaceable& replaceable) {
  if (TklText* replacement = ReplacementFor(replaceable.EarlyKey)) *replaceable.Reference = replacement;
}

}  // namespace

void TklTextLayer::Initialize() {
  CurrentTextClass::Set(&TklReturnText::CreateText);
  CurrentDialogTextClass::Set(&TklReturnText::CreateText);
}

void TklTextLayer::Start() {
  auto& state = State();
  CurrentTextClass::Set(&TklGlobalText::CreateText);
  CurrentDialogTextClass::Set(&TklDialogText::CreateText);
  // Creation must follow the switch of the hooks, as it goes through CurrentTextClass, and precede
  // the replacing, which looks the texts up by key.
  for (const LayerText& text : kLayerTexts) CurrentTextClass::CreateText(text.Key, text.Default);
  state.Started = true;
  for (const Replaceable& replaceable : state.References) Replace(replaceable);
}

void TklTextLayer::Stop() {
  auto& state = State();
  // Backwards, because one reference may be announced twice: once started, the first entry saves
  // early text A and the second saves the layer's text G. Restoring G, then A, ends with A;
  // forwards would end with G, which is freed below.
  for (auto it = state.References.rbegin(); it != state.References.rend(); ++it) *it->Reference = it->Early;
  state.References.clear();
  state.Started = false;
  TklGlobalText::FreeAll();
  Initialize();
}

bool TklTextLayer::IsStarted() { return State().Started; }

void TklTextLayer::AddReplaceable(const std::string& earlyKey, TklText** reference) {
  auto& state = State();
  // The reference is read here, so it must already point to its early text.
  state.References.push_back({earlyKey, reference, *reference});
  if (state.Started) Replace(state.References.back());
}
