/*
 * Starts the modules of the design model from one fixed table, once the drawing library is up.
 * Each row gives a module's name with its start and stop functions, and a null stop marks a module
 * that has only a start. The order of the rows matters, so a new module goes below those it
 * depends on.
 */
#include "model/KelModelLibrary.h"

#include "drawing/KelDrawingLibrary.h"
#include "foundation/KelStartup.h"
#include "model/KelSkewConeEntity.h"
#include "model/KelSpecialCreator.h"
#include "model/KestAxisRecord.h"
#include "model/KestDimensionPart.h"
#include "model/KestDimensionStream.h"
#include "model/KestLink.h"
#include "model/KestPart.h"
#include "model/KestSection.h"
#include "model/KestStorage.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 9> kModules{{
    {"KestBank", &KestStorage::Start, &KestStorage::Stop},
    {"KestAxisRecord", &KestAxisRecord::RegisterTags, nullptr},
    {"KestLink", &LinkNodetyp::Start, &LinkNodetyp::Stop},
    {"KestPart", &Partyp::Start, &Partyp::Stop},
    {"KestDimensionStream", &DimensionStreamDatatyp::Start, &DimensionStreamDatatyp::Stop},
    {"KestDimensionPart", &DimensionPartyp::Start, &DimensionPartyp::Stop},
    {"KestSection", &SectionPartyp::Start, &SectionPartyp::Stop},
    {"KelSkewConeEntity", &TklSkewConeEntity::Start, &TklSkewConeEntity::Stop},
    {"KelSpecialCreator", &TklSpecialCreatorManager::Start, &TklSpecialCreatorManager::Stop},
}};

}  // namespace

void TklModelLibrary::Start() {
  TklDrawingLibrary::Start();
  // A module without a row in the table is not started by this call.
  TklModuleStartup::StartLibrary("model", kModules);
}
