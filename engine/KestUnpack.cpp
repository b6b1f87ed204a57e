#include "engine/KestUnpack.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelLayer.h"
#include "drawing/KelPointList.h"
#include "drawing/KelPolygon.h"
#include "engine/KestBookPack.h"
#include "engine/KestConstants.h"
#include "engine/KestLineKindNames.h"

#include <cstring>
#include <memory>

namespace {

// Closes a layer it opened, however the drawing ends.
struct UnpackLayerScope {
  UnpackLayerScope(TklCADStream& stream, const char* name) : stream_(stream), layer_(GeneralUnpacktyp::LayerNamed(name)) {
    if (layer_ != nullptr) stream_.BeginLayer(layer_);
  }
  ~UnpackLayerScope() {
    if (layer_ != nullptr) stream_.EndLayer();
  }
  TklCADStream& stream_;
  TklLayer* layer_;
};

std::string UnpackLabel(const TklPCKPack& pack) {
  return pack.Kind() < kLineKindCount ? TklLineKindNames::Name(static_cast<LineKind>(pack.Kind())) : std::string{};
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

}  // namespace

TklLayer* GeneralUnpacktyp::LayerNamed(const char* name) {
  TklLayerManager* layers = TklLayerManager::Global();
  if (layers == nullptr) return nullptr;
  for (int i = 0; i < layers->Count(); ++i)
    if (layers->Layer(i) != nullptr && layers->Layer(i)->Name() == name) return layers->Layer(i);
  return nullptr;
}

bool GeneralUnpacktyp::IsFacePack(const TklPCKPack& pack) { return pack.Kind() == static_cast<std::uint8_t>(LineKind::Face); }

bool GeneralUnpacktyp::IsLinePack(const TklPCKPack& pack) {
  const std::uint8_t k = pack.Kind();
  return (k >= 2 && k <= 6) || k == static_cast<std::uint8_t>(LineKind::OppositeSeam);
}

int GeneralUnpacktyp::PointCount(const TklPCKPack& pack) {
  int n = 0;
  for (TklPCTPoint* p = pack.FirstPoint(); p != nullptr; p = p->NextIn(pack)) ++n;
  return n;
}

void GeneralUnpacktyp::DrawPack(TklPCKPack& pack) {
  if (IsFacePack(pack)) {
    stream_->NewLine();
    stream_->WriteLine(UnpackLabel(pack));
    DrawSurface(pack);
  } else if (IsLinePack(pack)) {
    DrawLinePack(pack);
  } else {
    stream_->NewLine();
    stream_->WriteLine(UnpackLabel(pack));
    DrawProfile(pack);
  }
}

void GeneralUnpacktyp::DrawLinePack(TklPCKPack& pack) {
  TklPCTPoint* first = pack.FirstPoint();
  TklPCTPoint* second = first != nullptr ? first->NextIn(pack) : nullptr;
  if (second == nullptr) return;
  BeginPack(pack);
  {
    const char* layer = pack.Kind() == static_cast<std::uint8_t>(LineKind::SeamLine)       ? "Seam"
                        : pack.Kind() == static_cast<std::uint8_t>(LineKind::OppositeSeam) ? "OppSeam"
                                                                                          : "Radial";
    UnpackLayerScope scope(*stream_, layer);
    DrawSegment(first->DrawPosition(), second->DrawPosition(), pack);
  }
  EndPack(pack);
}

void GeneralUnpacktyp::DrawSegment(const TqmPointRec& start, const TqmPointRec& end, TklPCKPack& /*pack*/) {
  stream_->DrawLine(start, end);
}

void GeneralUnpacktyp::DrawSurface(TklPCKPack& pack) {
  if (PointCount(pack) != 5) {
    DrawPolygonPack(pack);
    return;
  }
  BeginPack(pack);
  {
    UnpackLayerScope scope(*stream_, "Surface");
    TqmPointListRec list;
    list.InitPointList();
    for (TklPCTPoint* p = pack.FirstPoint(); p != nullptr; p = p->NextIn(pack)) list.AddPointListPoint(p->DrawPosition());
    stream_->DrawFace(list);
  }
  EndPack(pack);
}

void GeneralUnpacktyp::DrawProfile(TklPCKPack& pack) {
  BeginPack(pack);
  {
    UnpackLayerScope scope(*stream_, "Profile");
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
  UnpackLayerScope scope(*stream_, "Profile");
  auto outline = std::make_unique<TklPolygon>();
  for (TklPCTPoint* p = pack.FirstPoint(); p != nullptr; p = p->NextIn(pack)) outline->AddPoint(p->DrawPosition());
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
    ~Closing() {
      unpack.Stream().EndSequence();
      unpack.EndDraw();
    }
  };
  BeginDraw();
  stream_->BeginSequence();
  Closing closing{*this};
  for (TklPCKPack* p = first; p != nullptr; p = p->NextPack()) {
    if (onePiece && p != first && p->Kind() == static_cast<std::uint8_t>(LineKind::Plate)) break;
    if (ShouldDraw(p)) DrawPack(*p);
  }
}

void GeneralUnpacktyp::DrawChain(TklPCKPack* first) { DrawRun(first, false); }

void GeneralUnpacktyp::DrawPiece(TklPCKPack* plate) { DrawRun(plate, true); }

bool FlatUnpacktyp::Wanted(const TklPCKPack* pack) const {
  if (pack == nullptr || pack->Kind() >= kLineKindCount) return true;
  return TklDuctConstants::PatternVisible(static_cast<LineKind>(pack->Kind()));
}
