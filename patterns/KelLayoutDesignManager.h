#pragma once
// The design manager of layout windows: a design of developed patterns laid
// out flat. Besides the part manager's work it moves and duplicates the
// selected parts ("MoveParts", "DuplicateParts", enabled only while the
// selection runs and a part is selected) and writes the patterns out: to
// DXF and X-Y text files, to the transcript, and to the external program
// through the part manager's temporary export, here with the layout's DXF.
//
// Windowed: runs commands on the view. Main thread only.

#include "commands/managers/KelPartDesignManager.h"
#include "foundation/KelResult.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class LayoutAssemblytyp;
class Partyp;
class TklStream;

class TklLayoutDesignManager : public TklPartDesignManager {
 public:
  explicit TklLayoutDesignManager(std::uint32_t options = 0, TklMillisecondClock clock = {});
  // Declares the tables, then attaches the design (which may be none).
  static std::unique_ptr<TklLayoutDesignManager> CreateFor(Assemblytyp* design, std::uint32_t options = 0,
                                                           TklMillisecondClock clock = {});
  // The keyed texts of the operations.
  static void StartModule();
  static void StopModule();

  const std::type_info& DesignClass() const override;
  // The design when it is a layout; nil otherwise.
  LayoutAssemblytyp* GetLayoutDesign() const;
  // The layout's parts, or the selected ones, in design order.
  std::vector<Partyp*> PatternParts(bool selectedOnly);

  // The pattern exports; a file writer that fails leaves the file as it
  // was and answers why.
  virtual TklResult<> ExportDXFPatterns(const std::filesystem::path& fileName);
  virtual TklResult<> ExportDXFPatternsSelected(const std::filesystem::path& fileName);
  virtual TklResult<> ExportXYCoordinates(const std::filesystem::path& fileName);
  virtual TklResult<> ExportXYCoordinatesSelected(const std::filesystem::path& fileName);
  virtual void ExportXYCoordinatesToTranscript();
  virtual void ExportXYCoordinatesSelectedToTranscript();
  // The stream the transcript exports write into; the program transcript
  // when none is set (not owned).
  void SetReportStream(TklStream* stream) { report_ = stream; }

  virtual void StartMovePartsCommand();
  virtual void StartDuplicatePartsCommand();
  // A design with parts, and the point snap offered by the running command.
  virtual bool CanSnapPointInLayout();
  virtual void ForwardLayoutSnapPoint() { ForwardSnapPointRequest(); }

  // The layout's patterns as one DXF drawing: what the temporary exports
  // carry here.
  std::string LayoutDXFText() const;

  void ExecuteMoveParts(TklOperation*) { StartMovePartsCommand(); }
  void ExecuteDuplicateParts(TklOperation*) { StartDuplicatePartsCommand(); }

 protected:
  void DeclareOperations() override;

 private:
  TklStream* report_ = nullptr;
};
