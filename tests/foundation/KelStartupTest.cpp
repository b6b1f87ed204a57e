/*
 * Checks the order in which modules start and stop, and how started libraries are remembered and
 * forgotten. The module functions append to one shared event list, so a test can compare the whole
 * history as a sequence of strings. The record of started modules belongs to the process, so a
 * test begins from a full stop.
 */
#include "foundation/KelStartup.h"
#include "foundation/KelFoundationLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> events;

void StartA() { events.push_back("start A"); }
void StopA() { events.push_back("stop A"); }
void StartB() { events.push_back("start B"); }
void StopB() { events.push_back("stop B"); }
void StartC() { events.push_back("start C"); }
void StopC() { events.push_back("stop C"); }
// Throws before recording anything, so a failed start shows in the list only through its stop.
void StartFailing() { throw std::runtime_error("start failed"); }
void StopFailing() { events.push_back("stop failing"); }

constexpr TklModule kLower[] = {{"A", StartA, StopA}, {"B", StartB, StopB}};
constexpr TklModule kUpper[] = {{"C", StartC, StopC}};

void StartUpper() {
  TklModuleStartup::StartLibrary("test-lower", kLower);
  TklModuleStartup::StartLibrary("test-upper", kUpper);
}

// The suite's own environment has started the foundation already; these tests
// stop everything and restart it afterwards so the rest of the suite is unaffected.
class KelStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TklModuleStartup::StopAll();
    // Also drops the stops that the previous test's TearDown recorded.
    events.clear();
  }
  void TearDown() override {
    TklModuleStartup::StopAll();
    TklFoundationLibrary::Start();
  }
};

TEST_F(KelStartupTest, ModulesStartInListedOrderAndStopInReverse) {
  StartUpper();
  EXPECT_EQ(TklModuleStartup::StartedModules(), (std::vector<std::string>{"A", "B", "C"}));
  TklModuleStartup::StopAll();
  EXPECT_EQ(events, (std::vector<std::string>{"start A", "start B", "start C", "stop C", "stop B", "stop A"}));
}

TEST_F(KelStartupTest, ALibraryStartsOnceHoweverOftenItIsAskedFor) {
  StartUpper();
  StartUpper();
  EXPECT_TRUE(TklModuleStartup::IsLibraryStarted("test-lower"));
  // Three modules started once each; a second start of both libraries would make it six.
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(KelStartupTest, StoppingForgetsLibrariesSoTheyCanStartAgain) {
  StartUpper();
  TklModuleStartup::StopAll();
  EXPECT_FALSE(TklModuleStartup::IsLibraryStarted("test-upper"));
  events.clear();
  StartUpper();
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(KelStartupTest, AModuleThatFailsToStartIsStillStopped) {
  constexpr TklModule failing[] = {{"A", StartA, StopA}, {"F", StartFailing, StopFailing}};
  EXPECT_THROW(TklModuleStartup::StartLibrary("test-failing", failing), std::runtime_error);
  TklModuleStartup::StopAll();
  // The failing module is stopped first, before A, so a stop function has to cope with a start
  // that did not finish.
  EXPECT_EQ(events, (std::vector<std::string>{"start A", "stop failing", "stop A"}));
}

}  // namespace
