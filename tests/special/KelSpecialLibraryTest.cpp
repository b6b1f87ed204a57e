/*
 * Checks that starting the special library brings up the DXF import after the modules it builds
 * on, and that the texts read the same whether the text layer runs or not. Both tests work on the
 * process-wide list of started modules.
 */
#include "dxf/KelDXFImport.h"
#include "foundation/KelStartup.h"
#include "foundation/KelText.h"
#include "shapes/KelShapeTexts.h"
#include "special/KelSpecialLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(TklSpecialLibrary, StartsAfterTheEngineAndCommandsWithTranslatableTexts) {
  const std::vector<std::string> modules = TklModuleStartup::StartedModules();
  const auto position = [&](const std::string& name) {
    // A name not in the list gives the list's size, so the import's presence is asserted before
    // the order is compared.
    return std::find(modules.begin(), modules.end(), name) - modules.begin();
  };
  ASSERT_LT(position("KelDXFImport"), static_cast<std::ptrdiff_t>(modules.size()));
  EXPECT_GT(position("KelDXFImport"), position("KestConduit"));
  EXPECT_GT(position("KelDXFImport"), position("KelModify"));
  EXPECT_TRUE(TklModuleStartup::IsLibraryStarted("commands"));
  // The reasons a user sees are keyed texts of the text layer.
  EXPECT_TRUE(TklGlobalText::Exists("DXF_MISSING_GROUP_STR"));
  EXPECT_EQ(TklDXFTexts::MissingGroup(31), "Group 31 is missing");
  EXPECT_TRUE(TklGlobalText::Exists("SEAM_SEG_STR"));
  EXPECT_TRUE(TklGlobalText::Exists("HELIXDIRECTION_STR"));
  EXPECT_EQ(TklShapeTexts::Wording(TklShapeTexts::HelixDirection), "Turn-Direction");
  // Starting again adds no module and changes no order.
  TklSpecialLibrary::Start();
  EXPECT_EQ(TklModuleStartup::StartedModules(), modules);
}

TEST(TklSpecialLibrary, ReasonsKeepTheirWordingWhileTheTextsAreStopped) {
  TklModuleStartup::StopAll();
  EXPECT_EQ(TklDXFTexts::NotANumber(20), "Group 20 is not a number");
  EXPECT_EQ(TklShapeTexts::Wording(TklShapeTexts::SeamSeg), "Seam-Seg");
  // Also leaves the modules running for later tests.
  TklSpecialLibrary::Start();
  EXPECT_EQ(TklDXFTexts::NotANumber(20), "Group 20 is not a number");
  EXPECT_TRUE(TklGlobalText::Exists("DXF_NOT_A_NUMBER_STR"));
}

}  // namespace
