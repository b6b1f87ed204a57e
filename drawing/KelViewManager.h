#pragma once
// Named view directions and the program-wide list of them, with the eight
// standard views.

#include "foundation/KelException.h"
#include "foundation/KelGeometry.h"
#include "foundation/KelObject.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class EklInvalidViewException : public EklException {
 public:
  EklInvalidViewException();
};

class TklViewDirection : public TklEventObject {
 public:
  TklViewDirection(std::string name, const TqmMatrixRec& matrix);

  const std::string& Name() const { return name_; }
  const TqmMatrixRec& Matrix() const { return matrix_; }

 private:
  std::string name_;
  TqmMatrixRec matrix_;
};

// The standard views, in the order they are registered.
enum class TklStandardView : std::uint8_t {
  Isometric = 0,
  XY = 1,
  XZ = 2,
  YZ = 3,
  YPlusXPlus = 4,
  IsometricXPlusYMinusZPlus = 5,
  IsometricXMinusYMinusZPlus = 6,
  IsometricXMinusYPlusZPlus = 7,
};

class TklViewManager : public TklEventObject {
 public:
  // Appends the direction and returns its index.
  int AddDirection(std::unique_ptr<TklViewDirection> direction);
  int AddNamedDirection(const std::string& name, const TqmMatrixRec& matrix);
  int Count() const;
  // Raises EklInvalidViewException ("Invalid view") outside 0 .. Count-1.
  TklViewDirection& Direction(int i) const;
  void DirectionMatrix(int i, TqmMatrixRec& matrix) const;
  // The first direction whose matrix equals the given one exactly, all 16
  // elements; -1 when none does. A view turned by the arc ball is at no
  // named direction.
  int IndexOfMatrix(const TqmMatrixRec& matrix) const;

  // Registers the eight standard views and remembers their indices.
  void RegisterStandardViews();
  // The index of a standard view; -1 before they are registered.
  int StandardViewIndex(TklStandardView view) const;

  // The program-wide manager, made when the drawing library starts.
  static TklViewManager& Global();
  static void CreateGlobal();
  static void FreeGlobal();

 private:
  std::vector<std::unique_ptr<TklViewDirection>> directions_;
  std::array<int, 8> standardViews_{-1, -1, -1, -1, -1, -1, -1, -1};
};
