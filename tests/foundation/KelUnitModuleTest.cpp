#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/KelFatalError.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelUnitModule.h"
#include "foundation/KelUnitSystem.h"

namespace {

std::vector<std::string> fatalMessages;
void RecordFatalError(const std::string& message) { fatalMessages.push_back(message); }

TEST(KelUnitModule, AnglesAreHeldInRadiansAndShownInDegrees) {
  ASSERT_NE(TklUnitSystem::Global(), nullptr);
  TklMeasurement* angle = TklUnits::AngleMeasurement();
  ASSERT_EQ(angle, TklUnitSystem::Global()->MeasurementNamed("Angle"));
  EXPECT_EQ(angle->DisplayUnit(), TklUnits::DegreeUnit());
  EXPECT_EQ(angle->StorageUnit(), TklUnits::RadianUnit());
  EXPECT_EQ(TklUnits::RadianUnit()->Name(), "rad");
  EXPECT_EQ(TklUnits::DegreeUnit()->Name(), "deg");
}

TEST(KelUnitModule, LengthsAreHeldAndShownInMillimetres) {
  TklMeasurement* length = TklUnits::LengthMeasurement();
  ASSERT_EQ(length, TklUnitSystem::Global()->MeasurementNamed("Length"));
  EXPECT_EQ(length->DisplayUnit(), TklUnits::MillimetreUnit());
  EXPECT_EQ(length->StorageUnit(), TklUnits::MillimetreUnit());
  EXPECT_EQ(TklUnits::MillimetreUnit()->Name(), "mm");
  EXPECT_EQ(TklUnits::InchUnit()->Name(), "in");
}

TEST(KelUnitModule, ASystemWithoutTheRequiredUnitsIsRefused) {
  const TklFatalErrorHook previous = SetFatalErrorHook(&RecordFatalError);
  TklUnitSystem* installed = TklUnitSystem::Global();
  struct Case {
    const char* Measurement;
    std::vector<const char*> Units;
    const char* Message;
  };
  const std::vector<std::vector<Case>> systems{{},
                                               {{"Angle", {"deg"}, nullptr}},
                                               {{"Angle", {"rad"}, nullptr}},
                                               {{"Angle", {"rad", "deg"}, nullptr}},
                                               {{"Angle", {"rad", "deg"}, nullptr}, {"Length", {"mm"}, nullptr}},
                                               {{"Angle", {"rad", "deg"}, nullptr}, {"Length", {"in"}, nullptr}}};
  const std::vector<std::string> messages{
      "Angle units not defined in file<SI_Units.uni>",         "Radian angle units not defined in file<SI_Units.uni>",
      "Degree angle units not defined in file<SI_Units.uni>",  "Length units not defined in file<SI_Units.uni>",
      "Inches length units not defined in file<SI_Units.uni>", "mm length units not defined in file<SI_Units.uni>"};
  for (std::size_t i = 0; i < systems.size(); ++i) {
    fatalMessages.clear();
    auto system = std::make_unique<TklUnitSystem>(TklUnitSystem::Contents::Empty);
    for (const Case& c : systems[i]) {
      TklMeasurement* measurement = system->AddMeasurement(std::make_unique<TklMeasurement>(c.Measurement, 2));
      for (const char* unit : c.Units) TklUnit::Create(*measurement, unit, 1.0, 0.0, 0.0, -1);
    }
    EXPECT_FALSE(TklUnits::Install(std::move(system)));
    EXPECT_EQ(fatalMessages, std::vector<std::string>{messages[i]});
    EXPECT_EQ(TklUnitSystem::Global(), installed);
  }
  SetFatalErrorHook(previous);
}

}  // namespace
