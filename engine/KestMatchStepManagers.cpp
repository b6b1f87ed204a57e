/*
 * Two managers that match under a user's control instead of running a whole order. The chain
 * manager walks outward from a start part: chain_ holds the parts, parents_ holds at the same
 * positions the parts they were reached from, and step_ points into both. MatchStep matches the
 * current part, extends the walk from it and moves on. The individual manager stays on one part
 * and lets its two neighbours be chosen, each choice narrowing the candidates for the other. Both
 * take options from the recorded links and refill the choices after collecting candidates.
 */
#include "engine/KestMatchStepManagers.h"

#include "engine/KestCriterionSet.h"
#include "engine/KestMatchChoices.h"
#include "engine/KestPartWalk.h"
#include "foundation/KelMath.h"

#include <stdexcept>
#include <unordered_set>

namespace {

constexpr int kStepTurnEntry = 1;
constexpr int kStepTaperEntry = 2;

// Node positions are compared on the scale of a thousandth.
bool NodePositionsDiffer(double a, double b) { return !SameFloat((a - b) / 1000, 0.0); }

// The parts with a section linked directly to Part, in walk order.
std::vector<int> SectionedNeighbours(const CritereonSetTyp& design, int part) {
  std::vector<int> parts = TklMatchManager::SectionedParts(design, part, false);
  // SectionedParts puts the part itself first, so there is an entry to erase and what remains are
  // its neighbours.
  parts.erase(parts.begin());
  return parts;
}

std::string LabelOrNoPart(const TklMatchManager& manager, const Partyp* part) {
  return part ? manager.PartLabel(part) : TklMatchChoices::NoPartName();
}

}  // namespace

// ---- the chain manager ----

TklMatchChainManager::TklMatchChainManager(TklMatchPacket* packet, const TqmMatchOptionsRec& options, int startPart)
    : TklMatchManager(packet, options), start_(startPart) {
  const CritereonSetTyp* design = GetDesign();
  if (!design) throw std::invalid_argument("a chain match needs a design");
  chain_ = std::make_unique<TklPartSetWalk>(*design);
  parents_ = std::make_unique<TklPartSetWalk>(*design);
  candidateWalk_ = std::make_unique<TklPartSetWalk>(*design);
  chain_->StartAt(startPart);
  // The start part was reached from nowhere, so its entry in parents_ is 0.
  parents_->StartAt(0);
  // ExtendWalk must come before NextStep, because it expands the position that step_ points at
  // before the move.
  ExtendWalk();
  NextStep();
}

TklMatchChainManager::~TklMatchChainManager() = default;

bool TklMatchChainManager::IsFinished() const { return chain_->LastPosition() < step_; }

int TklMatchChainManager::CurrentIndex() const { return IsFinished() ? 0 : chain_->IndexAt(step_); }

// Gives the part that the current one was reached from, which is the reference of its match, not
// the part of the following step. It is 0 for the start part and when the chain is finished.
int TklMatchChainManager::NextIndex() const { return IsFinished() ? 0 : parents_->IndexAt(step_); }

Partyp* TklMatchChainManager::CurrentCriterion() const {
  const int i = CurrentIndex();
  return i >= 1 ? GetDesign()->GetPart(i) : nullptr;
}

std::string TklMatchChainManager::CurrentLabel() const { return LabelOrNoPart(*this, CurrentCriterion()); }

Partyp* TklMatchChainManager::NextCriterion() const {
  const int i = NextIndex();
  return i >= 1 ? GetDesign()->GetPart(i) : nullptr;
}

std::string TklMatchChainManager::NextLabel() const { return LabelOrNoPart(*this, NextCriterion()); }

std::vector<int> TklMatchChainManager::DoneParts() const {
  std::vector<int> done;
  // The current step counts as done. The second bound matters once the chain is finished, when
  // step_ lies past the last position.
  for (int p = 0; p <= step_ && p <= chain_->LastPosition(); ++p) done.push_back(chain_->IndexAt(p));
  return done;
}

Partyp* TklMatchChainManager::SelectedPart() const { return selected_ >= 1 ? GetDesign()->GetPart(selected_) : nullptr; }

void TklMatchChainManager::SelectPart(const Partyp* part) {
  const int index = part ? GetDesign()->IndexOfPart(part) : 0;
  // A null part, or one that is not a candidate, clears the selection, and MatchStep then matches
  // to the parent alone.
  selected_ = 0;
  for (int c : candidates_) {
    if (c == index) selected_ = index;
  }
}

