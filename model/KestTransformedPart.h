#pragma once
// Parts drawn through a 4x4 matrix of their own. A transformed part shows
// another part, its source, held by reference or owned, or else draws its
// own content; either way everything it draws passes through one
// transformed stream that the part keeps and re-aims at each drawing.
// Matrix, source and flag are not stored in design files.
//
// An entity part is a transformed part whose content is one entity.

#include "drawing/KelEntity.h"
#include "foundation/KelMatrix.h"
#include "model/KestPart.h"

#include <cstdint>
#include <memory>

class TklTransformedCADStream;

class TransformedPartyp : public Partyp {
 public:
  // No source, the source referenced, the identity matrix.
  TransformedPartyp();
  // A referenced source is never freed by this part; an owned one is freed
  // when it is replaced and with the part.
  TransformedPartyp(Partyp* source, bool sourceReferenced, const TqmMatrixRec& matrix);
  ~TransformedPartyp() override;

  std::unique_ptr<Partyp> Create() const override;

  virtual Partyp* GetSource() const { return source_; }
  // Disconnects the old source and frees it when owned, then connects the
  // new one. Setting the source already set changes nothing.
  virtual void SetSource(Partyp* source);
  virtual TqmMatrixRec GetMatrix() const { return matrix_; }
  virtual void SetMatrix(const TqmMatrixRec& matrix) { matrix_ = matrix; }
  virtual bool IsSourceReferenced() const { return sourceReferenced_ != 0; }
  // Decides at the next replacement of the source or at destruction.
  virtual void SetSourceReferenced(std::uint8_t flag) { sourceReferenced_ = flag; }
  std::uint8_t SourceReferencedFlag() const { return sourceReferenced_; }
  // The part's stream aimed at the target with the current matrix.
  virtual TklCADStream& PrepareStream(TklCADStream& target);
  // What the part draws of itself when it has no source: its shown
  // representation.
  virtual void DrawContent(TklCADStream& stream);
  // The display drawing into an already prepared stream.
  virtual void DrawContentForDisplay(TklCADStream& stream) { DrawContent(stream); }
  virtual void DrawContentExtra(TklCADStream& /*stream*/) {}
  virtual void ConnectSource(Partyp* source);
  virtual void DisconnectSource(Partyp* source);
  // A change of the source is a change of this part.
  virtual void OnSourceChanged(TklEventObject* sender, TklSIGArgs* args);
  // Forgets the source without freeing anything.
  virtual void OnSourceDestroyed(TklEventObject* sender, TklSIGArgs* args);

  // Copies the matrix and the flag; with flag 0 the source becomes a clone
  // of the other's, with flag 1 the other's source itself. Raises
  // EklInvalidTypeError, changing nothing, for a part of another kind.
  void Assign(const Partyp& other) override;
  // The old placement first, then the matrix.
  void ApplyMatrix(const TqmMatrixRec& matrix) override;
  void Draw(TklCADStream& stream) override;
  void DrawExtra(TklCADStream& stream) override;
  void DrawRepresentation(TklCADStream& stream) override;
  TklSurfaceModel* GetSurfaceModel() override;

 protected:
  // The transformed part's own drawing, for subclasses that draw more.
  void DrawTransformedRepresentation(TklCADStream& stream) { TransformedPartyp::DrawRepresentation(stream); }

 private:
  // The source's drawing, or the part's own, through the prepared stream.
  void DrawThroughMatrix(TklCADStream& target, void (Partyp::*sourceDraw)(TklCADStream&),
                         void (TransformedPartyp::*ownDraw)(TklCADStream&));
  // Frees the source when this part owns it.
  void ReleaseSource(Partyp* source);

  Partyp* source_ = nullptr;
  std::uint8_t sourceReferenced_ = 1;
  TqmMatrixRec matrix_;
  std::unique_ptr<TklTransformedCADStream> stream_;
};

class EntityPartyp : public TransformedPartyp {
 public:
  // No entity.
  EntityPartyp();
  // Takes the entity over.
  explicit EntityPartyp(TklOwnedEntity<> entity);
  ~EntityPartyp() override;

  std::unique_ptr<Partyp> Create() const override;
  // Also copies the other's entity.
  void Assign(const Partyp& other) override;

  virtual TklEntity* GetEntity() const { return entity_.get(); }
  // Takes the new entity over and hands the one it replaces back.
  virtual TklOwnedEntity<> SetEntity(TklOwnedEntity<> entity);
  // A clone of the entity handed to the prepared stream, which already
  // carries the matrix: the entity is transformed once.
  void DrawContent(TklCADStream& stream) override;

 private:
  TklOwnedEntity<> entity_;
};
