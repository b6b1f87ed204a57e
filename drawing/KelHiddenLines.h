#pragma once
// Hidden-line removal in object space. The drawn edges of the faces of a
// hide group are split against every face that turns towards the viewer:
// the part of a line behind a face's plane whose projection along the view
// direction falls on the face is hidden. A pass runs on a worker thread of
// a TklHLRThreadManager and is handed over on the main thread when it ends;
// a terminated pass hands over nothing, so the results before it stay.
//
// Threads: the pass reads the faces of the hide group and the view
// direction read when it starts; the main thread keeps them unchanged
// while it runs (the view starts passes again after every change of its
// display). A hide group freed during a pass first stops and waits for
// every pass that reads its faces, its own and the combined ones; so does
// a face or a surface model of the group freed during a pass (the managers
// watch the faces a pass reads and their models, before the pass's own
// collections do, so the pass has stopped before any of them lets go).
// Everything the pass makes belongs to its thread until the manager takes
// it in Completed.

#include "drawing/KelColor.h"
#include "drawing/KelEntities.h"
#include "drawing/KelHLRCellGrid.h"
#include "drawing/KelHLRCrossings.h"
#include "drawing/KelHLRPassSeam.h"
#include "drawing/KelThreadManager.h"
#include "drawing/KelWrapperEntity.h"
#include "foundation/KelLinesSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TklFacePolygon;
class TklFilletPolygon;
class TklFaces;
class TklContainedFacesSource;
class TklFacesSource;
class TklObjectFilter;
class TqmLine;
class TqmSurfaceModelLine;

// A hide group: the class marks it.
class TklHideEntities : public TklEntities {
 public:
  ARCLUME_ENTITY_CLASS(TklHideEntities)
  // The program-wide class filter "Hide Entity".
  static TklObjectFilter* HideEntityFilter();
  static void CreateFilter();
  static void FreeFilter();
};

// Draws its entity in a fixed colour, except where the stream paints
// selected entities (draw state 3).
class TklColorWrapperEntity : public TklWrapperEntity {
 public:
  TklColorWrapperEntity() = default;
  TklColorWrapperEntity(TklEntity* entity, TklColor color, bool flag, bool isReference)
      : TklWrapperEntity(entity, isReference), color_(color), flag_(flag) {}
  ARCLUME_ENTITY_CLASS(TklColorWrapperEntity)

  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;
  void DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) override;
  virtual TklColor Color() const { return color_; }
  virtual void SetColor(TklColor color) { color_ = color; }
  virtual bool UsesOwnColor(TklCADStream& stream) const;

 private:
  template <class DrawCall>
  void DrawInColor(TklCADStream& stream, DrawCall&& draw);

  TklColor color_ = 0;
  bool kept_ = false;
  bool flag_ = false;
};

// Modes: 0 none, 1 each hide group on its own, 2 combined over all groups.
class TklHLRDrawOptions : public TklEventObject {
 public:
  std::uint8_t Mode() const { return mode_; }
  std::uint8_t Mode1Option() const { return mode1Option_; }
  std::uint8_t Mode2Option() const { return mode2Option_; }
  // Whether the toggling requests below may switch on what they toggle; the
  // view panels' hide-mode operations set it.
  bool TogglePermitted() const { return togglePermitted_; }
  void SetTogglePermitted(bool permitted) { togglePermitted_ = permitted; }

  virtual void SetMode(std::uint8_t mode);
  virtual void SetMode1Option(std::uint8_t value);
  virtual void SetMode2Option(std::uint8_t value);
  bool IsOn() const { return mode_ != 0; }
  void SwitchOff(bool toggle);
  bool IsNotMode1() const { return mode_ != 1; }
  void SwitchMode1(bool toggle);
  bool IsNotMode2() const { return mode_ != 2; }
  void SwitchMode2(bool toggle);
  bool IsRemoving() const { return mode_ == 1 || mode_ == 2; }
  bool ShowsHiddenLines() const { return mode_ == 1 || (mode_ == 2 && !Mode2OptionOff()); }
  bool IsMode2() const { return mode_ == 2; }
  bool OptionSet() const;
  void SetOption(bool flag);
  bool OptionNotFull() const;
  void SetOptionInverse(bool flag);
  bool Mode2OptionOff() const { return !(mode_ == 2 && (mode2Option_ == 1 || mode2Option_ == 2)); }
  void SetMode2OptionFlag(bool flag);
  virtual void SignalModeChanged(TklSIGArgs* callerArgs);
  virtual void SignalOptionChanged(TklSIGArgs* callerArgs);

