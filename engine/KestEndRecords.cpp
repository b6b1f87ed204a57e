/*
 * Keeps, compares and stores the records of conduit ends, end pairs and match links, and holds the
 * one global set of match options. Each stored record goes to the design file as a tagged block, a
 * pair nesting the blocks of its two ends. Readers fill a copy of the record and assign it back
 * only once the end of the block has been read, so a failure halfway never leaves old and new
 * fields mixed. Start resets the global options, creates the settings from them and registers the
 * field tags.
 */
#include "engine/KestEndRecords.h"

#include "foundation/KelGlobalVariables.h"
#include "model/KelClassTags.h"
#include "model/KestVersionFile.h"

namespace {

bool ValidIndex(int i, int count) { return i >= 0 && i < count; }

// The function-local static is built on first use. Both global accessors return this one object,
// so an edit through EditGlobalDefault shows at once through GlobalDefault.
TqmMatchOptionsRec& DefaultOptions() {
  static TqmMatchOptionsRec options;
  return options;
}

// Tags 2110, 2102..2105 hold the stations; 2111, 2106..2109 the factors.
constexpr std::array<std::int32_t, 5> kStationTags{2110, 2102, 2103, 2104, 2105};
// Index 0 stands out of sequence here and in the station table: factor 0 is tag 2111, factor 1 is
// 2106, factor 4 is 2109. WriteTo and ReadFrom share both tables, so changing an entry changes the
// file format.
constexpr std::array<std::int32_t, 5> kFactorTags{2111, 2106, 2107, 2108, 2109};

}  // namespace

// ---- TqmEndRec

void TqmEndRec::Init() {
  // Set is left as it is, so a record that was written to before Init still carries its flag
  // afterwards.
  Stations = {};
  Factors = {};
  CornerRatio = 0.0;
}

double TqmEndRec::Station(int i) const { return ValidIndex(i, 5) ? Stations[static_cast<std::size_t>(i)] : 0.0; }

void TqmEndRec::SetStation(int i, double value) {
  if (!ValidIndex(i, 5)) return;
  Stations[static_cast<std::size_t>(i)] = value;
  Set = 1;
}

double TqmEndRec::Factor(int i) const { return ValidIndex(i, 5) ? Factors[static_cast<std::size_t>(i)] : 0.0; }

void TqmEndRec::SetFactor(int i, double value) {
  if (!ValidIndex(i, 5)) return;
  Factors[static_cast<std::size_t>(i)] = value;
  Set = 1;
}

void TqmEndRec::SetCornerRatio(double value) {
  CornerRatio = value;
  Set = 1;
}

// Set becomes 1 whatever the source's flag says, so even a copy of an untouched record is marked.
void TqmEndRec::Assign(const TqmEndRec& other) {
  Set = 1;
  Stations = other.Stations;
  Factors = other.Factors;
  CornerRatio = other.CornerRatio;
}

bool TqmEndRec::WriteTo(VersionFiletyp& file) const {
  if (file.WriteBeginBlock(kBlockTag) || file.WriteFloat(2101, CornerRatio)) return true;
  for (std::size_t i = 0; i < 5; ++i) {
    if (file.WriteFloat(kStationTags[i], Stations[i])) return true;
  }
  for (std::size_t i = 0; i < 5; ++i) {
    if (file.WriteFloat(kFactorTags[i], Factors[i])) return true;
  }
  return file.WriteEndBlock(kBlockTag);
}

bool TqmEndRec::ReadFrom(VersionFiletyp& file) {
  // Starting from the current values, not from zeros, lets a field that an older stream lacks keep
  // its value through the final assignment.
  TqmEndRec read = *this;
  if (file.ReadBeginBlock(kBlockTag) || file.ReadFiniteFloat(2101, read.CornerRatio, kEndRecordsMinimumVersion)) return true;
  for (std::size_t i = 0; i < 5; ++i) {
    if (file.ReadFiniteFloat(kStationTags[i], read.Stations[i], kEndRecordsMinimumVersion)) return true;
  }
  for (std::size_t i = 0; i < 5; ++i) {
    if (file.ReadFiniteFloat(kFactorTags[i], read.Factors[i], kEndRecordsMinimumVersion)) return true;
  }
  if (file.ReadEndBlock(kBlockTag)) return true;
  *this = read;
  return false;
}

