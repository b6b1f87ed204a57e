/*
 * Takes the first input byte as a selector, feeds the rest to the ReadFrom of one kind of record,
 * and judges the read by comparing written bytes. CheckRecord writes the record before and after
 * the read, then reads the second image into a fresh record and writes that too. The two conduit
 * cases add checks of bounds and geometry. StreamOf makes the images for these checks and also the
 * streams that EngineRecordSeeds puts behind a selector byte.
 */
#include "EngineRecordInput.h"

#include "engine/KestConduit.h"
#include "engine/KestEndRecords.h"
#include "model/StreamBytes.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

using Writer = std::function<bool(VersionFiletyp&)>;

// The whole stream a record writes, header included; empty when it fails.
Bytes StreamOf(const Writer& write) {
  TklMemoryClipboard clipboard(1000);
  auto writerOpened = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard), 2, "Design");
  auto writer = writerOpened ? writerOpened.Take() : nullptr;
  // The write callback and Commit report failure as true, so either one ends in the empty result.
  // Commit has to come before the clipboard's bytes are taken.
  if (!writer || write(*writer) || writer->Commit()) return {};
  return ClipboardBytes(clipboard);
}

// Reads the record from the stream with the reader; nullopt when the stream's
// header is refused.
std::optional<bool> ReadFromStream(const Bytes& stream, const Writer& read) {
  MemoryStream memory(stream);
  auto reader = memory.Reader("Design");
  if (!reader) return std::nullopt;
  return read(*reader);
}

// Reads a record of type T (made by Make) from the stream and checks the
// promises of its reader.
template <class T>
bool CheckRecord(const Bytes& stream, const std::function<std::unique_ptr<T>()>& make,
                 const std::function<bool(const T&)>& useRead = nullptr) {
  std::unique_ptr<T> record = make();
  // This image is the reference for a failed read, so it must be taken before ReadFrom touches the
  // record.
  const Bytes before = StreamOf([&](VersionFiletyp& f) { return record->WriteTo(f); });
  const std::optional<bool> failed = ReadFromStream(stream, [&](VersionFiletyp& f) { return record->ReadFrom(f); });
  const Bytes after = StreamOf([&](VersionFiletyp& f) { return record->WriteTo(f); });
  // Without this check, two failed writes would give equal empty images and pass as an unchanged
  // record.
  if (before.empty() || after.empty()) return false;
  // A refused header (nullopt) and a failed read (true) fall under the same rule.
  if (!failed || *failed) return after == before;
  std::unique_ptr<T> again = make();
  // Comparing with an optional holding false demands both an accepted header and a successful
  // read.
  if (ReadFromStream(after, [&](VersionFiletyp& f) { return again->ReadFrom(f); }) != std::optional<bool>(false)) {
    return false;
  }
  if (StreamOf([&](VersionFiletyp& f) { return again->WriteTo(f); }) != after) return false;
  return !useRead || useRead(*record);
}

std::unique_ptr<TklMDLMultiConduit> SampleConduit() {
  auto conduit = std::make_unique<TklMDLMultiConduit>();
  TqmAxisRec axis{};
  axis.MakeFromThreePoints({0, 0, 0, 1}, {100, 0, 0, 1}, {100, 5, 0, 1}, 0.5);
  conduit->SetAxis(axis);
  conduit->SetName("sample");
  conduit->MakeAdapter();
  conduit->SetEndProfile(0, {10, 40, 30, 0});
  return conduit;
}

// A conduit read from a file holds finite values, an angle step within
// its bounds and angles at most a turn apart, as the weld needs to end.
bool KeepsToBounds(const TklMDLMorphConduit& read) {
  // The diameters have no range test below, so this loop is their only check.
  const double values[] = {read.Diameter(0), read.Diameter(1), read.StartAngle(), read.EndAngle(), read.AngleStep()};
  for (const double value : values)
    if (!std::isfinite(value)) return false;
  return read.AngleStep() >= TklMDLMorphConduit::kMinAngleStep &&
         read.AngleStep() <= TklMDLMorphConduit::kMaxAngleStep &&
         std::fabs(read.EndAngle() - read.StartAngle()) <= TklMDLMorphConduit::kMaxAngleSpan;
}

