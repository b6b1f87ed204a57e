/*
 * Runs arbitrary bytes through the duct import as a file on disk and reduces the outcome to one
 * bool. The bytes go to a file in the given folder, the import reads it back under a temporary
 * layer selector, and the resulting design is checked for finite geometry before a small one is
 * welded and checked again. The selector is shared static state, so it is saved first and put back
 * last.
 */
#include "DuctImportInput.h"

#include "DXFText.h"
#include "DuctImportReason.h"
#include "dxf/KelDXFDuctImport.h"
#include "engine/KestDuct.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

bool DuctImportPartIsFinite(const DuctPartyp& part) {
  for (int i = 0; i < 3; ++i) {
    const TqmXYZArray p = part.GetAxisPoint(i);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
  }
  return std::isfinite(part.StartDiameter()) && std::isfinite(part.FinishDiameter());
}

// Every sectioned part is welded, or refused with its reason.
bool DuctImportWeldAccountsForEveryPart(const Ductsetyp& design) {
  const auto& refused = design.RefusedParts();
  for (int i = 1; i <= design.PartCount(); ++i) {
    const DuctPartyp* part = design.GetDuctPart(i);
    // Parts count from 1. One without a section owes no weld, so it needs no entry among the
    // refused.
    if (part == nullptr || !part->HasSection() || part->IsWelded()) continue;
    const bool named = std::any_of(refused.begin(), refused.end(), [part](const TklRefusedPart& r) {
      return r.PartID == part->GetID() && !r.Reason.empty();
    });
    if (!named) return false;
  }
  return true;
}

}  // namespace

bool ImportDuctDXFInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "fuzz.dxf";
  {
    // The inner scope closes the stream, so the bytes are flushed before the import opens the
    // file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  }
  // Every layer, matched, as the dialog's OK with matching on does.
  const TklDXFLayerSelector previous = TklDXFDuctImporter::LayerSelector();
  TklDXFDuctImporter::SetLayerSelector([](TklDXFDuctImporter& importer) {
    importer.CTLImporter()->SelectAllLayers();
    importer.CTLImporter()->SetMatch(true);
    return true;
  });
  bool kept = true;
  try {
    std::string reason;
    std::unique_ptr<Ductsetyp> design = ImportDuctFile(path, reason);
    if (design == nullptr) {
      // With no design, an empty reason would mean a cancelled dialog, which cannot be the cause
      // here because the selector answers true.
      kept = !reason.empty();
    } else {
      // A design handed over has a part: a drawing of only lines of
      // length 0 is refused with its reason.
      kept = design->PartCount() > 0;
      for (int i = 1; kept && i <= design->PartCount(); ++i) {
        const DuctPartyp* part = design->GetDuctPart(i);
        kept = part != nullptr && DuctImportPartIsFinite(*part);
      }
      // A design of 5 parts is still checked for finite geometry, but not welded.
      if (kept && design->PartCount() <= kDuctImportWeldBudgetParts) {
        design->WeldAll();
        kept = DuctImportWeldAccountsForEveryPart(*design);
      }
    }
  } catch (...) {
    kept = false;
  }
  // Reached after an exception too, since the catch swallows it.
  TklDXFDuctImporter::SetLayerSelector(previous);
  return kept;
}

std::vector<std::string> DuctImportSeeds() {
  // An elbow, a tee and a taper between circles drawn across the lines.
  const DXFPairs drawing = DXFDrawing({DXFLine("Ducts", 0, 0, 0, 1000, 0, 0), DXFLine("Ducts", 1000, 0, 0, 2000, 0, 0),
                                       DXFLine("Ducts", 1500, 0, 0, 1500, 900, 0),
                                       DXFLine("Ducts", 2000, 0, 0, 2000, 700, 0), DXFCircle("Ducts", 0, 0, 0, 150),
                                       DXFCircle("Ducts", 1000, 0, 0, 125)});
  // Three lines end to end over two layers, turning at (500, 0, 0) and then rising 600 along z.
  const DXFPairs chain = DXFDrawing({DXFLine("A", 0, 0, 0, 500, 0, 0), DXFLine("A", 500, 0, 0, 500, 500, 0),
                                     DXFLine("B", 500, 500, 0, 500, 500, 600)});
  return {DXFText(drawing, "\r\n", false), DXFText(chain, "\n", true)};
}
