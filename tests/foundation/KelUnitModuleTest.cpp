/*
 * Checks the units the program requires and the global setting that selects the length unit. The
 * setting is tied to the Length measurement: an accepted unit becomes both its storage and display
 * unit, a signal goes out, and the variable manager notes a modification if the value really
 * changed. These objects are shared by the whole process, so the fixture listens to the setting
 * during a test and restores value, default and modified flag afterwards. The last test builds its
 * own manager and unit system, because it destroys the system while the setting lives on.
 */
#include "common/ModuleEnvironment.h"
#include "foundation/KelFatalError.h"
#include "foundation/KelGlobals.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"
#include "foundation/KelUnitSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace arc_test_KelUnitModuleTest {
namespace {

namespace {

// Kept outside the test because the hook is a plain function and has no object to store messages
// in.
std::vector<std::string> fatalMessages;
void RecordFatalError(const std::string& message) { fatalMessages.push_back(message); }

class ValueListener : public TklEventObject {
 public:
  void Handle(TklEventObject*, TklSIGArgs*) { ++calls; }
  int calls = 0;
};

TEST(KelUnitModule, AnglesAreHeldInRadiansAndShownInDegrees) {
  ASSERT_NE(TklUnitSystem::Global(), nullptr);
  TklMeasurement* angle = TklUnits::AngleMeasurement();
  // Comparing pointers shows that the accessor returns the global system's own measurement and not
  // a copy.
  ASSERT_EQ(angle, TklUnitSystem::Global()->MeasurementNamed("Angle"));
  EXPECT_EQ(angle->DisplayUnit(), TklUnits::DegreeUnit());
  EXPECT_EQ(angle->StorageUnit(), TklUnits::RadianUnit());
  EXPECT_EQ(TklUnits::RadianUnit()->Name(), "rad");
  EXPECT_EQ(TklUnits::DegreeUnit()->Name(), "deg");
}

TEST(KelUnitModule, ASystemWithoutTheRequiredUnitsIsRefused) {
  // Recording the message instead of ending the program lets one test go through all the refused
  // systems. The previous hook must go back at the end.
  const TklFatalErrorHook previous = SetFatalErrorHook(&RecordFatalError);
  // Each row belongs to the message list at the same index. The empty system also lacks Length but
  // reports Angle alone, so the check stops at the first thing missing.
  const std::vector<std::vector<std::pair<const char*, std::vector<const char*>>>> systems{
      {},
      {{"Angle", {"deg"}}},
      {{"Angle", {"rad"}}},
      {{"Angle", {"rad", "deg"}}},
      {{"Angle", {"rad", "deg"}}, {"Length", {"mm"}}},
      {{"Angle", {"rad", "deg"}}, {"Length", {"in"}}},
      {{"Angle", {"rad", "deg"}}, {"Length", {"in", "mm"}}}};
  const std::vector<std::vector<std::string>> messages{{"Angle units not defined in file<SI_Units.uni>"},
                                                       {"Radian angle units not defined in file<SI_Units.uni>"},
                                                       {"Degree angle units not defined in file<SI_Units.uni>"},
                                                       {"Length units not defined in file<SI_Units.uni>"},
                                                       {"Inches length units not defined in file<SI_Units.uni>"},
                                                       {"mm length units not defined in file<SI_Units.uni>"},
                                                       {}};
  for (std::size_t i = 0; i < systems.size(); ++i) {
    fatalMessages.clear();
    // Starts without the standard units, which would otherwise satisfy the check in every row.
    TklUnitSystem system(TklUnitSystem::Contents::Empty);
    for (const auto& [name, units] : systems[i]) {
      TklMeasurement* measurement = system.AddMeasurement(std::make_unique<TklMeasurement>(name, 2));
      // All units get the same numbers, so only their names can make the difference.
      for (const char* unit : units) TklUnit::Create(*measurement, unit, 1.0, 0.0, 0.0, -1);
    }
    // Just the last row, which has no messages, is expected to pass.
    EXPECT_EQ(TklUnits::CheckRequiredUnits(system), messages[i].empty());
    EXPECT_EQ(fatalMessages, messages[i]);
  }
  SetFatalErrorHook(previous);
}

// The setting chooses the unit lengths are held and shown in. Each test puts
// millimetres back, as the rest of the suite expects.
class GlobalLengthUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(setting_, nullptr);
    TklGlobalVariableManager::Current()->SetModified(false);  // whatever ran before
    // The key names the sender and its signal, the handler the receiver and its method. From here
    // on, each value signal raises the listener's count.
    setting_->ConnectHandler(&listener_, TklSignalKey(setting_, TKL_OPERATION(TklGlobalVariable, SignalValueChanged)),
                             TklHandler(&listener_, TKL_OPERATION(ValueListener, Handle)));
  }
  void TearDown() override {
    // The listener dies with the fixture while the setting lives on, so the link has to be cut
    // here.
    setting_->DisconnectTarget(&listener_);
    setting_->SetValue(TklUnits::MillimetreUnit());
    // A test may have moved the default as well, so restoring the value alone would let a later
    // reset bring back another unit.
    setting_->StoreAsDefault();
    TklGlobalVariableManager::Current()->SetModified(false);
  }

  TklUnitGlobalVariable* setting_ = TklUnits::GlobalLengthUnit();
  TklMeasurement* length_ = TklUnits::LengthMeasurement();
  ValueListener listener_;
};

TEST_F(GlobalLengthUnitTest, LengthsAreHeldAndShownInMillimetresAtFirst) {
  EXPECT_EQ(TklGlobalVariableManager::Current()->FindByName("Global_Length_Unit"), setting_);
  EXPECT_EQ(setting_->Measurement(), length_);
  EXPECT_EQ(setting_->DefaultUnit(), TklUnits::MillimetreUnit());
  EXPECT_EQ(setting_->Value(), TklUnits::MillimetreUnit());
  EXPECT_EQ(length_->DisplayUnit(), TklUnits::MillimetreUnit());
  EXPECT_EQ(setting_->ConfigLine(), "Global_Length_Unit = mm");
}