 private:
  std::uint8_t mode_ = 1;
  std::uint8_t mode1Option_ = 0;
  std::uint8_t mode2Option_ = 0;
  bool togglePermitted_ = false;
};

class TklHiddenLineRemover : public TklEventObject {
 public:
  // Neither source is owned; the thread (may be none) is polled for
  // cancellation.
  TklHiddenLineRemover(TklFacesSource* faces, const TkxThread* thread, const TqmVectorRec& viewDirection,
                       TklLinesSource* lines);
  ~TklHiddenLineRemover() override;

  int FaceCount() const;
  TklFacePolygon* Face(int index) const;
  int VisibleCount() const { return static_cast<int>(visible_.size()); }
  TqmLine* Visible(int index) const { return visible_.at(static_cast<std::size_t>(index)); }
  int HiddenCount() const { return static_cast<int>(hidden_.size()); }
  TqmLine* Hidden(int index) const { return hidden_.at(static_cast<std::size_t>(index)); }
  // Origin at the model origin, local Z along the view direction.
  TqmMatrixRec ViewFrame() const;
  bool IsTerminated() const;
  // The face turns towards the viewer.
  bool TakesPart(const TklFacePolygon& face) const;

  // Splits every visible line against every face in turn.
  void Run();
  // The targets own the lines they receive; the input source and this
  // remover let them go.
  void TakeLines(TklContainedLinesSource& visibleTarget, TklContainedLinesSource& hiddenTarget);
  // One line entity per visible line; the hidden lines in yellow.
  void BuildOutputEntities(TklOwnedEntity<TklEntities>& visibleGroup, TklOwnedEntity<TklEntities>& hiddenGroup) const;

 private:
  struct FaceView;

  void ResetLists();
  // Whether a convex face of the normal surely takes no part.
  bool TurnsSurelyAway(const TqmVectorRec& normal) const;
  // The outline of the face whose N points lie at Points.
  TklFilletPolygon& ProjectFace(const TqmPointRec* points, int n, bool closed);
  void EndFacePass();
  TklHLRViewBounds ProjectedBounds(const TqmLineRec& value) const;
  // The faces an edge belongs to: its own face and the partner face of its
  // start vertex; none for a line that is no edge of a face.
  struct EdgeFaces {
    const TklFacePolygon* Own = nullptr;
    const TklFacePolygon* Partner = nullptr;
  };
  // What a face pass reads of a line it meets, by the line's number, in
  // one cache line: the lines a face meets lie anywhere in the lists, and
  // each read of a list apart would cost a read of memory of its own.
  struct alignas(64) Numbered {
    // The bounds of the line's projection.
    TklHLRViewBounds Bounds;
    // The faces of the line as an edge, read once, not for every face the
    // line meets.
    EdgeFaces Edge;
    TqmLine* Line = nullptr;
  };
  // Gives the line the next number.
  // Owned: a piece this remover made, freed by number once no list needs
  // it; Parent: the faces of the edge it was cut from, or none.
  void NumberLine(TqmLine* line, bool owned, const EdgeFaces* parent, const TklHLRViewBounds& bounds);
  EdgeFaces EdgeFacesOf(TqmLine* line, const EdgeFaces* parent);
  // A line near the face and no edge of it.
  void ProcessLine(int id, const FaceView& view);
  // BackValue: the value of Back (the line's own when Back is the line).
  void SplitByFacePlane(TqmLine* line, const TqmLineRec& value, const FaceView& view, TqmLine*& front,
                        TqmLine*& back, TqmLineRec& backValue);
  // Whether the face hides some of the part; Dropped when the part is
  // hidden whole or gives way to its pieces.
  bool HideBehindFace(const FaceView& view, TqmLine* part, const TqmLineRec& partValue, bool& dropped);
  // Hidden pieces for the inside intervals, visible ones between them.
  bool SplitByIntervals(const std::vector<TklHLRInterval>& intervals, TqmLine* part, const TqmLineRec& partValue);
  TqmLine* MakePiece(const TqmLine* line, const TqmLineRec& value);
  // The value of the piece between the fractions; false where none is cut.
  static bool PieceBetween(const TqmLineRec& value, double from, double to, TqmLineRec& piece);
  // What the pass asks of a line's class: whether it is an edge's (a
  // surface model line) and whether the line may go on as a piece of
  // itself (its class is that of an edge or of the pieces cut from one).
  struct LineClass {
    const std::type_info* Type = nullptr;
    bool IsEdge = false;
    bool Carriable = false;
  };
  const LineClass& ClassOf(const TqmLine& line);
  // Whether the line's class is that of an edge or of the pieces cut from
  // one.
  static bool IsCarriable(const TqmLine& line);
  static bool SameBits(const TqmLineRec& a, const TqmLineRec& b);
  void FreeCreated(TqmLine* line);
  // Frees every piece the remover still owns.
  void FreeOwned();
  // The lists of a pass, emptied with their room kept, wait for the next
  // remover when the pass ends, so that it fills memory already in place.
  struct KeptLists;
  // Never destroyed: a remover may end after every other static has gone.
  static std::unique_ptr<KeptLists>& KeptListsSlot();
  void SwapLists(KeptLists& kept);
  std::size_t ListBytes() const;

