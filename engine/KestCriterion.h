#pragma once
// The criterion part: a part whose geometry is one multi conduit, a duct
// element with an axis (start, axis point, finish and a roll angle), two end
// diameters, a section kind, an angle step, a name and two end profiles. It
// is the base of the duct part. Node positions are fractions of the length
// from the start; node 1 is the start end node and node 2 the finish end
// node (end 0 and end 1).
//
// Operations named "failed" return true on failure.

#include "engine/KestConduit.h"
#include "engine/KestEndRelation.h"
#include "model/KestPart.h"
#include "model/KestSection.h"

#include <memory>
#include <string>

class CritereonSetTyp;
class TklDrawColorPacket;
class TklParts;

class TklPCKPackManager;
struct TqmDirectedLineRec;
struct TqmPairRelationRec;

class CritereonTyp : public Partyp {
 public:
  // The part's family (Partyp::Family) for this class and every class made
  // from it: the constructor sets it, so it is exactly a dynamic_cast to
  // this class.
  static constexpr std::uint8_t kFamily = 1;
  // A new conduit and no nodes: the part the file reader fills.
  CritereonTyp();
  ~CritereonTyp() override;
  // Nodes 1 and 2 at positions 0 and 1.
  static std::unique_ptr<CritereonTyp> CreateDefault();
  // A straight axis from start to finish, angle offset 0; no nodes.
  static std::unique_ptr<CritereonTyp> CreateFromPoints(const TqmPointRec& start, const TqmPointRec& finish);

  std::unique_ptr<Partyp> Create() const override;
  std::unique_ptr<Partyp> CreateGeometryCopy() const override;

  // ---- overrides of the part ----
  bool IsModified() const override;
  void SetModified(std::uint8_t flag) override;
  // A criterion part with an equal conduit.
  bool SameAs(const Partyp& other) const override;
  void WriteReport(const std::string& prefix, TklStream& writer) const override;
  void Assign(const Partyp& other) override;
  void MergeNodesFrom(const Partyp& other) override;
  // The conduit's name when set; else "Part-i" with a section, "Line-i"
  // without; empty without index.
  std::string GetName() const override;
  void SetName(const std::string& name) override;
  void Translate(const TqmVectorRec& v) override;
  void ApplyMatrix(const TqmMatrixRec& matrix) override;
  // Axis points about the point, both diameters times the factor.
  void ScaleAbout(const TqmPointRec& point, double factor) override;
  // Turns the part about its reference node point.
  void SetDirection(const TqmVectorRec& direction) override;
  TqmVectorRec GetDirection() const override;
  // Node 0 stands for no node.
  void SetLength(double length, int node) override;
  bool GetAxisFrame(TqmLineRec& line) const override;
  bool GetLinkFrame(TqmLineRec& line) const override;
  bool IsCentreLine() const override;
  // Positions are fractions of the length; a part of no length maps every
  // distance to position 0.
  double PositionToDistance(double position) const override;
  double DistanceToPosition(double distance) const override;
  bool GetNodePoint(const LinkNodetyp& node, TqmPointRec& point) const override;
  // Finds or adds the node at the point's axial position.
  bool NodeAtPoint(const TqmPointRec& point, LinkNodetyp*& node) const override;
  double AxisPositionOfPoint(const TqmPointRec& point) const override;
  // Not for linked nodes nor for the end nodes.
  bool CanRemoveNode(const LinkNodetyp& node) const override;
  void GetNodeLocation(const LinkNodetyp& node, TqmPointRec& location) const override;
  // The conduit's record, then the part record.
  bool ReadFromFile(VersionFiletyp& file, Assemblytyp* design) override;
  bool WriteToFile(VersionFiletyp& file) const override;
  bool CopyStateFrom(const Partyp& other) override;
  // Without a section: the centre line in the centre-line colours.
  void DrawRepresentation(TklCADStream& stream) override;
  void WriteLinkedPartReport(const Partyp& partner, const std::string& prefix, TklStream& writer) const override;

