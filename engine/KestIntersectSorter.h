#pragma once
// The sorter of an intersection book: traces what is left of the part round
// the ring of generators into outline packs (or one face pack per strip),
// tells holes from plates, puts crossing generators where two neighbours'
// cuts meet, and adds the straight line packs as the kept segments of
// particular generators.

#include <cstdint>
#include <functional>
#include <unordered_set>

#include "engine/KestPairRelation.h"

class TklANGAngle;
class TklBISBook;
class TklITMData;
class TklPCKPack;
class TklPCTPoint;

// The visible-end marks of one generator, kept in its items' code bytes:
// 1 = visible and not yet used, 0 = hidden or used.
class TklCaptureType {
 public:
  explicit TklCaptureType(TklBISBook& book) : book_(&book) {}

  TklANGAngle* Generator() const { return generator_; }
  void SetGenerator(TklANGAngle* generator) { generator_ = generator; }
  int PageCount() const;
  TklITMData* Item(int index) const;
  double Parameter(int index, int end) const;
  int Mark(int index, int end) const;
  void SetMark(int index, int end, int mark);
  bool Active(int index) const;
  void CopyTo(TklCaptureType& other) const { other.generator_ = generator_; }
  // 0: the book's cursor to the next generator, 1: to the previous, 2:
  // stay; the capture then holds the cursor generator.
  void Move(int how);
  // Marks every generator from From to To.
  void Capture(TklANGAngle* from, TklANGAngle* to, bool alreadyPassed);
  // Sets the marks of the generator's items.
  static void MarkGenerator(TklANGAngle& generator);

 private:
  TklBISBook* book_;
  TklANGAngle* generator_ = nullptr;
};

// Bisection for a sign change of a function between two bounds.
class TklBinarySearch {
 public:
  using Function = std::function<bool(double x, double& value)>;
  TklBinarySearch(double low, double high, Function function, int limit = 100)
      : low_(low), high_(high), function_(std::move(function)), limit_(limit) {}
  static bool IsRoot(double value);
  // True with the root's place in x.
  bool Search(double& x);
  int Status() const { return status_; }
  int Iterations() const { return iterations_; }

 private:
  int Probe(double x);
  int BisectStep();

  double low_, high_;
  Function function_;
  int limit_;
  double fLow_ = 0, fHigh_ = 0;
  double curLow_ = 0, curHigh_ = 0;
  double lastProbe_ = 0;
  int status_ = 0;
  int iterations_ = 0;
};

// Where the cut boundaries of two contributors cross between two
// generators of one face.
class TklSRTCrossingHunter {
 public:
  TklSRTCrossingHunter(CritereonSetTyp* design, CritereonTyp& part, TklANGAngle& p, TklANGAngle& q,
                       CritereonTyp& previousContributor, CritereonTyp& thisContributor, int previousEnd,
                       int thisEnd);
  bool CrossingValue(double x, double& value);
  bool Hunt(double& x);
  TqmPairRelationRec& First() { return first_; }
  TqmPairRelationRec& Second() { return second_; }

 private:
  TklANGAngle* p_;
  TklANGAngle* q_;
  int previousEnd_, thisEnd_;
  TqmPairRelationRec first_{};
  TqmPairRelationRec second_{};
};

class TklIntersectSorter {
 public:
  TklIntersectSorter(TklBISBook& book, TklANGAngle* start, bool faceMode, TklANGAngle* end);
  // Traces the book into packs and links their coincident points; false
  // when the book is aborted.
  static bool SortBook(TklBISBook& book, TklANGAngle* start, bool faceMode, TklANGAngle* end);
  void Trace();

 private:
  void InitTrace();
  bool FindStart();
  void StartPack(int index, std::uint8_t lineKind, int step);
  void EmitPoint(int where, int index, int step);
  void TraceStep();
  bool AtStop() const;
  void ClassifyHole();
  bool NextStrip();
  void FinishLines();
  void LinePacks(std::uint8_t lineKind);
  void SeamLines();
  void KindLines();
  void EdgeLines();
  void NetLines();
  void GatherLines();
  // Whether items i and j of generators p and q, met at ends e and f, may
  // cross between them: asked at every point, it mostly answers no without
  // a call.
  static bool MayCross(const TklANGAngle* p, const TklANGAngle* q, int e, int f, int i, int j);
  void InsertCrossing(TklANGAngle* p, TklANGAngle* q, int e, int f, int i, int j);

  bool Beyond(const TklCaptureType& x, int k, int j) const;
  bool Covers(const TklCaptureType& x, int k, int j) const;
  bool ExitBehind() const;
  bool EnterAhead() const;
  bool EnterAheadPick();
  bool CurrentEndVisible() const;
  bool NextEndBeyond();
  bool NextVisibleStart(const TklCaptureType& x, int& index) const;
  bool ContinueNearby();
  void SwitchBack();
  bool Aborted() const;
  bool IsSeamGenerator(const TklANGAngle* generator) const;

  TklBISBook* book_;
  TklANGAngle* start_;
  TklANGAngle* end_;
  bool faceMode_;
  TklCaptureType a_, b_;
  int direction_ = 0;
  int current_ = -1, previous_ = -1;
  TklANGAngle* stopGenerator_ = nullptr;
  int stopIndex_ = -1, stopDirection_ = 0;
  TklPCTPoint* lastPoint_ = nullptr;
  TklANGAngle* faceCursor_ = nullptr;
  TklANGAngle* rangeStart_ = nullptr;
  TklANGAngle* rangeEnd_ = nullptr;
  TklANGAngle* lastGenerator_ = nullptr;
  TklITMData* lastItem_ = nullptr;
  int lastIndex_ = -1, lastEnd_ = 1;
  TklPCKPack* pack_ = nullptr;
  int pointCount_ = 0;
  // "TRIPLE-POINTS", read at the first point and kept for the sort: it is
  // asked at every point.
  int triplePoints_ = -1;
  std::unordered_set<const TklANGAngle*> seamGenerators_;
};