  TklFacesSource* faces_;
  TklLinesSource* lines_;
  TqmVectorRec view_;
  TqmMatrixRec toView_;
  const TkxThread* thread_;
  std::vector<TqmLine*> visible_;
  std::vector<TqmLine*> hidden_;
  // The pieces made in a face pass, none where dropped again in it.
  std::vector<TqmLine*> pending_;
  // Per pending piece: the number of the line it was cut from.
  std::vector<int> pendingParent_;
  // Every piece made and not handed over, but for the numbered ones owned
  // by number; freed with the remover.
  std::vector<TqmLine*> created_;
  // The size of created_ when the face pass began: the pieces after it are
  // the pass's own.
  std::size_t passStart_ = 0;
  // Every line indexed gets the next number, in the order of visible_:
  // the grid holds numbers, and whether a line is still visible (not
  // dropped) and the last face pass that met it are read by number.
  std::vector<Numbered> numbered_;
  // The lines of a pass are of a class or two, the edges and their pieces,
  // met in turn: what a class is, is asked once for each of the last two
  // classes seen.
  LineClass classes_[2];
  std::size_t nextClass_ = 0;
  // The numbered lines dropped in this face pass, and the lines the face
  // meets.
  std::vector<int> droppedIndexed_;
  // Per number: the line is a piece owned by number (it left created_ when
  // it was numbered). Those dropped in a face pass for their pieces, no
  // longer in any list, are freed when it ends, so that the pieces of later
  // passes reuse their memory. Kept apart from the records: the remover
  // looks for the owned ones among them all when it ends.
  std::vector<char> ownedPiece_;
  std::vector<int> unused_;
  // Per pending piece when the face pass ends: 1 made in it and owned by
  // number from then on, 0 not; 2 a carried line, 3 one owned by number.
  std::vector<char> pendingOwned_;
  std::vector<int> near_;
  // The faces of the pass, read once from the source.
  std::vector<const TklFacePolygon*> faceList_;
  // Their vertices' points, face after face, the first of each face's, and
  // whether each is closed.
  std::vector<TqmPointRec> facePoints_;
  std::vector<std::size_t> faceFirstPoint_;
  std::vector<char> faceClosed_;
  // The last face pass that met each number; a dropped line is marked as
  // met in every pass, so the walk over the grid skips it on that one list.
  static constexpr int kDropped = std::numeric_limits<int>::max();
  std::vector<int> seenInPass_;
  TklHLRCellGrid grid_;
  std::vector<TklHLRInterval> intervals_;
  // The pieces of a split by intervals, before they are made.
  struct Cut {
    TqmLineRec Value;
    bool Hidden = false;
  };
  std::vector<Cut> cuts_;
  // The line being split may go on as its own piece, and went on so as a
  // visible one.
  bool mayCarry_ = false;
  bool carried_ = false;
  // The lines carried on as visible pieces in this face pass: where they
  // are pending and whether they were owned by number.
  struct CarriedPiece {
    std::size_t Pending = 0;
    bool Owned = false;
  };
  std::vector<CarriedPiece> carriedPending_;
  std::unique_ptr<TklFilletPolygon> projected_;
  std::unique_ptr<TklHLRFaceCrossings> crossings_;
};

