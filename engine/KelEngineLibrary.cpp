/*
 * Starts the pattern engine on top of the model library. A constant table gives each module's
 * name, its start function and a stop function, which is null for the three modules that pass
 * none. Start brings up the model library and then hands the table, under the library name engine,
 * to the shared start-up code. The place of a row in the table is therefore the only statement of
 * what its module depends on.
 */
#include "engine/KelEngineLibrary.h"

#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestDuct.h"
#include "engine/KestEndRecords.h"
#include "engine/KestEndRelation.h"
#include "engine/KestIntersectionBook.h"
#include "engine/KestLineKindNames.h"
#include "engine/KestPattern.h"
#include "engine/KestMatchChoices.h"
#include "engine/KestPartWalk.h"
#include "engine/KestStatus.h"
#include "engine/KestWeldRefusal.h"
#include "foundation/KelStartup.h"
#include "model/KelModelLibrary.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up. The report channel comes first:
// the settings module registers status messages through it.
constexpr std::array kModules{
    TklModule{"KestStatus", &KestStatus::Start, &KestStatus::Stop},
    TklModule{"KestDXFOutput", &KestDXFOutput::Start, nullptr},
    TklModule{"KestConstants", &TklDuctConstants::Start, &TklDuctConstants::Stop},
    TklModule{"KestLineKindNames", &TklLineKindNames::Start, &TklLineKindNames::Stop},
    TklModule{"KestWeldRefusal", &KestWeldRefusal::Start, &KestWeldRefusal::Stop},
    TklModule{"KestEndRecords", &KestEndRecords::Start, nullptr},
    TklModule{"KestConduit", &TklMDLMorphConduit::Start, &TklMDLMorphConduit::Stop},
    TklModule{"KestEndRelation", &KestEndRelation::Start, &KestEndRelation::Stop},
    TklModule{"KestPartWalk", &TklPartWalker::Start, &TklPartWalker::Stop},
    TklModule{"KestMatchChoices", &TklMatchChoices::Start, &TklMatchChoices::Stop},
    TklModule{"KestCriterion", &CritereonTyp::Start, &CritereonTyp::Stop},
    TklModule{"KestCriterionSet", &CritereonSetTyp::Start, &CritereonSetTyp::Stop},
    TklModule{"KestIntersectionBook", &TklBISBook::Start, &TklBISBook::Stop},
    TklModule{"KestPattern", &PatternPartyp::Start, &PatternPartyp::Stop},
    TklModule{"KestDuct", &Ductsetyp::Start, nullptr},
};

}  // namespace

// The table lists the engine's own modules alone, so the first call must stay in front: without it
// the engine's start functions would be run before those of the model library they build on.
void TklEngineLibrary::Start() {
  TklModelLibrary::Start();
  TklModuleStartup::StartLibrary("engine", kModules);
}
