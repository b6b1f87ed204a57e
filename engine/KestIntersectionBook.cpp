/*
 * Builds the ring of generators round one part and keeps the pages whose items hang on those
 * generators by page index. BuildAngles fills the ring from face edges, step divisions, places
 * propagated from other parts' results and, outside meshing, radials; CloseFaces then settles the
 * start and end of the faces that take generators. AddAngle searches from the shared cursor_, so
 * places handed over in ring order are found in few steps. cursor_ points into the ring and is
 * therefore reset when the ring is given away or built anew. CapEnd works on the finished ring,
 * adding a page without a part where end flags are missing.
 */
#include "engine/KestIntersectionBook.h"

#include "engine/KestBookItem.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestCriticalAngles.h"
#include "engine/KestEndRelation.h"
#include "engine/KestPartBounds.h"
#include "engine/KestJointCut.h"
#include "engine/KestJointRefusal.h"
#include "engine/KestJointSurface.h"
#include "engine/KestWeldRefusal.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMath.h"
#include "model/KelSkewConeEntity.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double kBookTwoPi = 2.0 * 3.14159265358979323846;
// The end generator of a round section lies just short of a full turn.
constexpr double kBookRoundEndShift = 5e-10;
// The most pieces a gap between generators is divided into: a turn at the
// finest angle step a design file may hold.
constexpr double kBookMaxGapPieces = TklMDLMorphConduit::kMaxAngleSpan / TklMDLMorphConduit::kMinAngleStep;

bool BookSectionIsAdapter(int kind) { return kind >= 5 && kind <= 9; }

// Null before Start and after Stop; IncludeCriticalAngles then answers true, so the critical
// angles are on unless a live setting turns them off.
TklBooleanGlobalVariable*& BookCriticalsSetting() {
  static TklBooleanGlobalVariable* setting = nullptr;
  return setting;
}

}  // namespace

// ---- pages and the result container

int TklBISPage::PartIndex() const { return part_ != nullptr ? part_->IndexInOwner() : 0; }

int TklBISPage::Index() const { return manager_->IndexOfPage(this); }

TklBISPage* TklANGBookAngleManager::Page(int index) const { return book_->Page(index); }

int TklANGBookAngleManager::PageCount() const { return book_->PageCount(); }

CritereonTyp* TklANGBookAngleManager::PagePart(int index) const {
  const TklBISPage* page = book_->Page(index);
  return page != nullptr ? page->Part() : nullptr;
}

int TklANGBookAngleManager::IndexOfPagePart(const CritereonTyp* part) const { return book_->PageIndexOfPart(part); }

TklBISAngleManager::TklBISAngleManager(CritereonTyp* part) : part_(part), ring_(part, this), packs_(part) {}

TklBISAngleManager::~TklBISAngleManager() { ClearAll(); }

// The manager owns the page. The returned pointer survives later additions, since growing the
// vector moves the unique_ptrs and not the pages, but it dies with RemoveLastPage.
TklBISPage* TklBISAngleManager::AddPage(std::unique_ptr<TklBISPage> page) {
  pages_.push_back(std::move(page));
  return pages_.back().get();
}

TklBISPage* TklBISAngleManager::AddPageFor(CritereonTyp* part) {
  return AddPage(std::make_unique<TklBISPage>(this, part));
}

// An index outside 0 to PageCount() - 1 gives null rather than an error, which PagePart relies on.
TklBISPage* TklBISAngleManager::Page(int index) const {
  return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)].get() : nullptr;
}

int TklBISAngleManager::IndexOfPage(const TklBISPage* page) const {
  for (int i = 0; i < PageCount(); ++i)
    if (pages_[static_cast<std::size_t>(i)].get() == page) return i;
  return -1;
}

// Gives the first match. Pages made for part index 0 hold a null part, so asking for null finds
// the first of those.
int TklBISAngleManager::PageIndexOfPart(const CritereonTyp* part) const {
  for (int i = 0; i < PageCount(); ++i)
    if (pages_[static_cast<std::size_t>(i)]->Part() == part) return i;
  return -1;
}

