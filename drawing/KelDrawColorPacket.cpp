/*
 * Turns a draw state into a pen and a fill colour through two tables, and holds the packets shared
 * by the whole program. The shared accessors answer null until CreateGlobalPackets has run and
 * again after FreeGlobalPackets.
 */
#include "drawing/KelDrawColorPacket.h"

namespace {

struct GlobalPackets {
  std::unique_ptr<TklDrawColorPacket> Default;
  std::unique_ptr<TklDrawColorPacket> Gray;
  std::unique_ptr<TklDrawColorPacket> Black;
};

GlobalPackets& Globals() {
  static GlobalPackets packets;
  return packets;
}

// Indexed by draw state, like the fill table below; the two differ only in states 1 and 2, where
// the pen is red and lime and the fill 0x000000.
constexpr std::array<TklColor, TklDrawColorPacket::StateCount> kDefaultPen{
    ColorBlack,  ColorRed,   ColorLime,   ColorWhite, ColorAqua,
    ColorYellow, ColorWhite, ColorYellow, ColorWhite, ColorBlue};
constexpr std::array<TklColor, TklDrawColorPacket::StateCount> kDefaultFill{
    ColorBlack, 0x000000, 0x000000, ColorWhite, ColorAqua, ColorYellow, ColorWhite, ColorYellow, ColorWhite, ColorBlue};

}  // namespace

// A virtual call inside a constructor reaches this class's own version, not an override in a
// derived class.
TklDrawColorPacket::TklDrawColorPacket() { SetDefaultColors(); }

std::unique_ptr<TklDrawColorPacket> TklDrawColorPacket::CreateUniform() {
  auto packet = std::make_unique<TklDrawColorPacket>();
  packet->SetUniformColor();
  return packet;
}

void TklDrawColorPacket::SetDefaultColors() {
  pen_ = kDefaultPen;
  fill_ = kDefaultFill;
}

void TklDrawColorPacket::SetUniformColor() {
  pen_.fill(ColorBlack);
  fill_.fill(ColorBlack);
}

void TklDrawColorPacket::SetColors(int state, TklColor color) {
  SetPenColor(state, color);
  SetFillColor(state, color);
}

void TklDrawColorPacket::SetPenColor(int state, TklColor color) {
  if (ValidState(state)) pen_[state] = color;
}

TklColor TklDrawColorPacket::PenColor(int state) const { return ValidState(state) ? pen_[state] : ColorBlack; }

void TklDrawColorPacket::SetFillColor(int state, TklColor color) {
  if (ValidState(state)) fill_[state] = color;
}

TklColor TklDrawColorPacket::FillColor(int state) const { return ValidState(state) ? fill_[state] : ColorBlack; }

TklDrawColorPacket* TklDrawColorPacket::DefaultPacket() { return Globals().Default.get(); }

TklDrawColorPacket* TklDrawColorPacket::GrayPacket() { return Globals().Gray.get(); }

TklDrawColorPacket* TklDrawColorPacket::BlackPacket() { return Globals().Black.get(); }

void TklDrawColorPacket::CreateGlobalPackets() {
  auto& globals = Globals();
  // Running this again frees the former packets, so pointers obtained earlier must not be used
  // afterwards.
  globals.Default = std::make_unique<TklDrawColorPacket>();
  globals.Gray = std::make_unique<TklDrawColorPacket>();
  // SetColors writes both tables, so state 1 loses its red pen as well as its 0x000000 fill.
  globals.Gray->SetColors(1, ColorGray);
  globals.Gray->SetColors(3, ColorWhite);
  globals.Black = CreateUniform();
}

// Assigning an empty holder frees all three; draw packets keep raw pointers to them and must not
// look up colours after this.
void TklDrawColorPacket::FreeGlobalPackets() { Globals() = {}; }
