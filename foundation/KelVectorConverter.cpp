/*
 * Turns vectors into text and text back into vectors, with a separator that can be reworded while
 * the program runs. Initialize creates the separator text and hands its slot to the text layer;
 * until then a comma is used. The overloads without a separator argument fetch the current one and
 * pass it on, so writing and reading agree as long as the wording stays the same between them.
 */
#include "foundation/KelConverter.h"

#include "foundation/KelString.h"
#include "foundation/KelText.h"
#include "foundation/KelTextLayer.h"

TklText*& TklVectorConverter::SeparatorText() {
  static TklText* text = nullptr;
  return text;
}

void TklVectorConverter::Initialize() {
  SeparatorText() = CurrentTextClass::CreateText("VECTOR_SEPARATOR_STR", ",");
  // The layer receives the address of the pointer, not the text, so the slot must outlive the
  // registration; the function's static variable provides that.
  TklTextLayer::AddReplaceable("VECTOR_SEPARATOR_STR", &SeparatorText());
}

std::string TklVectorConverter::Separator() { return SeparatorText() ? SeparatorText()->GetText() : ","; }

std::string TklVectorConverter::VectorToText(const TqmVectorRec& vector, int decimals, bool is2D) {
  return VectorToText(vector, decimals, is2D, Separator());
}

std::string TklVectorConverter::VectorToText(const TqmVectorRec& vector, int decimals, bool is2D,
                                             std::string_view separator) {
  // With ";" the parts are joined by "; ". TextToVector splits at the bare separator, so the space
  // stays at the head of the next part when it reaches TextToFloat.
  const std::string gap = std::string(separator) + " ";
  std::string text = TklFloatConverter::FloatToFixedText(decimals, vector.X) + gap +
                     TklFloatConverter::FloatToFixedText(decimals, vector.Y);
  if (!is2D) text += gap + TklFloatConverter::FloatToFixedText(decimals, vector.Z);
  return text;
}

std::string TklVectorConverter::FillVectorTemplate(const TqmVectorRec& vector, std::string_view templateText,
                                                   int decimals) {
  std::string text(templateText);
  ReplaceFirstOccurrence(text, "<X>", TklFloatConverter::FloatToFixedText(decimals, vector.X));
  ReplaceFirstOccurrence(text, "<Y>", TklFloatConverter::FloatToFixedText(decimals, vector.Y));
  ReplaceFirstOccurrence(text, "<Z>", TklFloatConverter::FloatToFixedText(decimals, vector.Z));
  return text;
}

bool TklVectorConverter::TextToVector(std::string_view text, bool allowMissingZ, bool is2D,
                                      TqmVectorRec& vector) {
  return TextToVector(text, allowMissingZ, is2D, Separator(), vector);
}

bool TklVectorConverter::TextToVector(std::string_view text, bool allowMissingZ, bool is2D,
                                      std::string_view separator, TqmVectorRec& vector) {
  std::string xPart, rest, yPart, zPart;
  // A true result from SplitAtFirst is taken to mean that the text was not split, so a text
  // without any separator is refused.
  if (separator.empty() || SplitAtFirst(text, separator, xPart, rest)) return false;
  bool hasZ = false;
  if (is2D) {
    yPart = rest;
  } else if (!SplitAtFirst(rest, separator, yPart, zPart)) {
    hasZ = true;
  } else if (!allowMissingZ) {
    return false;
  }
  // Parsing goes into locals, so a failure leaves the caller's vector untouched. A permitted
  // missing Z keeps the Z the vector came in with, whereas 2D sets it to 0: reading "1,2" into (7,
  // 8, 9) gives (1, 2, 9), or (1, 2, 0) in 2D.
  double x = 0, y = 0, z = is2D ? 0 : vector.Z;
  if (!TklFloatConverter::TextToFloat(xPart, x) || !TklFloatConverter::TextToFloat(yPart, y)) return false;
  if (hasZ && !TklFloatConverter::TextToFloat(zPart, z)) return false;
  vector.Make(x, y, z);
  return true;
}
