#pragma once
// Designs as the bytes of their stream, and designs read back from bytes.

#include "DesignFixture.h"
#include "StreamBytes.h"
#include "drawing/KelView.h"

#include <filesystem>
#include <fstream>
#include <iterator>

inline Bytes DesignBytes(const Assemblytyp& design) {
  TklMemoryClipboard clipboard(1000);
  TklView view;
  if (!design.WriteSnapshot(clipboard, view)) return {};
  return ClipboardBytes(clipboard);
}

// Reads the bytes into the design as a snapshot restore does; failed.
inline bool ReadDesignBytes(Assemblytyp& design, const Bytes& bytes) {
  MemoryStream stream(bytes);
  TklView view;
  return !design.RestoreSnapshot(stream.Clipboard(), view);
}

inline void WriteFileBytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
