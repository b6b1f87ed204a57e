#include "engine/KelDesignEntitySource.h"
#include "engine/KelUpdateEntitiesTask.h"
#include "engine/KestDuct.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A design window's manager as the engine sees it: any observable object
// that answers the design.
class EngineEntitySource : public TklEventObject, public TklDesignEntitySource {
 public:
  explicit EngineEntitySource(Assemblytyp* design) : design_(design) {}
  Assemblytyp* SourceDesign() const override { return design_; }
  TklProgress* SourceProgress() const override { return nullptr; }
  void RegenerateSource() override {}
  void SourceWelded() override {}
  TklEventObject* SourceObject() override { return this; }

 private:
  Assemblytyp* design_;
};

// The generator needs no design manager of the command library: it follows
// any source's design and forgets the source when it goes.
TEST(DesignEntitySource, TheGeneratorFollowsAnySourceUntilItGoes) {
  Ductsetyp design;
  auto source = std::make_unique<EngineEntitySource>(&design);
  TklDesignEntitiesUpdateGenerator generator(source.get());
  EXPECT_EQ(generator.DesignManager(), source.get());
  EXPECT_EQ(generator.Design(), &design);

  int steps = 0;
  generator.SetStepCallback([&] { ++steps; });
  design.SignalChanged();
  EXPECT_EQ(steps, 1);

  source.reset();
  EXPECT_EQ(generator.DesignManager(), nullptr);
  EXPECT_EQ(generator.Design(), nullptr);
  design.SignalChanged();
  EXPECT_EQ(steps, 1);
}

}  // namespace
