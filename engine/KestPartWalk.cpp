/*
 * Walks from part to linked part through a design, keeping the parts met in a list with the start
 * at position 0. Expanding a position appends its partners at the end, so stepping through the
 * positions in order gives a breadth-first walk. Counts per part are kept beside the list to
 * answer membership without a search, and each change to the list has to be matched in them. The
 * pair walk runs a second list in step with the first, holding the part each entry was reached
 * from. The last section holds the asker hook and the answer texts, shared through one module
 * object.
 */
#include "engine/KestPartWalk.h"

#include "engine/KestWalkLinks.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelText.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"

// ---- part-set walk ----

TklPartSetWalk::TklPartSetWalk(const Assemblytyp& design) : design_(design), parts_(std::make_unique<TklParts>()) {
  parts_->SetTagged(true);
  AddIndex(0);
}

TklPartSetWalk::~TklPartSetWalk() = default;

void TklPartSetWalk::SetWatchesParts(bool watch) { parts_->SetWatchesItems(watch); }

Partyp* TklPartSetWalk::PartOf(int index) const { return design_.GetPart(index); }

Partyp* TklPartSetWalk::PartAt(int pos) const { return parts_->GetPart(pos); }

void TklPartSetWalk::Counted(Partyp* part, int change) {
  const int count = counts_[part] += change;
  // Entries that fall to zero are erased, as Holds only checks that an entry exists.
  if (count <= 0) counts_.Erase(part);
}

bool TklPartSetWalk::Holds(const Partyp* part) const { return counts_.Contains(part); }

void TklPartSetWalk::SetAt(int pos, int index) {
  Counted(PartAt(pos), -1);
  Partyp* part = PartOf(index);
  parts_->PutAt(pos, part);
  Counted(part, 1);
}

void TklPartSetWalk::AddIndex(int index) {
  Partyp* part = PartOf(index);
  parts_->Add(part);
  Counted(part, 1);
}

void TklPartSetWalk::InsertIndex(int pos, int index) {
  Partyp* part = PartOf(index);
  parts_->InsertAt(pos, part);
  Counted(part, 1);
}

void TklPartSetWalk::StartAt(int index) {
  parts_->Clear();
  counts_.Clear();
  AddIndex(index);
}

void TklPartSetWalk::FillRange(int from, int to, int index) {
  for (int p = from; p <= to; ++p) {
    if (p > LastPosition()) {
      AddIndex(index);
    } else {
      SetAt(p, index);
    }
  }
}

int TklPartSetWalk::LastPosition() const { return parts_->Count() - 1; }

int TklPartSetWalk::IndexAt(int pos) const { return design_.IndexOfPart(PartAt(pos)); }

bool TklPartSetWalk::ContainsIndex(int index) const {
  const Partyp* part = PartOf(index);
  const int* count = counts_.Find(part);
  if (!count) return false;
  // The start part does not count.
  const int atStart = parts_->Count() > 0 && PartAt(0) == part ? 1 : 0;
  return *count > atStart;
}

void TklPartSetWalk::AddUnique(int index) {
  if (!ContainsIndex(index)) Add(index);
}

void TklPartSetWalk::InsertUnique(int pos, int index) {
  if (!ContainsIndex(index)) Insert(pos, index);
}

void TklPartSetWalk::RemoveAt(int pos) { Counted(static_cast<Partyp*>(parts_->ExtractAt(pos)), -1); }

void TklPartSetWalk::RemoveIndex(int index) {
  if (!ContainsIndex(index)) return;
  const Partyp* part = PartOf(index);
  // Searching stops at position 1, so the start part stays in place; of several occurrences the
  // last one goes.
  for (int p = LastPosition(); p >= 1; --p) {
    if (PartAt(p) == part) {
      RemoveAt(p);
      return;
    }
  }
}

void TklPartSetWalk::Expand(int pos, const TklWalkFilter& filter) {
  TklWalkLinks links(design_);
  Expand(pos, filter, links);
}

void TklPartSetWalk::Expand(int pos, const TklWalkFilter& filter, TklWalkLinks& links) {
  const Partyp* part = PartAt(pos);
  if (!part) return;
  const std::span<const int> partners = links.Of(*part, design_.IndexOfPart(part));
  // Room for every part at once, rather than the table growing step by step
  // and moving every entry at each step.
  if (links.TookSnapshot()) counts_.Reserve(static_cast<std::size_t>(design_.PartCount()) + 1);
  for (const int d : partners) {
    // Holds includes the start, so the walk never comes back to it, and linked rings come to an
    // end. A part the filter refuses is not remembered and is asked about again when another part
    // links to it.
    if (Holds(PartOf(d))) continue;
    if (filter && !filter(d)) continue;
    AddIndex(d);
  }
}

void TklPartSetWalk::WalkFrom(int index, const TklWalkFilter& filter) {
  StartAt(index);
  TklWalkLinks links(design_);
  // The last position is read anew each turn because Expand appends. If 1 links to 2 and 3, and 2
  // to 4, the order is 1, 2, 3, 4.
  for (int p = 0; p <= LastPosition(); ++p) Expand(p, filter, links);
}

