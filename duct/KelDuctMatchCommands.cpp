/*
 * Runs the interactive matching of duct parts: one command matches a single part, another steps
 * along a chain, and both build on a common base. Each command pairs a dialog bar with a match
 * manager. An event of the bar passes the picked list index to the manager, and UpdateDialog then
 * reloads lists, buttons and highlights from the manager, which holds the actual choices. The
 * highlight list belongs to the command and is only lent to the owning design manager, so it is
 * withdrawn there before it is emptied. Completion and cancel both end in a regenerated display.
 */
#include "duct/KelDuctMatchCommands.h"

#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelEntities.h"
#include "drawing/KelHiddenLines.h"
#include "duct/KelDuctMatchDialogForms.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestMatchChoices.h"
#include "engine/KestMatchStepManagers.h"
#include "foundation/KelPlaceholders.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"

#include <algorithm>
#include <utility>

namespace {

// Compares pointers, not names. A current choice that is nil or not in the list gives -1, which
// leaves the combo without a selected item; the second of three choices gives 1.
template <class Choice>
int IndexOfChoice(const std::vector<Choice*>& choices, const Choice* current) {
  const auto found = std::find(choices.begin(), choices.end(), current);
  return found == choices.end() ? -1 : static_cast<int>(found - choices.begin());
}

// A nil choice still adds an empty name, so that positions in the combo stay equal to positions in
// the choices.
template <class Choice>
std::vector<std::string> NamesOf(const std::vector<Choice*>& choices) {
  std::vector<std::string> names;
  for (const Choice* choice : choices) names.push_back(choice ? choice->GetName() : std::string());
  return names;
}

// The combo lists the parts by their labels; the item of the part shown is
// selected (none without it).
void FillParts(TklPlatformComboBox* combo, const std::vector<std::string>& labels, const std::vector<Partyp*>& parts,
               const Partyp* shown) {
  combo->Clear();
  int index = -1;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    combo->Add(labels[i]);
    // The bound check covers more labels than parts. A nil shown part selects nothing, even though
    // the parts list may hold nil entries.
    if (shown && i < parts.size() && parts[i] == shown) index = static_cast<int>(i);
  }
  combo->SetItemIndex(index);
}

// An index below 1 becomes a nil entry instead of being dropped, which keeps the list in step with
// the combo's labels: indexes 0, 3 and 5 give nil, part 3 and part 5.
std::vector<Partyp*> PartsAt(const CritereonSetTyp& design, const std::vector<int>& indexes) {
  std::vector<Partyp*> parts;
  for (int i : indexes) parts.push_back(i >= 1 ? design.GetPart(i) : nullptr);
  return parts;
}

