/*
 * Exercises the process-wide state behind the model module: registered texts, the global
 * clipboard, the fatal halt hook and the procedure list. The tests share one process, so a test
 * that stops the module or sets the hook puts things back before it ends.
 */
#include "foundation/KelStartup.h"
#include "foundation/KelText.h"
#include "model/KelMemoryClipboard.h"
#include "model/KelModelLibrary.h"
#include "model/KestProcedures.h"
#include "model/KestStorage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(KestStorage, RegistersItsTextsAndMakesTheGlobalClipboard) {
  ASSERT_TRUE(TklGlobalText::Exists("No_Memory"));
  EXPECT_EQ(KestStorage::NoMemoryText().GetText(), "Not Enough Memory");
  EXPECT_EQ(TklGlobalText::Find("FALSE_STR")->GetNativeText(), "False");
  EXPECT_EQ(TklMemoryClipboard::Global().GrowthIncrement(), 50000u);
  EXPECT_EQ(TklMemoryClipboard::Global().Capacity(), 50000u);
}

TEST(KestStorage, TheGlobalClipboardExistsOnlyWhileTheModuleRuns) {
  TklModuleStartup::StopAll();
  EXPECT_THROW(TklMemoryClipboard::Global(), std::logic_error);
  EXPECT_EQ(KestStorage::TrueText().GetText(), "True");
  // Starting again lets tests that run later in this process find the global clipboard. The text
  // checked above was still there while the module was stopped.
  TklModelLibrary::Start();
  EXPECT_NO_THROW(TklMemoryClipboard::Global());
}

void ReportHalt() { std::fputs("halt hook ran", stderr); }

TEST(KestStorageDeathTest, FatalHaltRunsItsHookAndEndsTheProgram) {
  SetFatalHaltHook(&ReportHalt);
  EXPECT_EXIT(FatalHalt(), ::testing::ExitedWithCode(1), "halt hook ran");
  // EXPECT_EXIT runs the halt in a child process, so the hook is still set here in the parent.
  SetFatalHaltHook(nullptr);
}

std::vector<std::string> ran;

TEST(procObjectSetyp, RunsItsProceduresInTheOrderOfAddition) {
  // The procedures take no arguments, so they log to a file-level list:
  // emptied here, so that a repeated run starts from nothing.
  ran.clear();
  procObjectSetyp procedures;
  procedures.Add([] { ran.push_back("first"); });
  procedures.Add([] { ran.push_back("second"); });
  procedures.RunAll();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(procObjectSetyp::Global().Count(), 0u);
}

}  // namespace
