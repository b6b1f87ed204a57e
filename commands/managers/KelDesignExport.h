#pragma once
// Writes a window's design as a DXF drawing: its wire or its faces to a
// file the user named, or to a new temporary file that another program is
// started on (the four export operations of the part design manager).
// A window that shows another drawing (a layout's patterns) hands the
// temporary exports its own text through SetTemporaryDrawing.
//
// Non-visual; its messages and the program launcher's form are windowed.
// Main thread only.

#include "foundation/KelResult.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

class Assemblytyp;
class TklProgramLauncher;

class TklDesignExport {
 public:
  // Temporary export files: the temporary folder, this prefix, a time stamp
  // and the extension.
  static constexpr const char* kTempExportPrefix = "_DoziCAD_TEMP";
  static constexpr const char* kTempExportExtension = ".dxf";

  // The window's design, asked for at each export (none: nothing is
  // written); the launcher starts the programs on the temporary files.
  using DesignSource = std::function<const Assemblytyp*()>;
  TklDesignExport(DesignSource design, TklProgramLauncher& launcher);

  // The DXF drawing the temporary exports write, wire or faces; none puts
  // the design's own drawing back.
  using DrawingSource = std::function<std::string(bool faces)>;
  void SetTemporaryDrawing(DrawingSource drawing) { drawing_ = std::move(drawing); }
  std::string TemporaryExportText(bool faces) const;

  // The design's own wire or face drawing into the file; a writer that
  // fails leaves the file as it was and answers why.
  TklResult<> ExportWireDXF(const std::filesystem::path& fileName) const;
  TklResult<> ExportFacesDXF(const std::filesystem::path& fileName) const;

  // Deletes the temporary exports this program made, then writes the
  // temporary drawing into a new, exclusively created file, and answers its
  // name; or why it could not be written.
  TklResult<std::filesystem::path> ExportToTemporaryFile(bool faces) const;

  // The temporary export, then the program: "Selected CAD Application"
  // (the two ...ToCAD) or the one the user names (the two ...ToApplication).
  // The user is told when the file could not be written, with the reason on
  // a line of its own, and the answer fails; and when the program could not
  // start, with the file's path, the file being written all the same. With
  // no design nothing is written or said.
  TklResult<std::filesystem::path> ExportToCAD() const { return ExportAndStart(false, true); }
  TklResult<std::filesystem::path> ExportFacesToCAD() const { return ExportAndStart(true, true); }
  TklResult<std::filesystem::path> ExportWireToApplication() const { return ExportAndStart(false, false); }
  TklResult<std::filesystem::path> ExportFacesToApplication() const { return ExportAndStart(true, false); }

 private:
  TklResult<std::filesystem::path> ExportAndStart(bool faces, bool selectedApplication) const;
  TklResult<> WriteDesignDXF(const std::filesystem::path& fileName, bool faces) const;

  DesignSource design_;
  TklProgramLauncher& launcher_;
  DrawingSource drawing_;
};