// Every piece of a conduit read from a file answers its queries.
bool QueryPieces(const TklMDLMultiConduit& read) {
  if (!KeepsToBounds(read)) return false;
  TklMDLMultiConduit conduit(read, false);
  // Piece 0 is queried even when there are no sides; with 4 sides the loop covers pieces 0 to 4.
  const int last = conduit.SideCount() > 0 ? conduit.SideCount() : 0;
  for (int i = 0; i <= last; ++i) {
    const TklMDLSplitConduit* piece = conduit.Piece(i);
    if (!piece) return false;
    // The results of the queries are dropped: they only have to return, and a null piece is the
    // one failure this loop reports.
    piece->SurfacePoint(piece->AxisPointDistance(1), piece->StartAngle());
    conduit.SurfaceNormal(i, 0.5);
    conduit.PieceIsDegenerate(i);
  }
  int piece = 0;
  double radius = 0;
  double parameter = 0;
  conduit.AdapterSectionPoint(0, 1.0, piece, radius, parameter);
  int lastCounted = 0;
  conduit.CountPiecesBetween(1, 5, 1, 100, false, false, lastCounted);
  return true;
}

}  // namespace

bool ReadEngineRecordInput(std::span<const std::uint8_t> input) {
  if (input.empty()) return true;
  const Bytes stream(input.begin() + 1, input.end());
  // The mask gives every byte a valid case: 7 & 3 is 3, the multi conduit.
  switch (input[0] & 3) {
    case 0:
      // The values set here and in the next case make a failed read that alters them show up as a
      // byte difference.
      return CheckRecord<TqmEndPairRec>(stream, [] {
        auto pair = std::make_unique<TqmEndPairRec>();
        pair->SetCornerCount(3);
        pair->End[1].SetStation(2, 1.5);
        return pair;
      });
    case 1:
      return CheckRecord<TqmMatchLinkRec>(stream, [] {
        auto link = std::make_unique<TqmMatchLinkRec>();
        link->Init();
        link->SetNeighbour(1, 9);
        return link;
      });
    case 2:
      return CheckRecord<TklMDLMorphConduit>(
          stream, [] { return std::make_unique<TklMDLMorphConduit>(*SampleConduit(), false); }, &KeepsToBounds);
    default:
      return CheckRecord<TklMDLMultiConduit>(stream, &SampleConduit, &QueryPieces);
  }
}

std::vector<std::vector<std::uint8_t>> EngineRecordSeeds() {
  const auto conduit = SampleConduit();
  TqmEndPairRec pair = conduit->GetEndPair();
  TqmMatchLinkRec link{};
  link.Init();
  link.SetNeighbour(2, 12);
  // The position in this list becomes the selector byte, so the order must match the cases of
  // ReadEngineRecordInput. The third writer names the base class explicitly to write the base form
  // of the same conduit.
  const std::vector<Writer> writers{
      [&](VersionFiletyp& f) { return pair.WriteTo(f); },
      [&](VersionFiletyp& f) { return link.WriteTo(f); },
      [&](VersionFiletyp& f) { return conduit->TklMDLMorphConduit::WriteTo(f); },
      [&](VersionFiletyp& f) { return conduit->WriteTo(f); },
  };
  std::vector<std::vector<std::uint8_t>> seeds;
  for (std::size_t selector = 0; selector < writers.size(); ++selector) {
    std::vector<std::uint8_t> seed{static_cast<std::uint8_t>(selector)};
    const Bytes stream = StreamOf(writers[selector]);
    seed.insert(seed.end(), stream.begin(), stream.end());
    seeds.push_back(seed);
  }
  return seeds;
}
