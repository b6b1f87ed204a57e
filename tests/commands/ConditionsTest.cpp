/*
 * Exercises single conditions, compound ones and the table that holds them, checking the result of
 * an evaluation and also which members were asked on the way. A condition's name doubles as an
 * index into a list of prepared answers, so one predicate object can serve a whole compound and
 * log the order of its calls. Tests that use a table allocate their conditions with new and end by
 * having the table free them.
 */
#include "commands/KelConditions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A condition answer with a log of who was asked.
struct ConditionAnswers : TklEventObject {
  std::vector<bool> answers;
  std::vector<int> asked;
  // The name must be a number with an entry in answers: stoi throws on other text, and at throws
  // on an index past the end.
  bool Answer(TklCondition* condition) {
    int index = std::stoi(condition->Name());
    asked.push_back(index);
    return answers.at(static_cast<std::size_t>(index));
  }
};

struct ChangeCounter : TklEventObject {
  int count = 0;
  void Changed(TklEventObject*, TklSIGArgs*) { ++count; }
};

TklCondition* AnsweredCondition(ConditionAnswers& answers, int index) {
  return new TklCondition(nullptr, std::to_string(index), "", TklConditionPredicate(&answers, TKL_OPERATION(ConditionAnswers, Answer)));
}

}  // namespace

TEST(Conditions, WithoutPredicateIsFalse) {
  TklCondition condition(nullptr, "None", "No predicate.");
  EXPECT_FALSE(condition.Evaluate());
}

TEST(Conditions, CompoundModesShortCut) {
  struct Case {
    std::uint8_t mode;
    std::vector<bool> answers;
    bool expected;
    std::vector<int> asked;
  };
  // Mode 0 stops at the first false and modes 1 and 2 at the first true. With {true, false, true}
  // in mode 0, member 1 settles the result and member 2 is not asked. Without members, modes 0 and
  // 1 both give true.
  const std::vector<Case> cases = {
      {0, {}, true, {}},
      {1, {}, true, {}},
      {0, {true, false, true}, false, {0, 1}},
      {1, {false, true, false}, true, {0, 1}},
      {2, {false, true, false}, true, {0, 1}},
      {0, {true, true}, true, {0, 1}},
      {1, {false, false}, false, {0, 1}},
  };
  for (const Case& c : cases) {
    ConditionAnswers answers;
    answers.answers = c.answers;
    TklConditions table;
    auto* compound = new TklCompoundCondition(nullptr, "Compound", "", c.mode);
    table.AddCondition(compound);
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      TklCondition* member = AnsweredCondition(answers, static_cast<int>(i));
      table.AddCondition(member);
      compound->AddCondition(member);
    }
    EXPECT_EQ(compound->Evaluate(), c.expected) << "mode " << int(c.mode);
    EXPECT_EQ(answers.asked, c.asked) << "mode " << int(c.mode);
    table.FreeItems();
    EXPECT_EQ(table.Count(), 0);
  }
}

TEST(Conditions, NestedChangeReachesOuterListenerOnce) {
  TklConditions table;
  auto* inner = new TklCompoundCondition(nullptr, "Inner", "", 0);
  auto* outer = new TklCompoundCondition(nullptr, "Outer", "", 1);
  auto* member = new TklCondition(nullptr, "Member", "");
  table.AddCondition(member);
  table.AddCondition(inner);
  table.AddCondition(outer);
  inner->AddCondition(member);
  outer->AddCondition(inner);
  ChangeCounter counter;
  // Only the outer compound is listened to, so a change of the member has to pass through the
  // inner one to be counted.
  outer->ConnectHandler(&counter, TklSignalKey(outer, TKL_OPERATION(TklCondition, SignalChanged)),
                        TklHandler(&counter, TKL_OPERATION(ChangeCounter, Changed)));
  member->NotifyChanged();
  EXPECT_EQ(counter.count, 1);
  member->NotifyChanged();
  EXPECT_EQ(counter.count, 2);
  table.FreeItems();
}

TEST(Conditions, DestroyedConditionLeavesTableAndCompound) {
  ConditionAnswers answers;
  answers.answers = {false, true};
  TklConditions table;
  auto* compound = new TklCompoundCondition(nullptr, "Compound", "", 0);
  TklCondition* falseOne = AnsweredCondition(answers, 0);
  TklCondition* trueOne = AnsweredCondition(answers, 1);
  table.AddCondition(compound);
  table.AddCondition(falseOne);
  table.AddCondition(trueOne);
  compound->AddCondition(falseOne);
  compound->AddCondition(trueOne);
  EXPECT_FALSE(compound->Evaluate());
  // No explicit removal follows: destruction itself takes the condition out of both holders. The
  // table drops from 3 to 2 and the compound from {false, true} to {true}, which turns its result.
  delete falseOne;
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(compound->Count(), 1);
  EXPECT_TRUE(compound->Evaluate());
  table.FreeItems();
}

TEST(Conditions, FindByIdentityTakesTheFirst) {
  // All three keys hold the same value, so only their addresses can tell them apart.
  static const char keyA = 0;
  static const char keyB = 0;
  static const char keyNone = 0;
  TklConditions table;
  auto* first = new TklCondition(&keyA, "First", "");
  auto* second = new TklCondition(&keyA, "Second", "");
  auto* third = new TklCondition(&keyB, "Third", "");
  table.AddCondition(first);
  table.AddCondition(second);
  table.AddCondition(third);
  EXPECT_EQ(table.FindByIdentity(&keyA), first);
  EXPECT_EQ(table.FindByIdentity(&keyB), third);
  EXPECT_EQ(table.FindByIdentity(&keyNone), nullptr);
  auto copy = table.CloneConditions();
  EXPECT_EQ(copy->GetCondition(2), third);
  // The copy holds the same condition pointers, so it is emptied before the original table frees
  // them.
  copy->Clear();
  table.FreeItems();
}
