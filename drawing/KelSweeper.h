#pragma once
// Divides an angular sweep into steps. In equal division the sweep is cut
// into equal steps no larger than the nominal step; in fixed-step division
// the nominal step is kept and the remainder goes first, last, or half at
// each end.

#include "foundation/KelRootObject.h"

#include <cstdint>

class TklSweeper : public TklObject {
 public:
  static constexpr std::uint8_t EqualDivision = 1;
  // Remainder modes of the fixed-step division; any other value puts the
  // remainder last.
  static constexpr std::uint8_t RemainderSplit = 0;
  static constexpr std::uint8_t RemainderFirst = 1;

  TklSweeper(std::uint8_t divisionMode, double startAngle, double endAngle, double nominalStep,
             std::uint8_t remainderMode);

  // End - start, signed.
  virtual double Sweep() const { return end_ - start_; }
  virtual double AbsSweep() const;
  virtual double StartAngle() const { return start_; }
  virtual void SetStartAngle(double angle) { start_ = angle; }
  virtual double EndAngle() const { return end_; }
  virtual void SetEndAngle(double angle) { end_ = angle; }
  // 0 for a zero sweep.
  virtual int PointCount() const;
  // Signed like the sweep; the nominal step for a zero sweep.
  virtual double StepAngle() const;
  virtual void Assign(const TklSweeper& other);
  virtual double AngleAt(int index) const;

  double NominalStep() const { return step_; }
  // A step of no size would divide by zero: such a sweep is one step.
  void SetNominalStep(double step) { step_ = step; }
  std::uint8_t DivisionMode() const { return division_; }
  void SetDivisionMode(std::uint8_t mode) { division_ = mode; }
  std::uint8_t RemainderMode() const { return remainder_; }
  void SetRemainderMode(std::uint8_t mode) { remainder_ = mode; }

 private:
  // The nominal step, or the whole sweep when the nominal step has no size.
  double UsableStep() const;

  double start_;
  double end_;
  double step_;
  std::uint8_t division_;
  std::uint8_t remainder_;
};
