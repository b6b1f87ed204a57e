#pragma once
// Unpackers draw the packs of an intersection result into a CAD stream:
// outlines as profiles with point marks, face strips as faces, line packs
// as single lines on their layers.

#include <cstdint>

class TklCADStream;
class TklLayer;
class TklPCKPack;
struct TqmPointRec;

class GeneralUnpacktyp {
 public:
  explicit GeneralUnpacktyp(TklCADStream& stream) : stream_(&stream) {}
  virtual ~GeneralUnpacktyp() = default;

  virtual void BeginDraw() {}
  virtual void EndDraw() {}
  virtual void BeginPack(TklPCKPack& /*pack*/) {}
  virtual void EndPack(TklPCKPack& /*pack*/) {}
  virtual bool Wanted(const TklPCKPack* /*pack*/) const { return true; }
  static bool IsFacePack(const TklPCKPack& pack);
  static bool IsLinePack(const TklPCKPack& pack);
  bool ShouldDraw(const TklPCKPack* pack) const { return pack != nullptr && Wanted(pack); }
  static int PointCount(const TklPCKPack& pack);
  virtual void DrawPack(TklPCKPack& pack);
  virtual void DrawLinePack(TklPCKPack& pack);
  virtual void DrawSegment(const TqmPointRec& start, const TqmPointRec& end, TklPCKPack& pack);
  virtual void DrawSurface(TklPCKPack& pack);
  virtual void DrawProfile(TklPCKPack& pack);
  virtual void DrawPolygonPack(TklPCKPack& pack);
  virtual void DrawPolylinePack(TklPCKPack& pack);
  // Every wanted pack of the chain from the first.
  virtual void DrawChain(TklPCKPack* first);
  // The PLATE pack and the packs that follow it up to the next PLATE pack.
  virtual void DrawPiece(TklPCKPack* plate);
  // The program's layer of that name; nil when there is none.
  static TklLayer* LayerNamed(const char* name);

 protected:
  TklCADStream& Stream() const { return *stream_; }

 private:
  void DrawRun(TklPCKPack* first, bool onePiece);
  void Outline(TklPCKPack& pack, bool polygon);
  TklCADStream* stream_;
};

// Pattern output: the pattern flags of the line kinds choose the packs.
class FlatUnpacktyp : public GeneralUnpacktyp {
 public:
  using GeneralUnpacktyp::GeneralUnpacktyp;
  bool Wanted(const TklPCKPack* pack) const override;
};

// 3D output: every pack.
class SolidUnpacktyp : public GeneralUnpacktyp {
 public:
  using GeneralUnpacktyp::GeneralUnpacktyp;
};