  // ---- axis and ends ----
  TqmPointRec AxisPoint0() const { return conduit_->GetAxis().GetPointRec(0); }
  TqmPointRec AxisPoint1() const { return conduit_->GetAxis().GetPointRec(1); }
  TqmPointRec AxisPoint2() const { return conduit_->GetAxis().GetPointRec(2); }
  TqmPointRec StartPointRec() const { return AxisPoint0(); }
  TqmPointRec FinishPointRec() const { return AxisPoint2(); }
  // The owner design as a criterion design; null otherwise.
  CritereonSetTyp* OwnerSet() const;
  TklMDLMultiConduit& GetConduit() const { return *conduit_; }
  TqmXYZArray GetAxisPoint0() const { return GetAxisPoint(0); }
  TqmXYZArray GetAxisPoint1() const { return GetAxisPoint(1); }
  TqmXYZArray GetAxisPoint2() const { return GetAxisPoint(2); }
  void SetAxisPoint(int i, const TqmXYZArray& xyz);
  TqmXYZArray GetAxisPoint(int i) const { return conduit_->GetAxisPoint(i); }
  // End 0 sets the start; end 1 sets the axis point and the end, so the
  // part becomes straight.
  void SetEndPoint(int end, const TqmXYZArray& xyz);
  TqmXYZArray GetEndPoint(int end) const { return GetAxisPoint(end == 1 ? 2 : 0); }
  void SetStartPoint(const TqmXYZArray& xyz) { SetEndPoint(0, xyz); }
  TqmXYZArray GetStartPoint() const { return GetEndPoint(0); }
  void SetFinishPoint(const TqmXYZArray& xyz) { SetEndPoint(1, xyz); }
  TqmXYZArray GetFinishPoint() const { return GetEndPoint(1); }
  void SetAxisFromFrame(const TqmLineRec& line);
  double Length() const;
  double GetAxisAngle() const { return conduit_->AngleOffset(); }
  void SetAxisAngle(double angle) { conduit_->SetAngleOffset(angle); }
  void SetAngleStep(double step);
  double GetAngleStep() const { return conduit_->AngleStep(); }
  void SetDiameter(int end, double value);
  double StartDiameter() const { return conduit_->Diameter(0); }
  double FinishDiameter() const { return conduit_->Diameter(1); }
  double Diameter(int end) const { return conduit_->Diameter(end); }
  // Node 1 for end 0, node 2 for end 1, null for any other end.
  LinkNodetyp* EndNode(int end) const;
  double DistanceToAxisPoint1() const { return conduit_->AxisPointDistance(1); }
  double DistanceToAxisPoint2() const { return conduit_->AxisPointDistance(2); }
  TqmVectorRec VectorToAxisPoint1() const { return AxisPoint0().VectorTo(AxisPoint1()); }
  TqmMatrixRec GetStartMatrix() const { return conduit_->StartPlacement(); }
  TqmMatrixRec GetFinishMatrix() const { return conduit_->EndPlacement(); }
  TqmMatrixRec GetEndMatrix(int end) const { return end == 1 ? GetFinishMatrix() : GetStartMatrix(); }
  TqmMatrixRec GetMatrixAtPosition(int fromEnd, double fraction) const {
    return conduit_->PlacementAtFraction(fromEnd, fraction);
  }
  TqmVectorRec GetAxisVector() const { return StartPointRec().VectorTo(FinishPointRec()); }
  bool HasSection() const { return conduit_->SectionKind() != 0; }
  bool AxisPointsDiffer() const;
  // The radius of the linearly tapered section at the point's axial position.
  double RadiusAtPoint(const TqmPointRec& point) const;
  // Where the directed line meets this part: a temporary part of no diameter
  // along the line (from its point to the point one unit along it) is
  // related to this one, and its generator evaluated. Hit positions are
  // distances along the line from its point. True when the
  // line meets the part; the relation refers to no part afterwards.
  bool IntersectWithLine(const TqmDirectedLineRec& line, TqmPairRelationRec& out);
  virtual int IntersectionKindCount() const { return 0; }
  // The packs of the built intersection result of that kind; nil when none.
  virtual TklPCKPackManager* IntersectionResult(int /*kind*/) const { return nullptr; }
  // Both ends keep their side of the node; the length becomes L.
  void SetLengthAbout(LinkNodetyp* node, double length);
  // The end on the given node's side moves; the fixed node stays.
  void SetLengthBetween(LinkNodetyp* fixed, LinkNodetyp* given, double length);
  TqmMatrixRec GetEndMatrixFacingOut(int end) const { return conduit_->OutwardPlacementAtEnd(end == 1); }
  TqmMatrixRec GetStartMatrixFacingOut() const { return GetEndMatrixFacingOut(0); }
  TqmMatrixRec GetFinishMatrixFacingOut() const { return GetEndMatrixFacingOut(1); }
  // Axis point 0 to 1 (forward) or 1 to 0, scaled to the length.
  TqmVectorRec ScaledEndVector(bool forward, double length) const;
  double ExtentTimes(double factor) const;
  TqmVectorRec ExtentVector(bool forward, double factor) const { return ScaledEndVector(forward, ExtentTimes(factor)); }
  TqmMatrixRec ExtentOffsetMatrix(bool forward, double factor) const;

