#pragma once
// The unit system: every measurement the program knows, in creation order,
// built from the table inside the program. A units file holding the same
// table can be read into a unit system, and the table can be written out as
// such a file and as a creation listing.

#include "foundation/KelLoadError.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelObject.h"
#include "foundation/KelResult.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TklUnitSystem : public TklEventObject {
 public:
  enum class Contents { BuiltInUnits, Empty };

  // With the built-in table unless asked to start empty (a system that a
  // units file is read into).
  explicit TklUnitSystem(Contents contents = Contents::BuiltInUnits);
  TklUnitSystem(const TklUnitSystem&) = delete;
  TklUnitSystem& operator=(const TklUnitSystem&) = delete;
  ~TklUnitSystem() override;

  // Appends the built-in measurements and units.
  virtual void CreateBuiltInUnits();
  virtual int MeasurementCount() const;
  // 0-based; none outside the range.
  virtual TklMeasurement* Measurement(int index) const;
  // Takes the measurement over.
  virtual TklMeasurement* AddMeasurement(std::unique_ptr<TklMeasurement> measurement);
  // "Measurement:unit" names the unit of that measurement; a unit name alone
  // gives the unit of the first measurement that has one of that name. None
  // for the empty text, an empty or unknown measurement part or a missing unit.
  virtual TklUnit* FindUnit(const std::string& text) const;
  // The first measurement of exactly that name; none if absent.
  virtual TklMeasurement* MeasurementNamed(const std::string& name) const;
  // -1 when absent.
  virtual int IndexOfMeasurement(const TklMeasurement* measurement) const;
  // CheckConversions of every measurement; true.
  virtual bool CheckAll() const;
  // Reads a units file, named relative to the program's folder, appending its
  // measurements and units. A file that cannot be opened or holds a bad unit
  // line is reported through the fatal-error hook, and the result says why.
  virtual TklResult<> LoadFromFile(const std::string& fileName);
  virtual void WriteDescriptionTo(TklBaseStream& stream) const;
  // Writes "SI_Units_Output.uni" into the folder, the program's folder
  // unless another is given. A file that cannot be written raises
  // EkxFileStreamException and leaves an earlier file of that name in place.
  virtual void WriteUnitsFile(const std::filesystem::path& folder = {}) const;
  virtual void WriteCreationSourceTo(TklBaseStream& stream) const;
  // Writes "SI_Units_Output.inc" into the folder, the program's folder
  // unless another is given; raises as WriteUnitsFile does.
  virtual void WriteCreationFile(const std::filesystem::path& folder = {}) const;

  // The unit system the program runs with; none before the units module has
  // started and after it has stopped.
  static TklUnitSystem* Global();
  static void SetGlobal(TklUnitSystem* system);

 private:
  std::vector<std::unique_ptr<TklMeasurement>> measurements_;
};
