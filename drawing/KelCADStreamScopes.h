#pragma once
// Brackets of a geometry sink that close themselves: a producer opens a
// layer or a sequence for a block and the stream sees it closed however the
// block ends, also when drawing fails.

#include <string_view>

class TklCADStream;
class TklLayer;

// Opens the program-wide layer of the name; nothing is opened when there is
// no such layer (or no layer manager), and then nothing is closed.
class TklLayerScope {
 public:
  TklLayerScope(TklCADStream& stream, std::string_view name);
  ~TklLayerScope();
  TklLayerScope(const TklLayerScope&) = delete;
  TklLayerScope& operator=(const TklLayerScope&) = delete;

 private:
  TklCADStream& stream_;
  TklLayer* layer_;
};

class TklSequenceScope {
 public:
  explicit TklSequenceScope(TklCADStream& stream);
  ~TklSequenceScope();
  TklSequenceScope(const TklSequenceScope&) = delete;
  TklSequenceScope& operator=(const TklSequenceScope&) = delete;

 private:
  TklCADStream& stream_;
};