  // ---- neighbours ----
  // Adds every directly linked criterion part with a section.
  void CollectSectionedNeighbours(TklParts& list) const;
  bool HasSectionedNeighbour() const;
  bool HasLinkedSectionedCriterion() const;
  // 1 for node 1, 2 for node 2, 0 for any other node.
  int EndIndexOfNode(const LinkNodetyp* node) const;
  // The link codes of this part and the other; true when the other comes
  // earlier in the design.
  bool EndRelationTo(const CritereonTyp& other, TqmEndRelationRec& relation) const;
  // The parts recorded as match neighbours; null where none.
  void GetEndNeighbours(CritereonTyp*& first, CritereonTyp*& second) const;
  bool HasEndNeighbour() const;

  // ---- sections and profiles ----
  // A new section part of the profile (corner diameter, straight width,
  // straight depth).
  static std::unique_ptr<RadiusRectangleSectionPartyp> SectionFromProfile(const TqmEndProfileRec& profile);
  std::unique_ptr<RadiusRectangleSectionPartyp> StartSection() const { return SectionAtEnd(0); }
  std::unique_ptr<RadiusRectangleSectionPartyp> FinishSection() const { return SectionAtEnd(1); }
  std::unique_ptr<RadiusRectangleSectionPartyp> SectionAtEnd(int end) const;
  std::unique_ptr<RadiusRectangleSectionPartyp> SectionAtPosition(double fraction) const;
  // End node 1 or 2 takes the section's profile, end node 0 both ends; a
  // section that is not a radius rectangle is refused (failed).
  bool SetEndSection(int endNode, const SectionPartyp& section);
  void FitSectionAtPosition(RadiusRectangleSectionPartyp& section, double fraction) const;
  // Offsets both end sections and stores them; true when both could be
  // offset, else false and nothing changes.
  bool OffsetEndSections(double distance);

