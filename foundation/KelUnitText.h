#pragma once
// The text forms of the units file and of the creation listing.

#include <string>
#include <vector>

class TklUnit;
class TklMeasurement;

// A number in the general form of the units file: up to 15 significant
// digits, no trailing zeros, "." as the decimal point, and exponent notation
// ("1E-6", "1.5E20") below 0.00001 and from 1E15 on.
std::string GeneralNumberText(double value);
// The same form with the fewest significant digits (up to 17) that read back
// as exactly this value: the units file and the creation listing write every
// factor and offset so.
std::string ExactNumberText(double value);

// "Unit:Length Decimals:5"
std::string MeasurementDescriptionLine(const TklMeasurement& measurement);
// "Name:mm Factor:1000 Pre:0 Post:0", with " Decimals:n" when the unit has
// decimals of its own; the numbers in their exact text.
std::string UnitDescriptionLine(const TklUnit& unit);

// The creation listing's lines of a measurement header, of one unit, and of
// a measurement's display and storage unit settings.
std::string MeasurementCreationLine(const TklMeasurement& measurement);
std::vector<std::string> UnitCreationLines(const TklUnit& unit);
std::vector<std::string> MeasurementUnitChoiceLines(const TklMeasurement& measurement);
