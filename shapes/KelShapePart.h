#pragma once
// The base of the generated shapes' parts: a special part that clones
// nothing (regenerating only tells its listeners) and whose parameters are
// dimension entities tagged by parameter. An edit of one goes to
// EditParameter; a refused value sounds the beep and is kept.

#include "model/KestSpecial.h"
#include "shapes/KelShapeParameters.h"

class ShapeSpecialPartyp : public SpecialPartyp {
 public:
  // Stores an edited parameter; false, keeping the old value, when the
  // value is refused. Refuses everything here.
  [[nodiscard]] virtual bool EditParameter(int /*parameter*/, double /*value*/) { return false; }

  // Nothing is cloned: the regenerated signal fires and the answer is false.
  bool Regenerate() override;
  void DimensionEdited(TklDimensionEntity* entity, const std::string& name, TklEventObject* tag) override;

 protected:
  TklShapeParameters& Parameters() { return parameters_; }

 private:
  TklShapeParameters parameters_{*this};
};