// ---- TqmEndPairRec

void TqmEndPairRec::Init() {
  CornerCount = 0;
  End[0].Init();
  End[1].Init();
}

TqmEndRec TqmEndPairRec::GetEnd(int i) const { return ValidIndex(i, 2) ? End[static_cast<std::size_t>(i)] : TqmEndRec{}; }

// Takes the record whole, its Set flag included, and leaves the pair's own Set alone; Assign below
// marks the pair and both ends instead.
void TqmEndPairRec::SetEnd(int i, const TqmEndRec& record) {
  if (ValidIndex(i, 2)) End[static_cast<std::size_t>(i)] = record;
}

void TqmEndPairRec::Assign(const TqmEndPairRec& other) {
  Set = 1;
  CornerCount = other.CornerCount;
  End[0].Assign(other.End[0]);
  End[1].Assign(other.End[1]);
}

// Factors and the Set flags are left out as well, so two pairs that differ only there count as the
// same.
bool TqmEndPairRec::SameAs(const TqmEndPairRec& other) const {
  return CornerCount == other.CornerCount && End[0].SameRatio(other.End[0]) && End[1].SameRatio(other.End[1]);
}

bool TqmEndPairRec::WriteTo(VersionFiletyp& file) const {
  return file.WriteBeginBlock(kBlockTag) || file.WriteInteger(2151, CornerCount) || End[0].WriteTo(file) ||
         End[1].WriteTo(file) || file.WriteEndBlock(kBlockTag);
}

bool TqmEndPairRec::ReadFrom(VersionFiletyp& file) {
  TqmEndPairRec read = *this;
  if (file.ReadBeginBlock(kBlockTag) || file.ReadInteger(2151, read.CornerCount, kEndRecordsMinimumVersion) ||
      read.End[0].ReadFrom(file) || read.End[1].ReadFrom(file) || file.ReadEndBlock(kBlockTag)) {
    return true;
  }
  *this = read;
  return false;
}

bool TqmEndPairRec::CopyStateFrom(const TqmEndPairRec& other) {
  End[0].CopyStateFrom(other.End[0]);
  End[1].CopyStateFrom(other.End[1]);
  return true;
}

// ---- TqmMatchLinkRec

void TqmMatchLinkRec::Init() {
  Neighbours = {};
  Displacement = static_cast<std::uint8_t>(TklDisplacementCode::Oblique);
  SectionChange = static_cast<std::uint8_t>(TklSectionChange::Taper);
  AngleConstant = 0;
  SphereMatch = 1;
  FaceMatch = 1;
}

std::int32_t TqmMatchLinkRec::Neighbour(int end) const {
  // Ends count from 1 and slots from 0: end 2 reads slot 1, while end 0 becomes index -1 and gives
  // 0.
  return ValidIndex(end - 1, 2) ? Neighbours[static_cast<std::size_t>(end - 1)] : 0;
}

void TqmMatchLinkRec::SetNeighbour(int end, std::int32_t id) {
  if (ValidIndex(end - 1, 2)) Neighbours[static_cast<std::size_t>(end - 1)] = id;
}

void TqmMatchLinkRec::Assign(const TqmMatchLinkRec& other) {
  // The whole-record copy brings the source's Changed along, so this record's own flag is saved
  // first and put back after it.
  const std::uint8_t changed = Changed;
  *this = other;
  Changed = changed;
}

bool TqmMatchLinkRec::SameAs(const TqmMatchLinkRec& other) const {
  return Neighbours == other.Neighbours && Displacement == other.Displacement &&
         SectionChange == other.SectionChange && AngleConstant == other.AngleConstant &&
         SphereMatch == other.SphereMatch && FaceMatch == other.FaceMatch;
}

