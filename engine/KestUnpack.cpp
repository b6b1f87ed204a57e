/*
 * Turns chains of packs into labels, layers, lines, faces and outlines on a CAD stream. A run
 * opens the drawing and its sequence, steps from pack to pack and sends those that should be drawn
 * to the face, line or profile form by their kind. The flat and solid unpackers add entities where
 * the general one draws bare lines. Such an entity keeps a pointer to its pack and listens to the
 * representation, whose invalidated and destroyed signals make it drop that pointer, so the
 * pointer and the connections are set and cleared together.
 */
#include "engine/KestUnpack.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelCADStreamScopes.h"
#include "drawing/KelLayer.h"
#include "drawing/KelPointList.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelView.h"
#include "drawing/KelWrapperEntity.h"
#include "engine/KestBookPack.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestCriterion.h"
#include "engine/KestGeneratorAngle.h"
#include "engine/KestIntersectRepresent.h"
#include "engine/KestLineKindNames.h"
#include "model/KelSkewConeEntity.h"

#include <cstring>
#include <memory>

namespace {

// The range test comes before the cast: a kind at or past kLineKindCount has no name and gives an
// empty label.
std::string UnpackKindLabel(std::uint8_t kind) {
  return kind < kLineKindCount ? TklLineKindNames::Name(static_cast<LineKind>(kind)) : std::string{};
}

// Point marks of an outline: on its first point, and on both points where
// the outline turns a corner on the part (another face or another end).
void UnpackMarks(TklCADStream& stream, const TklPCTPoint* before, const TklPCTPoint& p) {
  if (before == nullptr) {
    stream.DrawPoint(p.DrawPosition());
  } else if (p.DiffersOnThisPart(*before)) {
    stream.DrawPoint(before->DrawPosition());
    stream.DrawPoint(p.DrawPosition());
  }
}

// A stream that only carries a view, for the facing tests of cone entities.
class UnpackViewStream : public TklCADStream {
 public:
  explicit UnpackViewStream(TklView* view) : view_(view) {}
  TklView* View() const override { return view_; }

 private:
  TklView* view_;
};

constexpr double kUnpackTwoPi = 2.0 * 3.14159265358979323846;

}  // namespace

TklLayer* GeneralUnpacktyp::LayerNamed(const char* name) { return TklLayerManager::GlobalNamed(name); }

std::string GeneralUnpacktyp::PackLabel(const TklPCKPack& pack) { return UnpackKindLabel(pack.Kind()); }

bool GeneralUnpacktyp::IsFacePack(const TklPCKPack& pack) { return pack.Kind() == static_cast<std::uint8_t>(LineKind::Face); }

// The packs drawn as one segment between two points; whatever is neither these nor a face is drawn
// as a profile.
bool GeneralUnpacktyp::IsLinePack(const TklPCKPack& pack) {
  const std::uint8_t k = pack.Kind();
  return (k >= 2 && k <= 6) || k == static_cast<std::uint8_t>(LineKind::OppositeSeam);
}

// Points are chained per pack, so the step to the next one needs the pack. A pack with no first
// point counts 0.
int GeneralUnpacktyp::PointCount(const TklPCKPack& pack) {
  int n = 0;
  for (TklPCTPoint* p = pack.FirstPoint(); p != nullptr; p = p->NextIn(pack)) ++n;
  return n;
}

// Faces and profiles get their label here. Line packs do not: a pack line entity writes its own
// label when it is drawn.
void GeneralUnpacktyp::DrawPack(TklPCKPack& pack) {
  if (IsFacePack(pack)) {
    stream_->NewLine();
    stream_->WriteLine(PackLabel(pack));
    DrawSurface(pack);
  } else if (IsLinePack(pack)) {
    DrawLinePack(pack);
  } else {
    stream_->NewLine();
    stream_->WriteLine(PackLabel(pack));
    DrawProfile(pack);
  }
}

