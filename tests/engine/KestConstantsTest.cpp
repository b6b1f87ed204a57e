/*
 * Checks how the engine reads its global settings and how it reports status. The settings tests
 * look variables up by name in the current manager, compare their text with what the
 * TklDuctConstants readers return, and undo their changes with scopes or ResetToDefault, because
 * the variables outlive a single test. The status tests share one static record: a hook installed
 * before each of them writes there what ReportStatus hands over, and the tests read it back.
 */
#include "SettingScope.h"
#include "common/BoundedSettings.h"
#include "engine/KestConstants.h"
#include "engine/KestStatus.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TklGlobalVariable* Setting(const std::string& name) {
  return TklGlobalVariableManager::Current()->FindByName(name);
}

// A name that is not found yields a marker such as "<missing RADIALS>", so the comparison fails
// with the name in its message instead of dereferencing null.
std::string ValueOf(const std::string& name) {
  TklGlobalVariable* setting = Setting(name);
  return setting ? setting->ValueText() : "<missing " + name + ">";
}

TEST(TklDuctConstants, AFreshConfigurationHasTheWeldDefaults) {
  EXPECT_EQ(TklDuctConstants::DuctPasses(), 2);
  EXPECT_EQ(TklDuctConstants::DuctPropagation(), 1);
  EXPECT_EQ(TklDuctConstants::DuctPropagationLimit(), 1);
  EXPECT_EQ(TklDuctConstants::Radials(), 36);
  EXPECT_EQ(TklDuctConstants::InOutSide(), 1);
  EXPECT_EQ(TklDuctConstants::RootRadius(), 5.0);
  // Names must be spelled exactly as registered, with their mix of underscores, hyphens and
  // slashes. Values are compared as text, so a floating setting shows ten decimals (5.0 is
  // "5.0000000000") and a boolean reads "True" or "False".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Duct_Passes", "2"},         {"RADIALS", "36"},         {"IN/OUT-SIDE", "1"},
      {"NON-RELATIVES", "False"},   {"CONSERVE", "True"},      {"TERMINATION", "0"},
      {"ADAPTER-DIVISIONS", "0"},   {"TRIPLE-POINTS", "True"}, {"EQUALITY", "True"},
      {"Root_Radius", "5.0000000000"}, {"Low_Pattern_Rotations", "8"}, {"Printer_File_Name", "LPT1"},
      {"Ex_Dialog_Name", "NONAME.p6z"}, {"Dialog_Name", "*.p6z"}, {"Analyse_Name", "*.k6z"},
      {"Dialog_Design_Name", "*.k6p"}, {"DXF_BLOCKS", "False"}, {"DXF_POLYLINES", "True"},
      {"FACE_EDGES", "True"},       {"Default_Diameter1", "150.0000000000"}};
  for (const auto& [name, value] : cases) EXPECT_EQ(ValueOf(name), value) << name;
}

// The wire and pattern flags are independent, and the sample covers all four combinations: Plate
// has both, NetLine only wire, OffsetLine only pattern, TripleLine neither.
TEST(TklDuctConstants, LineKindsAreShownWhereTheirCodeSays) {
  struct Case {
    LineKind Kind;
    bool Wire;
    bool Pattern;
  };
  for (const Case& c : {Case{LineKind::Plate, true, true}, Case{LineKind::NetLine, true, false},
                        Case{LineKind::OffsetLine, false, true}, Case{LineKind::TripleLine, false, false},
                        Case{LineKind::OppositeSeam, true, true}, Case{LineKind::CenterLine, false, false}}) {
    // The enum value doubles as the index into kLineKinds, and the entry's name completes the
    // setting names: NetLine leads to "WIRE_NET_LINE" and "PATTERN_NET_LINE". Reordering either
    // the enum or the table alone would break this.
    const std::string name = kLineKinds[static_cast<std::size_t>(c.Kind)].Name;
    EXPECT_EQ(TklDuctConstants::WireVisible(c.Kind), c.Wire) << name;
    EXPECT_EQ(TklDuctConstants::PatternVisible(c.Kind), c.Pattern) << name;
    EXPECT_EQ(ValueOf("WIRE_" + name), c.Wire ? "True" : "False");
    EXPECT_EQ(ValueOf("PATTERN_" + name), c.Pattern ? "True" : "False");
  }
  for (const auto& entry : kLineKinds) EXPECT_EQ(ValueOf(std::string("TEXT_") + entry.Name), "False") << entry.Name;
}

TEST(TklDuctConstants, EveryKindButTheOppositeSeamHasAKeyedText) {
  for (int k = 0; k < kLineKindCount; ++k) {
    const TklText* text = TklDuctConstants::LineKindText(static_cast<LineKind>(k));
    // The one kind without a text has to be left out here, before the non-null assertion and the
    // lookup of its "_STAT_STR" key.
    if (static_cast<LineKind>(k) == LineKind::OppositeSeam) {
      EXPECT_EQ(text, nullptr);
      continue;
    }
    ASSERT_NE(text, nullptr) << k;
    EXPECT_EQ(text->GetText(), kLineKinds[static_cast<std::size_t>(k)].Name);
    EXPECT_TRUE(TklGlobalText::Exists(std::string(kLineKinds[static_cast<std::size_t>(k)].Name) + "_STAT_STR"));
  }
}

