#pragma once
// The context of one drawing pass: the view drawn through, the draw state
// with its colour packet, and the source of the size factor. The entity draw
// packet adds which entities take part (object filter) and what stands in for
// them (entity replacer).

#include "foundation/KelObject.h"

#include <cstdint>
#include <memory>

class TklCADScale;
class TklDrawPacketCADStream;
class TklDrawColorPacket;
class TklEntity;
class TklObjectFilter;
class TklView;

class TklDrawPacket : public TklEventObject {
 public:
  // Nil means the program-wide default packet.
  explicit TklDrawPacket(TklDrawColorPacket* colorPacket = nullptr);

  virtual std::uint8_t DrawState() const { return drawState_; }
  // Stores the state and applies its colours to the view.
  virtual void SetDrawState(std::uint8_t state);
  virtual TklView* View() const { return view_; }
  // The view is not owned; the current state's colours are applied to it.
  virtual void SetView(TklView* view);
  virtual TklCADScale* CADScale() const { return scale_; }
  virtual void SetCADScale(TklCADScale* scale) { scale_ = scale; }
  // The scale's size factor; 1.0 without a scale.
  virtual double SizeFactor() const;
  virtual TklDrawColorPacket* ColorPacket() const { return colorPacket_; }
  // The packet is not owned; the current state's colours are applied.
  virtual void SetColorPacket(TklDrawColorPacket* packet);
  virtual std::uint32_t PenColorOf(std::uint8_t state) const;
  virtual std::uint32_t FillColorOf(std::uint8_t state) const;
  // Nothing without a view.
  virtual void ApplyPenColor(std::uint8_t state);
  virtual void ApplyFillColor(std::uint8_t state);
  virtual void ApplyColors(std::uint8_t state);

 private:
  TklView* view_ = nullptr;
  TklCADScale* scale_ = nullptr;
  std::uint8_t drawState_ = 0;
  TklDrawColorPacket* colorPacket_;
};

// What the hidden-line machinery of the view panels puts in place of an
// entity; the base keeps the entity.
class TklEntityReplacer : public TklEventObject {
 public:
  virtual TklEntity* ReplaceEntity(TklEntity* entity) { return entity; }
};

class TklEntityDrawPacket : public TklDrawPacket {
 public:
  // With its own draw-packet stream.
  explicit TklEntityDrawPacket(TklDrawColorPacket* colorPacket = nullptr);
  ~TklEntityDrawPacket() override;
  // A packet drawing everything black, for dimensions.
  static std::unique_ptr<TklEntityDrawPacket> CreateForDimensions();

  // Neither is owned; the view panels set and restore them around a pass.
  TklObjectFilter* Filter() const { return filter_; }
  void SetFilter(TklObjectFilter* filter) { filter_ = filter; }
  TklEntityReplacer* Replacer() const { return replacer_; }
  void SetReplacer(TklEntityReplacer* replacer) { replacer_ = replacer; }

  // True without a filter.
  virtual bool Accepts(TklObject* object) const;
  virtual TklEntity* ReplaceEntity(TklEntity* entity) const;
  // The stream with which the view panels paint through this packet.
  TklDrawPacketCADStream& Stream() const { return *stream_; }

 private:
  TklObjectFilter* filter_ = nullptr;
  TklEntityReplacer* replacer_ = nullptr;
  std::unique_ptr<TklDrawPacketCADStream> stream_;
};

// Implemented by the stream that paints through a draw packet, so that an
// entity drawn into it (a colour-packet wrapper) can reach the packet.
class TklDrawPacketHolder {
 public:
  virtual TklDrawPacket* HeldDrawPacket() const = 0;

 protected:
  ~TklDrawPacketHolder() = default;
};
