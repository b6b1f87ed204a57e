#pragma once
// The engine's settings: the weld options, the twelve line kinds with their
// wire, pattern and text visibility, and the settings that only the options
// pages edit. Created once at start-up; read through TklDuctConstants, whose
// readers answer the built-in default before start-up.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TklGlobalVariable;
class TklText;

// The kind of an output line of the intersection and the development.
enum class LineKind : std::uint8_t {
  Plate = 0,
  Hole = 1,
  FoldLine = 2,
  RadlLine = 3,
  NetLine = 4,
  EdgeLine = 5,
  SeamLine = 6,
  Face = 7,
  OffsetLine = 8,
  TripleLine = 9,
  OppositeSeam = 10,
  CenterLine = 11,
};

inline constexpr int kLineKindCount = 12;

// Bit 0: shown in the wire representation by default; bit 1: shown in the
// flat pattern by default.
struct TklLineKindEntry {
  const char* Name;
  std::uint8_t Code;
};

inline constexpr std::array<TklLineKindEntry, kLineKindCount> kLineKinds{{
    {"PLATE", 3},
    {"HOLE", 3},
    {"FOLD_LINE", 3},
    {"RADL_LINE", 3},
    {"NET_LINE", 1},
    {"EDGE_LINE", 3},
    {"SEAM_LINE", 3},
    {"FACE", 3},
    {"OFFSET_LINE", 2},
    {"TRIPLE_LINE", 0},
    {"OPPOSITE_SEAM", 3},
    {"CENTER_LINE", 0},
}};

// The values of the engine settings that a weld reads, each with its
// built-in default.
struct TklEngineSettings {
  static constexpr std::array<bool, kLineKindCount> KindDefaults(std::uint8_t bit) {
    std::array<bool, kLineKindCount> shown{};
    for (std::size_t k = 0; k < kLineKindCount; ++k) shown[k] = (kLineKinds[k].Code & bit) != 0;
    return shown;
  }

  std::int32_t DuctPasses = 2;
  std::int32_t DuctPropagation = 1;
  std::int32_t DuctPropagationLimit = 1;
  bool NonRelatives = false;
  std::int32_t InOutSide = 1;
  std::int32_t Termination = 0;
  std::int32_t Radials = 36;
  bool FEMeshing = false;
  std::int32_t AdapterDivisions = 0;
  bool TriplePoints = true;
  bool Equality = true;
  double RootRadius = 5.0;
  std::array<bool, kLineKindCount> Wire = KindDefaults(1);
  std::array<bool, kLineKindCount> Pattern = KindDefaults(2);
  std::array<bool, kLineKindCount> Text{};

  bool operator==(const TklEngineSettings&) const = default;
};

class TklDuctConstants {
 public:
  TklDuctConstants() = delete;

  // The values the readers below answer on the calling thread now. Taken
  // on the main thread when a worker's task starts, and pinned on the
  // worker, they keep the task's settings as they were while the main
  // thread changes them.
  static TklEngineSettings Current();

  // Appends the weld settings, the 36 line-kind settings, "Centre_Lines",
  // "Direction" and "CRITICALS", in that order.
  static void CollectSettings(std::vector<TklGlobalVariable*>& list);
  // Every engine setting with its default, in a fixed order.
  static void CreateSettings();
  static void CreateStatusMessages();
  static std::int32_t DuctPasses();
  static std::int32_t DuctPropagation();
  static std::int32_t DuctPropagationLimit();

  // The other settings that the engine reads.
  static bool NonRelatives();
  // 1 unfolds to the outside, -1 to the inside.
  static std::int32_t InOutSide();
  static std::int32_t Termination();
  // "RADIALS": radial generators a turn, 0 for none. It sizes the book's
  // work, so a settings file may give at most kMaxRadials.
  static constexpr std::int32_t kMaxRadials = 4096;
  static std::int32_t Radials();
  static bool FEMeshing();
  static std::int32_t AdapterDivisions();
  static bool TriplePoints();
  static bool Equality();
  static double RootRadius();
  static bool WireVisible(LineKind kind);
  static bool PatternVisible(LineKind kind);
  static bool TextVisible(LineKind kind);
  // The keyed text of the kind; none for the opposite seam, and before
  // start-up.
  static const TklText* LineKindText(LineKind kind);

  // Module start-up: the line-kind texts, the settings, the second group of
  // status messages, then the line-kind text table.
  static void Start();
  static void Stop();
};

// While it lives, the readers of TklDuctConstants on the thread that made it
// answer the given values, not the live settings, which belong to the main
// thread. Scopes nest; the values must outlive the scope.
class TklEngineSettingsScope {
 public:
  explicit TklEngineSettingsScope(const TklEngineSettings& values);
  ~TklEngineSettingsScope();
  TklEngineSettingsScope(const TklEngineSettingsScope&) = delete;
  TklEngineSettingsScope& operator=(const TklEngineSettingsScope&) = delete;

 private:
  const TklEngineSettings* previous_;
};

// The options of the DXF export of patterns, edited on its options page.
class KestDXFOutput {
 public:
  static void Start();
};
