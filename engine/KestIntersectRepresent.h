#pragma once
// Representations of a duct part that come from an intersection book: they
// make the book, run it, keep its result and draw it.

#include "model/KestRepresent.h"

#include <memory>

class CritereonTyp;
struct TqmFaceLocatorRec;
class TklBISAngleManager;
class TklBISBook;
class TklCADStream;
class TklPCKPack;
class TklPCKPackManager;

class IntersectGeneraltyp : public Representyp {
 public:
  IntersectGeneraltyp(CritereonTyp* part, std::uint8_t kind);
  ~IntersectGeneraltyp() override;

  // Frees the result, then invalidates.
  void Invalidate() override;
  bool IsBuilt() const override { return result_ != nullptr; }
  // Runs the book; the built signal fires only after a successful run.
  bool Build() override;
  void Draw(TklCADStream& stream) override;

  virtual bool CanRun() const;
  // A result held before is invalidated first, so that what was drawn from
  // it lets go of its packs.
  virtual void SetResult(std::unique_ptr<TklBISAngleManager> manager);
  TklPCKPackManager* ResultPacks() const;
  virtual void FreeResult();
  virtual bool LineWanted(const TklPCKPack* /*pack*/, TklCADStream& /*stream*/) const { return true; }
  // The part, the face and the conduit piece of that face; false when the
  // part has no such face.
  virtual bool FaceLocator(int face, TqmFaceLocatorRec& out) const;
  // False when the book holds no result.
  virtual bool TakeResult(TklBISBook& book);
  virtual std::unique_ptr<TklBISBook> CreateBook() = 0;
  // True on failure, also when the book's result cannot be taken.
  virtual bool Run();
  virtual void DrawPacks(TklCADStream& stream, TklPCKPack* first) = 0;
  // The book's packs are not this representation's: what is drawn of them
  // is not tied to the representation (see Answering).
  void DrawBookPacks(TklCADStream& stream, TklBISBook* book);

  CritereonTyp* Part() const { return part_; }
  // A new part drops the result of the old one.
  void SetPart(CritereonTyp* part);
  bool UseGlobalStep() const { return useGlobalStep_; }
  void SetUseGlobalStep(bool use) { useGlobalStep_ = use; }
  // Passed to the book; the result passes to this representation through
  // TakeResult either way.
  bool KeepManager() const { return keepManager_; }
  void SetKeepManager(bool keep) { keepManager_ = keep; }
  TklBISAngleManager* Result() const { return result_.get(); }
  // The representation to tie drawn lines to: this one, or none while a
  // book's packs are drawn.
  IntersectGeneraltyp* Answering() { return drawingBook_ ? nullptr : this; }
  // The pack's first point lies on a face whose number is odd.
  static bool OnOddFace(const TklPCKPack& pack);

 private:
  CritereonTyp* part_;
  bool useGlobalStep_ = false;
  bool keepManager_ = false;
  bool drawingBook_ = false;
  std::unique_ptr<TklBISAngleManager> result_;
};

class IntersectSolidtyp : public IntersectGeneraltyp {
 public:
  explicit IntersectSolidtyp(CritereonTyp* part) : IntersectGeneraltyp(part, 1) {}
  // Not on odd faces; else the wire flag of the kind, and for lines along
  // generators whether the surface there faces the stream's viewer.
  bool LineWanted(const TklPCKPack* pack, TklCADStream& stream) const override;
  std::unique_ptr<TklBISBook> CreateBook() override;
  void DrawPacks(TklCADStream& stream, TklPCKPack* first) override;
};

class IntersectFacetyp : public IntersectSolidtyp {
 public:
  using IntersectSolidtyp::IntersectSolidtyp;
  std::unique_ptr<TklBISBook> CreateBook() override;
};

class IntersectFlattyp : public IntersectGeneraltyp {
 public:
  explicit IntersectFlattyp(CritereonTyp* part) : IntersectGeneraltyp(part, 2) {}
  IntersectFlattyp(CritereonTyp* part, std::uint8_t kind) : IntersectGeneraltyp(part, kind) {}
  bool LineWanted(const TklPCKPack* pack, TklCADStream& stream) const override;
  std::unique_ptr<TklBISBook> CreateBook() override;
  void DrawPacks(TklCADStream& stream, TklPCKPack* first) override;
  // The PLATE packs of the result.
  int PieceCount() const;
  // The i-th PLATE pack from 1; nil when there is none.
  TklPCKPack* PieceFirstPack(int i) const;
  // 0 draws the whole result.
  void DrawPiece(TklCADStream& stream, int i);
};
