#pragma once
// Unpackers draw the packs of an intersection result into a CAD stream:
// outlines as profiles with point marks, face strips as faces, line packs
// as single line entities on their layers that remember their pack and
// representation, so a view can show, hide and label them by line kind.

#include "drawing/KelLineEntity.h"

#include <cstdint>
#include <string>

class CritereonTyp;
class IntersectGeneraltyp;
class TklCADStream;
class TklLayer;
class TklMDLSplitConduit;
class TklPCKPack;
class TklView;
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
  // A plain line here; the subclasses hand over a line entity.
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
  // The display name of the pack's line kind.
  static std::string PackLabel(const TklPCKPack& pack);

 protected:
  TklCADStream& Stream() const { return *stream_; }

 private:
  void DrawRun(TklPCKPack* first, bool onePiece);
  void Outline(TklPCKPack& pack, bool polygon);
  TklCADStream* stream_;
};

// Pattern output: the pattern flags of the line kinds choose the packs, and
// line packs become flat pack line entities.
class FlatUnpacktyp : public GeneralUnpacktyp {
 public:
  explicit FlatUnpacktyp(TklCADStream& stream, IntersectGeneraltyp* represent = nullptr)
      : GeneralUnpacktyp(stream), represent_(represent) {}
  bool Wanted(const TklPCKPack* pack) const override;
  void DrawSegment(const TqmPointRec& start, const TqmPointRec& end, TklPCKPack& pack) override;

 private:
  IntersectGeneraltyp* represent_;
};

// Where a face of a part lies: the part, the face number and the conduit
// piece that face is.
struct TqmFaceLocatorRec {
  CritereonTyp* Part = nullptr;
  int Face = 0;
  TklMDLSplitConduit* Piece = nullptr;
};

// 3D output: every pack; line packs become solid pack line entities, seam
// lines in the seam colours while "Show Seams" is on.
class SolidUnpacktyp : public GeneralUnpacktyp {
 public:
  explicit SolidUnpacktyp(TklCADStream& stream, IntersectGeneraltyp* represent = nullptr, CritereonTyp* part = nullptr)
      : GeneralUnpacktyp(stream), represent_(represent), part_(part) {}
  void DrawSegment(const TqmPointRec& start, const TqmPointRec& end, TklPCKPack& pack) override;
  // Lines along generators (radial, net, edge, seam) are visible when the
  // surface at their generator faces the viewer of the view; every other
  // pack, and every pack without a view, is visible.
  virtual bool GeneratorVisible(const TklPCKPack& pack, TklView* view) const;
  // False when the part has no such face.
  virtual bool FaceLocator(int face, TqmFaceLocatorRec& out) const { return LocateFace(part_, face, out); }
  // The same for any part; false without a part.
  static bool LocateFace(CritereonTyp* part, int face, TqmFaceLocatorRec& out);

 private:
  IntersectGeneraltyp* represent_;
  CritereonTyp* part_;
};

// A line of a line pack. It keeps its pack only while a representation
// answers for it: the line forgets pack and representation when the
// representation is invalidated or goes, and is freed with the
// representation. A line made without a representation (from packs that
// no representation holds yet) keeps only the pack's line kind.
class TklPackLineEntity : public TklLineEntity {
 public:
  TklPackLineEntity() = default;
  TklPackLineEntity(const TqmPointRec& start, const TqmPointRec& end, TklPCKPack* pack,
                    IntersectGeneraltyp* represent);
  ~TklPackLineEntity() override;

  TklPCKPack* Pack() const { return pack_; }
  IntersectGeneraltyp* Representation() const { return represent_; }
  // The pack's line kind when the line was made.
  std::uint8_t KindAtCreation() const { return kind_; }
  virtual std::uint8_t LineKind() const { return kind_; }
  // The line, after its line-kind label, when shown in the stream.
  void Draw(TklCADStream& stream) override;
  virtual bool ShownIn(TklCADStream& stream) const = 0;
  // Pack, representation and kind, connected again.
  void Assign(const TklEntity& source) override;
  void RepresentationDestroyed(TklEventObject* sender, TklSIGArgs* args);
  virtual void RepresentationInvalidated(TklEventObject* sender, TklSIGArgs* args);

 protected:
  void Forget();

 private:
  void Attach(TklPCKPack* pack, IntersectGeneraltyp* represent);
  TklPCKPack* pack_ = nullptr;
  IntersectGeneraltyp* represent_ = nullptr;
  std::uint8_t kind_ = 0;
};

// Always shown; keeps its own copy of the line kind.
class TklPackFlatLineEntity : public TklPackLineEntity {
 public:
  using TklPackLineEntity::TklPackLineEntity;
  ARCLUME_ENTITY_CLASS(TklPackFlatLineEntity)
  bool ShownIn(TklCADStream& /*stream*/) const override { return true; }
};

// Reads its line kind through the pack while it has one; in a hidden-line
// stream the representation decides whether it is shown. Freed when the
// representation is invalidated.
class TklPackSolidLineEntity : public TklPackLineEntity {
 public:
  using TklPackLineEntity::TklPackLineEntity;
  ARCLUME_ENTITY_CLASS(TklPackSolidLineEntity)
  std::uint8_t LineKind() const override;
  bool ShownIn(TklCADStream& stream) const override;
  void RepresentationInvalidated(TklEventObject* sender, TklSIGArgs* args) override;
};
