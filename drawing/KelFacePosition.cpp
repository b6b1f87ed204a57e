/*
 * Turns a pair of snap modes and values into an offset vector, and supplies the wording of the
 * modes. Offset adds two StepAlong results, folding the right-angle modes onto the plain ones. The
 * texts sit in one table indexed by mode, filled by RegisterTexts and emptied by ForgetTexts, with
 * built-in defaults whenever an entry is null.
 */
#include "drawing/KelFacePosition.h"

#include "foundation/KelText.h"

#include <array>

namespace {

struct FacePositionTextDefault {
  const char* Key;
  const char* Text;
};

// Rows are indexed by mode value, so their order must match TklFacePositionMode.
constexpr std::array<FacePositionTextDefault, TklFacePositionOptions::kSecondModeCount> kFacePositionTextDefaults{{
    {"ORIGIN_STR", "Origin"},
    {"MID_STR", "Mid"},
    {"END_STR", "End"},
    {"FACTOR_STR", "Factor"},
    {"DISTANCE_STR", "Distance"},
    {"MID90_STR", "Mid-90"},
    {"END90_STR", "End-90"},
    {"FACTOR90_STR", "Factor-90"},
    {"DISTANCE90_STR", "Distance-90"},
}};

// The texts of the second-mode table; the first-mode table is its first five.
std::array<TklText*, TklFacePositionOptions::kSecondModeCount>& FacePositionTexts() {
  static std::array<TklText*, TklFacePositionOptions::kSecondModeCount> texts{};
  return texts;
}

std::string FacePositionModeText(std::uint8_t mode, int count) {
  // The count tells the two tables apart: mode 5 is empty with a count of 5 but reads "Mid-90"
  // with 9.
  if (mode >= count) return {};
  const TklText* text = FacePositionTexts()[mode];
  return text ? text->GetText() : kFacePositionTextDefaults[mode].Text;
}

}  // namespace

TqmVectorRec TklFacePositionOptions::StepAlong(std::uint8_t mode, double value, const TqmVectorRec& direction) {
  // Edge length drops out here: along (4, 0, 0), Mid gives (0.5, 0, 0), not (2, 0, 0).
  const TqmVectorRec unit = direction.Normalized();
  switch (mode) {
    case kFacePositionMid:
      return unit.Scaled(0.5);
    case kFacePositionEnd:
      return unit;
    case kFacePositionFactor:
      return unit.Scaled(value);
    case kFacePositionDistance:
      return unit.WithLength(value);
    default:
      return TqmVectorRec();
  }
}

TqmVectorRec TklFacePositionOptions::Offset(const TqmVectorRec& d1, const TqmVectorRec& d2,
                                            const TqmVectorRec& perpendicular) const {
  const TqmVectorRec first = StepAlong(FirstMode, FirstValue, d1);
  // Subtracting 4 maps modes 5 to 8 onto 1 to 4, so Factor-90 (7) becomes Factor (3) along the
  // perpendicular. A mode of 9 becomes 5, which StepAlong answers with a zero step.
  const TqmVectorRec second = SecondMode >= kFacePositionMid90
                                  ? StepAlong(static_cast<std::uint8_t>(SecondMode - 4), SecondValue, perpendicular)
                                  : StepAlong(SecondMode, SecondValue, d2);
  return first.Plus(second);
}

std::string TklFacePositionOptions::FirstModeText(std::uint8_t mode) {
  return FacePositionModeText(mode, kFirstModeCount);
}

std::string TklFacePositionOptions::SecondModeText(std::uint8_t mode) {
  return FacePositionModeText(mode, kSecondModeCount);
}

void TklFacePositionOptions::RegisterTexts() {
  for (int i = 0; i < kSecondModeCount; ++i) {
    FacePositionTexts()[i] =
        CurrentTextClass::CreateText(kFacePositionTextDefaults[i].Key, kFacePositionTextDefaults[i].Text);
  }
}

// Only drops the pointers; later lookups fall back to the default wording.
void TklFacePositionOptions::ForgetTexts() { FacePositionTexts() = {}; }
