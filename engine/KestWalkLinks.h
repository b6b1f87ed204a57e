#pragma once
// Where a walk reads the parts linked to a part: the design indexes of its
// partners in node and link order, the order in which a walk adds them.
//
// Reading them from the part means chasing its node set, each node, its list
// of links and each link, one object after another, and the next part's
// objects only once this part's are read: at a hundred thousand parts every
// step of a walk waits on memory several times over. A long walk therefore
// takes a snapshot of the whole design's partners into two flat arrays once
// it has expanded a thirty-second of the design (and at least kSnapshotFrom
// parts), reading the parts in list order, which the processor can run
// ahead of. The snapshot reads each part once, as an expansion does, so it
// costs at most some thirty-two expansions' worth per part the walk has
// already expanded, and a walk stays linear in what it visits. A snapshot
// holds only while the design's links do not change: it lives for one call
// of a walk, whose filters only read the design.

#include <cstddef>
#include <span>
#include <vector>

class Assemblytyp;
class Partyp;

class TklWalkLinks {
 public:
  // Expansions read from the parts themselves before a snapshot is taken.
  static constexpr int kSnapshotFrom = 1024;

  explicit TklWalkLinks(const Assemblytyp& design) : design_(design) {}

  // The partners of Part, design part Index, valid until the next call.
  std::span<const int> Of(const Partyp& part, int index);

  // Appends the partners of Part to Out: each link's partner that names a
  // part of the design, in node and link order, repeats kept.
  static void Collect(const Assemblytyp& design, const Partyp& part, std::vector<int>& out);

  // True once, at the first call after the snapshot was taken: a walk then
  // knows it will grow long and can make room for every part of the design.
  bool TookSnapshot() {
    const bool fresh = snapshot_ && !told_;
    told_ = snapshot_;
    return fresh;
  }

 private:
  // Partners of a part asked for ahead of the walk.
  static constexpr std::size_t kAskedAhead = 4;

  void TakeSnapshot();
  // The snapshot's partners of design part Index.
  std::span<const int> Snapshot(int index) const;

  const Assemblytyp& design_;
  int expanded_ = 0;
  bool snapshot_ = false;
  bool told_ = false;
  std::vector<int> scratch_;
  // Part i's partners are partners_[first_[i] .. first_[i + 1]).
  std::vector<int> first_;
  std::vector<int> partners_;
};
