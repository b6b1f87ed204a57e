#include "SettingsUnitsInput.h"
#include "common/CorpusReplay.h"

// Every input the fuzz targets kept, and every finding, reads as the readers
// promise.
TEST(SettingsUnitsCorpus, EveryKeptSettingsFileReadsAsPromised) { ReplayCorpus("settings-corpus", &ReadSettingsInput); }

TEST(SettingsUnitsCorpus, EveryKeptUnitsFileReadsAsPromised) { ReplayCorpus("units-corpus", &ReadUnitsInput); }

TEST(SettingsUnitsCorpus, TheSeedsRead) {
  ReadSeeds(SettingsSeeds(), &ReadSettingsInput);
  ReadSeeds(UnitsSeeds(), &ReadUnitsInput);
}