TEST(TklDuctConstants, CollectSettingsListsTheWeldAndLineKindSettingsInOrder) {
  std::vector<TklGlobalVariable*> list;
  TklDuctConstants::CollectSettings(list);
  // Fourteen weld settings come first, then three blocks of twelve line kinds (WIRE_ from index
  // 14, PATTERN_ from 26, TEXT_ from 38 to 49), then three more from index 50, which makes 53.
  ASSERT_EQ(list.size(), 14u + 36u + 3u);
  for (TklGlobalVariable* setting : list) ASSERT_NE(setting, nullptr);
  EXPECT_EQ(list.front()->Name(), "Duct_Passes");
  EXPECT_EQ(list[13]->Name(), "EQUALITY");
  EXPECT_EQ(list[14]->Name(), "WIRE_PLATE");
  EXPECT_EQ(list[26]->Name(), "PATTERN_PLATE");
  EXPECT_EQ(list[49]->Name(), "TEXT_CENTER_LINE");
  EXPECT_EQ(list[50]->Name(), "Centre_Lines");
  EXPECT_EQ(list.back()->Name(), "CRITICALS");
}

TEST(TklDuctConstants, ReadersFollowTheSettings) {
  {
    // Both scopes end with the inner block, so the check after it sees the default of 2 passes
    // again.
    IntegerSettingScope passes("Duct_Passes", 1);
    BooleanSettingScope wire("WIRE_NET_LINE", false);
    EXPECT_EQ(TklDuctConstants::DuctPasses(), 1);
    EXPECT_FALSE(TklDuctConstants::WireVisible(LineKind::NetLine));
  }
  EXPECT_EQ(TklDuctConstants::DuctPasses(), 2);
}

// The values taken from the settings are what a scope pins: the readers on
// the pinning thread answer them, whatever the settings become, until the
// scope ends; another thread reads the settings themselves.
TEST(TklDuctConstants, AScopeKeepsTheValuesTakenOnItsThread) {
  // Default-constructed settings equal the current ones only while no variable is changed, so a
  // value left behind by an earlier test shows up here.
  const TklEngineSettings defaults;
  EXPECT_EQ(TklDuctConstants::Current(), defaults);
  auto* radials = static_cast<TklIntegerGlobalVariable*>(Setting("RADIALS"));
  auto* relatives = static_cast<TklBooleanGlobalVariable*>(Setting("NON-RELATIVES"));
  auto* hole = static_cast<TklBooleanGlobalVariable*>(Setting("PATTERN_HOLE"));
  ASSERT_TRUE(radials && relatives && hole);
  radials->SetValue(12);
  // This is a copy by value: it keeps 12 radials when the variable later moves to 24.
  const TklEngineSettings taken = TklDuctConstants::Current();
  EXPECT_EQ(taken.Radials, 12);
  {
    const TklEngineSettingsScope pinned(taken);
    radials->SetValue(24);
    relatives->SetValue(true);
    hole->SetValue(false);
    EXPECT_EQ(TklDuctConstants::Radials(), 12);
    EXPECT_FALSE(TklDuctConstants::NonRelatives());
    EXPECT_TRUE(TklDuctConstants::PatternVisible(LineKind::Hole));
    {
      // Scopes nest. The inner one answers 8, and when it ends the outer one's 12 returns, not the
      // variable's present 24.
      TklEngineSettings inner = taken;
      inner.Radials = 8;
      const TklEngineSettingsScope nested(inner);
      EXPECT_EQ(TklDuctConstants::Radials(), 8);
    }
    EXPECT_EQ(TklDuctConstants::Radials(), 12);
    std::int32_t elsewhere = 0;
    // Joining before the read makes the captured result complete. The new thread has no scope of
    // its own, so it gets the variable's 24.
    std::thread([&elsewhere] { elsewhere = TklDuctConstants::Radials(); }).join();
    EXPECT_EQ(elsewhere, 24);
  }
  EXPECT_EQ(TklDuctConstants::Radials(), 24);
  EXPECT_TRUE(TklDuctConstants::NonRelatives());
  EXPECT_FALSE(TklDuctConstants::PatternVisible(LineKind::Hole));
  // The variables were changed directly and no scope restores them, so they are reset by hand; the
  // final comparison confirms that nothing is left over.
  radials->ResetToDefault();
  relatives->ResetToDefault();
  hole->ResetToDefault();
  EXPECT_EQ(TklDuctConstants::Current(), defaults);
}

// ---- the report channel

struct HookCall {
  TklStatusMessage Message{};
  std::int32_t Value = 0;
  std::string Text;
  int Calls = 0;
};

