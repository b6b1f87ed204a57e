// The text reports of criterion parts: one for centre lines, one for parts
// with a section, the lines that name a linked partner and the texts of a
// part's match relation.

#include "drawing/KelDrawColorPacket.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestMatchChoices.h"
#include "foundation/KelMath.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"
#include "model/KestAssembly.h"
#include "model/KestDimensionStream.h"
#include "model/KestSection.h"

#include <array>

namespace {

// The enumerators index both kLabels and the module's Texts, so a new label needs its row at the
// same place in the table. LabelCount must stay last, since it sizes both arrays; a label without
// a row would leave null pointers at the table's end.
enum Label : std::size_t {
  Object,
  Line,
  LengthLabel,
  EndPoint1,
  EndPoint2,
  ObliqueVector,
  NumberOfNodes,
  Node,
  Distance1,
  PointLabel,
  NumberOfLinks,
  Link,
  ZAngle,
  NetAngle,
  Match,
  None,
  Relationship,
  Section,
  Displace,
  Ring,
  Primary,
  Secondary,
  EndSection1,
  EndSection2,
  ToObject,
  LabelCount,
};

// Key and Default go to CreateText together at Start; Default also serves on its own while no text
// object exists.
struct LabelText {
  const char* Key;
  const char* Default;
};

// Rows stand in the order of Label. For example, LengthLabel is 2 and picks the third row,
// "Length"; swapping two rows swaps their labels in the reports without any compile error.
constexpr std::array<LabelText, LabelCount> kLabels{{
    {"OBJECT_STR", "Object"},
    {"LINE_STR", "Line"},
    {"LENGTH_STR", "Length"},
    {"END_POINT1_STR", "End-Point1"},
    {"END_POINT2_STR", "End-Point2"},
    {"OBLIQUE_VECTOR_STR", "Oblique-Vector"},
    {"NUMBER_OF_NODES_STR", "Number of Nodes"},
    {"NODE_STR", "Node"},
    {"DISTANCE1_STR", "Distance1"},
    {"POINT_STR", "Point"},
    {"NUMBER_OF_LINKS_STR", "Number of Links"},
    {"LINK_STR", "Link"},
    {"ZANGLE_STR", "Z-Angle"},
    {"NET_ANGLE_STR", "Net Angle"},
    {"MATCH_STR", "Match"},
    {"NONE_STR", "None"},
    {"RELATIONSHIP_STR", "Relationship"},
    {"SECTION_STR", "Section"},
    {"DISPLACE_STR", "Displace"},
    {"RING_STR", "Ring"},
    {"PRIMARY_STR", "Primary"},
    {"SECONDARY_STR", "Secondary"},
    {"END_SECTION1_STR", "End Section-1"},
    {"END_SECTION2_STR", "End Section-2"},
    {"TO_OBJECT_STR", "To-Object"},
}};

// The pointers begin as null, and Text relies on that to tell whether a label has a text object
// yet.
struct CriterionModule {
  std::array<TklText*, LabelCount> Texts{};
};

// The static is built on the first call, so Text works even if it is reached before Start.
CriterionModule& Module() {
  static CriterionModule module;
  return module;
}

// Before Start and after Stop the pointer is null and the built-in default is returned, so labels
// are never blank for want of a text object.
std::string Text(Label label) {
  const TklText* text = Module().Texts[label];
  return text ? text->GetText() : kLabels[label].Default;
}

// A labelled line: the label, ": ", then the value in the writer's form.
void FloatLine(TklStream& writer, const std::string& head, Label label, double value) {
  // The label is written here and an empty one is passed on below, so the writer only has to add
  // the value to the same line.
  writer.Write(head + Text(label) + ": ");
  writer.WriteLabelledFloat("", false, value);
  writer.NewLine();
}

void PointLine(TklStream& writer, const std::string& head, Label label, const TqmPointRec& point) {
  writer.Write(head + Text(label) + ": ");
  writer.WriteLabelledPoint("", point, false);
  writer.NewLine();
}

void VectorLine(TklStream& writer, const std::string& head, Label label, const TqmVectorRec& vector) {
  writer.Write(head + Text(label) + ": ");
  writer.WriteLabelledVector("", vector, false);
  writer.NewLine();
}

// The value is already text, so the whole line goes out in one call and needs no separate NewLine.
void TextLine(TklStream& writer, const std::string& head, Label label, const std::string& value) {
  writer.WriteLine(head + Text(label) + ": " + value);
}

}  // namespace

