#pragma once
// The match managers of the interactive matching dialogs. The chain manager
// walks a chain of parts one step at a time from a start part, matching each
// part to the part the walk reached it from, or between that part and an
// already walked part that it meets at another node. The individual manager
// matches one part to one or two neighbours chosen from candidate lists.

#include "engine/KestMatchManager.h"

#include <memory>
#include <string>
#include <vector>

class TklPartSetWalk;

class TklMatchChainManager : public TklMatchManager {
 public:
  TklMatchChainManager(TklMatchPacket* packet, const TqmMatchOptionsRec& options, int startPart);
  ~TklMatchChainManager() override;

  Partyp* CurrentCriterion() const;
  std::string CurrentLabel() const;
  Partyp* NextCriterion() const;
  std::string NextLabel() const;
  std::vector<int> DoneParts() const;
  const std::vector<int>& CandidateParts() const { return candidates_; }
  Partyp* SelectedPart() const;
  // Selecting a part that is no candidate, or none, clears the selection.
  void SelectPart(const Partyp* part);
  std::vector<std::string> CandidateLabels() const;
  // The number of parts added to the chain.
  int ExtendWalk();
  void PrepareStep();
  void CollectCandidates();
  void NextStep();
  bool IsFinished() const;
  bool HasSelection() const { return selected_ != 0; }
  int SelectedIndex() const { return selected_; }
  int CurrentIndex() const;
  int NextIndex() const;
  // Matches the current part and steps on; false when finished.
  bool MatchStep();
  bool IsCommonSphereMatch() const { return Options().SphereMatch; }
  bool IsReversed() const { return false; }
  bool IsDisplacementFour() const { return Options().MatchDisplace == 4; }
  bool IsSectionThreeAlone() const { return Options().MatchDiameter == 3 && !HasSelection(); }
  bool AsksRingMatch() const { return HasSelection() && Options().AskToRingMatch; }
  bool CanStep() const { return true; }
  void Refresh();
  void RefillChoices() override;
  int StepCount() const { return step_; }

 private:
  int start_;
  int selected_ = 0;
  std::unique_ptr<TklPartSetWalk> chain_;
  std::unique_ptr<TklPartSetWalk> parents_;
  std::unique_ptr<TklPartSetWalk> candidateWalk_;
  int step_ = 0;
  std::vector<int> candidates_;
};

class TklMatchIndividualManager : public TklMatchManager {
 public:
  TklMatchIndividualManager(TklMatchPacket* packet, const TqmMatchOptionsRec& options, int part);

  void Refresh();
  void CollectCandidates();
  // The part to match meets A and B at different node positions.
  bool ChoicesAtDifferentPositions(int a, int b) const;
  int FirstChoiceIndex() const { return first_ > 0 ? first_ : second_; }
  int SecondChoiceIndex() const { return first_ > 0 && second_ > 0 ? second_ : 0; }
  Partyp* FirstChoice() const;
  void SetFirstChoice(const Partyp* part);
  Partyp* SecondChoice() const;
  void SetSecondChoice(const Partyp* part);
  Partyp* PartToMatch() const;
  std::string PartToMatchLabel() const;
  int PartToMatchIndex() const { return part_; }
  bool MatchChoices();
  // Design indexes; the second list begins with 0, no second choice.
  const std::vector<int>& FirstCandidates() const { return firstCandidates_; }
  const std::vector<int>& SecondCandidates() const { return secondCandidates_; }
  void AllCandidates();
  std::vector<std::string> FirstCandidateLabels() const;
  std::vector<std::string> SecondCandidateLabels() const;
  bool HasFirstCandidates() const { return !firstCandidates_.empty(); }
  bool HasSecondCandidates() const { return !secondCandidates_.empty(); }
  bool HasChoice() const { return FirstChoiceIndex() != 0; }
  bool HasTwoChoices() const { return SecondChoiceIndex() != 0; }
  bool CanMatch() const { return HasChoice(); }
  bool CanApply() const { return HasChoice(); }
  void RefillChoices() override;

 private:
  int part_;
  int first_ = 0;
  int second_ = 0;
  std::vector<int> firstCandidates_;
  std::vector<int> secondCandidates_;
};