bool TqmMatchLinkRec::WriteTo(VersionFiletyp& file) const {
  return file.WriteBeginBlock(kBlockTag) || file.WriteInteger(2201, Neighbours[0]) ||
         file.WriteInteger(2202, Neighbours[1]) || file.WriteByte(2203, Displacement) ||
         file.WriteByte(2204, SectionChange) || file.WriteBoolean(2205, AngleConstant != 0) ||
         file.WriteBoolean(2206, SphereMatch != 0) || file.WriteBoolean(2207, FaceMatch != 0) ||
         file.WriteEndBlock(kBlockTag);
}

bool TqmMatchLinkRec::ReadFrom(VersionFiletyp& file) {
  TqmMatchLinkRec read = *this;
  // The file holds booleans and the record holds bytes. The locals start from the record, so that
  // a flag an older stream lacks passes through unchanged.
  bool angleConstant = read.AngleConstant != 0;
  bool sphereMatch = read.SphereMatch != 0;
  bool faceMatch = read.FaceMatch != 0;
  constexpr std::uint16_t v = kEndRecordsMinimumVersion;
  if (file.ReadBeginBlock(kBlockTag) || file.ReadInteger(2201, read.Neighbours[0], v) ||
      file.ReadInteger(2202, read.Neighbours[1], v) || file.ReadByte(2203, read.Displacement, v) ||
      file.ReadByte(2204, read.SectionChange, v) || file.ReadBoolean(2205, angleConstant, v) ||
      file.ReadBoolean(2206, sphereMatch, v) || file.ReadBoolean(2207, faceMatch, v) ||
      file.ReadEndBlock(kBlockTag)) {
    return true;
  }
  read.SetAngleConstant(angleConstant);
  read.SetSphereMatch(sphereMatch);
  read.SetFaceMatch(faceMatch);
  *this = read;
  return false;
}

// ---- TqmMatchOptionsRec

void TqmMatchOptionsRec::SetInteraction(bool ask, bool flicker, bool silenced) {
  AskToMatch = ask;
  AskToRingMatch = ask;
  MatchFlicker = flicker;
  MatchSilenced = silenced;
}

const TqmMatchOptionsRec& TqmMatchOptionsRec::GlobalDefault() { return DefaultOptions(); }
TqmMatchOptionsRec& TqmMatchOptionsRec::EditGlobalDefault() { return DefaultOptions(); }

// ---- module

void KestEndRecords::Start() {
  TqmMatchOptionsRec& d = DefaultOptions();
  // Goes back to the built-in defaults before the settings are created from the fields, so a
  // repeated Start also drops earlier edits.
  d = TqmMatchOptionsRec{};
  TklBooleanGlobalVariable::Create(d.AskToMatch, "Ask_to_match");
  TklBooleanGlobalVariable::Create(d.AskToRingMatch, "Ask_to_ring_match");
  TklBooleanGlobalVariable::Create(d.AutoMatch, "Auto_match");
  TklIntegerGlobalVariable::Create(d.AdditionMatch, "Addition_match");
  TklBooleanGlobalVariable::Create(d.FaceMatch, "Face_match");
  TklBooleanGlobalVariable::Create(d.SphereMatch, "CC_sphere_match");
  TklByteGlobalVariable::Create(d.MatchDisplace, "Match_Displace");
  TklByteGlobalVariable::Create(d.MatchDiameter, "Match_Diameter");
  TklBooleanGlobalVariable::Create(d.AddMatch, "Add_match");
  TklBooleanGlobalVariable::Create(d.AngleConstant, "Angle_constant");
  TklBooleanGlobalVariable::Create(d.MatchSilenced, "Match_silenced");
  TklBooleanGlobalVariable::Create(d.MatchFlicker, "Match_Flicker");
  // The loops begin at the block tags, so these are registered along with the fields: 2100 to
  // 2111, 2150 to 2151 and 2200 to 2207, 22 tags in all. A new field tag beyond one of these
  // ranges needs its bound raised.
  for (std::int32_t tag = TqmEndRec::kBlockTag; tag <= 2111; ++tag) RegisterFieldTag(tag);
  for (std::int32_t tag = TqmEndPairRec::kBlockTag; tag <= 2151; ++tag) RegisterFieldTag(tag);
  for (std::int32_t tag = TqmMatchLinkRec::kBlockTag; tag <= 2207; ++tag) RegisterFieldTag(tag);
}
