/*
 * Runs an intersection book for a duct part, keeps the angle manager it yields as the result, and
 * draws that manager's packs. Run creates the book through the subclass, hands it the design's
 * weld bounds, runs it and takes the result; the solid, face and flat variants differ in the book
 * they create, the unpacker they draw with and the lines they want. Holding a result is what
 * counts as built, so replacing the part, storing another result or a failed run first invalidates
 * the one held.
 */
#include "engine/KestIntersectRepresent.h"

#include "engine/KestBookKinds.h"
#include "drawing/KelCADStream.h"
#include "engine/KestBookPack.h"
#include "engine/KestConstants.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestUnpack.h"

namespace {

// The range test comes before the cast, so a kind number outside LineKind is never looked up and
// counts as not wanted.
bool RepresentPackWanted(const TklPCKPack& pack, bool pattern) {
  if (pack.Kind() >= kLineKindCount) return false;
  const auto kind = static_cast<LineKind>(pack.Kind());
  return pattern ? TklDuctConstants::PatternVisible(kind) : TklDuctConstants::WireVisible(kind);
}

}  // namespace

IntersectGeneraltyp::IntersectGeneraltyp(CritereonTyp* part, std::uint8_t kind) : Representyp(kind), part_(part) {}

// Defined here because the header only forward-declares the angle manager, and the unique_ptr
// needs the complete type to delete it.
IntersectGeneraltyp::~IntersectGeneraltyp() = default;

// The result goes first, so IsBuilt() is already false while the base class invalidates.
void IntersectGeneraltyp::Invalidate() {
  FreeResult();
  Representyp::Invalidate();
}

// Passes on Run's inverted result: true means failure, and then no built signal is sent.
bool IntersectGeneraltyp::Build() {
  if (Run()) return true;
  SignalBuilt();
  return false;
}

void IntersectGeneraltyp::Draw(TklCADStream& stream) {
  if (result_ != nullptr) DrawPacks(stream, result_->Packs().FirstPack());
}

void IntersectGeneraltyp::SetPart(CritereonTyp* part) {
  if (part == part_) return;
  // Invalidates while part_ is still the old part, the one the result was made from.
  if (result_ != nullptr) Invalidate();
  part_ = part;
}

bool IntersectGeneraltyp::CanRun() const { return part_ != nullptr && part_->GetOwner() != nullptr; }

void IntersectGeneraltyp::SetResult(std::unique_ptr<TklBISAngleManager> manager) {
  if (result_ != nullptr) Invalidate();
  result_ = std::move(manager);
}

bool IntersectGeneraltyp::FaceLocator(int face, TqmFaceLocatorRec& out) const {
  return SolidUnpacktyp::LocateFace(part_, face, out);
}

TklPCKPackManager* IntersectGeneraltyp::ResultPacks() const { return result_ != nullptr ? &result_->Packs() : nullptr; }

void IntersectGeneraltyp::FreeResult() { result_.reset(); }

bool IntersectGeneraltyp::TakeResult(TklBISBook& book) {
  std::unique_ptr<TklBISAngleManager> taken = book.TakeAngleManager();
  if (taken == nullptr) return false;
  SetResult(std::move(taken));
  return true;
}

bool IntersectGeneraltyp::Run() {
  // Without an owned part this reports failure but leaves an earlier result in place; the failures
  // further down invalidate it.
  if (!CanRun()) return true;
  std::unique_ptr<TklBISBook> book = CreateBook();
  if (book != nullptr && book->Design() != nullptr) book->SetNeighbourBounds(book->Design()->WeldBounds());
  // The order matters: the result is taken only from a book that exists and whose Run returned
  // false, meaning success.
  const bool failed = book == nullptr || book->Run() || !TakeResult(*book);
  if (failed) Invalidate();
  return failed;
}

