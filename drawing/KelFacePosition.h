#pragma once
// Where on a face a snap lands: a first step along the current edge and a
// second step along the other edge at the corner (modes 0 to 4) or at right
// angles to the current edge inside the face (modes 5 to 8). Steps are
// measured along unit directions, whatever the edges' lengths.

#include "foundation/KelVector.h"

#include <cstdint>
#include <memory>
#include <string>

enum TklFacePositionMode : std::uint8_t {
  kFacePositionOrigin = 0,
  kFacePositionMid = 1,
  kFacePositionEnd = 2,
  kFacePositionFactor = 3,
  kFacePositionDistance = 4,
  kFacePositionMid90 = 5,
  kFacePositionEnd90 = 6,
  kFacePositionFactor90 = 7,
  kFacePositionDistance90 = 8,
};

class TklFacePositionOptions {
 public:
  TklFacePositionOptions() = default;
  TklFacePositionOptions(std::uint8_t firstMode, double firstValue, std::uint8_t secondMode, double secondValue)
      : FirstMode(firstMode), FirstValue(firstValue), SecondMode(secondMode), SecondValue(secondValue) {}
  virtual ~TklFacePositionOptions() = default;

  virtual std::unique_ptr<TklFacePositionOptions> Clone() const {
    auto copy = std::make_unique<TklFacePositionOptions>();
    copy->Assign(*this);
    return copy;
  }
  virtual void Assign(const TklFacePositionOptions& other) {
    FirstMode = other.FirstMode;
    FirstValue = other.FirstValue;
    SecondMode = other.SecondMode;
    SecondValue = other.SecondValue;
  }

  // The step of a mode 1 to 4 along the unit direction; zero for mode 0 and
  // for modes outside 1 to 4 (options are not validated).
  static TqmVectorRec StepAlong(std::uint8_t mode, double value, const TqmVectorRec& direction);
  // The first step along D1 plus the second step: along D2 for modes 1 to 4,
  // along Perpendicular for modes 5 to 8.
  TqmVectorRec Offset(const TqmVectorRec& d1, const TqmVectorRec& d2, const TqmVectorRec& perpendicular) const;

  // The wording of a mode: the first-mode table holds modes 0 to 4, the
  // second-mode table 0 to 8; empty outside them.
  static std::string FirstModeText(std::uint8_t mode);
  static std::string SecondModeText(std::uint8_t mode);
  static constexpr int kFirstModeCount = 5;
  static constexpr int kSecondModeCount = 9;

  // Registers the texts of the modes; the text layer frees them.
  static void RegisterTexts();
  static void ForgetTexts();

  std::uint8_t FirstMode = kFacePositionOrigin;
  double FirstValue = 0;
  std::uint8_t SecondMode = kFacePositionOrigin;
  double SecondValue = 0;
};
