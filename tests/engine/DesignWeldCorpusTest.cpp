#include "DesignWeldInput.h"
#include "common/CorpusReplay.h"

// Every design the fuzz target kept, and every finding, reads and welds as
// promised.
TEST(DesignWeldCorpus, EveryKeptDesignReadsAndWeldsAsPromised) {
  ReplayCorpus("design-weld-corpus", &ReadDesignWeldInput);
}
