#pragma once
// A book item: what one contributor (a neighbouring part, or the part's own
// end) removes from one generator, as the interval [parameter 0, parameter 1]
// along it from the part's start. The item sits in its generator's item list
// at the index of its page.

#include <array>
#include <cstddef>
#include <cstdint>

class CritereonTyp;
struct TqmPairRelationRec;
class TklANGAngle;
class TklANGAngleManager;

// Interval-end codes.
enum : std::uint8_t {
  kItemEndReal = 2,
  kItemEndHidden = 3,
  kItemEndOpen = 5,
  kItemEndDiscarded = 6,
};
// Parameters of an interval open on that side.
inline constexpr double kItemOpenBefore = -1e36;
inline constexpr double kItemOpenAfter = 1e36;

class TklITMData {
 public:
  // Appended to the angle's items.
  explicit TklITMData(TklANGAngle* angle);
  // Stored at the page's index, holes filled with nil.
  TklITMData(TklANGAngle* angle, int page);
  // The relation's result on the generator, at the index of the page whose
  // part is the relation's neighbour, or at Page when given.
  TklITMData(TklANGAngle* angle, const TqmPairRelationRec& relation, int page = -1);
  // Takes the item out of its angle's list.
  virtual ~TklITMData();
  // A book makes an item for every generator of every neighbour: they are
  // kept in a pool of their own (engine/KestBookPool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;
  TklITMData(const TklITMData&) = delete;
  TklITMData& operator=(const TklITMData&) = delete;

  TklANGAngle* Angle() const { return angle_; }
  TklANGAngleManager* AngleManager() const;
  int IndexInAngle() const;
  CritereonTyp* PagePart() const;
  int PagePartIndex() const { return IndexInAngle(); }
  // The item of the same page on the neighbouring generators.
  TklITMData* ItemOnPreviousAngle() const;
  TklITMData* ItemOnNextAngle() const;

  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  double Parameter(int end) const { return parameters_[Slot(end)]; }
  void SetParameter(int end, double value) { parameters_[Slot(end)] = value; }
  int NeighbourFace(int end) const { return neighbourFaces_[Slot(end)]; }
  void SetNeighbourFace(int end, int face) { neighbourFaces_[Slot(end)] = face; }
  double NeighbourAngle(int end) const { return neighbourAngles_[Slot(end)]; }
  double NeighbourAngleValue(int end) const { return NeighbourAngle(end); }
  void SetNeighbourAngle(int end, double angle) { neighbourAngles_[Slot(end)] = angle; }
  std::uint8_t Code(int end) const { return codes_[Slot(end)]; }
  void SetCode(int end, std::uint8_t code) { codes_[Slot(end)] = code; }
  // End 0 in the low byte.
  std::uint16_t Codes() const { return static_cast<std::uint16_t>(codes_[0] | (codes_[1] << 8)); }
  std::uint8_t NeighbourSelector() const { return selector_; }
  void SetNeighbourSelector(std::uint8_t selector) { selector_ = selector; }

 private:
  static std::size_t Slot(int end) { return end == 1 ? 1 : 0; }

  TklANGAngle* angle_;
  std::array<double, 2> parameters_{};
  // The bytes side by side: an item fills one 64-byte slot of its pool.
  bool active_ = true;
  std::array<std::uint8_t, 2> codes_{kItemEndReal, kItemEndReal};
  std::uint8_t selector_ = 0;
  std::array<int, 2> neighbourFaces_{};
  std::array<double, 2> neighbourAngles_{};
};
