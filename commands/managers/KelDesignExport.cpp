#include "commands/managers/KelDesignExport.h"

#include "commands/managers/KelPartDesignManager.h"
#include "commands/managers/KelProgramLauncher.h"
#include "drawing/KelDXFWriteStream.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelPlaceholders.h"
#include "foundation/KelWindowsUtility.h"
#include "model/KestAssembly.h"

#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// The design's shown representations as a DXF drawing.
std::string DesignDXFText(const Assemblytyp& design, bool faces) {
  TklDXFWriteStream stream(faces);
  // The design's lengths are in the user's unit: the header says which.
  stream.SetInsertUnits(TklDXFWriteStream::InsertUnitsOfSetting());
  if (faces) {
    design.DrawFaces(stream);
  } else {
    design.DrawRepresentations(stream);
  }
  return stream.Text();
}

// The temporary exports this program made, the newest last; shared by every
// window, so that only one of ours is left in the folder.
std::vector<std::filesystem::path>& TemporaryExportsMade() {
  static std::vector<std::filesystem::path> made;
  return made;
}

}  // namespace

TklDesignExport::TklDesignExport(DesignSource design, TklProgramLauncher& launcher)
    : design_(std::move(design)), launcher_(launcher) {}

std::string TklDesignExport::TemporaryExportText(bool faces) const {
  if (drawing_) return drawing_(faces);
  const Assemblytyp* design = design_();
  return design ? DesignDXFText(*design, faces) : std::string();
}

TklResult<> TklDesignExport::WriteDesignDXF(const std::filesystem::path& fileName, bool faces) const {
  const Assemblytyp* design = design_();
  // Without a design there is nothing to write.
  if (!design) return TklLoadError::CannotWriteFile(fileName.string(), {});
  return TklDXFWriteStream::SaveText(fileName, DesignDXFText(*design, faces));
}

TklResult<> TklDesignExport::ExportWireDXF(const std::filesystem::path& fileName) const {
  return WriteDesignDXF(fileName, false);
}

TklResult<> TklDesignExport::ExportFacesDXF(const std::filesystem::path& fileName) const {
  return WriteDesignDXF(fileName, true);
}

TklResult<std::filesystem::path> TklDesignExport::ExportToTemporaryFile(bool faces) const {
  const std::filesystem::path folder(TklWindowsUtility::TempFolder());
  if (!design_()) return TklLoadError::CannotWriteFile(folder.string(), {});
  // The names are predictable and the folder is shared: only files this
  // program made are deleted, and the new one must not exist yet.
  auto& made = TemporaryExportsMade();
  for (const auto& old : made) {
    std::error_code ignored;
    std::filesystem::remove(old, ignored);
  }
  made.clear();
  const std::string stamped = TklWindowsUtility::MakeStampedName(kTempExportPrefix, "");
  const std::string text = TemporaryExportText(faces);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string suffix = attempt == 0 ? "" : "_" + std::to_string(attempt);
    const std::filesystem::path name = folder / (stamped + suffix + kTempExportExtension);
    const TklResult<TklDXFWriteStream::Claim> created = TklDXFWriteStream::CreateExclusive(name, text);
    if (!created) return created.Reason();
    if (created.Value() == TklDXFWriteStream::Claim::NameTaken) continue;
    made.push_back(name);
    return name;
  }
  // Every name was taken.
  return TklLoadError::CannotWriteFile((folder / (stamped + kTempExportExtension)).string(),
                                       std::make_error_code(std::errc::file_exists));
}

TklResult<std::filesystem::path> TklDesignExport::ExportAndStart(bool faces, bool selectedApplication) const {
  TklResult<std::filesystem::path> file = ExportToTemporaryFile(faces);
  if (!file) {
    // The operations need a design: without one there is nothing to tell.
    if (design_()) {
      TklPartDesignManager::ShowManagerMessage(
          TklPartDesignManager::TextOf("EXPORT_FILE_NOT_WRITTEN_STR") + "\n" + file.Reason().Text(), true);
    }
    return file;
  }
  const TklResult<TklProgramLauncher::Launch> launched = selectedApplication
                                                             ? launcher_.StartSelectedApplication(file.Value())
                                                             : launcher_.AskAndStart(file.Value());
  if (!launched) {
    TklPartDesignManager::ShowManagerMessage(
        FormatPlaceholders(TklPartDesignManager::TextOf("EXPORT_PROGRAM_NOT_STARTED_STR"), file.Value().string()),
        true);
  }
  return file;
}
