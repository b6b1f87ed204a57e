// Dumps and reports of a design and its parts.

#include "model/KestAssembly.h"

#include "foundation/KelStream.h"

// A design without a type name gets no name line, while the element count is written in either
// case, even for zero parts.
void Assemblytyp::DumpHeader(TklStream& stream) const {
  if (!GetDesignTypeName().empty()) stream.WriteLine("Design Type: " + GetDesignTypeName());
  stream.WriteLine("Elements: " + std::to_string(PartCount()));
}

void Assemblytyp::DumpToTranscript(const std::string& prefix, TklStream& stream) const {
  DumpHeader(stream);
  for (const auto& part : parts_) {
    // The line break comes before each part, so it also sets the first part off from the header;
    // an empty design prints the header alone.
    stream.NewLine();
    part->DumpToTranscript(prefix, stream);
  }
}

void Assemblytyp::DumpPartsToTranscript(const TklParts& list, const std::string& prefix, TklStream& stream) const {
  // Positions in a parts list start at 0, whereas the design's own GetPart counts from 1.
  for (int i = 0; i < list.Count(); ++i) {
    stream.NewLine();
    list.GetPart(i)->DumpToTranscript(prefix, stream);
  }
}

void Assemblytyp::DumpPartsWithIDs(TklStream& stream) const {
  stream.WriteLine(ClassName());
  stream.Indent();
  for (const auto& part : parts_) part->DumpWithID(stream);
  // Undoes the Indent above; without it, whatever the caller writes next to the same stream would
  // stay indented.
  stream.Outdent();
}

void Assemblytyp::DumpNodeSets(TklStream& stream) const {
  // The sets are gathered before anything is written, because the heading states their number
  // ahead of the nodes.
  TklLinkNodesSet set;
  CollectNodeSets(set);
  stream.WriteLine(ClassName() + " [Node-Sets:" + std::to_string(set.Count()) + "]");
  set.DumpNodes(stream);
}

void Assemblytyp::WriteReport(const std::string& prefix, TklStream& stream) const {
  for (const auto& part : parts_) part->WriteReport(prefix, stream);
}

void Assemblytyp::WriteReportOfParts(const TklParts& list, const std::string& prefix, TklStream& stream) const {
  for (int i = 0; i < list.Count(); ++i) list.GetPart(i)->WriteReport(prefix, stream);
}
