#include "drawing/KelDXFWriteStream.h"

#include "foundation/KelFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

void AppendGroup(std::string& out, int code, const std::string& value) {
  out += std::to_string(code);
  out += "\r\n";
  out += value;
  out += "\r\n";
}

// The shortest digits that read back to the same double, without exponent:
// not every DXF reader takes one.
std::string DXFNumber(double value) {
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

bool WriteAll(int descriptor, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

void TklDXFWriteStream::AddPoint(int code, const TqmPointRec& point) {
  AppendGroup(body_, code, DXFNumber(point.X));
  AppendGroup(body_, code + 10, DXFNumber(point.Y));
  AppendGroup(body_, code + 20, DXFNumber(point.Z));
}

void TklDXFWriteStream::AddLine(const TqmPointRec& a, const TqmPointRec& b) {
  AppendGroup(body_, 0, "LINE");
  AppendGroup(body_, 8, "0");
  AddPoint(10, a);
  AddPoint(11, b);
  ++lines_;
}

void TklDXFWriteStream::MoveTo(const TqmPointRec& point) {
  pen_ = point;
  hasPen_ = true;
}

void TklDXFWriteStream::LineTo(const TqmPointRec& point) {
  if (hasPen_) AddLine(pen_, point);
  pen_ = point;
  hasPen_ = true;
}

void TklDXFWriteStream::DrawFace(const TqmPointListRec& points) {
  const int count = points.PointListCount();
  if (faces_ && (count == 3 || count == 4)) {
    AppendGroup(body_, 0, "3DFACE");
    AppendGroup(body_, 8, "0");
    for (int i = 0; i < 4; ++i) AddPoint(10 + i, points.GetPointListPoint(std::min(i + 1, count)));
    ++faces3D_;
    return;
  }
  // The outline, closed.
  if (count < 2) return;
  for (int i = 1; i <= count; ++i) AddLine(points.GetPointListPoint(i), points.GetPointListPoint(i % count + 1));
}

std::string TklDXFWriteStream::Text() const {
  std::string out;
  AppendGroup(out, 0, "SECTION");
  AppendGroup(out, 2, "ENTITIES");
  out += body_;
  AppendGroup(out, 0, "ENDSEC");
  AppendGroup(out, 0, "EOF");
  return out;
}

bool TklDXFWriteStream::SaveText(const std::filesystem::path& fileName, const std::string& text) {
  std::filesystem::path temporary = fileName;
  temporary += ".~save";
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  if (CreateExclusive(temporary, text) != Outcome::Written) return true;
  return static_cast<bool>(TklFile::ReplaceWithTemporary(temporary, fileName));
}

TklDXFWriteStream::Outcome TklDXFWriteStream::CreateExclusive(const std::filesystem::path& fileName,
                                                             const std::string& text) {
  const int descriptor = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) return errno == EEXIST ? Outcome::Exists : Outcome::Failed;
  const bool written = WriteAll(descriptor, text);
  const bool closed = ::close(descriptor) == 0;
  if (written && closed) return Outcome::Written;
  std::error_code ignored;
  std::filesystem::remove(fileName, ignored);
  return Outcome::Failed;
}