void TklBISAngleManager::FreeItemColumn(int index) {
  TklANGAngle* first = FirstAngle();
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first))) g->FreeItem(index);
}

// The items go first, while PageCount() - 1 still names their column. Taking pages only from the
// back leaves the indexes held by the other items unchanged.
void TklBISAngleManager::RemoveLastPage() {
  if (pages_.empty()) return;
  FreeItemColumn(PageCount() - 1);
  pages_.pop_back();
}

void TklBISAngleManager::FreePacksAndPages() {
  packs_.FreePacks();
  while (!pages_.empty()) RemoveLastPage();
}

// The pages go while the ring still stands, because freeing an item column walks the generators;
// the ring itself is cleared last.
void TklBISAngleManager::ClearAll() {
  FreePacksAndPages();
  FreeSeams();
  FreeExtraAngles();
  ring_.Clear();
}

// ---- the book

void TklBISBook::Start() { BookCriticalsSetting() = TklBooleanGlobalVariable::Create(true, "IncludeCriticalsAngles"); }

void TklBISBook::Stop() { BookCriticalsSetting() = nullptr; }

bool TklBISBook::IncludeCriticalAngles() {
  TklBooleanGlobalVariable* setting = BookCriticalsSetting();
  return setting == nullptr || setting->Value();
}

TklBISBook::TklBISBook(CritereonTyp& part, bool useGlobalStep, bool keepManager)
    : part_(&part),
      partIndex_(part.IndexInOwner()),
      keepManager_(keepManager),
      angleStep_(useGlobalStep ? TklSkewConeEntity::GlobalNetAngle() : part.GetAngleStep()),
      angleManager_(std::make_unique<TklBISAngleManager>(&part)) {}

TklBISBook::~TklBISBook() = default;

CritereonSetTyp* TklBISBook::Design() const { return dynamic_cast<CritereonSetTyp*>(part_->GetOwner()); }

CritereonTyp* TklBISBook::Criterion(int index) const {
  const CritereonSetTyp* design = Design();
  return design != nullptr ? design->GetCriterion(index) : nullptr;
}

// Hands the ring, pages and packs to the caller and leaves the book with an empty manager for the
// same part. The cursor must be dropped, as it points into the ring that has just left.
std::unique_ptr<TklBISAngleManager> TklBISBook::TakeAngleManager() {
  std::unique_ptr<TklBISAngleManager> taken = std::move(angleManager_);
  angleManager_ = std::make_unique<TklBISAngleManager>(part_);
  cursor_ = nullptr;
  return taken;
}

// Part indexes count from 1; 0 or less makes a page with no part, as CapEnd needs.
TklBISPage* TklBISBook::AddPageFor(int partIndex) {
  return angleManager_->AddPageFor(partIndex > 0 ? Criterion(partIndex) : nullptr);
}

// In an empty ring the new generator becomes the first and "after" is not looked at, so it may be
// null; otherwise "after" must be a generator of the ring. No check is made here for a generator
// already at that place.
TklANGAngle* TklBISBook::CreateAngleAt(TklANGAngle* after, int face, double x) {
  auto* angle = new TklANGAngle(&angleManager_->Ring(), face, x);
  if (FirstAngle() == nullptr)
    angleManager_->SetFirstAngle(angle);
  else
    after->InsertAfter(angle);
  return angle;
}

// Goes round the ring at most once, from the cursor or else from the first generator, and returns
// the generator whose following gap holds the place. Null means an empty ring or no such gap, and
// onAngle is then false whatever the last gap tried had set.
TklANGAngle* TklBISBook::FindAngleGap(int face, bool& onAngle, double x) const {
  onAngle = false;
  TklANGAngle* start = cursor_ != nullptr ? cursor_ : FirstAngle();
  if (start == nullptr) return nullptr;
  TklANGAngle* t = start;
  do {
    if (t->NextGapContains(face, onAngle, x)) return t;
    t = t->NextAngle();
  } while (t != start);
  onAngle = false;
  return nullptr;
}