void IntersectGeneraltyp::DrawBookPacks(TklCADStream& stream, TklBISBook* book) {
  if (book == nullptr || book->AngleManager().Packs().FirstPack() == nullptr) return;
  // Resets the flag on every way out, also when drawing throws; left set, Answering() would go on
  // returning null for this representation's own lines.
  struct Drawing {
    bool& flag;
    ~Drawing() { flag = false; }
  } drawing{drawingBook_ = true};
  DrawPacks(stream, book->AngleManager().Packs().FirstPack());
}

bool IntersectGeneraltyp::OnOddFace(const TklPCKPack& pack) {
  const TklPCTPoint* first = pack.FirstPoint();
  return first != nullptr && first->Face() != 0 && first->Face() % 2 == 1;
}

bool IntersectSolidtyp::LineWanted(const TklPCKPack* pack, TklCADStream& stream) const {
  if (pack == nullptr || OnOddFace(*pack) || !RepresentPackWanted(*pack, false)) return false;
  // The unpacker needs a stream to be built on, so it gets an empty one; the visibility question
  // itself uses the caller's view.
  TklCADStream scratch;
  return SolidUnpacktyp(scratch, nullptr, Part()).GeneratorVisible(*pack, stream.View());
}

std::unique_ptr<TklBISBook> IntersectSolidtyp::CreateBook() {
  return std::make_unique<TklBISWireBook>(*Part(), UseGlobalStep(), KeepManager());
}

void IntersectSolidtyp::DrawPacks(TklCADStream& stream, TklPCKPack* first) {
  SolidUnpacktyp unpack(stream, Answering(), Part());
  unpack.DrawChain(first);
}

std::unique_ptr<TklBISBook> IntersectFacetyp::CreateBook() {
  return std::make_unique<TklBISFaceBook>(*Part(), UseGlobalStep(), KeepManager());
}

bool IntersectFlattyp::LineWanted(const TklPCKPack* pack, TklCADStream& /*stream*/) const {
  return pack != nullptr && !OnOddFace(*pack) && RepresentPackWanted(*pack, true);
}

std::unique_ptr<TklBISBook> IntersectFlattyp::CreateBook() {
  return std::make_unique<TklBISFlatBook>(*Part(), UseGlobalStep(), KeepManager());
}

void IntersectFlattyp::DrawPacks(TklCADStream& stream, TklPCKPack* first) {
  FlatUnpacktyp unpack(stream, Answering());
  unpack.DrawChain(first);
}

int IntersectFlattyp::PieceCount() const {
  const TklPCKPackManager* packs = ResultPacks();
  int n = 0;
  for (TklPCKPack* p = packs != nullptr ? packs->FirstPack() : nullptr; p != nullptr; p = p->NextPack())
    n += p->Kind() == static_cast<std::uint8_t>(LineKind::Plate);
  return n;
}

TklPCKPack* IntersectFlattyp::PieceFirstPack(int i) const {
  const TklPCKPackManager* packs = ResultPacks();
  // Counts Plate packs in chain order and raises n before comparing, so the first plate answers to
  // 1 and an i of 0 or less finds nothing.
  int n = 0;
  for (TklPCKPack* p = packs != nullptr ? packs->FirstPack() : nullptr; p != nullptr; p = p->NextPack())
    if (p->Kind() == static_cast<std::uint8_t>(LineKind::Plate) && ++n == i) return p;
  return nullptr;
}

void IntersectFlattyp::DrawPiece(TklCADStream& stream, int i) {
  // The whole result as this class draws it: a subclass whose Draw draws
  // one piece comes here for piece 0.
  if (i == 0) {
    // The qualified call skips virtual dispatch; a plain Draw would lead back into such a subclass
    // and recurse.
    IntersectGeneraltyp::Draw(stream);
    return;
  }
  TklPCKPack* plate = PieceFirstPack(i);
  if (plate == nullptr) return;
  FlatUnpacktyp unpack(stream, this);
  unpack.DrawPiece(plate);
}
