#include "LanguageFileInput.h"
#include "TranslationFixture.h"
#include "common/CorpusReplay.h"

// Every language file the fuzz target kept, and every finding, reads as the
// reader promises and leaves every text as it was. The fixture gathers the
// texts of its test form and frame too, and lets no language read here stay
// listed.
TEST_F(TranslationTest, EveryKeptLanguageFileReadsAsPromised) { ReplayCorpus("language-corpus", &ReadLanguageInput); }

TEST_F(TranslationTest, TheLanguageSeedsRead) { ReadSeeds(LanguageSeeds(), &ReadLanguageInput); }