// A generator already at the place is returned with its old kind, so the step that comes first
// decides the kind. The cursor stays at the start of the gap found; after a failed search it is
// null and the next search begins at the first generator.
TklANGAngle* TklBISBook::AddAngle(int face, std::uint8_t kind, double x) {
  bool onAngle = false;
  cursor_ = FindAngleGap(face, onAngle, x);
  if (cursor_ != nullptr) {
    if (onAngle || cursor_->SamePosition(face, x)) return cursor_;
    if (cursor_->NextAngle()->SamePosition(face, x)) return cursor_;
  } else if (FirstAngle() != nullptr) {
    // No gap of the ring holds the place (it is not a number): none made.
    return nullptr;
  }
  TklANGAngle* made = CreateAngleAt(cursor_, face, x);
  made->SetKind(kind);
  return made;
}

// Together with LastFace this gives the range of face numbers: 1 to count for a part split into
// sides, otherwise the single face 0.
int TklBISBook::FirstFace() const {
  bool split = false;
  std::int32_t count = 0;
  part_->SideCount(split, count);
  return split && count > 0 ? 1 : 0;
}

int TklBISBook::LastFace() const {
  bool split = false;
  std::int32_t count = 0;
  part_->SideCount(split, count);
  return split && count > 0 ? count : 0;
}

// Seeds an empty ring with two generators, so that InsertAngle has a pair to work between; a ring
// that has generators is left alone, and so is "angle". Section kinds 1 and 2 get the second one a
// turn on, less the shift: x = 0 gives 0 and 2 pi - 5e-10. Other kinds get both at the same angle,
// and above kind 2 face 0 is taken as face 1.
void TklBISBook::FirstAngles(int face, TklANGAngle*& angle, double x) {
  if (FirstAngle() != nullptr) return;
  const int kind = part_->GetConduit().SectionKind();
  if (kind > 2 && face == 0) face = 1;
  x = NormalizeAngleNear(0.0, x);
  angle = CreateAngleAt(nullptr, face, x);
  cursor_ = angle;
  const double second = (kind == 1 || kind == 2) ? x + kBookTwoPi - kBookRoundEndShift : x;
  angle->InsertAfter(new TklANGAngle(&angleManager_->Ring(), face, second));
}

// Puts a place into the first neighbouring pair that can take it, or returns the generator already
// there. Unlike AddAngle it neither searches from the cursor nor sets a kind. The pair from the
// last generator back to the first is not tried, and "angle" keeps the caller's value when no pair
// takes the place, so callers pass it in as null.
void TklBISBook::InsertAngle(int face, TklANGAngle*& angle, double x) {
  TklANGAngle* first = FirstAngle();
  if (first == nullptr) {
    FirstAngles(face, angle, x);
    return;
  }
  auto insertAfter = [&](TklANGAngle* c, double value) {
    angle = new TklANGAngle(&angleManager_->Ring(), face, value);
    c->InsertAfter(angle);
  };
  for (TklANGAngle* c = first; c->NextAngle() != first; c = c->NextAngle()) {
    TklANGAngle* n = c->NextAngle();
    const int d = c->Face();
    const int h = n->Face();
    const double e = c->Angle();
    if (d == face && h == face) {
      // Both angles are normalised against e in the same way, so that v and o can be compared with
      // each other directly.
      const double o = NormalizeAngleFrom(1, e, n->Angle(), 1);
      const double v = NormalizeAngleFrom(1, e, x, 1);
      if (SameFloat(v, e)) return void(angle = c);
      if (SameFloat(v, o)) return void(angle = n);
      if (e < v && v < o) return insertAfter(c, v);
    } else if (d == face) {
      if (SameFloat(x, e)) return void(angle = c);
      if (x > e) return insertAfter(c, x);
    } else if (h == face) {
      if (SameFloat(x, n->Angle())) return void(angle = n);
      // Here the face begins at n, so a smaller angle goes in front of it; the branch above is the
      // mirror case, where the face ends at c.
      if (x < n->Angle()) return insertAfter(c, x);
    } else if ((d < face && face < h) || (h < d && (face > d || face < h))) {
      return insertAfter(c, NormalizeAngleNear(0.0, x));
    }
  }
}

