#include "DefinitionFileInput.h"
#include "common/CorpusReplay.h"

// Every definition the fuzz target kept, and every finding, reads as the
// reader promises.
TEST(DefinitionCorpus, EveryKeptDefinitionReadsAsPromised) { ReplayCorpus("definition-corpus", &ReadDefinitionInput); }

TEST(DefinitionCorpus, TheSeedsRead) { ReadSeeds(DefinitionSeeds(), &ReadDefinitionInput); }