std::vector<std::string> TklMatchChainManager::CandidateLabels() const {
  std::vector<std::string> labels;
  for (int c : candidates_) labels.push_back(PartLabel(GetDesign()->GetPart(c)));
  return labels;
}

int TklMatchChainManager::ExtendWalk() {
  const CritereonSetTyp* design = GetDesign();
  const int before = chain_->LastPosition();
  if (step_ > before) return 0;
  chain_->Expand(step_, [design](int index) { return design->PartHasSection(index); });
  const int after = chain_->LastPosition();
  // Keeps parents_ in step with chain_. If the last position was 2 and the expansion added two
  // parts, positions 3 and 4 both get the part at step_ as parent, and 2 is returned.
  parents_->FillRange(before + 1, after, chain_->IndexAt(step_));
  return after - before;
}

void TklMatchChainManager::PrepareStep() {
  if (IsFinished()) return;
  CritereonSetTyp* design = GetDesign();
  const int current = CurrentIndex();
  TqmMatchOptionsRec options = Options();
  design->GetMatchLinks(current, options);
  int first = 0;
  int second = 0;
  design->GetEndNeighbourIndexes(current, first, second);
  // A part with no parent in the chain but with a recorded neighbour gets fixed displacement and
  // diameter codes in place of its recorded ones; its other options are kept.
  if (NextIndex() < 1 && first > 0) {
    options.MatchDisplace = 3;
    options.MatchDiameter = 0;
  }
  SetOptions(options);
}

void TklMatchChainManager::CollectCandidates() {
  candidateWalk_->StartAt(0);
  selected_ = 0;
  candidates_.clear();
  if (IsFinished()) return;
  const CritereonSetTyp* design = GetDesign();
  const int current = CurrentIndex();
  const int parent = NextIndex();
  const double towardsParent = design->LinkNodePositionBetween(current, parent);
  std::unordered_set<int> walked;
  // Only parts at earlier positions qualify as a second neighbour, so the current part is fitted
  // between parts that the chain has already passed.
  for (int p = 0; p < step_; ++p) walked.insert(chain_->IndexAt(p));
  for (int e : SectionedNeighbours(*design, current)) {
    if (e == parent || !walked.count(e)) continue;
    // A part at the same node position as the parent is left out, since the two neighbours of a
    // match in between must meet the part at different places.
    if (!NodePositionsDiffer(towardsParent, design->LinkNodePositionBetween(current, e))) continue;
    candidateWalk_->Add(e);
    candidates_.push_back(e);
    // The first candidate found is selected by default, so a part that closes a loop is matched
    // between two neighbours unless the selection is cleared.
    if (selected_ == 0) selected_ = e;
  }
}

void TklMatchChainManager::NextStep() {
  ++step_;
  if (!IsFinished()) Refresh();
}

bool TklMatchChainManager::MatchStep() {
  if (IsFinished()) return false;
  // Both indexes are read before NextStep moves step_. The chain moves on even when the match
  // fails, so the result is the only sign of a failure.
  const int parent = NextIndex();
  const int current = CurrentIndex();
  const bool matched = selected_ != 0 ? MatchBetween(parent, current, selected_) : MatchPair(parent, current);
  ExtendWalk();
  NextStep();
  return matched;
}

void TklMatchChainManager::Refresh() {
  // The order matters: RefillChoices turns the options set by PrepareStep into choices, and it
  // depends on the selection made by CollectCandidates.
  PrepareStep();
  CollectCandidates();
  RefillChoices();
}

void TklMatchChainManager::RefillChoices() {
  TklMatchManager::RefillChoices();
  if (!chain_ || IsFinished()) return;
  if (NextIndex() > 0) {
    // An unknown code gives null and leaves the present choice standing, rather than clearing it.
    if (auto* d = TklMatchChoices::DisplacementOfCode(Options().MatchDisplace)) SetDisplacement(d);
    if (auto* s = TklMatchChoices::SectionOfCode(Options().MatchDiameter)) SetSection(s);
  }
  // Comes last so that it overrides the recorded choices: a match between two neighbours is made
  // with turn and taper. The setters also write these codes into the options.
  if (HasSelection()) {
    SetDisplacement(TklMatchChoices::Displacement(kStepTurnEntry));
    SetSection(TklMatchChoices::Section(kStepTaperEntry));
  }
}

// ---- the individual manager ----

TklMatchIndividualManager::TklMatchIndividualManager(TklMatchPacket* packet, const TqmMatchOptionsRec& options,
                                                     int part)
    : TklMatchManager(packet, options), part_(part) {
  CritereonSetTyp* design = GetDesign();
  if (!design) throw std::invalid_argument("an individual match needs a design");
  // The recorded neighbours become the initial choices and must be known before Refresh, which
  // filters the candidates by them.
  design->GetEndNeighbourIndexes(part, first_, second_);
  TqmMatchOptionsRec linked = Options();
  design->GetMatchLinks(part, linked);
  SetOptions(linked);
  Refresh();
}