void GeneralUnpacktyp::DrawLinePack(TklPCKPack& pack) {
  TklPCTPoint* first = pack.FirstPoint();
  TklPCTPoint* second = first != nullptr ? first->NextIn(pack) : nullptr;
  // With fewer than two points there is no segment; returning here, before BeginPack, keeps the
  // pack hooks paired. Points after the second are not used.
  if (second == nullptr) return;
  BeginPack(pack);
  {
    const char* layer = pack.Kind() == static_cast<std::uint8_t>(LineKind::SeamLine)       ? "Seam"
                        : pack.Kind() == static_cast<std::uint8_t>(LineKind::OppositeSeam) ? "OppSeam"
                                                                                          : "Radial";
    // The inner block ends the layer scope before EndPack runs, so the layer lies wholly within
    // the pack.
    TklLayerScope scope(*stream_, layer);
    DrawSegment(first->DrawPosition(), second->DrawPosition(), pack);
  }
  EndPack(pack);
}

// The general form has no use for the pack; the flat and solid forms need it to tie their entity
// to it.
void GeneralUnpacktyp::DrawSegment(const TqmPointRec& start, const TqmPointRec& end, TklPCKPack& /*pack*/) {
  stream_->DrawLine(start, end);
}

void GeneralUnpacktyp::DrawSurface(TklPCKPack& pack) {
  // Just a pack of five points becomes a face; one of four or six, say, goes out as a polygon on
  // the "Profile" layer instead of "Surface".
  if (PointCount(pack) != 5) {
    DrawPolygonPack(pack);
    return;
  }
  BeginPack(pack);
  {
    TklLayerScope scope(*stream_, "Surface");
    TqmPointListRec list;
    list.InitPointList();
    for (TklPCTPoint* p = pack.FirstPoint(); p != nullptr; p = p->NextIn(pack)) list.AddPointListPoint(p->DrawPosition());
    stream_->DrawFace(list);
  }
  EndPack(pack);
}

// Draws an open run: the first point moves, the later ones draw lines, and nothing is added to
// lead back to the first. Marks follow the move or line that reaches their point.
void GeneralUnpacktyp::DrawProfile(TklPCKPack& pack) {
  BeginPack(pack);
  {
    TklLayerScope scope(*stream_, "Profile");
    const TklPCTPoint* before = nullptr;
    for (TklPCTPoint* p = pack.FirstPoint(); p != nullptr; p = p->NextIn(pack)) {
      if (before == nullptr)
        stream_->MoveTo(p->DrawPosition());
      else
        stream_->LineTo(p->DrawPosition());
      UnpackMarks(*stream_, before, *p);
      before = p;
    }
  }
  EndPack(pack);
}

void GeneralUnpacktyp::Outline(TklPCKPack& pack, bool polygon) {
  TklLayerScope scope(*stream_, "Profile");
  auto outline = std::make_unique<TklPolygon>();
  for (TklPCTPoint* p = pack.FirstPoint(); p != nullptr; p = p->NextIn(pack)) outline->AddPoint(p->DrawPosition());
  // release() gives up the outline and keep is false, so it must not be touched after this call.
  // The marks below therefore walk the pack's own points again.
  if (polygon)
    stream_->DrawPolygon(outline.release(), false);
  else
    stream_->DrawPolyline(outline.release(), false);
  const TklPCTPoint* before = nullptr;
  for (TklPCTPoint* p = pack.FirstPoint(); p != nullptr; p = p->NextIn(pack)) {
    UnpackMarks(*stream_, before, *p);
    before = p;
  }
}

void GeneralUnpacktyp::DrawPolygonPack(TklPCKPack& pack) { Outline(pack, true); }

void GeneralUnpacktyp::DrawPolylinePack(TklPCKPack& pack) { Outline(pack, false); }

void GeneralUnpacktyp::DrawRun(TklPCKPack* first, bool onePiece) {
  if (first == nullptr) return;
  // The sequence and the hooks close however the drawing ends.
  struct Closing {
    GeneralUnpacktyp& unpack;
    // Ends in the reverse of the opening order: the sequence first, then the drawing.
    ~Closing() {
      unpack.Stream().EndSequence();
      unpack.EndDraw();
    }
  };
  BeginDraw();
  stream_->BeginSequence();
  // Made after both openings have succeeded, so an exception from BeginDraw or BeginSequence does
  // not close what was never opened, while one from a pack's drawing still closes both.
  Closing closing{*this};
  for (TklPCKPack* p = first; p != nullptr; p = p->NextPack()) {
    // A piece runs from its own plate up to the next one: of Plate, SeamLine, Plate the first two
    // are taken. The first pack is exempt, or the piece would end before it began. Testing this
    // ahead of ShouldDraw lets a plate that is not drawn still end the piece.
    if (onePiece && p != first && p->Kind() == static_cast<std::uint8_t>(LineKind::Plate)) break;
    if (ShouldDraw(p)) DrawPack(*p);
  }
}

