#include "drawing/KelDXFWriteStream.h"

#include "drawing/KelDistinctCorners.h"
#include "drawing/KelLayer.h"
#include "drawing/KelPolygon.h"
#include "foundation/KelFile.h"
#include "foundation/KelUnit.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"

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

namespace {

void AddPointTo(std::string& out, int code, const TqmPointRec& point) {
  AppendGroup(out, code, DXFNumber(point.X));
  AppendGroup(out, code + 10, DXFNumber(point.Y));
  AppendGroup(out, code + 20, DXFNumber(point.Z));
}

std::string HandleText(int handle) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(handle));
  return buffer;
}

}  // namespace

void TklDXFWriteStream::AddPoint(int code, const TqmPointRec& point) { AddPointTo(Target(), code, point); }

const std::string& TklDXFWriteStream::LayerName() const {
  static const std::string none = "0";
  return layers_.empty() || layers_.back().empty() ? none : layers_.back();
}

void TklDXFWriteStream::LineText(std::string& out, const TqmPointRec& a, const TqmPointRec& b) const {
  AppendGroup(out, 0, "LINE");
  AppendGroup(out, 8, LayerName());
  AddPointTo(out, 10, a);
  AddPointTo(out, 11, b);
}

void TklDXFWriteStream::AddLine(const TqmPointRec& a, const TqmPointRec& b) {
  LineText(Target(), a, b);
  ++lines_;
}

// A 3D polyline keeps every coordinate; its vertices are 3D vertices.
// Inside a block it names the block as its owner: a reader that keeps
// owners needs one for the polyline's closing SEQEND.
void TklDXFWriteStream::AddPolyline(std::string& out, const std::vector<TqmPointRec>& points, bool closed) const {
  const std::string& layer = LayerName();
  AppendGroup(out, 0, "POLYLINE");
  if (inBlock_) AppendGroup(out, 330, HandleText(blockHandle_));
  AppendGroup(out, 8, layer);
  AppendGroup(out, 66, "1");
  AddPointTo(out, 10, TqmPointRec{});
  AppendGroup(out, 70, closed ? "9" : "8");
  for (const TqmPointRec& point : points) {
    AppendGroup(out, 0, "VERTEX");
    AppendGroup(out, 8, layer);
    AddPointTo(out, 10, point);
    AppendGroup(out, 70, "32");
  }
  AppendGroup(out, 0, "SEQEND");
  AppendGroup(out, 8, layer);
}

int TklDXFWriteStream::RunText(std::string& out) const {
  if (run_.size() < 2) return 0;
  // A single stroke stays a line.
  if (run_.size() == 2) {
    LineText(out, run_[0], run_[1]);
    return 1;
  }
  std::vector<TqmPointRec> points = run_;
  const bool closed = points.size() >= 4 && SameCorner(points.front(), points.back());
  if (closed) points.pop_back();
  AddPolyline(out, points, closed);
  return 2;
}

void TklDXFWriteStream::FlushRun() {
  const int written = RunText(Target());
  lines_ += written == 1;
  polylines_ += written == 2;
  run_.clear();
}

void TklDXFWriteStream::SetPolylines(bool on) {
  FlushRun();
  polylines_on_ = on;
}

void TklDXFWriteStream::MoveTo(const TqmPointRec& point) {
  if (polylines_on_) {
    FlushRun();
    run_.push_back(point);
  }
  pen_ = point;
  hasPen_ = true;
}

// A stroke that ends where the pen is writes nothing; the pen stays where
// the last stroke written ended, so short strokes in a row still add up.
void TklDXFWriteStream::LineTo(const TqmPointRec& point) {
  if (hasPen_ && SameCorner(pen_, point)) return;
  if (polylines_on_) {
    if (run_.empty() && hasPen_) run_.push_back(pen_);
    run_.push_back(point);
  } else if (hasPen_) {
    AddLine(pen_, point);
  }
  pen_ = point;
  hasPen_ = true;
}

