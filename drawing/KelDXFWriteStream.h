#pragma once
// A geometry sink that writes what is drawn into it as a three-dimensional
// DXF drawing: every pen stroke (line, polyline, face edge) becomes a LINE
// entity; in face mode a face of three or four corners becomes a 3DFACE
// (three corners repeat the last). Numbers are written with "." whatever
// the locale, in fixed notation with the shortest digits that read back to
// the same value.

#include "drawing/KelCADStream.h"

#include <cstdint>
#include <filesystem>
#include <string>

class TklDXFWriteStream : public TklCADStream {
 public:
  explicit TklDXFWriteStream(bool faces = false) : faces_(faces) {}

  bool WritesFaces() const { return faces_; }
  int LineCount() const { return lines_; }
  int FaceCount() const { return faces3D_; }
  // The whole drawing: the entities section with everything drawn so far,
  // then the end of file.
  std::string Text() const;

  void MoveTo(const TqmPointRec& point) override;
  void LineTo(const TqmPointRec& point) override;
  void DrawFace(const TqmPointListRec& points) override;

  enum class Outcome : std::uint8_t { Written = 0, Exists = 1, Failed = 2 };
  // Writes the text beside the target and renames it over the target, so a
  // failed write leaves the old file. True on failure.
  static bool SaveText(const std::filesystem::path& fileName, const std::string& text);
  // Creates the file only when no file of that name exists (also no link),
  // readable by the user alone, and writes the text.
  static Outcome CreateExclusive(const std::filesystem::path& fileName, const std::string& text);

 private:
  void AddLine(const TqmPointRec& a, const TqmPointRec& b);
  void AddPoint(int code, const TqmPointRec& point);

  bool faces_;
  std::string body_;
  TqmPointRec pen_{};
  bool hasPen_ = false;
  int lines_ = 0;
  int faces3D_ = 0;
};