void GeneralUnpacktyp::DrawChain(TklPCKPack* first) { DrawRun(first, false); }

void GeneralUnpacktyp::DrawPiece(TklPCKPack* plate) { DrawRun(plate, true); }

// Packs without a known kind have no visibility setting and count as wanted; the range test also
// guards the cast below.
bool FlatUnpacktyp::Wanted(const TklPCKPack* pack) const {
  if (pack == nullptr || pack->Kind() >= kLineKindCount) return true;
  return TklDuctConstants::PatternVisible(static_cast<LineKind>(pack->Kind()));
}

void FlatUnpacktyp::DrawSegment(const TqmPointRec& start, const TqmPointRec& end, TklPCKPack& pack) {
  Stream().AddEntity(new TklPackFlatLineEntity(start, end, &pack, represent_), false);
}

// ---- solid output

void SolidUnpacktyp::DrawSegment(const TqmPointRec& start, const TqmPointRec& end, TklPCKPack& pack) {
  // A seam shown in its own colour is a plain line inside a colour wrapper. It is not tied to the
  // pack, so the LineWanted test and the representation's signals do not apply to it.
  if (TklSkewConeEntity::ShowSeams() && pack.Kind() == static_cast<std::uint8_t>(LineKind::SeamLine)) {
    Stream().AddEntity(
        new TklColorPacketWrapperEntity(new TklLineEntity(start, end), false, TklSkewConeEntity::SeamColorPacket()),
        false);
    return;
  }
  Stream().AddEntity(new TklPackSolidLineEntity(start, end, &pack, represent_), false);
}

// The result is reset first and its fields are filled after the piece has been found, so a false
// answer leaves an empty locator. A null part, a negative face and a face index the conduit
// rejects all answer false.
bool SolidUnpacktyp::LocateFace(CritereonTyp* part, int face, TqmFaceLocatorRec& out) {
  out = TqmFaceLocatorRec{};
  if (part == nullptr || face < 0) return false;
  try {
    out.Piece = part->GetConduit().Piece(face);
  } catch (const EklListIndexError&) {
    return false;
  }
  out.Part = part;
  out.Face = face;
  return true;
}

// Answers true whenever the question cannot be decided: another kind of line, no first point or
// angle, no part, or a face that is not found. A line is thus left out on a definite facing test
// alone.
bool SolidUnpacktyp::GeneratorVisible(const TklPCKPack& pack, TklView* view) const {
  const std::uint8_t k = pack.Kind();
  const bool alongGenerator = k == static_cast<std::uint8_t>(LineKind::RadlLine) ||
                              k == static_cast<std::uint8_t>(LineKind::NetLine) ||
                              k == static_cast<std::uint8_t>(LineKind::EdgeLine) ||
                              k == static_cast<std::uint8_t>(LineKind::SeamLine);
  const TklPCTPoint* first = pack.FirstPoint();
  if (!alongGenerator || first == nullptr || first->Angle() == nullptr) return true;
  // A part set on the unpacker takes precedence over the pack's own.
  CritereonTyp* part = part_ != nullptr ? part_ : pack.Part();
  if (part == nullptr) return true;
  TqmFaceLocatorRec where;
  if (!LocateFace(part, first->Face(), where)) return true;
  const TklMDLSplitConduit& piece = *where.Piece;
  TqmPointRec start, axisPoint, end;
  start.MakeFromArray(piece.GetAxisPoint(0));
  axisPoint.MakeFromArray(piece.GetAxisPoint(1));
  end.MakeFromArray(piece.GetAxisPoint(2));
  // Rebuilds the piece as a full-turn cone from its three axis points, for the facing test alone.
  // The cone takes radii, hence the halves: end diameters of 300 and 200 give 150 and 100.
  auto cone = TklSkewConeEntity::Create(start, axisPoint, end, piece.AngleOffset(), 0.0, kUnpackTwoPi,
                                        piece.Diameter(0) / 2, piece.Diameter(1) / 2);
  UnpackViewStream viewing(view);
  // The angle of the first point stands for the whole line, which is taken to run along a
  // generator.
  return cone->FacesViewer(viewing, first->AngleValue());
}

