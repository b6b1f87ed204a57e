/*
 * Turns cursor ids into Qt cursors. Cursor looks among the registered ones first and falls back on
 * the fixed table in Shape, so registering an id that the table knows overrides its shape until
 * Forget removes it.
 */
#include "platform/KelPlatformCursors.h"

#include <array>
#include <map>
#include <utility>

Qt::CursorShape TklPlatformCursors::Shape(int id) {
  static constexpr std::array<std::pair<int, Qt::CursorShape>, 20> kShapes{{
      {CursorDefault, Qt::ArrowCursor},     {CursorNone, Qt::BlankCursor},
      {CursorArrow, Qt::ArrowCursor},       {CursorCross, Qt::CrossCursor},
      {CursorIBeam, Qt::IBeamCursor},       {CursorSizeNESW, Qt::SizeBDiagCursor},
      {CursorSizeNS, Qt::SizeVerCursor},    {CursorSizeNWSE, Qt::SizeFDiagCursor},
      {CursorSizeWE, Qt::SizeHorCursor},    {CursorUpArrow, Qt::UpArrowCursor},
      {CursorHourGlass, Qt::WaitCursor},    {CursorDrag, Qt::DragCopyCursor},
      {CursorNoDrop, Qt::ForbiddenCursor},  {CursorHSplit, Qt::SplitHCursor},
      {CursorVSplit, Qt::SplitVCursor},     {CursorNo, Qt::ForbiddenCursor},
      {CursorAppStart, Qt::BusyCursor},     {CursorHelp, Qt::WhatsThisCursor},
      {CursorHandPoint, Qt::PointingHandCursor}, {CursorSizeAll, Qt::SizeAllCursor},
  }};
  for (const auto& [cursor, shape] : kShapes)
    if (cursor == id) return shape;
  // Ids in the gaps of the numbering, such as -5 or -16, end here.
  return Qt::ArrowCursor;
}

namespace {

std::map<int, QCursor>& DrawnCursors() {
  // Made on first use, so a module may register a cursor however early it starts.
  static std::map<int, QCursor> cursors;
  return cursors;
}

}  // namespace

// A second registration of an id replaces the first; widgets given the earlier cursor keep their
// copy.
void TklPlatformCursors::Register(int id, const QCursor& cursor) { DrawnCursors()[id] = cursor; }

void TklPlatformCursors::Forget(int id) { DrawnCursors().erase(id); }

bool TklPlatformCursors::IsRegistered(int id) { return DrawnCursors().contains(id); }

QCursor TklPlatformCursors::Cursor(int id) {
  const auto found = DrawnCursors().find(id);
  return found != DrawnCursors().end() ? found->second : QCursor(Shape(id));
}
