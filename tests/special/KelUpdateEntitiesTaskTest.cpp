/*
 * Checks how the update generator depends on its design manager: it takes the design from it,
 * fires its step when a part of that design changes, and lets go of both when the manager is
 * destroyed. The design outlives the manager here, so a late change can be tried.
 */
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelCADStream.h"
#include "engine/KelUpdateEntitiesTask.h"
#include "engine/KestDuct.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts where the pen goes.
class EntitiesTaskPenCount : public TklCADStream {
 public:
  void MoveTo(const TqmPointRec&) override { ++Moves; }
  void LineTo(const TqmPointRec&) override { ++Lines; }
  int Moves = 0;
  int Lines = 0;
};

// The generator answers its manager's design, draws a part the manager's
// way, fires its step on each change of that design, and forgets the
// manager when it goes.
TEST(DesignEntitiesUpdateGenerator, FollowsItsManagersDesign) {
  Ductsetyp design;
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({{{0, 0, 0}, {300, 0, 0}, {300, 0, 0}}});
  // Kept because the move gives the part to the design.
  DuctPartyp* added = part.get();
  design.AddPart(std::move(part));
  auto manager = TklDesignManager::CreateFor(&design);
  TklDesignEntitiesUpdateGenerator generator(manager.get());
  EXPECT_EQ(generator.Design(), &design);

  int steps = 0;
  generator.SetStepCallback([&] { ++steps; });
  added->SignalChanged();
  EXPECT_EQ(steps, 1);

  EntitiesTaskPenCount drawn;
  generator.DrawPart(drawn, *added);
  EntitiesTaskPenCount expected;
  added->DrawRepresentation(expected);
  // Without this, two empty drawings would count as equal.
  EXPECT_GT(drawn.Lines, 0);
  EXPECT_EQ(drawn.Lines, expected.Lines);
  EXPECT_EQ(drawn.Moves, expected.Moves);

  generator.Run();
  EXPECT_FALSE(generator.IsCancelled());
  generator.Cancel();
  EXPECT_TRUE(generator.IsCancelled());

  manager.reset();
  EXPECT_EQ(generator.DesignManager(), nullptr);
  EXPECT_EQ(generator.Design(), nullptr);
  // The part still exists and signals, but the step count must stay at 1.
  added->SignalChanged();
  EXPECT_EQ(steps, 1);
}

TEST(DesignEntitiesUpdateGenerator, WithoutManagerHasNoDesign) {
  TklDesignEntitiesUpdateGenerator generator(nullptr);
  EXPECT_EQ(generator.Design(), nullptr);
  int steps = 0;
  generator.SetStepCallback([&] { ++steps; });
  // Null arguments still run the callback, even with no manager.
  generator.FireStep(nullptr, nullptr);
  EXPECT_EQ(steps, 1);
}

}  // namespace