// Section kinds 3 and 4 take generators on face 1 only, and kinds 5 to 9 on odd faces only,
// thinned by the divisions setting: 0 leaves face 1, 1 leaves every second odd face (1, 5, 9), and
// 2 keeps all odd ones. CloseFaces skips the faces refused here.
bool TklBISBook::FaceTakesGenerators(int face) const {
  if (face == 0) return true;
  const int kind = part_->GetConduit().SectionKind();
  if ((kind == 3 || kind == 4) && face == 1) return true;
  if (!(BookSectionIsAdapter(kind) && face % 2 == 1)) return false;
  switch (TklDuctConstants::AdapterDivisions()) {
    case 0: return face == 1;
    case 1: return ((face + 1) / 2) % 2 == 1;
    case 2: return true;
    default: return false;
  }
}

void TklBISBook::AddFaceEdges(int face, const TklMDLSplitConduit& piece) {
  const std::uint8_t kind = face > 0 ? kGeneratorFold : kGeneratorRadial;
  AddAngle(face, kind, piece.StartAngle());
  AddAngle(face, kind, piece.EndAngle());
}

// Spaces radials at 2 pi / n from the piece's start. With n = 12 a quarter turn gives round(3.0) =
// 3 radials, at 30, 60 and 90 degrees; the last one falls on the end edge, where AddAngle finds
// the edge's generator and makes no second one.
void TklBISBook::AddRadials(int face, const TklMDLSplitConduit& piece) {
  // Set in code, the setting may pass the bound a settings file keeps to.
  const int n = std::min(TklDuctConstants::Radials(), TklDuctConstants::kMaxRadials);
  if (n <= 0) return;
  const double e = kBookTwoPi / n;
  const double start = piece.StartAngle();
  // Halves round away from zero; at most one turn of radials, counted in
  // 64 bits whatever the piece's angles.
  const double turn = std::round((piece.EndAngle() - start) / e);
  // Written as a negation so that a turn that is not a number also leaves here, before the cast to
  // an integer, which would be undefined for it.
  if (!(turn >= 1.0)) return;
  const std::int64_t m = static_cast<std::int64_t>(std::min(turn, static_cast<double>(n)));
  for (std::int64_t k = 1; k <= m; ++k) AddAngle(face, kGeneratorRadial, start + static_cast<double>(k) * e);
}

// Divides the gaps between neighbours on the same face into equal pieces near the angle step. A
// gap of 0.5 with a step of 0.2 gives 2.5, rounded to 2, so one generator goes in the middle; n of
// 0 or 1 adds none. The closing gap from the last generator to the first is left alone.
void TklBISBook::SubdivideGaps(std::uint8_t kind) {
  TklANGAngle* first = FirstAngle();
  if (first == nullptr || !(angleStep_ > 0.0)) return;
  TklANGAngle* p = first;
  while (p->NextUnless(first) != nullptr) {
    // Taken before anything is inserted: going on from q steps over the new generators, so that
    // they are not divided again.
    TklANGAngle* q = p->NextAngle();
    if (q->Face() == p->Face()) {
      const double gap = std::max(q->Angle() - p->Angle(), 0.0);
      // Halves round to even: the default rounding mode. A gap is divided
      // into at most as many pieces as the finest stored step makes of a
      // turn, counted in 64 bits.
      const double n = std::min(std::nearbyint(gap / angleStep_), kBookMaxGapPieces);
      for (std::int64_t d = 1; d < n; ++d) AddAngle(p->Face(), kind, p->Angle() + static_cast<double>(d) * gap / n);
    }
    p = q;
  }
}