void TklMatchIndividualManager::Refresh() {
  CollectCandidates();
  RefillChoices();
}

bool TklMatchIndividualManager::ChoicesAtDifferentPositions(int a, int b) const {
  const CritereonSetTyp* design = GetDesign();
  return NodePositionsDiffer(design->LinkNodePositionBetween(part_, a), design->LinkNodePositionBetween(part_, b));
}

void TklMatchIndividualManager::CollectCandidates() {
  firstCandidates_.clear();
  // The leading 0 offers the choice of no second neighbour.
  secondCandidates_.assign(1, 0);
  for (int e : SectionedNeighbours(*GetDesign(), part_)) {
    // Each list leaves out the other choice and the parts at its node position. With neighbours 2
    // and 3 at one position and 5 at another, first choice 2 and no second, the first list is 2,
    // 3, 5 and the second is 0, 5.
    if (e != second_ && (second_ == 0 || ChoicesAtDifferentPositions(e, second_))) firstCandidates_.push_back(e);
    if (e != first_ && (first_ == 0 || ChoicesAtDifferentPositions(e, first_))) secondCandidates_.push_back(e);
  }
}

Partyp* TklMatchIndividualManager::FirstChoice() const {
  return first_ >= 1 ? GetDesign()->GetPart(first_) : nullptr;
}

void TklMatchIndividualManager::SetFirstChoice(const Partyp* part) {
  first_ = part ? GetDesign()->IndexOfPart(part) : 0;
  // A new first choice changes which parts may be second, so both lists are built again; the
  // present second choice itself is not altered.
  CollectCandidates();
}

Partyp* TklMatchIndividualManager::SecondChoice() const {
  return second_ >= 1 ? GetDesign()->GetPart(second_) : nullptr;
}

void TklMatchIndividualManager::SetSecondChoice(const Partyp* part) {
  second_ = part ? GetDesign()->IndexOfPart(part) : 0;
  CollectCandidates();
}

Partyp* TklMatchIndividualManager::PartToMatch() const { return part_ >= 1 ? GetDesign()->GetPart(part_) : nullptr; }

std::string TklMatchIndividualManager::PartToMatchLabel() const { return LabelOrNoPart(*this, PartToMatch()); }

bool TklMatchIndividualManager::MatchChoices() {
  if (!HasChoice()) return false;
  // The part being matched is part_ in both cases, and the choices serve as its references.
  return HasTwoChoices() ? MatchBetween(FirstChoiceIndex(), part_, SecondChoiceIndex())
                         : MatchPair(FirstChoiceIndex(), part_);
}

void TklMatchIndividualManager::AllCandidates() {
  // A part in both lists is entered twice: 2, 3, 5 and 0, 5 give 2, 3, 5, 5. The 0 is dropped
  // because the part list holds design indexes.
  parts_ = firstCandidates_;
  for (int c : secondCandidates_) {
    if (c != 0) parts_.push_back(c);
  }
}

std::vector<std::string> TklMatchIndividualManager::FirstCandidateLabels() const {
  std::vector<std::string> labels;
  for (int c : firstCandidates_) labels.push_back(c ? PartLabel(GetDesign()->GetPart(c)) : std::string());
  return labels;
}

std::vector<std::string> TklMatchIndividualManager::SecondCandidateLabels() const {
  std::vector<std::string> labels;
  // The entry for no second neighbour gets an empty label, so labels and candidates keep the same
  // positions.
  for (int c : secondCandidates_) labels.push_back(c ? PartLabel(GetDesign()->GetPart(c)) : std::string());
  return labels;
}

void TklMatchIndividualManager::RefillChoices() {
  TklMatchManager::RefillChoices();
  if (FirstChoiceIndex() > 0) {
    if (auto* d = TklMatchChoices::DisplacementOfCode(Options().MatchDisplace)) SetDisplacement(d);
    if (auto* s = TklMatchChoices::SectionOfCode(Options().MatchDiameter)) SetSection(s);
  }
  // A second neighbour overrides the recorded choices with turn and taper, in line with the
  // options that MatchBetween imposes.
  if (SecondChoiceIndex() > 0) {
    SetDisplacement(TklMatchChoices::Displacement(kStepTurnEntry));
    SetSection(TklMatchChoices::Section(kStepTaperEntry));
  }
}
