#pragma once
// What the DXF reader keeps of a drawing: its layers and its line and
// circle entities, in file order.

#include "foundation/KelArc.h"
#include "foundation/KelLine.h"
#include "foundation/KelRootObject.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TklCADStream;
class TklCTLLine;
class TklENTCircleEntity;
class TklENTLineEntity;

class TklENTLayer : public TklObject {
 public:
  explicit TklENTLayer(std::string name) : name_(std::move(name)) {}
  // Exactly as the layer group's value was read.
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

class TklENTEntity : public TklObject {
 public:
  explicit TklENTEntity(TklENTLayer* layer) : layer_(layer) {}

  TklENTLayer* Layer() const { return layer_; }
  // The centre line made from this entity; none until the graph is built.
  TklCTLLine* CentreLine() const { return centreLine_; }
  void SetCentreLine(TklCTLLine* line) { centreLine_ = line; }
  virtual void Draw(TklCADStream& stream);
  // The entity as a line or as a circle; none when it is not one. A walk
  // of a large drawing's entities asks this of every one.
  virtual TklENTLineEntity* AsLine() { return nullptr; }
  virtual TklENTCircleEntity* AsCircle() { return nullptr; }

 private:
  TklENTLayer* layer_;
  TklCTLLine* centreLine_ = nullptr;
};

class TklENTLineEntity : public TklENTEntity {
 public:
  TklENTLineEntity(const TqmLineRec& line, TklENTLayer* layer) : TklENTEntity(layer), line_(line) {}

  const TqmLineRec& Line() const { return line_; }
  // The line from its start to its end.
  void Draw(TklCADStream& stream) override;
  TklENTLineEntity* AsLine() override { return this; }

 private:
  TqmLineRec line_;
};

class TklENTCircleEntity : public TklENTEntity {
 public:
  TklENTCircleEntity(const TqmCircleRec& circle, TklENTLayer* layer) : TklENTEntity(layer), circle_(circle) {}

  // Local Z of the placement is the circle's axis.
  const TqmCircleRec& Circle() const { return circle_; }
  TklENTCircleEntity* AsCircle() override { return this; }

 private:
  TqmCircleRec circle_;
};

class TklENTDataSource {
 public:
  TklENTDataSource() = default;
  TklENTDataSource(const TklENTDataSource&) = delete;
  TklENTDataSource& operator=(const TklENTDataSource&) = delete;
  virtual ~TklENTDataSource() = default;

  virtual void FreeEntities();
  // Every entity forgets its centre line.
  virtual void ResetEntityLinks();
  virtual TklENTEntity* AddEntity(std::unique_ptr<TklENTEntity> entity);
  virtual TklENTEntity* Entity(int index) const;
  virtual int EntityCount() const;
  virtual TklENTLayer* AddLayer(std::unique_ptr<TklENTLayer> layer);
  virtual int LayerCount() const;
  virtual TklENTLayer* Layer(int index) const;
  // Names compare exactly: letter case and blanks count.
  virtual TklENTLayer* FindLayer(const std::string& name) const;
  // The layer of that name, added when there is none yet.
  virtual TklENTLayer* LayerNamed(const std::string& name);
  virtual void DrawEntities(TklCADStream& stream);

 private:
  std::vector<std::unique_ptr<TklENTEntity>> entities_;
  std::vector<std::unique_ptr<TklENTLayer>> layers_;
  std::unordered_map<std::string, TklENTLayer*> layersByName_;
};
