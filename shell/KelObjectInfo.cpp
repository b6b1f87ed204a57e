/*
 * Writes the state of the signal-argument pool as text: ReportSignalPool gathers the tags and
 * WritePoolReport lays them out, so the layout also works from plain numbers.
 */
#include "shell/KelObjectInfo.h"

#include "foundation/KelArguments.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"

#include <string>

void TklObjectInfo::WritePoolReport(TklStream& transcript, int created, const std::vector<int>& usedTags,
                                    const std::vector<int>& freeTags) {
  // The heading carries the list's size, then comes index:tag per entry: tags 7 and 9 under
  // "Allocated:" give "Allocated:2", "  0:7", "  1:9".
  auto lists = [&](const char* label, const std::vector<int>& tags) {
    transcript.WriteLine(label + std::to_string(tags.size()));
    for (std::size_t i = 0; i < tags.size(); ++i)
      transcript.WriteLine("  " + std::to_string(i) + ":" + std::to_string(tags[i]));
  };
  transcript.NewLine();
  transcript.WriteLine("SIGNALS");
  transcript.WriteLine("Created:" + std::to_string(created));
  lists("Allocated:", usedTags);
  lists("Available:", freeTags);
}

void TklObjectInfo::ReportSignalPool(TklStream& transcript) {
  // Tags are copied out before anything is written, so the report shows the pool as it stood
  // before output began.
  std::vector<int> used;
  std::vector<int> free;
  for (int i = 0; i < TklSIGArgs::PoolUsedCount(); ++i) used.push_back(TklSIGArgs::PoolUsedItem(i)->Tag());
  for (int i = 0; i < TklSIGArgs::PoolFreeCount(); ++i) free.push_back(TklSIGArgs::PoolFreeItem(i)->Tag());
  WritePoolReport(transcript, TklSIGArgs::PoolTotalCount(), used, free);
}

void TklObjectInfo::StartModule() { (void)CurrentTextClass::CreateText("SELECT_OBJECT_STR", "Select Object"); }