// The name stands at the caller's prefix and the length one indent unit deeper, which sets the
// level for the other parts of the report.
void CritereonTyp::WriteNameAndLength(const std::string& prefix, TklStream& writer) const {
  TextLine(writer, prefix, Object, GetName());
  FloatLine(writer, writer.IndentUnit() + prefix, LengthLabel, Length());
}

void CritereonTyp::WriteEndPoints(const std::string& prefix, TklStream& writer) const {
  const std::string head = writer.IndentUnit() + prefix;
  PointLine(writer, head, EndPoint1, StartPointRec());
  PointLine(writer, head, EndPoint2, FinishPointRec());
  // The vector runs from axis point 0 to axis point 1 and is normalised, so it gives a direction
  // and not the distance between them.
  if (AxisPointsDiffer()) VectorLine(writer, head, ObliqueVector, VectorToAxisPoint1().Normalized());
}

// Three levels are used: the node line one unit in, its details two units in, and linked partners
// three units in.
void CritereonTyp::WriteNodes(const std::string& prefix, TklStream& writer) const {
  const std::string unit = writer.IndentUnit();
  const std::string head = unit + prefix;
  const std::string nodeHead = unit + unit + prefix;
  writer.WriteLine(head + Text(NumberOfNodes) + ": " + std::to_string(NodeCount()));
  const Assemblytyp* design = GetOwner();
  // Nodes and links are counted from 1, so both loops include the count itself.
  for (int i = 1; i <= NodeCount(); ++i) {
    const LinkNodetyp& node = *GetNode(i);
    TextLine(writer, head, Node, GetNodeName(node));
    FloatLine(writer, nodeHead, Distance1, DistanceOfNode(node));
    TqmPointRec point{};
    GetNodePoint(node, point);
    PointLine(writer, nodeHead, PointLabel, point);
    writer.WriteLine(nodeHead + Text(NumberOfLinks) + ": " + std::to_string(node.LinkCount()));
    for (int j = 1; j <= node.LinkCount(); ++j) {
      writer.WriteLine(nodeHead + Text(Link) + ": " + std::to_string(j));
      // Links hold the partner's ID, which only the owner design can resolve. Without an owner, or
      // when the ID finds no part, the link number is still written but no partner lines follow.
      const Partyp* partner = design ? design->PartWithID(node.GetLink(j)->GetPartnerID()) : nullptr;
      if (partner) WriteLinkedPartReport(*partner, unit + nodeHead, writer);
    }
  }
}

// Indexes above 0 name a neighbour, and both stay 0 without a criterion design, so the design is
// used only where it exists. For example, 3 and 5 give a ring with parts 3 and 5 as primary and
// secondary; 3 and 0 give part 3 with relationship, section and displacement; 0 and 0 give "None".
void CritereonTyp::WriteMatch(const std::string& prefix, TklStream& writer) const {
  const std::string head = writer.IndentUnit() + prefix;
  const std::string inner = writer.IndentUnit() + head;
  const CritereonSetTyp* design = OwnerSet();
  int first = 0;
  int second = 0;
  if (design) design->GetEndNeighbourIndexes(IndexInOwner(), first, second);
  if (first > 0 && second > 0) {
    TextLine(writer, head, Match, Text(Ring));
    TextLine(writer, inner, Primary, design->GetPartName(first));
    TextLine(writer, inner, Secondary, design->GetPartName(second));
  } else if (first > 0) {
    TextLine(writer, head, Match, design->GetPartName(first));
    TextLine(writer, inner, Relationship, RelationText(*design->GetPart(first)));
    TextLine(writer, inner, Section, SectionChangeText());
    TextLine(writer, inner, Displace, DisplacementText());
  } else {
    TextLine(writer, head, Match, Text(None));
  }
}

