// Failed loads, pastes, snapshot restores and insertions leave the design as
// it was: the same part objects, the same bytes and no signal; one that works
// signals as reading into the design always did.

#include "DesignBytes.h"
#include "TwinDesigns.h"
#include "common/ModuleEnvironment.h"
#include "model/KelMemoryClipboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// One way a whole design reaches a design that has parts; failed.
struct ReadWay {
  const char* Name;
  std::function<bool(Assemblytyp&, const Bytes&, const std::filesystem::path&)> Read;
  // Whether what was read replaces the design's parts, or joins them.
  bool Replaces = true;
};

const ReadWay kWays[] = {
    {"load",
     [](Assemblytyp& design, const Bytes& bytes, const std::filesystem::path& folder) {
       WriteFileBytes(folder / "read.k6z", bytes);
       TklView view;
       return !design.LoadFromFile(view, folder / "read.k6z");
     }},
    {"paste",
     [](Assemblytyp& design, const Bytes& bytes, const std::filesystem::path&) {
       TklMemoryClipboard::Global().Replace(bytes.data(), bytes.size());
       TklView view;
       return !design.PasteFromClipboard(view);
     }},
    {"restore", [](Assemblytyp& design, const Bytes& bytes,
                   const std::filesystem::path&) { return ReadDesignBytes(design, bytes); }},
    {"insert",
     [](Assemblytyp& design, const Bytes& bytes, const std::filesystem::path& folder) {
       WriteFileBytes(folder / "read.k6z", bytes);
       return !design.InsertFromFile(folder / "read.k6z");
     },
     false},
};

// The linked design of four parts after the three-part design was read.
void ExpectRead(const ReadWay& way, const Assemblytyp& design, const Bytes& whole) {
  if (way.Replaces) {
    EXPECT_EQ(DesignBytes(design), whole) << way.Name;
    EXPECT_TRUE(design.ArePartIndexesLinked(2, 3)) << way.Name;
  } else {
    EXPECT_EQ(design.PartCount(), 7) << way.Name;
    EXPECT_TRUE(design.ArePartIndexesLinked(6, 7)) << way.Name;
    EXPECT_TRUE(design.ArePartIndexesLinked(3, 4)) << way.Name;
  }
}

std::vector<Partyp*> PartObjects(const Assemblytyp& design) {
  std::vector<Partyp*> parts;
  for (int i = 1; i <= design.PartCount(); ++i) parts.push_back(design.GetPart(i));
  return parts;
}

// Records every change signal of a design and of its parts at the start, the
// senders and arguments named as they are after the call.
class SignalLog : public TklEventObject {
 public:
  explicit SignalLog(Assemblytyp& design) : design_(design), old_(PartObjects(design)) {
    Listen(&design);
    for (Partyp* part : old_) Listen(part);
  }
  void Heard(TklEventObject* sender, TklSIGArgs* args) {
    std::vector<const TklObject*> heard{sender};
    for (int i = 0; args && i < args->Count(); ++i) heard.push_back(args->Item(i).Object());
    heard_.push_back(heard);
  }
  // Each firing as "sender: arguments", with "design", "old i" for the parts
  // there at the start and "part i" for the parts there now.
  std::vector<std::string> Lines() const {
    std::map<const TklObject*, std::string> names{{&design_, "design"}, {nullptr, "none"}};
    for (std::size_t i = 0; i < old_.size(); ++i) names[old_[i]] = "old " + std::to_string(i + 1);
    for (int i = 1; i <= design_.PartCount(); ++i) names.try_emplace(design_.GetPart(i), "part " + std::to_string(i));
    std::vector<std::string> lines;
    for (const auto& heard : heard_) {
      std::string line;
      for (std::size_t i = 0; i < heard.size(); ++i) {
        const auto found = names.find(heard[i]);
        line += (i == 0 ? "" : i == 1 ? ": " : ", ") + (found == names.end() ? "other" : found->second);
      }
      lines.push_back(line);
    }
    return lines;
  }

 private:
  void Listen(TklEventObject* source) {
    source->ConnectKind1(this, TklSignalKey(source, TKL_OPERATION(TklEventObject, SignalChanged)),
                         TklHandler(this, TKL_OPERATION(SignalLog, Heard)));
  }
  Assemblytyp& design_;
  std::vector<Partyp*> old_;
  std::vector<std::vector<const TklObject*>> heard_;
};

Bytes SourceBytes() {
  TestDesign source;
  BuildThreePartDesign(source);
  return DesignBytes(source);
}

TEST(KestFailedLoad, EveryCutOrAForeignStreamLeavesTheDesignItsPartsAndItsBytesAsTheyWere) {
  const Bytes whole = SourceBytes();
  ASSERT_EQ(whole.size(), 1065u);
  // Every cut of the stream, then the whole stream of another kind of design.
  std::vector<Bytes> failing;
  for (std::size_t n = 0; n < whole.size(); ++n) {
    failing.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
  }
  TestDuctingDesign ducting;
  BuildThreePartDesign(ducting);
  failing.push_back(DesignBytes(ducting));
  TemporaryFolder folder;
  for (const ReadWay& way : kWays) {
    TestDesign design;
    ASSERT_FALSE(BuildLinkedReceiver(design));
    const Bytes before = DesignBytes(design);
    const std::vector<Partyp*> parts = PartObjects(design);
    for (std::size_t n = 0; n < failing.size(); ++n) {
      SignalLog log(design);
      EXPECT_TRUE(way.Read(design, failing[n], folder.Path())) << way.Name << ", input " << n;
      ASSERT_EQ(PartObjects(design), parts) << way.Name << ", input " << n;
      ASSERT_EQ(DesignBytes(design), before) << way.Name << ", input " << n;
      ASSERT_EQ(log.Lines(), std::vector<std::string>{}) << way.Name << ", input " << n;
    }
    // The whole stream is read.
    ASSERT_FALSE(way.Read(design, whole, folder.Path())) << way.Name;
    ExpectRead(way, design, whole);
  }
}

TEST(KestFailedLoad, AMissingFileLeavesTheDesignAsItWas) {
  TemporaryFolder folder;
  TestDesign design;
  ASSERT_FALSE(BuildLinkedReceiver(design));
  const Bytes before = DesignBytes(design);
  TklView view;
  EXPECT_FALSE(design.LoadFromFile(view, folder.Path() / "missing.k6z"));
  EXPECT_EQ(DesignBytes(design), before);
  EXPECT_FALSE(design.InsertFromFile(folder.Path() / "missing.k6z"));
  EXPECT_EQ(DesignBytes(design), before);
}

TEST(KestFailedLoad, AReadThatWorksSignalsAsReadingIntoTheDesignAlwaysDid) {
  const Bytes whole = SourceBytes();
  TemporaryFolder folder;
  for (const ReadWay& way : kWays) {
    TestDesign design;
    ASSERT_FALSE(BuildLinkedReceiver(design));
    DestroyRecorder recorder;
    recorder.Watch(design);
    SignalLog log(design);
    ASSERT_FALSE(way.Read(design, whole, folder.Path())) << way.Name;
    // One changed signal per part read; the four old parts and their seven
    // links all go when the read replaces them.
    EXPECT_EQ(log.Lines(), std::vector<std::string>(3, "design: design")) << way.Name;
    EXPECT_EQ(recorder.gone.size(), way.Replaces ? 4u + 7u : 0u) << way.Name;
    ExpectRead(way, design, whole);
  }
}

}  // namespace
