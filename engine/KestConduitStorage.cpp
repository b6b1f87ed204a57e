// Tag block 2250 of a conduit. The morph conduit's base form holds the axis,
// kind, diameters, angles and match link; the multi conduit, the form stored
// with every duct part, adds the name, the side count and the end pair.
// Pieces are never stored: they are made again on demand after reading.

#include "engine/KestConduit.h"
#include "model/KestAxisRecord.h"
#include "model/KestVersionFile.h"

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
      file.ReadByte(2252, kind, kVersion) || file.ReadFloat(2253, diameter[0], kVersion) ||
      file.ReadFloat(2254, diameter[1], kVersion) || file.ReadFloat(2256, startAngle, kVersion) ||
      file.ReadFloat(2257, endAngle, kVersion) || file.ReadFloat(2258, angleStep, kVersion) || link.ReadFrom(file) ||
      file.ReadEndBlock(kBlockTag)) {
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
  ConduitFields f{GetAxis(), name_,      SectionKind(), Diameter(0), Diameter(1),    sideCount_,
                  StartAngle(), EndAngle(), AngleStep(), endPair_,    GetMatchLink()};
  if (file.ReadBeginBlock(kBlockTag) || KestAxisRecord::ReadFromFile(f.Axis, file) ||
      file.ReadString(2251, f.Name, kVersion) || file.ReadByte(2252, f.SectionKind, kVersion) ||
      file.ReadFloat(2253, f.Diameter0, kVersion) || file.ReadFloat(2254, f.Diameter1, kVersion) ||
      file.ReadInteger(2255, f.SideCount, kVersion) || file.ReadFloat(2256, f.StartAngle, kVersion) ||
      file.ReadFloat(2257, f.EndAngle, kVersion) || file.ReadFloat(2258, f.AngleStep, kVersion) ||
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
