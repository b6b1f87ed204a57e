#pragma once
// The entities of a drawing's ENTITIES section that the reader does not
// read, counted by name, so that an import that finds no centre line can
// say what the drawing holds instead ("LWPOLYLINE 3, POLYLINE 1").
//
// The section runs from the pair (2, "ENTITIES") right after (0, "SECTION")
// to the next (0, "ENDSEC"). The vertices and the closing SEQEND of a
// POLYLINE, and the attributes and SEQEND of an INSERT, belong to their
// entity and are not counted on their own. POLYLINE and LWPOLYLINE are the
// reader's own kinds: its triggers add the ones they cannot take.

#include "dxf/KelDXFCode.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TklDXFEntityTally {
 public:
  // Every pair the reader's main loop reads, in order.
  void Offer(const TklDXFCode& pair);
  // One more entity of the name left out.
  void Add(const std::string& name) { Count(name); }
  // Each name with its count, in the order the names first came.
  const std::vector<std::pair<std::string, int>>& Counts() const { return counts_; }
  bool IsEmpty() const { return counts_.empty(); }
  // "NAME count" for each name, joined by ", "; empty when none.
  std::string Text() const;

 private:
  void Count(const std::string& name);

  std::vector<std::pair<std::string, int>> counts_;
  std::unordered_map<std::string, std::size_t> indexOf_;
  bool afterSection_ = false;
  bool inSection_ = false;
  // Reading the vertices or attributes that follow a POLYLINE or INSERT.
  bool inSequence_ = false;
};