// Gives each face that takes generators a start at angle 0 and an end at 2 pi (face 0) or 0 (the
// others), marks both as seams and records them as a pair. The start of the first such face
// becomes the first generator of the ring.
void TklBISBook::CloseFaces() {
  bool firstFace = true;
  for (int i = FirstFace(); i <= LastFace(); ++i) {
    if (!FaceTakesGenerators(i)) continue;
    bool onAngle = false;
    TklANGAngle* t = FindAngleGap(i, onAngle, 0.0);
    TklANGAngle* start = nullptr;
    TklANGAngle* b = nullptr;
    if (onAngle) {
      start = t;
      b = t->PreviousAngle();
    } else {
      start = CreateAngleAt(t, i, 0.0);
      // The end belongs just before the start in the ring. With a gap found, t now stands before
      // the new start; in a ring that was empty the start is its own predecessor.
      b = t != nullptr ? t : start;
    }
    start->SetKind(kGeneratorSeam);
    if (firstFace) angleManager_->SetFirstAngle(start);
    firstFace = false;
    const double endValue = i == 0 ? kBookTwoPi : 0.0;
    TklANGAngle* end = b;
    // A generator already at the end place is set to the exact value and reused. The test against
    // start keeps one generator from serving as both ends.
    if (b != start && b->SamePosition(i, endValue))
      b->SetAngle(endValue);
    else
      end = CreateAngleAt(b, i, endValue);
    end->SetKind(kGeneratorSeam);
    angleManager_->AddSeam(start, end);
    cursor_ = start;
  }
}

std::vector<int> TklBISBook::PropagationSources() const {
  std::vector<int> sources;
  const CritereonSetTyp* design = Design();
  if (design == nullptr) return sources;
  // Only the linked parts: gathered from this part's links, not by asking
  // every part of the design.
  if (!TklDuctConstants::NonRelatives()) return LinkedPartIndexes();
  if (!UsesNeighbourBounds()) {
    for (int c = 1; c <= design->PartCount(); ++c)
      if (c != partIndex_) sources.push_back(c);
    return sources;
  }
  // Also the unlinked parts whose results may hold points on this part's
  // page; the others have none to give.
  const std::vector<int> linked = LinkedPartIndexes();
  const std::vector<int> reaching = neighbourBounds_->Reaching(*part_);
  // set_union needs both lists in ascending order; a part that is in both comes out once.
  std::set_union(linked.begin(), linked.end(), reaching.begin(), reaching.end(), std::back_inserter(sources));
  return sources;
}

// Adds generators where other parts' outline points lie on this part. Mode 1 passes on points
// below the depth limit, mode 2 passes on points of any depth. Each made generator is one deeper
// than its source, which ends the spread in mode 1: with a limit of 2, depths 0 and 1 are taken
// and give 1 and 2, and depth 2 goes no further.
void TklBISBook::Propagate(std::uint8_t kind) {
  const std::int32_t mode = TklDuctConstants::DuctPropagation();
  const std::int32_t limit = TklDuctConstants::DuctPropagationLimit();
  if (mode == 0 || aborted_) return;
  struct Place {
    int Face;
    double Angle;
    int Depth;
  };
  // The part's faces stay as they are while its ring grows.
  const int firstFace = FirstFace();
  const int lastFace = LastFace();
  // One list serves every source.
  std::vector<Place> places;
  for (const int c : PropagationSources()) {
    const CritereonTyp* other = Criterion(c);
    if (other == nullptr || !other->HasSection() || IsWeldRefused(*other)) continue;
    places.clear();
    const bool whole = VisitOutlinePages(*other, [&](const TklPCTPoint& p, const TklPointDescription& d) {
      if (aborted_) return false;
      // The face range is checked before FacePiece is asked for the piece, and WrapAngle below may
      // change x, so the wrapped angle is the one stored.
      if (d.Part != part_ || d.Face < firstFace || d.Face > lastFace) return true;
      double x = d.Angle;
      // A place that is not a number has no gap in the ring to go in.
      if (!std::isfinite(x) || !FacePiece(d.Face)->WrapAngle(x)) return true;
      const int depth = p.Angle() != nullptr ? p.Angle()->Depth() : 0;
      if (mode == 2 || (mode == 1 && depth < limit)) places.push_back(Place{d.Face, x, depth});
      return true;
    });
    // A visit cut short ends the whole propagation, and the places gathered from that part are
    // dropped.
    if (!whole) return;
    // In ring order each search goes on from where the last one ended;
    // places that agree keep their order.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
      return a.Face != b.Face ? a.Face < b.Face : a.Angle < b.Angle;
    });
    for (const Place& place : places) {
      TklANGAngle* made = AddAngle(place.Face, kind, place.Angle);
      if (made == nullptr) continue;
      // The depth is stored in 16 bits, hence the cap. AddAngle may have returned a generator that
      // was already there, and its depth is then overwritten too.
      made->SetDepth(static_cast<std::int16_t>(std::min(place.Depth + 1, 32767)));
    }
  }
}

