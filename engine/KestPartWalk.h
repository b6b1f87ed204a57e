#pragma once
// Walks over the parts linked to a part of a design. A part-set walk grows an
// ordered list of parts breadth-first through the links, each part once,
// optionally passing only the parts a caller's filter accepts. A pair walk
// walks the same way and also keeps, for every part, the part it was reached
// from, so that a whole branch can be cut off again. Positions are counted
// from 0, where the start part stands; parts are reported by their index in
// the design, from 1.
//
// A walk keeps a count of the parts at its positions, so asking whether it
// holds a part costs the same however long it grows.
//
// The module also keeps the engine's yes/no asker hook and the answer texts
// and settings.

#include "foundation/KelAddressMap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Assemblytyp;
class Partyp;
class TklParts;
class TklWalkLinks;

// A caller's test of a design index; an empty filter passes every part.
using TklWalkFilter = std::function<bool(int index)>;

class TklPartSetWalk {
 public:
  // One empty entry until the first StartAt.
  explicit TklPartSetWalk(const Assemblytyp& design);
  ~TklPartSetWalk();
  TklPartSetWalk(const TklPartSetWalk&) = delete;
  TklPartSetWalk& operator=(const TklPartSetWalk&) = delete;

  const Assemblytyp& Design() const { return design_; }
  const TklParts& Parts() const { return *parts_; }

  // Position Pos holds design part Index (nil for an index naming no part).
  void SetAt(int pos, int index);
  void AddIndex(int index);
  void InsertIndex(int pos, int index);
  // Clears the walk, then holds design part Index alone (nil for 0).
  void StartAt(int index);
  // A walk follows the destruction of the parts it holds, connecting to
  // each. One that lives only while the design cannot change, such as a
  // book's run, may leave the parts untouched: a weld on a worker thread
  // must not connect to parts, which belong to the main thread. Set before
  // parts are added.
  void SetWatchesParts(bool watch);
  // Each position from From to To holds Index; positions past the end are
  // appended.
  void FillRange(int from, int to, int index);
  int LastPosition() const;
  // The design index of the part at Pos; 0 for nil.
  int IndexAt(int pos) const;
  // Index is held at one of the positions 1 .. LastPosition.
  bool ContainsIndex(int index) const;
  void Add(int index) { AddIndex(index); }
  void AddUnique(int index);
  void Insert(int pos, int index) { InsertIndex(pos, index); }
  void InsertUnique(int pos, int index);
  void RemoveAt(int pos);
  // Removes the last of the positions 1 .. LastPosition holding Index.
  void RemoveIndex(int index);
  // Appends every neighbour of the part at Pos, in node and link order, that
  // the filter passes and the walk does not hold yet.
  void Expand(int pos, const TklWalkFilter& filter = {});
  // The same, reading the partners through Links, which the steps of one
  // long walk share (see TklWalkLinks); the design's links must not change
  // while Links is in use.
  void Expand(int pos, const TklWalkFilter& filter, TklWalkLinks& links);
  // StartAt, then Expand of every position up to the growing end.
  void WalkFrom(int index, const TklWalkFilter& filter = {});
  // StartAt and one Expand of position 0: the part and its neighbours.
  void ExpandStart(int index, const TklWalkFilter& filter = {});

 private:
  Partyp* PartOf(int index) const;
  Partyp* PartAt(int pos) const;
  void Counted(Partyp* part, int change);
  bool Holds(const Partyp* part) const;

  const Assemblytyp& design_;
  std::unique_ptr<TklParts> parts_;
  // How many positions hold each part: one flat table, nothing allocated
  // per part.
  TklAddressMap<int> counts_;
};

class TklPairWalk {
 public:
  explicit TklPairWalk(const Assemblytyp& design);

  const TklPartSetWalk& Walk() const { return walk_; }
  const TklPartSetWalk& Parents() const { return parents_; }
  int Step() const { return step_; }

  // The walk holds the part, its parent is empty and nothing is expanded.
  void Start(int index);
  // The last position of the walk.
  int Count() const { return walk_.LastPosition(); }
  // The design index at Pos, and the index of the part it was reached from.
  int PairAt(int pos, int& parent) const;
  int ParentAt(int pos) const { return parents_.IndexAt(pos); }
  int CurrentPair(int& parent) const { return PairAt(step_, parent); }
  // Every part reached has been expanded.
  bool Finished() const { return Count() < step_; }
  // Expands the next part; the parts it adds get it as their parent.
  void Next(const TklWalkFilter& filter = {});
  void Next(const TklWalkFilter& filter, TklWalkLinks& links);
  void WalkAll(int index, const TklWalkFilter& filter = {});
  // Removes position Pos and, first, every later position reached from the
  // part at Pos, recursively.
  void Cut(int pos);
  // Walks from part Index away from its neighbour: every part reachable from
  // Index without passing through the node at which Neighbour is linked.
  // Only the part and its direct neighbours when the two are not linked.
  void WalkAwayFrom(int index, int neighbour, const TklWalkFilter& filter = {});

 private:
  const Assemblytyp& design_;
  TklPartSetWalk walk_;
  TklPartSetWalk parents_;
  std::int32_t step_ = 0;
};

// The yes/no asker: a message and three values, answering an integer; -1
// is no answer.
using TklAsker = int (*)(const std::string& message, std::int32_t a, std::int32_t b, std::int32_t c);

class TklPartWalker {
 public:
  // The default asker shows nothing and answers -1.
  static int DefaultAsker(const std::string& message, std::int32_t a, std::int32_t b, std::int32_t c);
  static TklAsker Asker();
  static void SetAsker(TklAsker asker);
  // The values of "AnswerYes" and "AnswerNo".
  static std::string AnswerYes();
  static std::string AnswerNo();

  // Module start-up: the asker, "YES_STR", "NO_STR" and the answer settings.
  static void Start();
  static void Stop();
};
