#pragma once
// The plain records that travel with a duct part's conduit and with matching:
// the shape of one end of a rounded-rectangle conduit, the pair of them, the
// neighbours and match choices recorded for a part, and the options of one
// match run.
//
// The stored records are tagged blocks of the design file: an end record is
// block 2100, an end pair block 2150 (holding two 2100 blocks), a match link
// block 2200. Every field exists from format version 400; an older stream
// leaves it as it was. Writers and readers answer true on failure and stop at
// the first failure; a failed read leaves the record as it was.

#include <array>
#include <cstdint>

class VersionFiletyp;

inline constexpr std::uint16_t kEndRecordsMinimumVersion = 400;

// One end of a rounded-rectangle section. Stations are the directions, seen
// from the section centre, of the corner points, in increasing order around
// the section (the fifth repeats the first one turn later); the corner ratio
// is the corner size over the diameter, 0 sharp, 1 a full circle.
struct TqmEndRec {
  static constexpr std::int32_t kBlockTag = 2100;

  // Set by every setter and by Assign; never stored.
  std::uint8_t Set = 0;
  std::array<double, 5> Stations{};
  std::array<double, 5> Factors{};
  double CornerRatio = 0.0;

  void Init();
  void Done() {}
  // Indexes run 0 to 4; another index reads 0 and sets nothing.
  double Station(int i) const;
  void SetStation(int i, double value);
  double Factor(int i) const;
  void SetFactor(int i, double value);
  double GetCornerRatio() const { return CornerRatio; }
  void SetCornerRatio(double value);
  void Assign(const TqmEndRec& other);
  // The corner ratios are exactly equal.
  bool SameRatio(const TqmEndRec& other) const { return CornerRatio == other.CornerRatio; }
  bool WriteTo(VersionFiletyp& file) const;
  bool ReadFrom(VersionFiletyp& file);
  bool CopyStateFrom(const TqmEndRec& /*other*/) { return true; }
};

// The corner count and the records of both ends (0 start, 1 finish).
struct TqmEndPairRec {
  static constexpr std::int32_t kBlockTag = 2150;

  std::uint8_t Set = 0;
  std::int32_t CornerCount = 0;
  std::array<TqmEndRec, 2> End{};

  void Init();
  void Done() {}
  // End 0 or 1; another end reads an initial record and sets nothing.
  TqmEndRec GetEnd(int i) const;
  void SetEnd(int i, const TqmEndRec& record);
  void SetCornerCount(std::int32_t count) { CornerCount = count; }
  void Assign(const TqmEndPairRec& other);
  // Equal corner counts and equal corner ratios at both ends; the stations
  // are not compared.
  bool SameAs(const TqmEndPairRec& other) const;
  bool WriteTo(VersionFiletyp& file) const;
  bool ReadFrom(VersionFiletyp& file);
  bool CopyStateFrom(const TqmEndPairRec& other);
};

// Displacement codes of matching.
enum class TklDisplacementCode : std::uint8_t { Oblique = 0, Turn = 1, Offset = 2, None = 3 };
// Section-change codes of matching.
enum class TklSectionChange : std::uint8_t { None = 0, Grow = 1, Taper = 2 };

// The neighbours recorded at the part's two ends by matching (part IDs, 0 for
// none) and the part's own match choices.
struct TqmMatchLinkRec {
  static constexpr std::int32_t kBlockTag = 2200;

  // Never stored, copied or compared.
  std::uint8_t Changed = 0;
  // Ends 1 (start) and 2 (finish).
  std::array<std::int32_t, 2> Neighbours{};
  std::uint8_t Displacement = 0;
  std::uint8_t SectionChange = 2;
  std::uint8_t AngleConstant = 0;
  std::uint8_t SphereMatch = 1;
  std::uint8_t FaceMatch = 1;

  void Init();
  void Done() {}
  // End 1 or 2; another end reads 0 and sets nothing.
  std::int32_t Neighbour(int end) const;
  void SetNeighbour(int end, std::int32_t id);
  std::uint8_t GetDisplacement() const { return Displacement; }
  void SetDisplacement(std::uint8_t value) { Displacement = value; }
  std::uint8_t GetSectionChange() const { return SectionChange; }
  void SetSectionChange(std::uint8_t value) { SectionChange = value; }
  bool GetAngleConstant() const { return AngleConstant != 0; }
  void SetAngleConstant(bool value) { AngleConstant = value ? 1 : 0; }
  bool GetSphereMatch() const { return SphereMatch != 0; }
  void SetSphereMatch(bool value) { SphereMatch = value ? 1 : 0; }
  bool GetFaceMatch() const { return FaceMatch != 0; }
  void SetFaceMatch(bool value) { FaceMatch = value ? 1 : 0; }
  bool IsChangedFlag() const { return Changed != 0; }
  void SetChangedFlag(bool value) { Changed = value ? 1 : 0; }
  // Every field but Changed.
  void Assign(const TqmMatchLinkRec& other);
  bool SameAs(const TqmMatchLinkRec& other) const;
  // The neighbours are plain integers: a reader that shifts part IDs for a
  // paste leaves them as they were written.
  bool WriteTo(VersionFiletyp& file) const;
  bool ReadFrom(VersionFiletyp& file);
};

// A part's recorded match neighbours as list places (1-based; 0 for none).
struct TqmEndNeighboursRec {
  int First = 0;
  int Second = 0;
};

// The options of one match run. The global default record holds the
// built-in defaults of the match settings.
struct TqmMatchOptionsRec {
  bool AskToMatch = false;
  bool AskToRingMatch = false;
  bool AutoMatch = true;
  std::int32_t AdditionMatch = 0;
  bool FaceMatch = true;
  bool SphereMatch = true;
  std::uint8_t MatchDisplace = 0;
  std::uint8_t MatchDiameter = 2;
  bool AddMatch = true;
  bool AngleConstant = false;
  bool MatchSilenced = false;
  bool MatchFlicker = true;

  void SetInteraction(bool ask, bool flicker, bool silenced);

  // Filled once at start-up.
  static const TqmMatchOptionsRec& GlobalDefault();
  // For the match options page, which changes the flags a match starts from.
  static TqmMatchOptionsRec& EditGlobalDefault();
};

class KestEndRecords {
 public:
  // Module start-up: the global default match options, the twelve match
  // settings made from it, and the field tags of the records.
  static void Start();
};
