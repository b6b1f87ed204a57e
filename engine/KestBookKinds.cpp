/*
 * Completes a book's run by sorting the intervals into outlines and converting these to the book's
 * output. The results are inverted on the way: true from SortAndConvert means no output, and it
 * travels unchanged through IntersectAll to the caller of Run.
 */
#include "engine/KestBookKinds.h"

#include "engine/KestIntersectConvert.h"
#include "engine/KestIntersectSorter.h"

namespace {

// A book without generators counts as not sorted, so its run ends without output.
bool SortBookOutlines(TklBISBook& book, bool faceMode) {
  TklANGAngle* first = book.FirstAngle();
  if (first == nullptr) return false;
  return TklIntersectSorter::SortBook(book, first, faceMode, first->PreviousAngle());
}

}  // namespace

bool TklBISWireBook::SortAndConvert() {
  if (!SortBookOutlines(*this, false)) return true;
  return !TklSolidIntersectConvert::ConvertBook(*this);
}

bool TklBISFaceBook::SortAndConvert() {
  if (!SortBookOutlines(*this, true)) return true;
  return !TklSolidIntersectConvert::ConvertBook(*this);
}

bool TklBISFlatBook::SortAndConvert() {
  if (!SortBookOutlines(*this, false)) return true;
  return !TklFlatIntersectConvert::ConvertBook(*this);
}

TklPCTPoint* TklBISFlatBook::CreatePointFor(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end) {
  // Without an item there is no interval end from which to compute a position.
  if (item == nullptr) return new TklPCTFlatPoint(pack, lineKind, item, end);
  return new TklPCTFlatPoint(pack, lineKind, item, end, ItemEndPoint(*item, end));
}
