/*
 * Gives command tests a recording test double for the CAD side and small designs to run against.
 * The recorder logs a word for each notifying call and keeps the latest argument, so a test can
 * check both the order of calls and the state they left. The line part and its design can be
 * built, drawn and read back, and the byte helper shows whether a command changed the design.
 */
#pragma once
// A CAD system that records what a design manager hands it, in order.

#include "commands/KelCADSystemInterface.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelView.h"
#include "model/KelMemoryClipboard.h"
#include "model/KestAssembly.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RecordingCADSystem : public TklCADSystemInterface {
 public:
  void SetEntities(TklEntities* entities) override {
    Log("entities");
    entities_ = entities;
  }
  TklEntities* GetEntities() const override { return entities_; }
  // The comma logs first and stores second. The pointer is kept as given and is not owned here, as
  // in the setters below.
  void SetDisplayedEntities(TklEntities* entities) override { Log("displayed"), displayed = entities; }
  void SetSelectableEntities(TklEntities* entities) override { Log("selectable"), selectable = entities; }
  void SetExtraEntities(TklEntities* entities) override { Log("extra"), extra = entities; }
  void SetSelectedEntities(TklEntities* entities) override { Log("selected"), selected = entities; }
  void SetCommandAction(TklAction* action) override { Log("action"), commandAction = action; }
  void SetSecondObject(TklEventObject* object) override { Log("second"), secondObject = object; }
  void SetFirstDisplayFlag(int flag) override { Log("flag1"), firstFlag = flag; }
  void SetSecondDisplayFlag(int flag) override { Log("flag2"), secondFlag = flag; }
  TklView* GetView() const override { return view; }
  void Redraw() override { Log("redraw"); }
  void PaintAll() override { Log("paint"); }
  void PaintEntities(TklObjectFilter* filter) override {
    Log("paint filtered");
    paintFilter = filter;
  }

  void Log(const std::string& call) { calls.push_back(call); }

  std::vector<std::string> calls;
  TklEntities* displayed = nullptr;
  TklEntities* selectable = nullptr;
  TklEntities* extra = nullptr;
  TklEntities* selected = nullptr;
  TklAction* commandAction = nullptr;
  TklEventObject* secondObject = nullptr;
  // Minus one differs from the 0 that a pick sets, so it shows that no flag has arrived yet.
  int firstFlag = -1;
  int secondFlag = -1;
  TklView* view = nullptr;
  TklObjectFilter* paintFilter = nullptr;

 private:
  TklEntities* entities_ = nullptr;
};

// A part drawn as one line from its origin along X.
class DisplayLinePart : public Partyp {
 public:
  explicit DisplayLinePart(double origin = 0.0) : origin_(origin) {}
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<DisplayLinePart>(); }
  // With failWrite set, the call returns true at once and the base class writes nothing.
  bool WriteToFile(VersionFiletyp& file) const override { return failWrite || Partyp::WriteToFile(file); }
  bool failWrite = false;
  void DrawRepresentation(TklCADStream& stream) override {
    stream.DrawLine(TqmPointRec().Make(origin_, 0, 0), TqmPointRec().Make(origin_ + 1, 0, 0));
  }

 private:
  double origin_;
};

// A design that reads its parts back as line parts.
class LineDesign : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<LineDesign>(); }
  std::unique_ptr<Partyp> CreatePart() const override { return std::make_unique<DisplayLinePart>(); }
};

inline Partyp* AddLinePart(Assemblytyp& design, double origin) {
  auto part = std::make_unique<DisplayLinePart>(origin);
  // Take the address before the move, since part is null afterwards. The design then owns the
  // part, so the pointer lasts only as long as the design keeps it.
  Partyp* added = part.get();
  design.AddPart(std::move(part));
  return added;
}

// The bytes of the design's snapshot, to tell whether anything changed.
inline std::vector<std::uint8_t> DesignSnapshotBytes(const Assemblytyp& design) {
  TklMemoryClipboard clipboard(1000);
  TklView view;
  EXPECT_TRUE(design.WriteSnapshot(clipboard, view).Ok());
  std::vector<std::uint8_t> bytes;
  // Clipboard positions count from 1, so the loop includes Size(); an empty clipboard gives no
  // bytes.
  for (std::size_t i = 1; i <= clipboard.Size(); ++i) bytes.push_back(clipboard.ByteAt(i));
  return bytes;
}
