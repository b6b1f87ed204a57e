/*
 * Translates between kind numbers, the names stored for them and the labels shown. Both tables are
 * indexed by kind, so an entry's position is its number. Names come straight from the tables,
 * while labels are asked of text objects that StartModule creates and StopModule lets go; outside
 * that span the label functions fall back to the English in the tables. Name lookups don't depend
 * on either call.
 */
#include "shapes/KelDialogKinds.h"

#include "foundation/KelString.h"
#include "foundation/KelText.h"

#include <array>

namespace {

// A kind's name is what definition files store and are read by; its label
// is the English text shown for it, the name unless the name is misspelt.
struct DialogKindEntry {
  // Name must not be null, since it is turned into a std::string directly; a kind without one uses
  // an empty string. Key may be null for an element kind, which then gets no text object.
  const char* Name;
  const char* Key;
  const char* Label = nullptr;
  // Only a null Label falls back to the name, as for the kinds whose two spellings agree. "Width
  // Dia-H1" has a label because its name holds two spaces, which must stay for matching while one
  // is shown.
  const char* ShownLabel() const { return Label ? Label : Name; }
};

// Kinds 98 to 104 have no name and no label of their own.
constexpr std::array<DialogKindEntry, TklDialogKinds::kElementKindCount> kDialogElementKinds{{
    {"Object", "EL_START_STR"},
    {"Point-1", "EL_POINT1_STR"},
    {"Point-2", "EL_POINT2_STR"},
    {"Point-3", "EL_POINT3_STR"},
    {"Diameter", "EL_DIA_STR"},
    {"Diameter-1", "EL_DIA1_STR"},
    {"Diameter-2", "EL_DIA2_STR"},
    {"Proport-1", "EL_PROPORT1_STR"},
    {"Proport-2", "EL_PROPORT2_STR"},
    {"Width  Dia-H1", "EL_WIDDIAH1_STR", "Width Dia-H1"},
    {"Width  Dia-L1", "EL_WIDDIAL1_STR", "Width Dia-L1"},
    {"Height Dia-H1", "EL_HGTDIAH1_STR"},
    {"Height Dia-L1", "EL_HGTDIAL1_STR"},
    {"Width  Dia-H2", "EL_WIDDIAH2_STR", "Width Dia-H2"},
    {"Width  Dia-L2", "EL_WIDDIAL2_STR", "Width Dia-L2"},
    {"Height Dia-H2", "EL_HGTDIAH2_STR"},
    {"Height Dia-L2", "EL_HGTDIAL2_STR"},
    {"Cnr Dia-HH1", "EL_CNRDIAHH1_STR"},
    {"Cnr Dia-LH1", "EL_CNRDIALH1_STR"},
    {"Cnr Dia-LL1", "EL_CNRDIALL1_STR"},
    {"Cnr Dia-HL1", "EL_CNRDIAHL1_STR"},
    {"Cnr Dia-HH2", "EL_CNRDIAHH2_STR"},
    {"Cnr Dia-LH2", "EL_CNRDIALH2_STR"},
    {"Cnr Dia-LL2", "EL_CNRDIALL2_STR"},
    {"Cnr Dia-HL2", "EL_CNRDIAHL2_STR"},
    {"Radius", "EL_RADIUS_STR"},
    {"Radius-1", "EL_RADIUS1_STR"},
    {"Radius-2", "EL_RADIUS2_STR"},
    {"Width  Rad-H1", "EL_WIDRDSH1_STR", "Width Rad-H1"},
    {"Width  Rad-L1", "EL_WIDRDSL1_STR", "Width Rad-L1"},
    {"Height Rad-H1", "EL_HGTRDSH1_STR"},
    {"Height Rad-L1", "EL_HGTRDSL1_STR"},
    {"Width  Rad-H2", "EL_WIDRDSH2_STR", "Width Rad-H2"},
    {"Width  Rad-L2", "EL_WIDRDSL2_STR", "Width Rad-L2"},
    {"Height Rad-H2", "EL_HGTRDSH2_STR"},
    {"Height Rad-L2", "EL_HGTRDSL2_STR"},
    {"Cnr Rad-HH1", "EL_CNRRDSHH1_STR"},
    {"Cnr Rad-LH1", "EL_CNRRDSLH1_STR"},
    {"Cnr Rad-LL1", "EL_CNRRDSLL1_STR"},
    {"Cnr Rad-HL1", "EL_CNRRDSHL1_STR"},
    {"Cnr Rad-HH2", "EL_CNRRDSHH2_STR"},
    {"Cnr Rad-LH2", "EL_CNRRDSLH2_STR"},
    {"Cnr Rad-LL2", "EL_CNRRDSLL2_STR"},
    {"Cnr Rad-HL2", "EL_CNRRDSHL2_STR"},
    {"Datum", "EL_DATUM_STR"},
    {"Section", "EL_SECTION_STR"},
    {"Length", "EL_LENG_STR"},
    {"Seam", "EL_SEAM_STR"},
    {"Z-Angle", "EL_ZANGLE_STR"},
    {"Slope Length", "EL_SLOPLENG_STR"},
    {"Sides", "EL_NSID_STR"},
    {"OBLQ Radius", "EL_OBLQRAD_STR"},
    {"OBLQ Angle", "EL_OBLQANG_STR"},
    {"OBLQ X-Offset", "EL_XOBLQ_STR"},
    {"OBLQ Y-Offset", "EL_YOBLQ_STR"},
    {"OBLQ Width", "EL_WOBLQ_STR"},
    {"OBLQ Height", "EL_HOBLQ_STR"},
    {"Oblique Slope", "EL_OBLQSLOP_STR"},
    {"Dia Taper-1", "EL_DIATAPER1_STR"},
    {"Hght Taper-1", "EL_HGTTAPER1_STR"},
    {"Wid Taper-1", "EL_WIDTAPER1_STR"},
    {"Dia Taper-2", "EL_DIATAPER2_STR"},
    {"Hght Taper-2", "EL_HGTTAPER2_STR"},
    {"Wid Taper-2", "EL_WIDTAPER2_STR"},
    {"X-Parallel", "EL_PARALX_STR"},
    {"Y-Parallel", "EL_PARALY_STR"},
    {"Width", "EL_WID_STR"},
    {"Width-1", "EL_WID1_STR"},
    {"Width-2", "EL_WID2_STR"},
    {"Outer Width-1", "EL_OWID1_STR"},
    {"Outer Width-2", "EL_OWID2_STR"},
    {"Inner Width-1", "EL_IWID1_STR"},
    {"Inner Width-2", "EL_IWID2_STR"},
    {"Delta Width-L", "EL_DLOWWID_STR"},
    {"Delta Width-H", "EL_DHGHWID_STR"},
    {"OBLQ X-Slope ", "EL_OBLQXSLOP_STR"},
    {"OBLQ Y-Slope ", "EL_OBLQYSLOP_STR"},
    {"Height", "EL_HGT_STR"},
    {"Height-1", "EL_HGT1_STR"},
    {"Height-2", "EL_HGT2_STR"},
    {"Outer Hght-1", "EL_OHGT1_STR"},
    {"Outer Hght-2", "EL_OHGT2_STR"},
    {"Inner Hght-1", "EL_IHGT1_STR"},
    {"Inner Hght-2", "EL_IHGT2_STR"},
    {"Delta Hght-L", "EL_DLOWHGT_STR"},
    {"Delta Hght-H", "EL_DHGHHGT_STR"},
    {"Depth-1L", "EL_LDEPTH1_STR"},
    {"Breadth-1L", "EL_LBREADTH1_STR"},
    {"Depth-1H", "EL_HDEPTH1_STR"},
    {"Breadth-1H", "EL_HBREADTH1_STR"},
    {"Depth-2L", "EL_LDEPTH2_STR"},
    {"Breadth-2L", "EL_LBREADTH2_STR"},
    {"Depth-2H", "EL_HDEPTH2_STR"},
    {"Breadth-2H", "EL_HBREADTH2_STR"},
    {"Tilt Position", "EL_TILTPOSN_STR"},
    {"Tilt Angle", "EL_TILTANG_STR"},
    {"Tilt X-Angle", "EL_TILTX_STR"},
    {"Tilt Y-Angle", "EL_TILTY_STR"},
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
}};

// Kinds 21, 22, 23 and 28 have no name; their labels have empty defaults.
constexpr std::array<DialogKindEntry, TklDialogKinds::kRelativeKindCount> kDialogRelativeKinds{{
    {"Link", "RL_START_STR"},
    {"Relation", "RL_RELATION_STR"},
    {"Beta 1-1", "RL_BETA11_STR"},
    {"Beta 1-2", "RL_BETA12_STR"},
    {"Beta 2-1", "RL_BETA21_STR"},
    {"Beta 2-2", "RL_BETA22_STR"},
    {"Offset", "RL_OFFS_STR"},
    {"Distance1", "RL_DST1_STR"},
    {"Distance2", "RL_DST2_STR"},
    {"DistC1A", "RL_DSTCTO1A_STR"},
    {"DistC2A", "RL_DSTCTO2A_STR"},
    {"DistC1B", "RL_DSTCTO1B_STR"},
    {"DistC2B", "RL_DSTCTO2B_STR"},
    {"Parallel Off", "RL_PAROFF_STR"},
    {"End Dist 11", "RL_DSTEND11_STR"},
    {"End Dist 12", "RL_DSTEND12_STR"},
    {"End Dist 21", "RL_DSTEND21_STR"},
    {"End Dist 22", "RL_DSTEND22_STR"},
    {"Nearest C1", "RL_NEARPT1_STR"},
    {"Nearest C2", "RL_NEARPT2_STR"},
    {"Clock Angle", "RL_CLOCK_STR"},
    {"", "RL_AXALIGN_STR"},
    {"", "RL_CLOCKALGN_STR"},
    {"", "RL_ELALIGN_STR"},
    {"Offset 11", "RL_OFFSET11_STR"},
    {"Offset 12", "RL_OFFSET12_STR"},
    {"Offset 21", "RL_OFFSET21_STR"},
    {"Offset 22", "RL_OFFSET22_STR"},
    {"", "RL_END_STR"},
}};

// The two arrays run parallel to the kind tables and start out null, the state that makes the
// label functions use the tables. The pointers are borrowed, so clearing them frees nothing.
struct DialogKindTexts {
  std::array<TklText*, TklDialogKinds::kElementKindCount> Element{};
  std::array<TklText*, TklDialogKinds::kRelativeKindCount> Relative{};
};

// Being local to the function, the one shared set is made on the first call, so a label can be
// asked for before StartModule has run.
DialogKindTexts& KindTexts() {
  static DialogKindTexts texts;
  return texts;
}

template <std::size_t N>
std::string DialogKindName(const std::array<DialogKindEntry, N>& table, int kind) {
  // A negative kind, or one past the table's end, gives an empty string, the same answer as a kind
  // without a name.
  return kind >= 0 && kind < static_cast<int>(N) ? table[static_cast<std::size_t>(kind)].Name : std::string();
}

template <std::size_t N>
std::string DialogKindLabel(const std::array<DialogKindEntry, N>& table, const std::array<TklText*, N>& texts,
                            int kind) {
  if (kind < 0 || kind >= static_cast<int>(N)) return {};
  // The text object is asked on each call and its string is not kept, so the label is what the
  // object holds at that moment. A null entry is normal, both outside the module's span and for
  // element kinds without a key.
  const TklText* text = texts[static_cast<std::size_t>(kind)];
  return text ? text->GetText() : std::string(table[static_cast<std::size_t>(kind)].ShownLabel());
}

template <std::size_t N>
int FindDialogKind(const std::array<DialogKindEntry, N>& table, const std::string& name) {
  const std::string wanted = TrimSpaces(name);
  // This test must come before the search: a blank name would otherwise match the first nameless
  // entry, kind 98 among the elements or 21 among the relatives.
  if (wanted.empty()) return -1;
  for (std::size_t k = 0; k < N; ++k) {
    // The table's name is trimmed as well, because some entries, such as "OBLQ X-Slope ", end in a
    // space and would not equal the trimmed name. The comparison is exact in upper and lower case,
    // and the first match gives the kind.
    if (TrimSpaces(table[k].Name) == wanted) return static_cast<int>(k);
  }
  return -1;
}

}  // namespace

