/*
 * Exercises how an item takes its place on a generator, where its index is also its page. An item
 * made from the generator alone is appended after the last place, while one made from a relation
 * goes to the page of the neighbour it was cut from, with null places before it. Removing an item
 * leaves the others at their indexes, since an index must keep matching its page.
 */
#include "CriterionFixture.h"
#include "engine/KestBookItem.h"
#include "engine/KestGeneratorAngle.h"
#include "engine/KestIntersectionBook.h"
#include "engine/KestPairRelation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BookItem, NewItemIsAppendedAndLeavesOnFree) {
  TklANGAngleManager manager;
  auto* g = new TklANGAngle(nullptr, 0, 0.0);
  manager.SetFirstAngle(g);
  g->InsertAfter(new TklANGAngle(nullptr, 0, 1.0));
  auto* first = new TklITMData(g);
  auto* second = new TklITMData(g);
  auto* besides = new TklITMData(g->NextAngle());
  EXPECT_EQ(first->Code(0), kItemEndReal);
  // End 0 is the low byte and end 1 the high byte, so setting end 1 to open below turns 0x0202
  // into 0x0502.
  EXPECT_EQ(first->Codes(), 0x0202);
  EXPECT_TRUE(first->Active());
  EXPECT_EQ(second->IndexInAngle(), 1);
  EXPECT_EQ(first->ItemOnNextAngle(), besides);
  EXPECT_EQ(besides->ItemOnPreviousAngle(), first);
  EXPECT_EQ(first->PagePart(), nullptr);
  delete first;
  // The other item keeps its page.
  EXPECT_EQ(g->ItemCount(), 2);
  EXPECT_EQ(g->Item(0), nullptr);
  EXPECT_EQ(second->IndexInAngle(), 1);
  // Place 0 is already null, so once place 1 is freed no item is left and the count falls from 2
  // to 0.
  g->FreeItem(1);
  EXPECT_EQ(g->ItemCount(), 0);
  second = new TklITMData(g);
  second->SetCode(1, kItemEndOpen);
  EXPECT_EQ(second->Codes(), 0x0502);
  // Putting null at place 4 still grows the list, to five places.
  g->PutItem(4, nullptr);
  EXPECT_EQ(g->ItemCount(), 5);
  g->ClearItems();
  EXPECT_EQ(g->ItemCount(), 0);
}

TEST(BookItem, ItemFromARelationTakesItsNeighboursPage) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(400, 0, 0), 200);
  const int b = AddStraight(design, P(200, -300, 0), P(200, 300, 0), 100);
  CritereonTyp& part = *design.GetCriterion(a);
  TklBISAngleManager manager(&part);
  // Four pages without a part take indexes 0 to 3, which gives the neighbour page 4. The two plain
  // items then fill places 0 and 1, and places 2 and 3 stay null.
  for (int i = 0; i < 4; ++i) manager.AddPageFor(nullptr);
  manager.AddPageFor(design.GetCriterion(b));
  TqmPairRelationRec relation;
  NewRelation(relation, &design, part, 0, *design.GetCriterion(b));
  // A generator that crosses the neighbour.
  double angle = 0;
  while (angle < 7 && !Evaluate(relation, 0, angle)) angle += 0.1;
  ASSERT_LT(angle, 7);
  auto* g = new TklANGAngle(&manager.Ring(), 0, angle);
  manager.SetFirstAngle(g);
  new TklITMData(g);
  new TklITMData(g);
  auto* item = new TklITMData(g, relation);
  ASSERT_EQ(g->ItemCount(), 5);
  EXPECT_EQ(g->Item(2), nullptr);
  EXPECT_EQ(g->Item(3), nullptr);
  EXPECT_EQ(g->Item(4), item);
  EXPECT_EQ(item->PagePart(), design.GetCriterion(b));
  EXPECT_TRUE(item->Active());
  EXPECT_EQ(item->Parameter(0), relation.Hit[0].PointPosA);
  EXPECT_EQ(item->Parameter(1), relation.Hit[1].PointPosA);
  EXPECT_EQ(item->Codes(), kItemEndReal | (kItemEndReal << 8));
  EXPECT_EQ(item->NeighbourAngle(1), relation.Hit[1].PointAngleB);
  // Both hits lie on the crossing cylinder, 50 from its axis x = 200.
  for (int end = 0; end < 2; ++end) {
    const TqmPointRec p = g->SurfacePoint(item->Parameter(end));
    EXPECT_NEAR(std::hypot(p.X - 200, p.Z), 50.0, 1e-6);
  }
}

}  // namespace