// The order matters: edges come first and so keep their kind, and propagated places come after the
// division, so the gaps they make are not divided again. CloseFaces goes last because it picks the
// first generator and the seam pairs from the ring as it then stands.
void TklBISBook::BuildAnglesFull() {
  TklMDLMultiConduit& conduit = part_->GetConduit();
  cursor_ = nullptr;
  for (int i = FirstFace(); i <= LastFace(); ++i) AddFaceEdges(i, *conduit.Piece(i));
  AfterFaceEdges();
  for (int i = FirstFace(); i <= LastFace(); ++i)
    if (!conduit.PieceIsPlane(i)) AddRadials(i, *conduit.Piece(i));
  SubdivideGaps(kGeneratorNew);
  Propagate(kGeneratorPropagated);
  CloseFaces();
}

// Propagates before dividing, the reverse of BuildAnglesFull, so the step also divides the gaps
// between propagated generators. No radials are added.
void TklBISBook::BuildAnglesFaceEdges() {
  TklMDLMultiConduit& conduit = part_->GetConduit();
  cursor_ = nullptr;
  for (int i = FirstFace(); i <= LastFace(); ++i) AddFaceEdges(i, *conduit.Piece(i));
  Propagate(kGeneratorRadial);
  SubdivideGaps(kGeneratorRadial);
  CloseFaces();
}

void TklBISBook::BuildAngles() {
  if (TklDuctConstants::FEMeshing())
    BuildAnglesFaceEdges();
  else
    BuildAnglesFull();
}

// Goes through the parts linked at both ends and uses a relation only if one of its codes for this
// part is 3 or 4 and its critical angles were found. The pair angle of the first hit is subtracted
// before the angle is used on this part's ring.
void TklBISBook::AddCriticalAngles() {
  CritereonSetTyp* design = Design();
  if (!IncludeCriticalAngles() || design == nullptr) return;
  for (int end = 0; end < 2; ++end) {
    const LinkNodetyp* node = part_->EndNode(end);
    if (node == nullptr) continue;
    for (int k = 1; k <= node->LinkCount(); ++k) {
      CritereonTyp* other = Criterion(design->IndexOfPartID(node->GetLink(k)->GetPartnerID()));
      if (other == nullptr || IsWeldRefused(*other)) continue;
      TqmPairRelationRec relation;
      MadeRelation(*other, relation);
      bool meets = false;
      for (const std::uint8_t code : relation.Relation.ThisCodes) meets = meets || code == 3 || code == 4;
      if (!meets || relation.Critical.BothFound == 0) continue;
      for (int j = 0; j < 2; ++j) {
        if (relation.Critical.DiameterClass[static_cast<std::size_t>(j)] != 1) continue;
        TklANGAngle* made = nullptr;
        InsertAngle(relation.Critical.CriticalPieceA(j),
                    made, relation.Critical.CriticalAngleA(j) - PairAngle(relation.Hit[0], 0));
      }
    }
  }
}

void TklBISBook::AddJointFoldAngles() {
  ForEachEndNeighbour(*part_, [this](TqmPairRelationRec& relation) {
    if (!relation.JointCut && relation.JointSurface == 0) return;
    // A joint cut takes precedence: the surface's fold places are asked for only when the relation
    // has no cut.
    const std::vector<TqmPiecePlace> places =
        relation.JointCut ? JointCutFoldPlaces(*relation.JointCut) : JointSurfaceFoldPlaces(relation);
    for (const TqmPiecePlace& place : places) {
      if (place.Piece < FirstFace() || place.Piece > LastFace()) continue;
      TklANGAngle* made = nullptr;
      InsertAngle(place.Piece, made, place.Angle);
    }
  });
}

// False only for a point on the first generator's face at or before its angle. A point on another
// face counts as after, as does one lying on the first generator itself.
bool TklBISBook::PointAfterFirstAngle(const TklPCTPoint& point) const {
  const TklANGAngle* first = FirstAngle();
  if (first == nullptr || point.Angle() == first) return true;
  return !(point.Face() == first->Face() && point.AngleValue() <= first->Angle());
}

