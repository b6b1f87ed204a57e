// Tag block 2250 of a conduit. The morph conduit's base form holds the axis,
// kind, diameters, angles and match link; the multi conduit, the form stored
// with every duct part, adds the name, the side count and the end pair.
// Pieces are never stored: they are made again on demand after reading.

#include "engine/KestConduit.h"
#include "model/KestAxisRecord.h"
#include "model/KestVersionFile.h"

#include <cmath>

namespace {

constexpr std::uint16_t kVersion = TklMDLMorphConduit::kMinimumVersion;

// The fields of the block as read, applied only when the whole block was read.
struct ConduitFields {
  TqmAxisRec Axis{};
  std::string Name;
  std::uint8_t SectionKind = 0;
  double Diameter0 = 0.0;
  double Diameter1 = 0.0;
  std::int32_t SideCount = 0;
  double StartAngle = 0.0;
  double EndAngle = 0.0;
  double AngleStep = 0.0;
  TqmEndPairRec EndPair{};
  TqmMatchLinkRec MatchLink{};
};

// The start and end angles and the angle step (2256 to 2258): finite, the
// step within the bounds and the angles no more than a turn apart. Values a
// stream older than the fields keeps are not checked: they were never read.
bool ReadAngles(VersionFiletyp& file, double& start, double& end, double& step) {
  double s = start;
  double e = end;
  double h = step;
  if (file.ReadFiniteFloat(2256, s, kVersion) || file.ReadFiniteFloat(2257, e, kVersion)) return true;
  const bool read = file.GetVersion() >= kVersion;
  if (read && !(std::fabs(e - s) <= TklMDLMorphConduit::kMaxAngleSpan)) return file.RefuseLastRecord(2257);
  if (file.ReadFiniteFloat(2258, h, kVersion)) return true;
  if (read && !(h >= TklMDLMorphConduit::kMinAngleStep && h <= TklMDLMorphConduit::kMaxAngleStep)) {
    return file.RefuseLastRecord(2258);
  }
  start = s;
  end = e;
  step = h;
  return false;
}

}  // namespace

bool TklMDLMorphConduit::WriteTo(VersionFiletyp& file) const {
  return file.WriteBeginBlock(kBlockTag) || KestAxisRecord::WriteToFile(axis_, file) ||
         file.WriteByte(2252, sectionKind_) || file.WriteFloat(2253, diameter_[0]) ||
         file.WriteFloat(2254, diameter_[1]) || file.WriteFloat(2256, startAngle_) ||
         file.WriteFloat(2257, endAngle_) || file.WriteFloat(2258, angleStep_) || matchLink_.WriteTo(file) ||
         file.WriteEndBlock(kBlockTag);
}

bool TklMDLMorphConduit::ReadFrom(VersionFiletyp& file) {
  TqmAxisRec axis = axis_;
  std::uint8_t kind = sectionKind_;
  std::array<double, 2> diameter = diameter_;
  double startAngle = startAngle_;
  double endAngle = endAngle_;
  double angleStep = angleStep_;
  TqmMatchLinkRec link = matchLink_;
  if (file.ReadBeginBlock(kBlockTag) || KestAxisRecord::ReadFromFile(axis, file) ||
      file.ReadByte(2252, kind, kVersion) || file.ReadFiniteFloat(2253, diameter[0], kVersion) ||
      file.ReadFiniteFloat(2254, diameter[1], kVersion) || ReadAngles(file, startAngle, endAngle, angleStep) ||
      link.ReadFrom(file) || file.ReadEndBlock(kBlockTag)) {
    return true;
  }
  axis_ = axis;
  sectionKind_ = kind;
  diameter_ = diameter;
  startAngle_ = startAngle;
  endAngle_ = endAngle;
  angleStep_ = angleStep;
  matchLink_ = link;
  Invalidate();
  return false;
}

bool TklMDLMultiConduit::WriteTo(VersionFiletyp& file) const {
  return file.WriteBeginBlock(kBlockTag) || KestAxisRecord::WriteToFile(GetAxis(), file) ||
         file.WriteString(2251, name_) || file.WriteByte(2252, SectionKind()) ||
         file.WriteFloat(2253, Diameter(0)) || file.WriteFloat(2254, Diameter(1)) ||
         file.WriteInteger(2255, sideCount_) || file.WriteFloat(2256, StartAngle()) ||
         file.WriteFloat(2257, EndAngle()) || file.WriteFloat(2258, AngleStep()) || endPair_.WriteTo(file) ||
         GetMatchLink().WriteTo(file) || file.WriteEndBlock(kBlockTag);
}

bool TklMDLMultiConduit::ReadFrom(VersionFiletyp& file) {
  TellReadersBeforeChange();
  ConduitFields f{GetAxis(), name_,      SectionKind(), Diameter(0), Diameter(1),    sideCount_,
                  StartAngle(), EndAngle(), AngleStep(), endPair_,    GetMatchLink()};
  if (file.ReadBeginBlock(kBlockTag) || KestAxisRecord::ReadFromFile(f.Axis, file) ||
      file.ReadString(2251, f.Name, kVersion) || file.ReadByte(2252, f.SectionKind, kVersion) ||
      file.ReadFiniteFloat(2253, f.Diameter0, kVersion) || file.ReadFiniteFloat(2254, f.Diameter1, kVersion) ||
      file.ReadInteger(2255, f.SideCount, kVersion) || ReadAngles(file, f.StartAngle, f.EndAngle, f.AngleStep) ||
      f.EndPair.ReadFrom(file) || f.MatchLink.ReadFrom(file) || file.ReadEndBlock(kBlockTag) ||
      f.SideCount < 0 || f.SideCount > kMaxSideCount) {
    return true;
  }
  Axis() = f.Axis;
  name_ = f.Name;
  StoreSectionKind(f.SectionKind);
  StoreDiameter(0, f.Diameter0);
  StoreDiameter(1, f.Diameter1);
  sideCount_ = f.SideCount;
  StoreAngles(f.StartAngle, f.EndAngle);
  StoreAngleStep(f.AngleStep);
  endPair_ = f.EndPair;
  StoreMatchLink(f.MatchLink);
  Invalidate();
  return false;
}