// The section writes its own dimension lines through the stream, so their indent is handed over as
// the writer's stored text, two units deep. The const_cast is needed because DrawRepresentation is
// not const.
void CritereonTyp::WriteSection(const std::string& label, const RadiusRectangleSectionPartyp& section,
                                const std::string& prefix, TklStream& writer) const {
  const std::string unit = writer.IndentUnit();
  writer.WriteLine(unit + prefix + label);
  const std::string stored = writer.StoredText();
  writer.SetStoredText(unit + unit + prefix);
  DimensionStreamDatatyp stream(writer);
  // Drawing the section writes its dimensions; the section itself is thrown
  // away afterwards.
  const_cast<RadiusRectangleSectionPartyp&>(section).DrawRepresentation(stream);
  // The caller's stored text is put back; otherwise the deeper indent would stay in the writer
  // after this section.
  writer.SetStoredText(stored);
}

// Angles, match and end sections are left out here; the sectioned report adds them between the
// same shared blocks.
void CritereonTyp::WriteCentreLineReport(const std::string& prefix, TklStream& writer) const {
  WriteNameAndLength(prefix, writer);
  WriteEndPoints(prefix, writer);
  WriteNodes(prefix, writer);
}

void CritereonTyp::WriteSectionedReport(const std::string& prefix, TklStream& writer) const {
  WriteNameAndLength(prefix, writer);
  const std::string head = writer.IndentUnit() + prefix;
  // Angles are held in radians and reported in degrees: a quarter turn of about 1.5708 goes out as
  // 90.
  FloatLine(writer, head, ZAngle, RadiansToDegrees(GetAxisAngle()));
  FloatLine(writer, head, NetAngle, RadiansToDegrees(GetAngleStep()));
  WriteEndPoints(prefix, writer);
  WriteMatch(prefix, writer);
  // The section is a temporary owned by the returned pointer; it lives until the call ends, so
  // WriteSection must not keep the reference.
  WriteSection(Text(EndSection1), *StartSection(), prefix, writer);
  WriteSection(Text(EndSection2), *FinishSection(), prefix, writer);
  WriteNodes(prefix, writer);
}

// WriteNodes calls this for each partner it resolves; both lines share the given prefix.
void CritereonTyp::WriteLinkedPartReport(const Partyp& partner, const std::string& prefix, TklStream& writer) const {
  TextLine(writer, prefix, ToObject, partner.GetName());
  TextLine(writer, prefix, Link, RelationText(partner));
}

// The relation is looked up by the two parts' indexes in the owner design, this part first.
// Without a criterion design kind 0 is named instead.
std::string CritereonTyp::RelationText(const Partyp& other) const {
  const CritereonSetTyp* design = OwnerSet();
  const int kind = design ? design->EndLinkKind(IndexInOwner(), other.IndexInOwner()) : 0;
  return KestEndRelation::KindName(kind);
}

// The code comes from the conduit's match link. A code with no matching choice gives an empty
// string, so the report line then shows the label alone.
std::string CritereonTyp::DisplacementText() const {
  const TklMatchDisplacement* choice = TklMatchChoices::DisplacementOfCode(conduit_->GetMatchLink().Displacement);
  return choice ? choice->GetName() : std::string();
}

// Works like DisplacementText, but looks up the section change code of the same match link.
std::string CritereonTyp::SectionChangeText() const {
  const TklMatchSection* choice = TklMatchChoices::SectionOfCode(conduit_->GetMatchLink().SectionChange);
  return choice ? choice->GetName() : std::string();
}

TklDrawColorPacket* CritereonTyp::CentreLinePacket() { return TklDrawColorPacket::GrayPacket(); }

// Shares the report's "Line" label, so changing that text also changes the names built from this
// word.
std::string CritereonTyp::LineWord() { return Text(Line); }

// Creates one text per table row at the index of its Label; until this has run, Text answers with
// the defaults.
void CritereonTyp::Start() {
  auto& module = Module();
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    module.Texts[i] = CurrentTextClass::CreateText(kLabels[i].Key, kLabels[i].Default);
  }
}

// The text layer frees the texts.
void CritereonTyp::Stop() { Module() = {}; }
