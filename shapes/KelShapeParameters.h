#pragma once
// The editable parameters of a generated shape's part or design, shown as
// dimension entities. Each parameter has a number and a tag; an entity drawn for it
// is watched with that tag, so an edit comes back to the part's
// DimensionEdited, where ParameterOf finds which parameter it was. Option
// lists live as long as the helper, so the entities that show them may
// keep them.

#include "foundation/KelObject.h"
#include "foundation/KelVector.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class DimensionAssemblytyp;
class DimensionPartyp;
class TklCADStream;
class TklDimensionEntity;
class TklStringListOptionStrings;

class TklShapeParameters {
 public:
  static constexpr int kMaxParameters = 32;

  explicit TklShapeParameters(DimensionPartyp& part);
  // For a design that draws its own dimensions.
  explicit TklShapeParameters(DimensionAssemblytyp& design);
  ~TklShapeParameters();
  TklShapeParameters(const TklShapeParameters&) = delete;
  TklShapeParameters& operator=(const TklShapeParameters&) = delete;

  TklEventObject* Tag(int parameter);
  // -1 for a tag of no parameter.
  int ParameterOf(const TklEventObject* tag) const;

  // A line dimension from A to B in the length measurement.
  void Line(TklCADStream& stream, int parameter, const std::string& name, const TqmPointRec& a,
            const TqmPointRec& b, double value);
  // Numbers in the length measurement, in the angle measurement (held in
  // radians), and plain.
  void Length(TklCADStream& stream, int parameter, const std::string& name, double value);
  void Angle(TklCADStream& stream, int parameter, const std::string& name, double value);
  void Number(TklCADStream& stream, int parameter, const std::string& name, double value);
  void Boolean(TklCADStream& stream, int parameter, const std::string& name, bool value);
  void Integer(TklCADStream& stream, int parameter, const std::string& name, int value);
  // Options: the list with the given id is made once from the names.
  void Option(TklCADStream& stream, int parameter, const std::string& name, int list,
              const std::vector<std::string>& names, int selected);

  // The number an edited entity holds: a float's value, 1 or 0 for a yes or
  // no, an integer's or option's value; NaN for any other entity.
  static double EditedValue(const TklDimensionEntity* entity);

 private:
  // Watches an entity with its tag: the part's or the design's.
  std::function<void(TklDimensionEntity*, TklEventObject*)> watch_;
  std::array<TklEventObject, kMaxParameters> tags_;
  std::vector<std::unique_ptr<TklStringListOptionStrings>> lists_;
};
