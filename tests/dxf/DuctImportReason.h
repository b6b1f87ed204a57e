#pragma once
// The design a duct import of the file answers, and in reason the text a
// window shows when none came: empty when the dialog was cancelled.

#include "dxf/KelDXFDuctImport.h"
#include "engine/KestDuct.h"

#include <filesystem>
#include <memory>
#include <string>

inline std::unique_ptr<Ductsetyp> ImportDuctFile(const std::filesystem::path& fileName, std::string& reason) {
  TklResult<TklDXFImported> imported = TklDXFDuctImporter::ImportFile(fileName);
  reason = imported ? std::string() : imported.Reason().Text();
  return imported ? std::move(imported.Value().Design) : nullptr;
}

inline std::unique_ptr<Ductsetyp> ImportDuctFile(const std::filesystem::path& fileName) {
  std::string reason;
  return ImportDuctFile(fileName, reason);
}