class TklHLRThreadManager;

// One removal pass over a hide group; keeps its results until taken.
class TkxHLRThread : public TkxThread {
 public:
  // The manager watches the faces before the pass's collections take them.
  TkxHLRThread(TklHLRThreadManager* manager, TklEntities* hideGroup, const TqmVectorRec& viewDirection, int priority,
               TklHLRPassSeam* seam = nullptr);
  ~TkxHLRThread() override;
  // Lets a held pass go on, then stops it.
  void Stop() override;

  // Hands all results over (none after a cancelled pass).
  bool TakeResults(TklOwnedEntity<TklEntities>& visibleGroup, TklOwnedEntity<TklEntities>& hiddenGroup,
                   std::unique_ptr<TklContainedLinesSource>& hiddenLines,
                   std::unique_ptr<TklContainedLinesSource>& visibleLines, std::unique_ptr<TklFaces>& faces,
                   TklOwnedEntity<TklEntities>& otherEntities);

 protected:
  void Run() override;

 private:
  // The face entities and the other entities, collected on the main thread.
  TklOwnedEntity<TklEntities> accepted_;
  TklOwnedEntity<TklEntities> rejected_;
  TqmVectorRec view_;
  TklOwnedEntity<TklEntities> visibleGroup_;
  TklOwnedEntity<TklEntities> hiddenGroup_;
  std::unique_ptr<TklContainedLinesSource> visibleLines_;
  std::unique_ptr<TklContainedLinesSource> hiddenLines_;
  std::unique_ptr<TklFaces> faces_;
  std::unique_ptr<TklContainedFacesSource> facesSource_;
  // The edges a finished pass started from, freed with the thread.
  std::unique_ptr<TklContainedLinesSource> inputLines_;
  TklHLRPassSeam* seam_;
};

// The passes of one hide group; keeps the results of the last complete one.
class TklHLRThreadManager : public TklThreadManager {
 public:
  // The direction is read from the holder when each pass starts.
  using ViewDirectionHolder = std::function<TqmVectorRec()>;
  TklHLRThreadManager(ViewDirectionHolder viewDirection, TklHLRDrawOptions* options);
  ~TklHLRThreadManager() override;

  void ObjectDestroyed(TklEventObject* object) override;
  void Completed(TkxThread* thread) override;
  std::unique_ptr<TkxThread> CreateThread() override;
  void ClearResults();
  // Main thread: the faces and their surface models, watched from now on
  // until the group changes; one that goes stops and waits for the passes
  // and clears the results, which refer to it.
  void WatchFaces(const std::vector<TklFacePolygon*>& faces);
  // A test's hold on the passes started from now on; none in the program.
  void SetTestSeam(TklHLRPassSeam* seam) { seam_ = seam; }
  void SetHideGroup(TklEntities* group);
  TklEntities* HideGroup() const { return hideGroup_; }
  TklEntities* VisibleGroup() const { return visibleGroup_.get(); }
  TklEntities* HiddenGroup() const { return hiddenGroup_.get(); }
  TklEntities* OtherEntities() const { return otherEntities_.get(); }
  TklFaces* Faces() const { return faces_.get(); }
  TklContainedLinesSource* VisibleLines() const { return visibleLines_.get(); }
  TklContainedLinesSource* HiddenLines() const { return hiddenLines_.get(); }
  // What to draw in place of the hide group: the result groups the options
  // ask for, or the hide group itself until they exist.
  TklEntity* ReplacementEntities();
  // The group's lines as hidden by every group's faces; owned from then on.
  void SetCombinedResults(TklOwnedEntity<TklEntities> visible, TklOwnedEntity<TklEntities> hidden);
  TklEntities* CombinedVisibleGroup() const { return combinedVisible_.get(); }
  TklEntities* CombinedHiddenGroup() const { return combinedHidden_.get(); }