// Turns a combo index back into a part. Both -1, for nothing selected, and an index past the end
// give nil.
Partyp* ItemPart(const std::vector<Partyp*>& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

// ---- Packet and common part

TklMatchCommandPacket::TklMatchCommandPacket(TklCommand* command, CritereonSetTyp* design)
    : TklMatchPacket(design, kAutomaticMode), command_(command) {}

void TklDuctMatchCommand::StartModule() { StartMatchBarForms(); }
void TklDuctMatchCommand::StopModule() { StopMatchBarForms(); }

TklDuctMatchCommand::TklDuctMatchCommand(Assemblytyp* parametric, std::uint8_t connectFlags, CritereonSetTyp* design)
    : TklManagedCommand(connectFlags),
      parametric_(parametric),
      design_(design),
      packet_(std::make_unique<TklMatchCommandPacket>(this, design)),
      highlights_(TklEntities::Create()) {
  SetHint("MatchSelected");
  SetEscapable(true);
  SetName(MatchBarText("MATCH_OBJECT_STR"));
}

// The owner may still be displaying the highlight list, which goes with this object, so it has to
// be withdrawn first.
TklDuctMatchCommand::~TklDuctMatchCommand() { ClearHighlights(); }

// The parametric design is not used: the automatic match works on the duct design alone.
int TklDuctMatchCommand::RematchDesign(Assemblytyp*, CritereonSetTyp& design) {
  return TklMatchManager::AutoMatch(design);
}

// With a parametric design the window shows that design's parts, which stand at the same indexes.
// Part 4 of the duct design becomes part 4 of the parametric one, or nil when that has only three
// parts.
Partyp* TklDuctMatchCommand::ToDisplayedPart(Partyp* part) const {
  if (!parametric_ || !design_ || !part) return part;
  const int index = design_->IndexOfPart(part);
  return index >= 1 && index <= parametric_->PartCount() ? parametric_->GetPart(index) : nullptr;
}

void TklDuctMatchCommand::HighlightPart(Partyp* part, TklColor color) {
  if (!part || !GetOwner()) return;
  Partyp* shown = ToDisplayedPart(part);
  TklEntities* entities = GetOwner()->GetEntities();
  // A part with no entity in the owner's display is passed over without a highlight.
  TklEntity* entity = shown && entities ? entities->FindByOwner(shown) : nullptr;
  if (!entity) return;
  // The wrapper only refers to the entity; the owner keeps it.
  highlights_->Add(new TklColorWrapperEntity(entity, color, false, true));
}

void TklDuctMatchCommand::ShowMatchMessage(const std::string& label) {
  SetName(FormatPlaceholders(MatchBarText("MATCH_OBJECT_NAMED_STR"), label));
}

void TklDuctMatchCommand::ClearHighlights() {
  // Withdraws the list only if the owner is showing this very one, so the display of another
  // command is left alone. This must precede FreeAll, or the owner would go on drawing wrappers
  // that are gone.
  if (TklDesignManager* owner = GetOwner(); owner && owner->GetDisplayedEntities() == highlights_.get()) {
    owner->SetDisplayedEntities(nullptr);
  }
  highlights_->FreeAll();
}

void TklDuctMatchCommand::OnComplete() { RedisplayOwner(); }

void TklDuctMatchCommand::HandleCancel() { RedisplayOwner(); }

// Clears before regenerating, so the owner does not regenerate with the highlights in place.
// Callers that want highlights afterwards must build them again.
void TklDuctMatchCommand::RedisplayOwner() {
  ClearHighlights();
  if (TklDesignManager* owner = GetOwner()) owner->RegenerateDisplay();
}

// The selected and selectable lists are taken away so that only the highlights remain in play. The
// chain match also removes the extra entities, while the individual match keeps them.
void TklDuctMatchCommand::ShowHighlights(bool clearExtra) {
  TklDesignManager* owner = GetOwner();
  if (!owner) return;
  owner->SetDisplayedEntities(highlights_.get());
  owner->SetSelectedEntities(nullptr);
  owner->SetSelectableEntities(nullptr);
  if (clearExtra) owner->SetExtraEntities(nullptr);
  owner->RefreshDisplay();
}

void TklDuctMatchCommand::FillChoices(TklPlatformComboBox* combo, const std::vector<std::string>& names, int current) {
  combo->Clear();
  for (const std::string& name : names) combo->Add(name);
  combo->SetItemIndex(current);
}

void TklDuctMatchCommand::FillChoiceCombos(TklMatchBarForm& bar, TklMatchManager& manager) {
  FillChoices(bar.DisplaceComboBox(), NamesOf(manager.DisplacementChoices()),
              IndexOfChoice(manager.DisplacementChoices(), manager.GetDisplacement()));
  FillChoices(bar.SectionComboBox(), NamesOf(manager.SectionChoices()),
              IndexOfChoice(manager.SectionChoices(), manager.GetSection()));
}

// The index counts in the order in which FillChoiceCombos listed the names. An index outside the
// list leaves the choice as it is.
void TklDuctMatchCommand::ChooseDisplacement(TklMatchManager& manager, int index) {
  const auto& choices = manager.DisplacementChoices();
  if (index >= 0 && index < static_cast<int>(choices.size())) manager.SetDisplacement(choices[index]);
}

void TklDuctMatchCommand::ChooseSection(TklMatchManager& manager, int index) {
  const auto& choices = manager.SectionChoices();
  if (index >= 0 && index < static_cast<int>(choices.size())) manager.SetSection(choices[index]);
}

// ---- Individual match

#define KEL_INDIVIDUAL_EVENT(Name) TklPlatformEvent(this, TKL_OPERATION(TklDuctMatchIndividualCommand, Name))

TklDuctMatchIndividualCommand::TklDuctMatchIndividualCommand(Assemblytyp* parametric, std::uint8_t connectFlags,
                                                             CritereonTyp* startPart, CritereonSetTyp* design)
    : TklDuctMatchCommand(parametric, connectFlags, design), start_(startPart) {
  bar_ = TklMessengerFrame::Create<TMatchOneDialogForm>(nullptr);
  bar_->SetDisposer(this);
  SetDialogForm(bar_);
  bar_->SetEvent("OnAction", KEL_INDIVIDUAL_EVENT(Match));
  bar_->SetEvent("OnCancel", KEL_INDIVIDUAL_EVENT(CancelMatch));
  bar_->SetOnTo([this](int index) { FirstChoiceChanged(index); });
  bar_->SetOnAnd([this](int index) { SecondChoiceChanged(index); });
  bar_->SetOnDisplace([this](int index) { DisplacementChanged(index); });
  bar_->SetOnSection([this](int index) { SectionChanged(index); });
  // The manager comes after the packet and start_, both set in the initialiser list, because it is
  // built from the packet and from the index StartPartIndex works out.
  manager_ = std::make_unique<TklMatchIndividualManager>(&GetPacket(), TqmMatchOptionsRec::GlobalDefault(),
                                                         StartPartIndex());
  SetOwnAction(std::make_unique<TklAction>());
}

#undef KEL_INDIVIDUAL_EVENT

TklDuctMatchIndividualCommand::~TklDuctMatchIndividualCommand() = default;

// Part indexes start at 1; 0 means there is no design or no start part.
int TklDuctMatchIndividualCommand::StartPartIndex() const {
  return GetDesign() && start_ ? GetDesign()->IndexOfPart(start_) : 0;
}

void TklDuctMatchIndividualCommand::FirstStart() {
  if (CritereonSetTyp* design = GetDesign()) design->ShowAllSelectedRepresentations();
  // Must come before UpdateDialog, since it empties the highlight list that UpdateDialog fills.
  RedisplayOwner();
  UpdateDialog();
  if (TklDesignManager* owner = GetOwner()) owner->SetCommandAction(GetAction());
}

// Needs a design; the duct design manager makes the command only when it has one. Everything shown
// is read back from the manager, so each change of a choice ends here.
void TklDuctMatchIndividualCommand::UpdateDialog() {
  TklMatchIndividualManager& manager = *manager_;
  const CritereonSetTyp& design = *GetDesign();
  ShowMatchMessage(manager.PartToMatchLabel());
  firstItems_ = PartsAt(design, manager.FirstCandidates());
  FillParts(bar_->ToComboBox(), manager.FirstCandidateLabels(), firstItems_, manager.FirstChoice());
  // The second list always starts with its "no second choice" entry.
  const bool anySecond = manager.SecondCandidates().size() > 1;
  bar_->AndComboBox()->SetEnabled(anySecond);
  bar_->AndLabel()->SetEnabled(anySecond);
  // Emptied even when no second part can be chosen, so that an index arriving later finds no part
  // of an earlier list.
  secondItems_.clear();
  bar_->AndComboBox()->Clear();
  if (anySecond) {
    secondItems_ = PartsAt(design, manager.SecondCandidates());
    FillParts(bar_->AndComboBox(), manager.SecondCandidateLabels(), secondItems_, manager.SecondChoice());
  }
  FillChoiceCombos(*bar_, manager);
  // A part matched between two neighbours takes neither choice.
  bar_->DisplaceComboBox()->SetEnabled(!manager.SecondChoice());
  bar_->SectionComboBox()->SetEnabled(!manager.SecondChoice());
  bar_->MatchButton()->SetEnabled(manager.CanMatch());
  UpdateHighlights();
}

void TklDuctMatchIndividualCommand::UpdateHighlights() {
  ClearHighlights();
  TklMatchIndividualManager& manager = *manager_;
  Partyp* part = manager.PartToMatch();
  Partyp* first = manager.FirstChoice();
  Partyp* second = manager.SecondChoice();
  // Called before PartList is read, so that the list is that of the part being matched.
  manager.MatchConnected(manager.PartToMatchIndex());
  for (int i : manager.PartList()) {
    Partyp* reached = GetDesign()->GetPart(i);
    // The matched part and the two choices are left out here because they get their own colours
    // below; each part is thus wrapped only once.
    if (reached != part && reached != first && reached != second) HighlightPart(reached, kReachedColor);
  }
  HighlightPart(first, kChosenColor);
  HighlightPart(second, kChosenColor);
  HighlightPart(part, kMatchedColor);
  ShowHighlights(false);
}

void TklDuctMatchIndividualCommand::FirstChoiceChanged(int index) {
  // firstItems_ was filled together with the combo, so the index fits it. An index of -1 clears
  // the first choice.
  manager_->SetFirstChoice(ItemPart(firstItems_, index));
  UpdateDialog();
}

void TklDuctMatchIndividualCommand::SecondChoiceChanged(int index) {
  // The leading "no second choice" entry is expected to stand for no part: a nil item passed on
  // here removes the second choice.
  manager_->SetSecondChoice(ItemPart(secondItems_, index));
  UpdateDialog();
}

void TklDuctMatchIndividualCommand::DisplacementChanged(int index) {
  // A combo without a selected item changes nothing, unlike the part lists above, where it clears
  // the choice.
  if (index < 0) return;
  ChooseDisplacement(*manager_, index);
  UpdateDialog();
}

void TklDuctMatchIndividualCommand::SectionChanged(int index) {
  if (index < 0) return;
  ChooseSection(*manager_, index);
  UpdateDialog();
}

void TklDuctMatchIndividualCommand::Match(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Tested again at the click, not only through the button's enabled state.
  if (!manager_->CanMatch()) return;
  (void)manager_->MatchChoices();
  Finish();
}

void TklDuctMatchIndividualCommand::CancelMatch(TklPlatformComponent*, TklPlatformEventArgs&) { Finish(); }

// ---- Chain match

#define KEL_CHAIN_EVENT(Name) TklPlatformEvent(this, TKL_OPERATION(TklDuctMatchChainCommand, Name))

TklDuctMatchChainCommand::TklDuctMatchChainCommand(Assemblytyp* parametric, std::uint8_t connectFlags,
                                                   CritereonTyp* startPart, CritereonSetTyp* design)
    : TklDuctMatchCommand(parametric, connectFlags, design), start_(startPart) {
  bar_ = TklMessengerFrame::Create<TMatchChainDialogForm>(nullptr);
  bar_->SetDisposer(this);
  SetDialogForm(bar_);
  bar_->SetEvent("OnAction", KEL_CHAIN_EVENT(Match));
  bar_->SetEvent("OnCancel", KEL_CHAIN_EVENT(CancelMatch));
  bar_->SetOnTo([this](int index) { NextChanged(index); });
  bar_->SetOnAnd([this](int index) { CandidateChanged(index); });
  bar_->SetOnDisplace([this](int index) { DisplacementChanged(index); });
  bar_->SetOnSection([this](int index) { SectionChanged(index); });
  bar_->RepeatCheckBox()->SetEvent("OnClick", KEL_CHAIN_EVENT(RepeatClicked));
  bar_->AutoCheckBox()->SetEvent("OnClick", KEL_CHAIN_EVENT(AutoClicked));
  // Starts disabled because repeat is off; RepeatClicked enables it.
  bar_->AutoCheckBox()->SetEnabled(false);
  manager_ =
      std::make_unique<TklMatchChainManager>(&GetPacket(), TqmMatchOptionsRec::GlobalDefault(), StartPartIndex());
  SetOwnAction(std::make_unique<TklAction>());
}

#undef KEL_CHAIN_EVENT

TklDuctMatchChainCommand::~TklDuctMatchChainCommand() = default;

int TklDuctMatchChainCommand::StartPartIndex() const {
  return GetDesign() && start_ ? GetDesign()->IndexOfPart(start_) : 0;
}

void TklDuctMatchChainCommand::FirstStart() {
  if (CritereonSetTyp* design = GetDesign()) design->ShowAllSelectedRepresentations();
  // Comes before Advance, whose UpdateDialog builds the highlights that this call would clear.
  RedisplayOwner();
  (void)Advance();
}

// Answers whether there is another step to show. When the chain is at its end the command finishes
// and the bar is not updated again, and the loop in Match stops on the false.
bool TklDuctMatchChainCommand::Advance() {
  if (manager_->IsFinished()) {
    Finish();
    return false;
  }
  UpdateDialog();
  return true;
}

void TklDuctMatchChainCommand::UpdateDialog() {
  TklMatchChainManager& manager = *manager_;
  ShowMatchMessage(manager.CurrentLabel());
  TklPlatformComboBox* to = bar_->ToComboBox();
  to->Clear();
  to->Add(manager.NextLabel());
  to->SetItemIndex(0);
  // The next part is given by the chain, so the list shows that one label and cannot be changed.
  to->SetEnabled(false);
  const bool anyCandidate = !manager.CandidateParts().empty();
  bar_->AndComboBox()->SetEnabled(anyCandidate);
  bar_->AndLabel()->SetEnabled(anyCandidate);
  candidateItems_.clear();
  bar_->AndComboBox()->Clear();
  if (anyCandidate) {
    candidateItems_ = PartsAt(*GetDesign(), manager.CandidateParts());
    FillParts(bar_->AndComboBox(), manager.CandidateLabels(), candidateItems_, manager.SelectedPart());
  }
  FillChoiceCombos(*bar_, manager);
  bar_->MatchButton()->SetEnabled(manager.CanStep());
  TMatchChainDialogForm::ShowCheckedQuietly(bar_->RepeatCheckBox(), repeat_);
  TMatchChainDialogForm::ShowCheckedQuietly(bar_->AutoCheckBox(), auto_);
  UpdateHighlights();
}

void TklDuctMatchChainCommand::UpdateHighlights() {
  ClearHighlights();
  TklMatchChainManager& manager = *manager_;
  const int current = manager.CurrentIndex();
  // A list of its own, sorted for the binary search below without disturbing the manager's order.
  std::vector<int> done = manager.DoneParts();
  std::sort(done.begin(), done.end());
  manager.MatchConnected(current);
  // Each part gets one colour. With part 4 current, 2 and 3 done and 2 to 5 reached, part 5 gets
  // the reached colour, 2 and 3 the chosen one and 4 the matched one.
  for (int i : manager.PartList()) {
    if (i != current && !std::binary_search(done.begin(), done.end(), i))
      HighlightPart(GetDesign()->GetPart(i), kReachedColor);
  }
  for (int i : done) {
    if (i != current && i >= 1) HighlightPart(GetDesign()->GetPart(i), kChosenColor);
  }
  if (current >= 1) HighlightPart(GetDesign()->GetPart(current), kMatchedColor);
  ShowHighlights(true);
}

void TklDuctMatchChainCommand::Match(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Remembered once, before the first step, so that all the steps of an automatic run repeat the
  // choices the user made for this click.
  rememberedSection_ = manager_->GetSection();
  rememberedDisplacement_ = manager_->GetDisplacement();
  bool more = true;
  while (more) {
    (void)manager_->MatchStep();
    // Shows the step's result. It also drops the highlights, which Advance builds again for the
    // next part.
    RedisplayOwner();
    // A step reloads the choices from the next part's match links.
    if (repeat_) {
      // Put back before Advance, so that the dialog shows the repeated choices. A remembered nil
      // is not applied, and the choice loaded by the step then stands.
      if (rememberedSection_) manager_->SetSection(rememberedSection_);
      if (rememberedDisplacement_) manager_->SetDisplacement(rememberedDisplacement_);
    }
    // Advance has to stand first: with auto off, the other order would skip it and leave the
    // dialog on the finished step. With auto on and three steps left, the loop runs three times
    // and ends when Advance answers false.
    more = Advance() && auto_;
  }
}

void TklDuctMatchChainCommand::CancelMatch(TklPlatformComponent*, TklPlatformEventArgs&) { Finish(); }

void TklDuctMatchChainCommand::CandidateChanged(int index) {
  // An index without a part passes nil to the manager.
  manager_->SelectPart(ItemPart(candidateItems_, index));
  UpdateDialog();
}

void TklDuctMatchChainCommand::DisplacementChanged(int index) {
  if (index < 0) return;
  ChooseDisplacement(*manager_, index);
  UpdateDialog();
}

void TklDuctMatchChainCommand::SectionChanged(int index) {
  if (index < 0) return;
  ChooseSection(*manager_, index);
  UpdateDialog();
}

void TklDuctMatchChainCommand::RepeatClicked(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Auto goes off at each click on Repeat, also when Repeat is being switched on, so it must be
  // ticked anew each time.
  repeat_ = bar_->RepeatCheckBox()->Checked();
  // Auto repeats the remembered choices: it has no meaning without Repeat.
  auto_ = false;
  TMatchChainDialogForm::ShowCheckedQuietly(bar_->AutoCheckBox(), false);
  bar_->AutoCheckBox()->SetEnabled(repeat_);
}

void TklDuctMatchChainCommand::AutoClicked(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Only sets the flag; matching starts with the next click on Match.
  auto_ = bar_->AutoCheckBox()->Checked();
}
