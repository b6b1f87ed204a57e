#include "DuctImportInput.h"
#include "common/CorpusReplay.h"

// Every drawing the fuzz target kept, and every finding, imports and welds
// as the import promises.
TEST(DuctImportCorpus, EveryKeptDrawingImportsAsPromised) { ReplayCorpus("duct-import-corpus", &ImportDuctDXFInput); }

TEST(DuctImportCorpus, TheSeedsImportAndWeld) { ReadSeeds(DuctImportSeeds(), &ImportDuctDXFInput); }
