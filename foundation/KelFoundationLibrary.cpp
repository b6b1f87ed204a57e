#include "foundation/KelFoundationLibrary.h"

#include "foundation/KelArguments.h"
#include "foundation/KelAxle.h"
#include "foundation/KelBaseObject.h"
#include "foundation/KelConverter.h"
#include "foundation/KelFatalError.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelFileStream.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelInitializer.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelOperation.h"
#include "foundation/KelProcessor.h"
#include "foundation/KelStartup.h"
#include "foundation/KelStream.h"
#include "foundation/KelTextLayer.h"
#include "foundation/KelTranscript.h"
#include "foundation/KelUnitModule.h"
#include "foundation/KelVertexPolygon.h"
#include "foundation/KelWindowsUtility.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up. The signal-argument pool comes
// first so that it outlives everything that may still fire while stopping.
// Keyed texts are return texts from then on; the text layer comes after
// every foundation module whose early texts it replaces, and the modules
// after it register translatable texts.
constexpr std::array kModules{
    TklModule{"KelObject", &TklSIGArgs::StartPool, &TklSIGArgs::StopPool},
    TklModule{"KelProcessor", &TklProcessorManager::StartModule, &TklProcessorManager::StopModule},
    TklModule{"KelText", &TklTextLayer::Initialize, nullptr},
    TklModule{"KelOperation", &TklOperationModule::Initialize, &TklOperationModule::Finalize},
    TklModule{"KelWindowsUtility", &TklWindowsUtility::RememberTempFolder, &TklWindowsUtility::ForgetTempFolder},
    TklModule{"KelFatalError", &TklFatalErrorModule::Initialize, nullptr},
    TklModule{"KelWinOperation", &TklOperationModule::InitializePlatform, &TklOperationModule::FinalizePlatform},
    TklModule{"KelConverter", &TklVectorConverter::Initialize, nullptr},
    TklModule{"KelFile", &TklFileGlobals::Initialize, &TklFileGlobals::Finalize},
    TklModule{"KelGlobals", &TklGlobalVariableManager::Initialize, &TklGlobalVariableManager::Finalize},
    TklModule{"KelGlobalVariables", &TklGBLUtility::Initialize, &TklGBLUtility::Finalize},
    TklModule{"KelStream", &TklStream::Initialize, &TklStream::Finalize},
    TklModule{"KelDebug", &TklDebug::Initialize, &TklDebug::Finalize},
    TklModule{"KelFileStream", &TklFileStream::Initialize, nullptr},
    TklModule{"KelInitializer", &TklInitializerManager::Initialize, &TklInitializerManager::Finalize},
    TklModule{"KelBaseObject", &TklBaseObject::Initialize, &TklBaseObject::Finalize},
    TklModule{"KelAxle", &TklAxle::RegisterClasses, nullptr},
    TklModule{"KelTextLayer", &TklTextLayer::Start, &TklTextLayer::Stop},
    TklModule{"KelLoadError", &TklLoadError::RegisterTexts, &TklLoadError::ForgetTexts},
    TklModule{"KelUnit", &TklUnits::Initialize, &TklUnits::Finalize},
    TklModule{"KelVertexPolygon", &TklPolygonVertex::RegisterTexts, &TklPolygonVertex::ForgetTexts},
};

}  // namespace

void TklFoundationLibrary::Start() { TklModuleStartup::StartLibrary("foundation", kModules); }
