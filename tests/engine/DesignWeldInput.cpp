/*
 * Writes the input bytes to a file, loads that file as a duct design and welds it twice, checking
 * the parts after each weld. A refused file or a design over either budget returns early, so the
 * weld checks see only small designs. Both welds work on the same loaded design, and the welded
 * flags of the two are compared at the end.
 */
#include "DesignWeldInput.h"

#include "engine/KestDuct.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace {

std::vector<bool> WeldedParts(const Ductsetyp& design) {
  std::vector<bool> welded;
  for (int i = 1; i <= design.PartCount(); ++i) welded.push_back(design.GetDuctPart(i)->IsWelded());
  return welded;
}

bool EveryPartWeldedOrRefused(const Ductsetyp& design) {
  const auto& refused = design.RefusedParts();
  for (int i = 1; i <= design.PartCount(); ++i) {
    const DuctPartyp* part = design.GetDuctPart(i);
    if (!part->HasSection() || part->IsWelded()) continue;
    const bool named = std::any_of(refused.begin(), refused.end(), [part](const TklRefusedPart& r) {
      return r.PartID == part->GetID() && !r.Reason.empty();
    });
    if (!named) return false;
  }
  return true;
}

}  // namespace

bool ReadDesignWeldInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "fuzz.k6z";
  {
    // The inner scope closes the stream, so the bytes are flushed before the design is loaded from
    // the same path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  }
  TklResult<std::unique_ptr<Ductsetyp>> loaded = Ductsetyp::LoadDuctDesign(path);
  if (!loaded) return loaded.Reason().Failed() && !loaded.Reason().Subject.empty() && !loaded.Reason().Text().empty();
  Ductsetyp& design = *loaded.Value();
  if (design.PartCount() > kDesignWeldBudgetParts) return true;
  // A part's generator lines are bounded (KestConduit.h) but each costs a
  // weld: the harness welds no more of them than its budget.
  double generators = 0;
  for (int i = 1; i <= design.PartCount(); ++i) {
    const TklMDLMultiConduit& conduit = design.GetDuctPart(i)->GetConduit();
    // Both end lines count: a span of 6 at a step of 0.5 adds 13.
    generators += std::abs(conduit.EndAngle() - conduit.StartAngle()) / conduit.AngleStep() + 1;
  }
  // The negated form also stops a NaN sum, which a plain > would let through to the weld.
  if (!(generators <= kDesignWeldBudgetGenerators)) return true;
  design.WeldAll();
  if (!EveryPartWeldedOrRefused(design)) return false;
  const std::vector<bool> first = WeldedParts(design);
  design.WeldAll();
  return EveryPartWeldedOrRefused(design) && WeldedParts(design) == first;
}
