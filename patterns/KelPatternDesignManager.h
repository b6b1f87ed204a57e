#pragma once
// The design manager of the layouts that duct windows unfold: before the
// patterns are written out, to a DXF or X-Y file, the transcript or the
// external program, each part's flat development is rebuilt at the global
// net angle while "Use Global Net Angle" is on; that development is what is
// written (PatternPartyp::DrawForOutput).
//
// Windowed: runs commands on the view. Main thread only.

#include "patterns/KelLayoutDesignManager.h"

class TklPatternDesignManager : public TklLayoutDesignManager {
 public:
  // The temporary exports rebuild the patterns first.
  explicit TklPatternDesignManager(std::uint32_t options = 0, TklMillisecondClock clock = {});
  static std::unique_ptr<TklPartDesignManager> Make(std::uint32_t options);

  TklResult<> ExportDXFPatterns(const std::filesystem::path& fileName) override;
  TklResult<> ExportDXFPatternsSelected(const std::filesystem::path& fileName) override;
  TklResult<> ExportXYCoordinates(const std::filesystem::path& fileName) override;
  TklResult<> ExportXYCoordinatesSelected(const std::filesystem::path& fileName) override;
  void ExportXYCoordinatesToTranscript() override;
  void ExportXYCoordinatesSelectedToTranscript() override;
  // Nothing: the selected patterns go out through the DXF export.
  virtual void ExportSelectedPatterns() {}

  // The flat development of every part again, at the global net angle,
  // when "Use Global Net Angle" is on.
  void RebuildAtGlobalNetAngle();
};
