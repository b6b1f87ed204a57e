/*
 * Turns numbered parameters into dimension entities in a stream and hands each one, with the
 * parameter's tag, to the part or design that watches for edits. A tag carries no data: its
 * address within tags_ is its identity, so Tag goes from number to address and ParameterOf back
 * again. After an edit the owner asks ParameterOf which parameter changed and EditedValue what it
 * now holds.
 */
#include "shapes/KelShapeParameters.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelValueDimensionEntities.h"
#include "foundation/KelOptionStrings.h"
#include "foundation/KelUnitModule.h"
#include "model/KestDimensionPart.h"

#include <limits>

// The watcher keeps a reference to the part, so the helper must not outlive it.
TklShapeParameters::TklShapeParameters(DimensionPartyp& part)
    : watch_([&part](TklDimensionEntity* entity, TklEventObject* tag) { part.WatchDimensionEntity(entity, tag); }) {}

TklShapeParameters::TklShapeParameters(DimensionAssemblytyp& design)
    : watch_([&design](TklDimensionEntity* entity, TklEventObject* tag) {
        design.WatchDimensionEntity(entity, tag);
      }) {}

TklShapeParameters::~TklShapeParameters() = default;

// A number outside 0 to 31 gives null; its entity is still drawn and watched, but ParameterOf then
// answers -1.
TklEventObject* TklShapeParameters::Tag(int parameter) {
  return parameter >= 0 && parameter < kMaxParameters ? &tags_[static_cast<std::size_t>(parameter)] : nullptr;
}

int TklShapeParameters::ParameterOf(const TklEventObject* tag) const {
  for (int i = 0; i < kMaxParameters; ++i)
    if (tag == &tags_[static_cast<std::size_t>(i)]) return i;
  return -1;
}

void TklShapeParameters::Line(TklCADStream& stream, int parameter, const std::string& name, const TqmPointRec& a,
                              const TqmPointRec& b, double value) {
  watch_(stream.AddLineDimension(name, a, b, 1, value, nullptr, TklUnits::LengthMeasurement()),
                             Tag(parameter));
}

void TklShapeParameters::Length(TklCADStream& stream, int parameter, const std::string& name, double value) {
  watch_(stream.AddFloatDimension(name, nullptr, value, TklUnits::LengthMeasurement()),
                             Tag(parameter));
}

void TklShapeParameters::Angle(TklCADStream& stream, int parameter, const std::string& name, double value) {
  watch_(stream.AddFloatDimension(name, nullptr, value, TklUnits::AngleMeasurement()),
                             Tag(parameter));
}

void TklShapeParameters::Number(TklCADStream& stream, int parameter, const std::string& name, double value) {
  watch_(stream.AddFloatDimension(name, nullptr, value, nullptr), Tag(parameter));
}

void TklShapeParameters::Boolean(TklCADStream& stream, int parameter, const std::string& name, bool value) {
  watch_(stream.AddBooleanDimension(name, value), Tag(parameter));
}

void TklShapeParameters::Integer(TklCADStream& stream, int parameter, const std::string& name, int value) {
  watch_(stream.AddIntegerDimension(name, value), Tag(parameter));
}

void TklShapeParameters::Option(TklCADStream& stream, int parameter, const std::string& name, int list,
                                const std::vector<std::string>& names, int selected) {
  if (list < 0) return;
  const auto index = static_cast<std::size_t>(list);
  if (lists_.size() <= index) lists_.resize(index + 1);
  // The names count only on the first call for an id; later calls show that first list whatever
  // they pass. Ids may arrive out of order: id 1 first makes two places and leaves place 0 null
  // until it is used.
  if (!lists_[index]) {
    lists_[index] = std::make_unique<TklStringListOptionStrings>();
    for (const std::string& option : names) lists_[index]->AddName(option);
  }
  // The entity gets a raw pointer. Growing lists_ moves the owning pointers, not the lists, so
  // entities drawn earlier stay valid.
  watch_(stream.AddOptionDimension(name, lists_[index].get(), selected), Tag(parameter));
}

double TklShapeParameters::EditedValue(const TklDimensionEntity* entity) {
  if (const auto* number = dynamic_cast<const TklFloatDimensionEntity*>(entity)) return number->DisplayValue();
  if (const auto* flag = dynamic_cast<const TklBooleanDimensionEntity*>(entity)) return flag->Value() ? 1 : 0;
  if (const auto* integer = dynamic_cast<const TklIntegerDimensionEntity*>(entity)) return integer->Value();
  // NaN lets a finite check downstream refuse the edit.
  return std::numeric_limits<double>::quiet_NaN();
}
