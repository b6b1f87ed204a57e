#pragma once
// Generator angles: where the intersection book samples a duct part's
// surface. The angles of a book form one ring ordered round the conduit,
// face by face, so walking Next from the first traces the developed pattern
// from one seam to the other. Each angle owns one item per page of the book.

#include "engine/KestItemList.h"
#include "engine/KestRingList.h"
#include "foundation/KelVector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CritereonTyp;
class TklANGAngleManager;
class TklITMData;

// What made a generator.
enum : std::uint8_t {
  kGeneratorSeam = 0,
  kGeneratorNew = 1,
  kGeneratorRadial = 2,
  kGeneratorFold = 3,
  kGeneratorPropagated = 4,
  kGeneratorCrossing = 5,
};

class TklANGAngle : public TklDBLList {
 public:
  TklANGAngle(TklANGAngleManager* manager, int face, double angle);
  // Frees the items; the base unlinks the angle.
  ~TklANGAngle() override;
  // A book makes some hundred generators for every part: they are kept in a
  // pool of their own (engine/KestBookPool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;

  // Face c lies strictly between faces a and b going round.
  static bool FaceBetween(int a, int b, int c);
  static void FreeAngleRing(TklANGAngle* angle) { FreeRing(angle); }

  double Angle() const { return angle_; }
  // The angle's sine and cosine, as std::sin and std::cos give them.
  double Sin() const { return sin_; }
  double Cos() const { return cos_; }
  void SetAngle(double angle);
  std::uint8_t Kind() const { return kind_; }
  void SetKind(std::uint8_t kind) { kind_ = kind; }
  int Face() const { return face_; }
  std::int16_t Depth() const { return depth_; }
  void SetDepth(std::int16_t depth) { depth_ = depth; }

  void SetAngleManager(TklANGAngleManager* manager);
  TklANGAngleManager* AngleManager() const;
  CritereonTyp* Part() const;
  TklANGAngle* PreviousAngle() const { return static_cast<TklANGAngle*>(Previous()); }
  TklANGAngle* NextAngle() const { return static_cast<TklANGAngle*>(Next()); }
  bool EndFlag(int end) const { return endFlags_[end == 1 ? 1 : 0] != 0; }
  void SetEndFlag(int end, bool value) { endFlags_[end == 1 ? 1 : 0] = value ? 1 : 0; }
  // The face piece's radial factor here; 1 without a part.
  double RadialFactor() const;

  // Whether (face, x) lies in the gap from this angle to the following one;
  // onAngle tells it is exactly this angle's position.
  bool GapContains(const TklANGAngle& following, int face, bool& onAngle, double x) const;
  bool NextGapContains(int face, bool& onAngle, double x) const { return GapContains(*NextAngle(), face, onAngle, x); }
  // Same face and within 1e-6 rad.
  bool SamePosition(int face, double x) const;
  bool ExactPosition(int face, double x) const { return face == face_ && x == angle_; }
  // The pattern line kind of the generator.
  std::uint8_t LineKind() const;

  // Item i belongs to page i; holes are nil.
  int ItemCount() const { return static_cast<int>(items_.Count()); }
  TklITMData* Item(int index) const;
  TklITMData* GetItem(int index) const { return Item(index); }
  // Replaces the item at the index, growing the list with holes.
  void PutItem(int index, TklITMData* item);
  void AddItem(TklITMData* item) { items_.Append(item); }
  int IndexOfItem(const TklITMData* item) const;
  // Frees the item; its destructor takes it out of the list.
  void FreeItem(int index);
  // Takes the item out of the list without freeing it: its place becomes a
  // hole, so the other items keep their pages.
  void RemoveItem(const TklITMData* item);
  // Frees every item, last first, and empties the list.
  void ClearItems();

  // The part's surface point on this generator at the axial parameter; the
  // origin without a part.
  TqmPointRec SurfacePoint(double axial) const;

 private:
  double angle_;
  // The sine and cosine of the angle, made once: every point the weld makes
  // on this generator needs them.
  double sin_;
  double cos_;
  // The small fields side by side, so that the angle takes a smaller slot.
  int face_;
  std::int16_t depth_ = 0;
  std::uint8_t kind_ = kGeneratorNew;
  std::array<std::uint8_t, 2> endFlags_{};
  TklItemList items_;
};

class TklANGAngleManager : public TklDBLListManager {
 public:
  explicit TklANGAngleManager(CritereonTyp* part = nullptr) : part_(part) {}
  CritereonTyp* Part() const { return part_; }
  void SetPart(CritereonTyp* part) { part_ = part; }
  TklANGAngle* FirstAngle() const { return static_cast<TklANGAngle*>(First()); }
  void SetFirstAngle(TklANGAngle* angle) { SetFirst(angle); }
  virtual int PageCount() const { return 0; }
  virtual CritereonTyp* PagePart(int /*index*/) const { return nullptr; }
  virtual int IndexOfPagePart(const CritereonTyp* /*part*/) const { return -1; }

 private:
  CritereonTyp* part_;
};