// RecordStatus is a plain function with no object to carry state, so its record lives in a
// function-local static that the tests read as well.
HookCall& Recorded() {
  static HookCall call;
  return call;
}

void RecordStatus(TklStatusMessage message, std::int32_t value, const std::string& text) {
  // The old count is read while the new record is being built, before the assignment overwrites
  // it, so Calls keeps growing while the other fields hold only the latest report.
  Recorded() = {message, value, text, Recorded().Calls + 1};
}

class StatusChannel : public ::testing::Test {
 protected:
  // The record is cleared first, so each test counts its calls from zero. TearDown passes null,
  // which puts IgnoreStatus back in place.
  void SetUp() override {
    Recorded() = {};
    SetStatusHook(&RecordStatus);
  }
  void TearDown() override { SetStatusHook(nullptr); }
};

TEST_F(StatusChannel, ALongTextReachesTheHookAsItsFirst80Characters) {
  const std::string text = std::string(100, 'a') + std::string(100, 'b');
  const auto message = static_cast<TklStatusMessage>(7);
  ReportStatus(message, 12, text);
  EXPECT_EQ(Recorded().Calls, 1);
  EXPECT_EQ(Recorded().Message, message);
  EXPECT_EQ(Recorded().Value, 12);
  EXPECT_EQ(Recorded().Text, std::string(80, 'a'));
  EXPECT_EQ(LastStatus(), message);
}

TEST_F(StatusChannel, TextsAreCutBetweenCharactersNotInsideThem) {
  // Ninety two-byte characters make 180 bytes. The limit of 80 counts characters, so 160 bytes
  // remain; a limit counted in bytes would leave 80.
  std::string text;
  for (int i = 0; i < 90; ++i) text += "\xC3\xA9";  // e acute, two bytes
  ReportStatus(TklStatusMessage::None, 0, text);
  EXPECT_EQ(Recorded().Text.size(), 160u);
  EXPECT_EQ(CutStatusText("short"), "short");
}

TEST_F(StatusChannel, ACallerRestoresTheStatusItSaved) {
  const auto outer = static_cast<TklStatusMessage>(3);
  const auto inner = static_cast<TklStatusMessage>(4);
  ReportStatus(outer, 0, "");
  // The status has to be saved before the inner report replaces it. Restoring it is an ordinary
  // report, so the hook runs a third time.
  const TklStatusMessage saved = LastStatus();
  ReportStatus(inner, 0, "");
  EXPECT_EQ(LastStatus(), inner);
  ReportStatus(saved, 0, "");
  EXPECT_EQ(LastStatus(), outer);
  EXPECT_EQ(Recorded().Calls, 3);
}

TEST_F(StatusChannel, AReportWithoutTextHandsTheHookAnEmptyText) {
  const auto message = static_cast<TklStatusMessage>(5);
  // The first report puts "before" into the record, so the empty text seen later must come from
  // the second report.
  ReportStatus(static_cast<TklStatusMessage>(2), 3, "before");
  ReportStatus(message, 1);
  EXPECT_EQ(Recorded().Calls, 2);
  EXPECT_EQ(Recorded().Message, message);
  EXPECT_EQ(Recorded().Value, 1);
  EXPECT_EQ(Recorded().Text, "");
  EXPECT_EQ(LastStatus(), message);
}

TEST_F(StatusChannel, TheDefaultHookIgnoresAndRegistrationYieldsTheNullHandle) {
  SetStatusHook(nullptr);
  EXPECT_EQ(StatusHook(), &IgnoreStatus);
  // With the recording hook removed, the record keeps the zero calls set up by the fixture.
  ReportStatus(static_cast<TklStatusMessage>(9), 1, "x");
  EXPECT_EQ(Recorded().Calls, 0);
  EXPECT_EQ(RegisterStatusMessage(kProgressStatus, "Welding......."), TklStatusMessage::None);
}

TEST_F(StatusChannel, AWorkerThreadCannotReportStatus) {
  ReportStatus(static_cast<TklStatusMessage>(1), 0, "");
  // The worker's report neither reaches the hook nor replaces the last status: the count stays at
  // 1 and the status at the test thread's own value.
  std::thread worker([] { ReportStatus(static_cast<TklStatusMessage>(2), 5, "from a worker"); });
  worker.join();
  EXPECT_EQ(Recorded().Calls, 1);
  EXPECT_EQ(LastStatus(), static_cast<TklStatusMessage>(1));
}

TEST(ReportArray, IsEmpty) {
  ASSERT_NE(ReportArray(), nullptr);
  EXPECT_EQ(ReportArray()->Count(), 0);
  // Indexes below zero or past the end yield an empty line rather than a failure.
  for (int index : {-1, 0, 5, 1000}) EXPECT_EQ(ReportArray()->GetLine(index), "");
}

// "RADIALS" sizes the book's work: a settings file may ask for none up to
// 4096 radials a turn.
TEST(KestConstants, RadialsKeepToTheirRange) { ExpectBoundedSettings({{"RADIALS", 36, 0, 4096}}); }

}  // namespace
