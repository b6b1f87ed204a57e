/*
 * Asks the setting on each call and caches nothing here.
 */
#include "views/KelGlobalPrimitives.h"

#include "foundation/KelGlobalVariables.h"

double TqmGlobalFloat::Value() const { return setting_ ? setting_->Value() : 0.0; }
