/*
 * Checks the definition reader on arbitrary bytes. The input is written beside a small saved
 * design and loaded: a refusal has to carry a usable reason, while an accepted definition has to
 * give the same text lines after being written and read again. Either way the design file must
 * keep its bytes. The seeds are well-formed starting inputs for the same check.
 */
#include "DefinitionFileInput.h"

#include "engine/KestDuct.h"
#include "shapes/KelDialogType.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace {

std::string DefinitionFileBytes(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three round parts linked end to end, turning a quarter at the middle.
void SaveDefinitionDesign(const std::filesystem::path& name) {
  Ductsetyp design;
  const TqmXYZArray points[] = {{0, 0, 0}, {500, 0, 0}, {500, 400, 0}, {900, 400, 300}};
  for (int k = 0; k < 3; ++k) {
    auto part = DuctPartyp::CreateDefault();
    // The end point is given twice: part 0 gets (0,0,0), (500,0,0), (500,0,0).
    part->GetConduit().SetAxisPoints({points[k], points[k + 1], points[k + 1]});
    part->SetDiameter(0, 100);
    part->SetDiameter(1, 100);
    const int index = design.AddPart(std::move(part));
    // Joins the previous part's end to this one's start; the first part has none before it.
    if (k > 0) (void)design.LinkPartEnds(index - 1, true, index, false);
  }
  (void)design.SaveToFileWithDefaultView(name);
}

// The design file of the folder, made once per folder.
const std::string& DesignBytesIn(const std::filesystem::path& folder) {
  // Only the latest folder is remembered; another one makes the files anew and replaces the bytes
  // behind the returned reference.
  static std::filesystem::path made;
  static std::string bytes;
  if (made != folder) {
    SaveDefinitionDesign(folder / "fuzz.k6p");
    SaveDefinitionDesign(folder / "again.k6p");
    bytes = DefinitionFileBytes(folder / "fuzz.k6p");
    made = folder;
  }
  return bytes;
}

}  // namespace

bool ReadDefinitionInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder) {
  const std::string& design = DesignBytesIn(folder);
  const std::filesystem::path name = folder / "fuzz.p6z";
  {
    // The inner block closes the stream, so all bytes are in the file before it is loaded.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  }
  DialogType definition;
  if (const TklResult<> loaded = definition.LoadFromFile(name.string()); !loaded) {
    const TklLoadError& reason = loaded.Reason();
    // Only a damaged record has to name its line, counted from 1.
    return reason.Failed() && !reason.Subject.empty() && !reason.Text().empty() &&
           (reason.Failure != TklLoadFailure::DamagedRecord || reason.Line > 0) &&
           DefinitionFileBytes(folder / "fuzz.k6p") == design;
  }
  if (DefinitionFileBytes(folder / "fuzz.k6p") != design) return false;
  const std::vector<std::string> lines = definition.TextLines();
  const std::filesystem::path again = folder / "again.p6z";
  if (!definition.WriteTextFile(again.string())) return false;
  DialogType read;
  // Lines are compared, not file bytes, so the rewritten file may differ from the input in layout.
  return read.LoadFromFile(again.string()).Ok() && read.TextLines() == lines;
}

std::vector<std::string> DefinitionSeeds() {
  // Between them: CRLF and bare LF endings, a $ line, a blank line, padded values, and a title
  // with no groups.
  return {"$ written by hand\r\nTitle:  Two ducts  \r\n\r\nGroup:ELEMENT Element:1\r\nField:Diameter-1:250\r\n"
          "Field: Length \r\nGroup:RELATIVE Element:1 Element:2\r\nField:Offset\r\n",
          "Title:t\nGroup:ELEMENT Element:2\nField:Diameter-2:80\nGroup:RELATIVE Element:2 Element:3\nField:Angle\n",
          "Title:empty\r\n"};
}