void TklDXFWriteStream::DrawPolygon(TklPolygon* polygon, bool keep) {
  if (!polygon) return;
  std::vector<TqmPointRec> points;
  points.reserve(static_cast<std::size_t>(polygon->Count()));
  for (int i = 0; i < polygon->Count(); ++i) points.push_back(polygon->PointPtr(i));
  if (!keep) TklEventObject::FreeIfAssigned(polygon);
  // The closing point is implied.
  KeepDistinctCorners(points);
  FlushRun();
  hasPen_ = false;
  if (points.size() < 2) return;
  if (polylines_on_) {
    AddPolyline(Target(), points, points.size() >= 3);
    ++polylines_;
    return;
  }
  AddOutline(points);
}

void TklDXFWriteStream::AddOutline(const std::vector<TqmPointRec>& corners) {
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) AddLine(corners[i], corners[i + 1]);
  if (corners.size() >= 3) AddLine(corners.back(), corners.front());
}

void TklDXFWriteStream::BeginLayer(TklLayer* layer) {
  FlushRun();
  layers_.push_back(layer ? layer->Name() : std::string());
}

void TklDXFWriteStream::EndLayer() {
  FlushRun();
  if (!layers_.empty()) layers_.pop_back();
}

void TklDXFWriteStream::BeginBlock(const std::string& name) {
  if (inBlock_) EndBlock();
  FlushRun();
  // Characters a block name may not hold become "_".
  std::string fit = name.empty() ? "BLOCK" : name;
  for (char& c : fit)
    if (std::string_view("<>/\\\":;?*|=`,' ").find(c) != std::string_view::npos ||
        static_cast<unsigned char>(c) < 32)
      c = '_';
  std::string unique = fit;
  for (int n = 2; blockNames_.count(unique); ++n) unique = fit + "_" + std::to_string(n);
  blockNames_.insert(unique);
  blockHandle_ = ++lastHandle_;
  AppendGroup(blocks_, 0, "BLOCK");
  AppendGroup(blocks_, 5, HandleText(blockHandle_));
  AppendGroup(blocks_, 8, "0");
  AppendGroup(blocks_, 2, unique);
  AppendGroup(blocks_, 70, "0");
  AddPointTo(blocks_, 10, TqmPointRec{});
  AppendGroup(blocks_, 3, unique);
  AppendGroup(inserts_, 0, "INSERT");
  AppendGroup(inserts_, 8, "0");
  AppendGroup(inserts_, 2, unique);
  AddPointTo(inserts_, 10, TqmPointRec{});
  inBlock_ = true;
  hasPen_ = false;
}

void TklDXFWriteStream::EndBlock() {
  if (!inBlock_) return;
  FlushRun();
  AppendGroup(blocks_, 0, "ENDBLK");
  AppendGroup(blocks_, 8, "0");
  inBlock_ = false;
  hasPen_ = false;
}

int TklDXFWriteStream::InsertUnitsOf(const std::string& unitName) {
  static const std::pair<const char*, int> units[] = {{"in", 1}, {"inch", 1}, {"ft", 2}, {"mm", 4}, {"cm", 5},
                                                      {"m", 6},  {"dm", 14}};
  for (const auto& [name, code] : units)
    if (unitName == name) return code;
  return 0;
}

int TklDXFWriteStream::InsertUnitsOfSetting() {
  TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit();
  const TklUnit* unit = setting ? setting->Value() : nullptr;
  return InsertUnitsOf(unit ? unit->Name() : std::string("mm"));
}

int TklDXFWriteStream::MeasurementOf(int insertUnits) { return insertUnits == 1 || insertUnits == 2 ? 0 : 1; }