 private:
  ViewDirectionHolder viewDirection_;
  TklHLRDrawOptions* options_;
  TklEntities* hideGroup_ = nullptr;
  TklOwnedEntity<TklEntities> visibleGroup_;
  TklOwnedEntity<TklEntities> hiddenGroup_;
  TklOwnedEntity<TklEntities> otherEntities_;
  std::unique_ptr<TklFaces> faces_;
  std::unique_ptr<TklContainedLinesSource> visibleLines_;
  std::unique_ptr<TklContainedLinesSource> hiddenLines_;
  TklOwnedEntity<TklEntities> combinedVisible_;
  TklOwnedEntity<TklEntities> combinedHidden_;
  // Refers to result groups only.
  TklOwnedEntity<TklEntities> replacement_;
  // The faces and models watched, while they live.
  std::unordered_set<TklEventObject*> watched_;
  TklHLRPassSeam* seam_ = nullptr;

  void UnwatchFaces();
};

// The second pass of one hide group: its visible lines against the faces of
// every group. The pass works on its own copy of the group's visible lines,
// so the group's manager stays their one owner.
class TklHLRCombinedThreadManager : public TklThreadManager {
 public:
  // The faces are those of the managers, in order.
  TklHLRCombinedThreadManager(std::vector<TklHLRThreadManager*> groupManagers, TklHLRThreadManager* hideManager,
                              TqmVectorRec viewDirection);
  ~TklHLRCombinedThreadManager() override;

  void ObjectDestroyed(TklEventObject* object) override;
  void Completed(TkxThread* thread) override;
  std::unique_ptr<TkxThread> CreateThread() override;
  TklHLRThreadManager* HideManager() const { return hideManager_; }

 private:
  std::vector<TklHLRThreadManager*> groupManagers_;
  // The managers' hide groups, watched; none once gone.
  std::vector<TklEntities*> groups_;
  // The faces of the groups' results and their models, watched while they
  // live: a combined pass reads them.
  std::unordered_set<TklEventObject*> watched_;
  TklHLRThreadManager* hideManager_;
  TqmVectorRec view_;
};

// Runs the pass of every hide group of the displayed entities in turn.
// Managers of hide groups that stay displayed keep their results across
// display changes; a change of the draw options recomputes every group.
class TklSequentialHLRThreadManager : public TklSequentialThreadManager {
 public:
  TklSequentialHLRThreadManager(TklHLRThreadManager::ViewDirectionHolder viewDirection, TklHLRDrawOptions* options);
  ~TklSequentialHLRThreadManager() override;

  void ObjectDestroyed(TklEventObject* object) override;
  void CreateManagers() override;
  void Rebuild() override;
  TklThreadManager* AddManager(std::unique_ptr<TklThreadManager> manager) override;
  void FreeManagers() override;
  // Watched, not owned; stops the run and finds the hide groups again.
  void SetDisplayedEntities(TklEntity* entity);
  // A new hide group appeared since the last run.
  bool IsChanged() const { return changed_; }
  TklHLRThreadManager* HLRManager(int index) const;
  // Combined passes run in mode 2, after every group's own pass.
  bool CombinedEnabled() const { return options_ && options_->Mode() == 2; }
  // What to draw for the entity: a hide group's replacement, else itself.
  // A paint asks this of every hide group, so the manager of a group is
  // found through an index, made again after the managers changed.
  TklEntity* ReplacementFor(TklEntity* entity);
  void OptionsChanged(TklEventObject* sender, TklSIGArgs* args);

 private:
  TklHLRThreadManager::ViewDirectionHolder viewDirection_;
  TklHLRDrawOptions* options_;
  TklEntity* displayed_ = nullptr;
  bool changed_ = true;
  // The first manager of each hide group, while indexed_ holds.
  std::unordered_map<const TklEntity*, TklHLRThreadManager*> byGroup_;
  bool indexed_ = false;
};
