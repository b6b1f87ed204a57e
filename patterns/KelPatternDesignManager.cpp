/*
 * Rebuilds the flat developments before the patterns are exported, then leaves the writing to the
 * base layout manager. The file and transcript exports are virtual overrides, so callers that hold
 * a base pointer get the rebuild too. Temporary exports do not pass through them and repeat the
 * two steps in a callback.
 */
#include "patterns/KelPatternDesignManager.h"

#include "commands/managers/KelDesignExport.h"
#include "model/KelSkewConeEntity.h"
#include "model/KestAssembly.h"

namespace {
// The pattern parts' flat development, at the global net angle while its
// net-angle switch is set.
constexpr int kFlatRepresentation = 2;
}  // namespace

// The base constructor has already set a callback that draws without rebuilding; setting this one
// afterwards puts the rebuild first.
TklPatternDesignManager::TklPatternDesignManager(std::uint32_t options, TklMillisecondClock clock)
    : TklLayoutDesignManager(options, std::move(clock)) {
  // The file is written before the program is asked for, so the rebuild
  // comes first.
  Export().SetTemporaryDrawing([this](bool) {
    RebuildAtGlobalNetAngle();
    return LayoutDXFText();
  });
}

std::unique_ptr<TklPartDesignManager> TklPatternDesignManager::Make(std::uint32_t options) {
  return TklOperationsObject::Create<TklPatternDesignManager>(options);
}

void TklPatternDesignManager::RebuildAtGlobalNetAngle() {
  Assemblytyp* design = GetDesign();
  // Without a design, or with the switch off, the parts keep the representation they have, so
  // callers need no test of their own.
  if (design && TklSkewConeEntity::UseGlobalNetAngle()) design->RebuildRepresentationOfAll(kFlatRepresentation);
}

TklResult<> TklPatternDesignManager::ExportDXFPatterns(const std::filesystem::path& fileName) {
  RebuildAtGlobalNetAngle();
  return TklLayoutDesignManager::ExportDXFPatterns(fileName);
}

TklResult<> TklPatternDesignManager::ExportDXFPatternsSelected(const std::filesystem::path& fileName) {
  // The rebuild covers all parts of the design; the selection narrows only what is written.
  RebuildAtGlobalNetAngle();
  return TklLayoutDesignManager::ExportDXFPatternsSelected(fileName);
}

TklResult<> TklPatternDesignManager::ExportXYCoordinates(const std::filesystem::path& fileName) {
  RebuildAtGlobalNetAngle();
  return TklLayoutDesignManager::ExportXYCoordinates(fileName);
}

TklResult<> TklPatternDesignManager::ExportXYCoordinatesSelected(const std::filesystem::path& fileName) {
  RebuildAtGlobalNetAngle();
  return TklLayoutDesignManager::ExportXYCoordinatesSelected(fileName);
}

void TklPatternDesignManager::ExportXYCoordinatesToTranscript() {
  RebuildAtGlobalNetAngle();
  TklLayoutDesignManager::ExportXYCoordinatesToTranscript();
}

void TklPatternDesignManager::ExportXYCoordinatesSelectedToTranscript() {
  RebuildAtGlobalNetAngle();
  TklLayoutDesignManager::ExportXYCoordinatesSelectedToTranscript();
}