// ---- pack line entities

TklPackLineEntity::TklPackLineEntity(const TqmPointRec& start, const TqmPointRec& end, TklPCKPack* pack,
                                     IntersectGeneraltyp* represent)
    : TklLineEntity(start, end), kind_(pack != nullptr ? pack->Kind() : 0) {
  // Without a representation no signal could tell the entity to drop the pack, so the pack is not
  // kept; its kind has already been copied.
  Attach(represent != nullptr ? pack : nullptr, represent);
}

// Disconnects the handlers, so that the representation does not signal an entity that is gone.
TklPackLineEntity::~TklPackLineEntity() { Attach(nullptr, nullptr); }

// The old connections are undone while represent_ still names the old representation; overwriting
// it first would leave them behind. Null for both detaches, and attaching again to the same
// representation does not connect twice.
void TklPackLineEntity::Attach(TklPCKPack* pack, IntersectGeneraltyp* represent) {
  if (represent_ != nullptr) {
    represent_->DisconnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklPackLineEntity, RepresentationDestroyed)));
    represent_->DisconnectHandler(this, TklSignalKey(represent_, TKL_OPERATION(Representyp, SignalInvalidated)),
                                  TklHandler(this, TKL_OPERATION(TklPackLineEntity, RepresentationInvalidated)));
  }
  pack_ = pack;
  represent_ = represent;
  if (represent_ != nullptr) {
    represent_->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklPackLineEntity, RepresentationDestroyed)));
    represent_->ConnectHandler(this, TklSignalKey(represent_, TKL_OPERATION(Representyp, SignalInvalidated)),
                               TklHandler(this, TKL_OPERATION(TklPackLineEntity, RepresentationInvalidated)));
  }
}

void TklPackLineEntity::Forget() { Attach(nullptr, nullptr); }

void TklPackLineEntity::Draw(TklCADStream& stream) {
  // Tested before the label is written, so a line that is not shown leaves no label behind.
  if (!ShownIn(stream)) return;
  stream.NewLine();
  stream.WriteLine(UnpackKindLabel(LineKind()));
  TklLineEntity::Draw(stream);
}

void TklPackLineEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklPackLineEntity>(source);
  TklLineEntity::Assign(source);
  // Goes through Attach instead of copying the pointers, so the copy gets connections of its own
  // and loses those it had.
  Attach(other.pack_, other.represent_);
  kind_ = other.kind_;
}

// Detaches before the entity is freed, as Attach still uses its members.
void TklPackLineEntity::RepresentationDestroyed(TklEventObject* /*sender*/, TklSIGArgs* /*args*/) {
  Forget();
  FreeEntity();
}

// The line itself stays in the drawing; without its pack it falls back on what it copied at
// creation.
void TklPackLineEntity::RepresentationInvalidated(TklEventObject* /*sender*/, TklSIGArgs* /*args*/) { Forget(); }

// Follows the pack's present kind while attached, and the copied kind once the pack has been
// dropped.
std::uint8_t TklPackSolidLineEntity::LineKind() const { return Pack() != nullptr ? Pack()->Kind() : KindAtCreation(); }

// The representation is asked just for streams that treat hidden lines, and while the entity is
// attached; otherwise the line is shown.
bool TklPackSolidLineEntity::ShownIn(TklCADStream& stream) const {
  if (!stream.InnerStream().WantsHiddenLineTreatment() || Pack() == nullptr || Representation() == nullptr) return true;
  return Representation()->LineWanted(Pack(), stream);
}

// Unlike the base form, a solid line does not outlive the state it was drawn from: it is freed as
// well as detached.
void TklPackSolidLineEntity::RepresentationInvalidated(TklEventObject* /*sender*/, TklSIGArgs* /*args*/) {
  Forget();
  FreeEntity();
}