std::string TklDialogKinds::ElementName(int kind) { return DialogKindName(kDialogElementKinds, kind); }
std::string TklDialogKinds::RelativeName(int kind) { return DialogKindName(kDialogRelativeKinds, kind); }

std::string TklDialogKinds::ElementLabel(int kind) {
  return DialogKindLabel(kDialogElementKinds, KindTexts().Element, kind);
}

std::string TklDialogKinds::RelativeLabel(int kind) {
  return DialogKindLabel(kDialogRelativeKinds, KindTexts().Relative, kind);
}

// Blank and unknown names both return -1, which callers must test for before using the result as a
// kind.
int TklDialogKinds::FindElementKind(const std::string& name) { return FindDialogKind(kDialogElementKinds, name); }
int TklDialogKinds::FindRelativeKind(const std::string& name) { return FindDialogKind(kDialogRelativeKinds, name); }

void TklDialogKinds::StartModule() {
  // Every label's default is its kind's English label (its name, spelt
  // right); the kinds without a key share the empty text.
  for (std::size_t k = 0; k < kDialogElementKinds.size(); ++k) {
    const DialogKindEntry& entry = kDialogElementKinds[k];
    // Element kinds without a key get a null pointer, so DialogKindLabel answers with their empty
    // name and CreateText is not called with a null key.
    KindTexts().Element[k] = entry.Key ? CurrentTextClass::CreateText(entry.Key, entry.ShownLabel()) : nullptr;
  }
  for (std::size_t k = 0; k < kDialogRelativeKinds.size(); ++k) {
    const DialogKindEntry& entry = kDialogRelativeKinds[k];
    // No test for a key is needed here, because each relative entry has one, even the kinds
    // without a name. A relative kind added without a key would need the test used in the element
    // loop.
    KindTexts().Relative[k] = CurrentTextClass::CreateText(entry.Key, entry.ShownLabel());
  }
}

// The text layer frees the texts.
void TklDialogKinds::StopModule() { KindTexts() = {}; }