// Clears both end flags and counts the generators afresh. CapEnd reads the same flags, so after a
// reset a generator counts as open until its flag is set again.
void TklBISBook::ResetAngles() {
  angleCount_ = 0;
  TklANGAngle* first = FirstAngle();
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first))) {
    g->SetEndFlag(0, false);
    g->SetEndFlag(1, false);
    ++angleCount_;
  }
}

// Adds one page without a part that closes the given end, unless the scan finds no unflagged
// generator and the cap is not forced. Each generator gets an item on it, active or not, so the
// column has no holes.
void TklBISBook::CapEnd(int end, bool forced, double parameter) {
  TklANGAngle* first = FirstAngle();
  if (first == nullptr || aborted_) return;
  bool needed = forced;
  for (TklANGAngle* g = first; !needed && g->NextAngle() != first; g = g->NextAngle())
    needed = !g->EndFlag(end);
  if (!needed) return;
  TklBISPage* page = AddPageFor(0);
  page->SetSide(end == 1 ? kPageFinishSide : kPageStartSide);
  const int index = PageCount() - 1;
  TklANGAngle* g = first;
  do {
    auto* item = new TklITMData(g, index);
    // The neighbours are tested as well, so the cap reaches one generator past the open stretch on
    // either side: flags 1 1 0 1 1 give active items on the middle three.
    if (forced || !g->EndFlag(end) || !g->PreviousAngle()->EndFlag(end) || !g->NextAngle()->EndFlag(end)) {
      item->SetActive(true);
      // At end 1 the item runs from the parameter to the open value after it, at end 0 from the
      // open value before it up to the parameter.
      item->SetParameter(0, end == 1 ? parameter : kItemOpenBefore);
      item->SetParameter(1, end == 1 ? kItemOpenAfter : parameter);
      item->SetCode(end, kItemEndOpen);
    } else {
      item->SetActive(false);
      item->SetParameter(0, 0.0);
      item->SetParameter(1, 0.0);
    }
    g = g->NextAngle();
  } while (g != first);
}

// Without an item there is no generator to place the point on, so it is made without a position.
TklPCTPoint* TklBISBook::CreatePointFor(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end) {
  if (item == nullptr) return new TklPCTWirePoint(pack, lineKind, item, end);
  return new TklPCTWirePoint(pack, lineKind, item, end, ItemEndPoint(*item, end));
}

TqmPointRec TklBISBook::ItemEndPoint(const TklITMData& item, int end) {
  const TklANGAngle& g = *item.Angle();
  const double axial = item.Parameter(end);
  // The shortcut holds only during a run and for this part's own generators. A negative face
  // cannot index the held pieces, so it too goes through the generator.
  if (!inRun_ || g.Part() != part_ || g.Face() < 0) return g.SurfacePoint(axial);
  HeldPiece& held = HeldFacePiece(g.Face());
  // The surface frame is built at the first point on a face and reused for the later ones, which
  // then need only the axial value and the generator's sine and cosine.
  if (!held.Framed) {
    held.Frame = held.Piece->MakeSurfaceFrame();
    held.Framed = true;
  }
  return held.Piece->SurfacePoint(held.Frame, axial, g.Angle(), g.Sin(), g.Cos());
}

TklMDLSplitConduit* TklBISBook::FacePiece(int face) {
  if (!inRun_ || face < 0) return part_->GetConduit().Piece(face);
  return HeldFacePiece(face).Piece;
}

// Grows the list to reach the face: face 2 on an empty list makes three slots, and only slot 2
// fetches its piece. The face must not be negative. Growing may move the slots, so a reference
// returned earlier must not be used after a higher face has been held.
TklBISBook::HeldPiece& TklBISBook::HoldFacePiece(int face) {
  const auto index = static_cast<std::size_t>(face);
  if (index >= heldPieces_.size()) heldPieces_.resize(index + 1);
  HeldPiece& held = heldPieces_[index];
  if (held.Piece == nullptr) held.Piece = part_->GetConduit().Piece(face);
  return held;
}