void TklPartSetWalk::ExpandStart(int index, const TklWalkFilter& filter) {
  StartAt(index);
  Expand(0, filter);
}

// ---- pair walk ----

TklPairWalk::TklPairWalk(const Assemblytyp& design) : design_(design), walk_(design), parents_(design) {}

void TklPairWalk::Start(int index) {
  walk_.StartAt(index);
  parents_.StartAt(0);
  step_ = 0;
}

int TklPairWalk::PairAt(int pos, int& parent) const {
  parent = parents_.IndexAt(pos);
  return walk_.IndexAt(pos);
}

void TklPairWalk::Next(const TklWalkFilter& filter) {
  TklWalkLinks links(design_);
  Next(filter, links);
}

void TklPairWalk::Next(const TklWalkFilter& filter, TklWalkLinks& links) {
  if (Finished()) return;
  const int first = walk_.LastPosition();
  walk_.Expand(step_, filter, links);
  // The new positions all get the part just expanded as parent, which keeps both lists equally
  // long. Nothing added means an empty range, and the step still moves on.
  parents_.FillRange(first + 1, walk_.LastPosition(), walk_.IndexAt(step_));
  ++step_;
}

void TklPairWalk::WalkAll(int index, const TklWalkFilter& filter) {
  Start(index);
  TklWalkLinks links(design_);
  while (!Finished()) Next(filter, links);
}

// Removes an entry with everything reached through it. Going from the end keeps the positions
// still to be checked unmoved. With parts 1, 2, 3, 4, 5 and parents 0, 1, 1, 2, 4, cutting
// position 1 takes out 5, 4 and 2 and leaves 1 and 3. The step is not adjusted, so cut only
// positions that have not been expanded yet.
void TklPairWalk::Cut(int pos) {
  if (pos > Count()) return;
  const int x = walk_.IndexAt(pos);
  for (int q = Count(); q >= pos + 1; --q) {
    // An earlier cut may have shortened the walk below q.
    if (q <= Count() && ParentAt(q) == x) Cut(q);
  }
  walk_.RemoveAt(pos);
  parents_.RemoveAt(pos);
}

void TklPairWalk::WalkAwayFrom(int index, int neighbour, const TklWalkFilter& filter) {
  Start(index);
  Next(filter);
  const int n = Count();
  Linktyp* link = nullptr;
  Linktyp* partnerLink = nullptr;
  LinkNodetyp* node = nullptr;
  LinkNodetyp* partnerNode = nullptr;
  if (design_.FindLinkPair(index, neighbour, link, node, partnerLink, partnerNode)) return;
  // Kept apart because the calls in the loop overwrite node.
  const LinkNodetyp* cutNode = node;
  // Only the start has been expanded here, so the direct partners on the neighbour's node are cut
  // before the walk goes on. A cut part is off the counts too, and can return if the walk reaches
  // it by another route.
  for (int i = n; i >= 1; --i) {
    if (design_.FindLinkPair(index, walk_.IndexAt(i), link, node, partnerLink, partnerNode)) continue;
    if (node == cutNode) Cut(i);
  }
  TklWalkLinks links(design_);
  while (!Finished()) Next(filter, links);
}

// ---- asker hook and answers ----

namespace {

struct WalkerModule {
  TklAsker Asker = &TklPartWalker::DefaultAsker;
  TklStringGlobalVariable* AnswerYes = nullptr;
  TklStringGlobalVariable* AnswerNo = nullptr;
};

WalkerModule& Module() {
  // Made on first use, so it does not depend on the order in which static objects are set up.
  static WalkerModule module;
  return module;
}

}  // namespace

int TklPartWalker::DefaultAsker(const std::string&, std::int32_t, std::int32_t, std::int32_t) { return -1; }

TklAsker TklPartWalker::Asker() { return Module().Asker; }

// A null asker selects the default, so callers of Asker always get something they can call.
void TklPartWalker::SetAsker(TklAsker asker) { Module().Asker = asker ? asker : &DefaultAsker; }

std::string TklPartWalker::AnswerYes() { return Module().AnswerYes ? Module().AnswerYes->Value() : "Yes"; }

std::string TklPartWalker::AnswerNo() { return Module().AnswerNo ? Module().AnswerNo->Value() : "No"; }

void TklPartWalker::Start() {
  auto& module = Module();
  // An asker set before Start is replaced here, so set it afterwards.
  module.Asker = &DefaultAsker;
  const TklText* yes = CurrentTextClass::CreateText("YES_STR", "Yes");
  const TklText* no = CurrentTextClass::CreateText("NO_STR", "No");
  module.AnswerYes = TklStringGlobalVariable::Create(yes->GetText(), "AnswerYes");
  module.AnswerNo = TklStringGlobalVariable::Create(no->GetText(), "AnswerNo");
}

// The settings manager frees the settings.
void TklPartWalker::Stop() { Module() = {}; }