void TklDXFWriteStream::DrawFace(const TqmPointListRec& points) {
  FlushRun();
  hasPen_ = false;
  // A face that repeats its first corner at the end, as a surface strip
  // hands it over closed, or a corner that repeats the one before it (a
  // quadrilateral narrowed to a point, as at a cone's apex) has a corner
  // fewer. One of fewer than three corners has no area and no edge to cut.
  std::vector<TqmPointRec>& corners = faceCorners_;
  corners.clear();
  for (int i = 1; i <= points.PointListCount(); ++i) corners.push_back(points.GetPointListPoint(i));
  KeepDistinctCorners(corners);
  const std::size_t count = corners.size();
  if (faces_ && (count == 3 || count == 4)) {
    AppendGroup(Target(), 0, "3DFACE");
    AppendGroup(Target(), 8, LayerName());
    // Three corners: the fourth repeats the third, as the format has it.
    for (std::size_t i = 0; i < 4; ++i) AddPoint(10 + static_cast<int>(i), corners[std::min(i, count - 1)]);
    ++faces3D_;
    return;
  }
  // The outline, closed.
  AddOutline(corners);
}

std::string TklDXFWriteStream::Text() const {
  // A run still pending and a block still open end here.
  std::string body = body_;
  std::string blocks = blocks_;
  RunText(inBlock_ ? blocks : body);
  if (inBlock_) {
    AppendGroup(blocks, 0, "ENDBLK");
    AppendGroup(blocks, 8, "0");
  }
  std::string out;
  if (units_ > 0 || lastHandle_ > 0) {
    AppendGroup(out, 0, "SECTION");
    AppendGroup(out, 2, "HEADER");
    if (units_ > 0) {
      AppendGroup(out, 9, "$INSUNITS");
      AppendGroup(out, 70, std::to_string(units_));
      AppendGroup(out, 9, "$MEASUREMENT");
      AppendGroup(out, 70, std::to_string(MeasurementOf(units_)));
    }
    // A reader numbering the entities without a handle starts above ours.
    if (lastHandle_ > 0) {
      AppendGroup(out, 9, "$HANDSEED");
      AppendGroup(out, 5, HandleText(lastHandle_ + 1));
    }
    AppendGroup(out, 0, "ENDSEC");
  }
  if (!blocks.empty()) {
    AppendGroup(out, 0, "SECTION");
    AppendGroup(out, 2, "BLOCKS");
    out += blocks;
    AppendGroup(out, 0, "ENDSEC");
  }
  AppendGroup(out, 0, "SECTION");
  AppendGroup(out, 2, "ENTITIES");
  out += body;
  out += inserts_;
  AppendGroup(out, 0, "ENDSEC");
  AppendGroup(out, 0, "EOF");
  return out;
}

TklResult<> TklDXFWriteStream::SaveText(const std::filesystem::path& fileName, const std::string& text) {
  // The temporary file takes the bits a file written over has, or those of
  // a new file of the user (0666 less the umask).
  std::filesystem::path temporary;
  std::error_code error;
  const int descriptor = TklFile::CreateTemporaryBeside(fileName, ".~save", temporary, error);
  if (descriptor < 0) return TklLoadError::CannotWriteFile(fileName.string(), error);
  if (!WriteAll(descriptor, text)) {
    const std::error_code writeError(errno, std::generic_category());
    ::close(descriptor);
    std::filesystem::remove(temporary, error);
    return TklLoadError::CannotWriteFile(fileName.string(), writeError);
  }
  error = TklFile::ReplaceWithTemporary(descriptor, temporary, fileName);
  // Forced to storage before the rename: nothing is left for the close.
  (void)::close(descriptor);
  if (error) return TklLoadError::CannotWriteFile(fileName.string(), error);
  return {};
}

TklResult<TklDXFWriteStream::Claim> TklDXFWriteStream::CreateExclusive(const std::filesystem::path& fileName,
                                                                      const std::string& text) {
  const int descriptor = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) {
    if (errno == EEXIST) return Claim::NameTaken;
    return TklLoadError::CannotWriteFile(fileName.string(), std::error_code(errno, std::generic_category()));
  }
  const bool written = WriteAll(descriptor, text);
  const int writeError = written ? 0 : errno;
  const bool closed = ::close(descriptor) == 0;
  if (written && closed) return Claim::Written;
  // A full disk may only show when the file is closed.
  const std::error_code error(written ? errno : writeError, std::generic_category());
  std::error_code ignored;
  std::filesystem::remove(fileName, ignored);
  return TklLoadError::CannotWriteFile(fileName.string(), error);
}