TEST_F(GlobalLengthUnitTest, InchesBecomeTheStorageAndDisplayUnitOfLength) {
  setting_->SetValueText("in");
  EXPECT_EQ(setting_->Value(), TklUnits::InchUnit());
  // Setting the variable reaches through to the measurement: lengths are now held in inches, not
  // merely shown in them.
  EXPECT_EQ(length_->StorageUnit(), TklUnits::InchUnit());
  EXPECT_EQ(length_->DisplayUnit(), TklUnits::InchUnit());
  EXPECT_EQ(setting_->ValueText(), "in");
  EXPECT_EQ(listener_.calls, 1);
  EXPECT_TRUE(TklGlobalVariableManager::Current()->IsModified());
  // A length held in inches converts to millimetres exactly.
  EXPECT_DOUBLE_EQ(length_->Convert(length_->StorageUnit(), TklUnits::MillimetreUnit(), 2.0), 50.8);
}

// Millimetre defaults become the user's unit through one factor.
TEST_F(GlobalLengthUnitTest, LengthPerMillimetreFollowsTheUnit) {
  EXPECT_EQ(TklUnits::LengthPerMillimetre(), 1.0);
  setting_->SetValueText("in");
  EXPECT_DOUBLE_EQ(TklUnits::LengthPerMillimetre(), 1 / 25.4);
  // A default of 205 mm becomes 205 / 25.4, about 8.07 inches.
  EXPECT_DOUBLE_EQ(205 * TklUnits::LengthPerMillimetre(), 8.070866141732283);
  setting_->SetValueText("m");
  EXPECT_DOUBLE_EQ(TklUnits::LengthPerMillimetre(), 0.001);
  // The length unit is the metre at this point, so one inch is 0.0254 of it. A null unit gives the
  // neutral factor 1.
  EXPECT_DOUBLE_EQ(TklUnits::LengthPer(TklUnits::InchUnit()), 0.0254);
  EXPECT_EQ(TklUnits::LengthPer(nullptr), 1.0);
}

TEST_F(GlobalLengthUnitTest, TheConfigurationFileChoosesTheUnitByName) {
  TemporaryFolder folder;
  const std::filesystem::path name = folder.Path() / "Config.dat";
  // The stream is a temporary and closes with this statement, so the load below sees the complete
  // line.
  std::ofstream(name, std::ios::binary) << "Global_Length_Unit = ft\r\n";
  ASSERT_TRUE(TklGlobalVariableManager::Current()->LoadFromPath(name.string()));
  EXPECT_EQ(setting_->Value()->Name(), "ft");
  EXPECT_EQ(length_->DisplayUnit()->Name(), "ft");
}

TEST_F(GlobalLengthUnitTest, SettingTheSameUnitSignalsButChangesNothing) {
  // The signal tells that a unit was accepted, not that it differs, so a listener cannot take it
  // as proof of a change. The modified flag is the stricter of the two.
  setting_->SetValue(TklUnits::MillimetreUnit());
  EXPECT_EQ(listener_.calls, 1);
  EXPECT_FALSE(TklGlobalVariableManager::Current()->IsModified());
}

TEST_F(GlobalLengthUnitTest, OnlyUnitsOfLengthAreTaken) {
  // Refused are a unit of another measurement, an empty text, a name qualified by its measurement
  // and a name in the wrong case. None of them changes the value or sends a signal.
  for (const char* text : {"kg", "", "Length:in", "IN"}) setting_->SetValueText(text);
  setting_->SetValue(TklUnitSystem::Global()->FindUnit("kg"));
  setting_->SetValue(nullptr);
  EXPECT_EQ(setting_->Value(), TklUnits::MillimetreUnit());
  EXPECT_EQ(listener_.calls, 0);
}

TEST_F(GlobalLengthUnitTest, TheDefaultCanBeMovedAndReturnedTo) {
  setting_->SetValueText("ft");
  setting_->ResetToDefault();
  EXPECT_EQ(setting_->Value(), TklUnits::MillimetreUnit());
  setting_->SetValueText("in");
  // Inches are now the default, so the reset from centimetres returns to them and no longer to
  // millimetres.
  setting_->StoreAsDefault();
  setting_->SetValueText("cm");
  setting_->ResetToDefault();
  EXPECT_EQ(setting_->Value(), TklUnits::InchUnit());
}

TEST(KelUnitGlobalVariable, KeepsItsUnitNameWhenTheMeasurementGoes) {
  // A manager of its own keeps this setting out of the global list that the other tests use.
  TklGlobalVariableManager manager;
  auto system = std::make_unique<TklUnitSystem>();
  TklMeasurement* length = system->MeasurementNamed("Length");
  TklUnitGlobalVariable* setting =
      TklUnitGlobalVariable::Create(length, length->UnitNamed("mm"), "Test Length Unit", &manager);
  setting->SetValueText("in");
  // This must come before the system is destroyed, because the setting refers to units the system
  // owns. Afterwards only the name "in" is kept, enough to write the configuration line.
  setting->ForgetMeasurement();
  system.reset();
  EXPECT_EQ(setting->Value(), nullptr);
  EXPECT_EQ(setting->ConfigLine(), "Test Length Unit = in");
  // Without a measurement, neither a new name nor a reset to the millimetre default replaces the
  // kept name.
  setting->SetValueText("mm");
  setting->ResetToDefault();
  EXPECT_EQ(setting->ValueText(), "in");
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelUnitModuleTest
