/*
 * Routes an edit of a tagged dimension to EditParameter, then regenerates, which here only signals
 * the listeners.
 */
#include "shapes/KelShapePart.h"

#include "foundation/KelUtility.h"

bool ShapeSpecialPartyp::Regenerate() {
  SignalRegenerated();
  return false;
}

void ShapeSpecialPartyp::DimensionEdited(TklDimensionEntity* entity, const std::string& /*name*/,
                                         TklEventObject* tag) {
  const int parameter = parameters_.ParameterOf(tag);
  if (parameter < 0) return;
  if (!EditParameter(parameter, TklShapeParameters::EditedValue(entity))) TklUtility::Beep();
  // Reached after a refusal too.
  Regenerate();
}
