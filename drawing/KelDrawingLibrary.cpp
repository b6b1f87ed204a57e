#include "drawing/KelDrawingLibrary.h"

#include "drawing/KelArrowHeadEntity.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelDrawColorPacket.h"
#include "drawing/KelFacePolygonEntity.h"
#include "drawing/KelHiddenLines.h"
#include "drawing/KelLayer.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelProgress.h"
#include "drawing/KelProperty.h"
#include "drawing/KelSelectEntityPacket.h"
#include "drawing/KelViewManager.h"
#include "drawing/KelViewSettings.h"
#include "foundation/KelFoundationLibrary.h"
#include "foundation/KelStartup.h"

#include <array>

namespace {

void StartViewManager() { TklViewManager::CreateGlobal(); }

void StopViewManager() { TklViewManager::FreeGlobal(); }

void StartArrowHeads() {
  TklArrowHeadEntity::RegisterSettings();
  TklArrowHeadEntity::CreatePrototypes();
}

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 12> kModules{{
    {"KelCADStream", &TklCADStream::RegisterSettings, &TklCADStream::ForgetSettings},
    // The view manager with the standard views exists for the whole run.
    {"KelViewManager", &StartViewManager, &StopViewManager},
    {"KelView", &TklViewSettings::Register, &TklViewSettings::Forget},
    // The program-wide colour packets, layers, filters and progress object.
    {"KelDrawPacket", &TklDrawColorPacket::CreateGlobalPackets, &TklDrawColorPacket::FreeGlobalPackets},
    {"KelLayer", &TklLayerManager::CreateGlobal, &TklLayerManager::FreeGlobal},
    {"KelObjectFilter", &TklObjectFilter::CreateGlobalFilters, &TklObjectFilter::FreeGlobalFilters},
    {"KelProgress", &TklProgress::CreateGlobal, &TklProgress::FreeGlobal},
    {"KelSelectEntityPacket", &TklSelectEntityPacket::RegisterSettings, &TklSelectEntityPacket::ForgetSettings},
    {"KelArrowHeadEntity", &StartArrowHeads, &TklArrowHeadEntity::FreePrototypes},
    {"KelProperty", &TklProperty::Initialize, &TklProperty::Finalize},
    // The face-position texts and the "Faces" filter.
    {"KelFacePolygonEntity", &TklFacePolygonEntity::StartModule, &TklFacePolygonEntity::StopModule},
    // The "Hide Entity" filter of hide groups.
    {"KelHiddenLines", &TklHideEntities::CreateFilter, &TklHideEntities::FreeFilter},
}};

}  // namespace

void TklDrawingLibrary::Start() {
  TklFoundationLibrary::Start();
  TklModuleStartup::StartLibrary("drawing", kModules);
}
