/*
 * Keeps a growing list of named view matrices and finds them by index, by standard view or by
 * exact matrix. Directions are only appended, so an index stays valid as long as its manager
 * lives. The program-wide manager sits in one static holder: CreateGlobal must run before Global
 * is used, and after FreeGlobal no reference obtained from Global may be used.
 */
#include "drawing/KelViewManager.h"

#include <cmath>
#include <numbers>

namespace {

std::unique_ptr<TklViewManager>& GlobalManager() {
  // Made on the first call, which avoids depending on the order in which static objects of
  // different files are initialised.
  static std::unique_ptr<TklViewManager> manager;
  return manager;
}

TqmMatrixRec RotationX(double angle) { return TqmMatrixRec().MakeRotationX(angle); }
TqmMatrixRec RotationY(double angle) { return TqmMatrixRec().MakeRotationY(angle); }
TqmMatrixRec RotationZ(double angle) { return TqmMatrixRec().MakeRotationZ(angle); }

// A applied first, then B.
TqmMatrixRec Then(const TqmMatrixRec& a, const TqmMatrixRec& b) { return a.Multiply(b); }

}  // namespace

EklInvalidViewException::EklInvalidViewException() : EklException("Invalid view") {}

TklViewDirection::TklViewDirection(std::string name, const TqmMatrixRec& matrix)
    : name_(std::move(name)), matrix_(matrix) {}

int TklViewManager::AddDirection(std::unique_ptr<TklViewDirection> direction) {
  directions_.push_back(std::move(direction));
  // The new entry is the last one: the first direction added gets 0, the next 1.
  return Count() - 1;
}

int TklViewManager::AddNamedDirection(const std::string& name, const TqmMatrixRec& matrix) {
  return AddDirection(std::make_unique<TklViewDirection>(name, matrix));
}

int TklViewManager::Count() const { return static_cast<int>(directions_.size()); }

TklViewDirection& TklViewManager::Direction(int i) const {
  // The vector's own indexing does not check its range, so negative and too large indices have to
  // be stopped here.
  if (i < 0 || i >= Count()) throw EklInvalidViewException();
  return *directions_[i];
}

void TklViewManager::DirectionMatrix(int i, TqmMatrixRec& matrix) const { matrix = Direction(i).Matrix(); }

int TklViewManager::IndexOfMatrix(const TqmMatrixRec& matrix) const {
  for (int i = 0; i < Count(); ++i) {
    // With equal matrices under two names the lower index wins.
    if (directions_[i]->Matrix().EqualsExactly(matrix)) return i;
  }
  return -1;
}

void TklViewManager::RegisterStandardViews() {
  constexpr double pi = std::numbers::pi;
  // Tilts the isometric views so that the model's z axis points up.
  const double t = std::atan(1 / std::sqrt(2.0)) + pi / 2;
  const auto add = [this](TklStandardView view, const char* name, const TqmMatrixRec& matrix) {
    // Stores the real list position, not the enum value. If two directions were added earlier,
    // Isometric gets index 2 although its enum value is 0. A second registration appends eight
    // more entries and moves the remembered indices to those.
    standardViews_[static_cast<int>(view)] = AddNamedDirection(name, matrix);
  };
  // The tilt t is about 35.26 + 90 = 125.26 degrees. The four isometric views share it and differ
  // only in the turn about z made before it: -135, -45, 45 and 135 degrees.
  add(TklStandardView::Isometric, "Isometric", Then(RotationZ(-3 * pi / 4), RotationX(t)));
  add(TklStandardView::XY, "XY", Then(RotationZ(-pi / 2), RotationX(pi)));
  add(TklStandardView::XZ, "XZ", Then(RotationY(pi), RotationX(-pi / 2)));
  add(TklStandardView::YZ, "YZ", Then(RotationZ(-pi / 2), RotationX(pi / 2)));
  add(TklStandardView::YPlusXPlus, "Y+X+", RotationX(pi));
  add(TklStandardView::IsometricXPlusYMinusZPlus, "Isometric X+Y-Z+", Then(RotationZ(-pi / 4), RotationX(t)));
  add(TklStandardView::IsometricXMinusYMinusZPlus, "Isometric X-Y-Z+", Then(RotationZ(pi / 4), RotationX(t)));
  add(TklStandardView::IsometricXMinusYPlusZPlus, "Isometric X-Y+Z+", Then(RotationZ(3 * pi / 4), RotationX(t)));
}

// The enum value indexes the array directly, so a further standard view also needs a larger array.
int TklViewManager::StandardViewIndex(TklStandardView view) const { return standardViews_[static_cast<int>(view)]; }

TklViewManager& TklViewManager::Global() { return *GlobalManager(); }

void TklViewManager::CreateGlobal() {
  // The assignment destroys a manager made earlier, and with it the directions added to it.
  GlobalManager() = std::make_unique<TklViewManager>();
  GlobalManager()->RegisterStandardViews();
}

void TklViewManager::FreeGlobal() { GlobalManager().reset(); }
