#pragma once
// Start-up of keyed texts. The first foundation module puts return texts in
// force; the text layer, the last foundation module, makes texts translatable
// from then on. Foundation modules started before it hold texts that can never
// be translated, so the layer registers translatable copies of the few they
// share (booleans, vector separator, point layouts, default name, the
// unsupported-feature message) and puts them in place of the early ones.

#include <string>

class TklText;

class TklTextLayer {
 public:
  // Return texts for both registration hooks.
  static void Initialize();
  // Switches both hooks to translatable texts, registers the layer's own texts
  // and puts them into every reference announced under the early keys they
  // replace.
  static void Start();
  // Gives the announced references their early texts back, frees every
  // global text and returns to return texts.
  static void Stop();
  static bool IsStarted();

  // Announces a module's reference to the early text of the key, so that the
  // layer can replace it when it starts (at once when it has started). The
  // early keys replaced are "DefaultNONAME_STR", "FALSE_BOOLEAN",
  // "TRUE_BOOLEAN", "VECTOR_SEPARATOR_STR", "STANDARD_2D_FORMAT",
  // "STANDARD_3D_FORMAT" and "UNSUPPORTED_PRERELEASE_FEATURE_STR"; a reference
  // under any other key keeps its text.
  static void AddReplaceable(const std::string& earlyKey, TklText** reference);
};
