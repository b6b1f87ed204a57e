/*
 * Follows the drawing's pairs as a small state machine, so that an entity name is counted only
 * inside the ENTITIES section and outside the run belonging to a POLYLINE or INSERT.
 */
#include "dxf/KelDXFEntityTally.h"

void TklDXFEntityTally::Offer(const TklDXFCode& pair) {
  // Saved before the update, so it tells of the previous pair.
  const bool sectionStart = afterSection_;
  afterSection_ = pair.Code == 0 && pair.Value == "SECTION";
  if (sectionStart && pair.Code == 2 && pair.Value == "ENTITIES") {
    inSection_ = true;
    inSequence_ = false;
    return;
  }
  if (!inSection_ || pair.Code != 0) return;
  const std::string& name = pair.Value;
  if (name == "ENDSEC" || name == "EOF") {
    inSection_ = false;
    return;
  }
  if (inSequence_) {
    if (name == "SEQEND") {
      inSequence_ = false;
      return;
    }
    if (name == "VERTEX" || name == "ATTRIB") return;
    // Another entity ends the run even without a SEQEND, and is then judged itself.
    inSequence_ = false;
  }
  inSequence_ = name == "POLYLINE" || name == "INSERT";
  // The reader's own entities: kept, or listed with the reason they were
  // not; a polyline's trigger counts it when it leaves it out.
  if (name == "LINE" || name == "CIRCLE" || name == "POLYLINE" || name == "LWPOLYLINE") return;
  Count(name);
}

void TklDXFEntityTally::Count(const std::string& name) {
  // The size before the insert is the position a new name gets in counts_.
  const auto [found, added] = indexOf_.try_emplace(name, counts_.size());
  if (added) counts_.emplace_back(name, 0);
  ++counts_[found->second].second;
}

std::string TklDXFEntityTally::Text() const {
  std::string text;
  for (const auto& [name, count] : counts_) {
    if (!text.empty()) text += ", ";
    text += name + " " + std::to_string(count);
  }
  return text;
}
