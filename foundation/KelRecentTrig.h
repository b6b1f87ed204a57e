#pragma once
// Sines, cosines and arc tangents asked lately, kept per thread by their
// caller. A weld of a run of like parts asks its generators at the same few
// angles over and over; a look-up costs a fraction of the function. A slot
// holds the bits of the argument it was made from, so an answer is only
// ever that argument's own and comes out as made afresh. An empty slot holds
// +0, whose values are exact: sine 0, cosine 1, arc tangent 0.

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

inline constexpr int kRecentTrigSlotBits = 10;

// The slot of an argument: its bits hashed by a Fibonacci multiply.
inline std::size_t RecentTrigSlot(double x) {
  return static_cast<std::size_t>((std::bit_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL) >>
                                  (64 - kRecentTrigSlotBits));
}

class TklRecentSinCos {
 public:
  void Get(double angle, double& sine, double& cosine) {
    Slot& s = slots_[RecentTrigSlot(angle)];
    if (s.Angle != std::bit_cast<std::uint64_t>(angle)) {
      s.Angle = std::bit_cast<std::uint64_t>(angle);
      s.Cos = std::cos(angle);
      s.Sin = std::sin(angle);
    }
    sine = s.Sin;
    cosine = s.Cos;
  }

 private:
  struct Slot {
    std::uint64_t Angle = 0;
    double Sin = 0.0;
    double Cos = 1.0;
  };
  std::array<Slot, std::size_t{1} << kRecentTrigSlotBits> slots_{};
};

class TklRecentArcTangents {
 public:
  double Of(double x) {
    Slot& s = slots_[RecentTrigSlot(x)];
    if (s.X != std::bit_cast<std::uint64_t>(x)) {
      s.X = std::bit_cast<std::uint64_t>(x);
      s.Angle = std::atan(x);
    }
    return s.Angle;
  }

 private:
  struct Slot {
    std::uint64_t X = 0;
    double Angle = 0.0;
  };
  std::array<Slot, std::size_t{1} << kRecentTrigSlotBits> slots_{};
};

// PolarAngle (foundation/KelMath.h), its arc tangent taken from Recent.
double PolarAngle(double y, double x, TklRecentArcTangents& recent);