  // ---- conduit questions ----
  TqmVectorRec GeneratorVectorAt(int end, int piece, double angle) const;
  TqmVectorRec SurfaceNormalAt(int piece, double angle) const;
  TqmVectorRec RadialDirectionAt(int piece, double angle) const;
  TqmVectorRec OddPieceRadialDirectionAt(int piece, double angle) const;
  double AxisPointDistance(int i) const { return conduit_->AxisPointDistance(i); }
  bool IsRoundSection() const { return conduit_->IsCircularKind(); }
  bool IsRegularSection() const { return conduit_->IsRegularKind(); }
  bool IsFacetedSection() const { return conduit_->IsAdapterKind(); }
  int SectionFamily() const { return conduit_->KindFamily(); }
  void SideCount(bool& hasSides, std::int32_t& count) const { conduit_->GetSplit(hasSides, count); }
  double EndCornerOffsetX(int end) const { return conduit_->ProfileExtraHeight(end); }
  double EndCornerOffsetY(int end) const { return conduit_->ProfileExtraWidth(end); }
  TqmEndProfileRec GetEndProfile(int end) const { return conduit_->GetEndProfile(end); }
  void SetEndProfile(int end, const TqmEndProfileRec& profile);
  void CollapseRoundAdapter();
  void MakeAdapter();
  void AdapterSectionPoint(int end, double angle, int& piece, double& radius, double& parameter) const {
    conduit_->AdapterSectionPoint(end, angle, piece, radius, parameter);
  }
  double PieceRadialFactor(int piece, double angle) const { return conduit_->PieceRadialFactor(piece, angle); }
  bool PieceIsDegenerate(int piece) const { return conduit_->PieceIsDegenerate(piece); }
  int CountPiecesBetween(int from, int to, int& last, bool countEven, bool countOdd, int limit, int step) const {
    return conduit_->CountPiecesBetween(from, to, step, limit, countOdd, countEven, last);
  }
  TqmEndProfileRec ProfileAtFraction(int endA, int endB, double fraction) const {
    return conduit_->ProfileAtFraction(endA, endB, fraction);
  }
  void CopyEndToPart(CritereonTyp& other, int fromEnd, int toEnd);
  void CopyEndToOther(int end);
  void GrowEnd(int end, double delta);
  bool HasInvalidDiameter() const { return conduit_->HasInvalidDiameter(); }
  // The surface point of the face piece at the axial distance and angle.
  TqmPointRec FillAnglePoint(int piece, double axial, double angle) const;
  // The same with the angle's sine and cosine already at hand.
  TqmPointRec FillAnglePoint(int piece, double axial, double angle, double sinAngle, double cosAngle) const;
  // The angle brought near the middle of the piece's range; false when it
  // lies outside.
  bool PieceFlag(int piece, double& angle) const;
  // Where the adapter's corner and side lines meet the axis, ahead of the
  // start (first) and beyond it (second).
  void ApexPositions(bool (&found)[2], double (&positions)[2]) const;

  // ---- drawing ----
  // The shown representation; the axis line when there is none.
  virtual void DrawBase(TklCADStream& stream);
  void DrawEndNodeMarkers(TklCADStream& stream) const;
  void DrawNodeMarkers(TklCADStream& stream) const;

  // ---- reports ----
  void WriteCentreLineReport(const std::string& prefix, TklStream& writer) const;
  void WriteSectionedReport(const std::string& prefix, TklStream& writer) const;
  // The name of the relation kind of this part and the other in the design.
  std::string RelationText(const Partyp& other) const;
  std::string DisplacementText() const;
  std::string SectionChangeText() const;

  // The draw-colour packet of centre lines: the drawing model's gray packet.
  static TklDrawColorPacket* CentreLinePacket();
  // "LINE_STR", the name prefix of centre lines.
  static std::string LineWord();
  // Module start-up: the report texts.
  static void Start();
  static void Stop();

 private:
  // The report lines shared by both reports.
  void WriteNameAndLength(const std::string& prefix, TklStream& writer) const;
  void WriteEndPoints(const std::string& prefix, TklStream& writer) const;
  void WriteNodes(const std::string& prefix, TklStream& writer) const;
  void WriteMatch(const std::string& prefix, TklStream& writer) const;
  void WriteSection(const std::string& label, const RadiusRectangleSectionPartyp& section, const std::string& prefix,
                    TklStream& writer) const;

  std::unique_ptr<TklMDLMultiConduit> conduit_;
};
