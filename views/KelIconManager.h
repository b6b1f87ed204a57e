#pragma once
// View icons: a small drawing at the user origin that keeps its size on the
// screen. An icon draws its lines, grips and pick entities through the icon
// matrix (the user coordinates); the manager records the three into entity
// groups once, scaled about the icon origin by its CAD scale's size factor,
// and serves them to drawing and picking until something resets them.

#include "drawing/KelCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelEntitySource.h"
#include "drawing/KelExtentsBox.h"
#include "drawing/KelGripEntity.h"
#include "drawing/KelSelectEntityPacket.h"
#include "drawing/KelTransform.h"

#include <map>
#include <memory>

class TklBooleanGlobalVariable;
class TklCADScale;
class TklDrawPacket;
class TklCADSystem;

// Records a grip's code in its owner reference.
class TklIconGripCode : public TklEventObject {
 public:
  explicit TklIconGripCode(int code) : Code(code) {}
  int Code;
};

class TklCADIcon : public TklEventObject {
 public:
  ~TklCADIcon() override;

  // The icon settings "Show_View_Icon" and "3D XYZ Icon", made at start-up.
  static void RegisterSettings();
  static void ForgetSettings();
  static bool ShowViewIcon();
  static TklBooleanGlobalVariable* ShowViewIconSetting();

  virtual bool IsPickable() const { return true; }
  virtual void DrawIcon(TklCADStream& stream, const TqmMatrixRec& matrix) { (void)stream, (void)matrix; }
  virtual void AddGripEntities(TklCADStream& stream, const TqmMatrixRec& matrix) { (void)stream, (void)matrix; }
  virtual void AddPickEntities(TklCADStream& stream, const TqmMatrixRec& matrix) { (void)stream, (void)matrix; }
  static void StreamMoveTo(const TqmPointRec& p, TklCADStream& stream, const TqmMatrixRec& matrix);
  static void StreamLineTo(const TqmPointRec& p, TklCADStream& stream, const TqmMatrixRec& matrix);
  static void StreamLine(const TqmPointRec& a, const TqmPointRec& b, const TqmMatrixRec& matrix, TklCADStream& stream);
  // Transforms the grip, hears its hit signal and keeps its code; the icon
  // owns the code record.
  virtual void AttachGrip(TklEntity* grip, const TqmMatrixRec& matrix, int code);
  // A grip was hit: its code applied, then SignalGripMoved (icon, grip).
  void OnGripMoved(TklEventObject* sender, TklSIGArgs* args);
  virtual void ApplyGripMove(TklEntity* grip, int code) { (void)grip, (void)code; }
  void DrawIfShown(TklCADStream& stream, const TqmMatrixRec& matrix);
  void AddGripsIfShown(TklCADStream& stream, const TqmMatrixRec& matrix);
  void AddPickEntitiesIfShown(TklCADStream& stream, const TqmMatrixRec& matrix);
  void AddExtents(TqmExtentsBoxRec& box, const TqmMatrixRec& matrix);
  // The code recorded with the grip; -1 for a grip of no icon.
  static int GripCode(const TklEntity* grip);
  virtual void SignalGripMoved(TklSIGArgs* callerArgs = nullptr);
  void SignalChanged(TklSIGArgs* callerArgs = nullptr) override;

 private:
  // One code record per code, shared by every recording of the grip.
  std::map<int, std::unique_ptr<TklIconGripCode>> codes_;
};

// A polygon grip over origin, X point and plane point whose frame is the
// frame through the three (transformed) points.
class TklCoordsGripEntity : public TklPolygonGripEntity {
 public:
  TklCoordsGripEntity();
  TklCoordsGripEntity(const TqmPointRec& origin, const TqmPointRec& xPoint, const TqmPointRec& planePoint);
  ARCLUME_ENTITY_CLASS(TklCoordsGripEntity)
  bool HasTransform() const override { return true; }
  TqmMatrixRec GetTransform() const override;
  static bool IsCoordinateGrip(const TklEntity* grip) { return dynamic_cast<const TklCoordsGripEntity*>(grip); }
};

// The XYZ axis triad.
class TklProngsIcon : public TklCADIcon {
 public:
  struct GeometryRec {
    double S, W, A, B, Z, L, C, D;
  };
  static GeometryRec Geometry();
  void DrawIcon(TklCADStream& stream, const TqmMatrixRec& matrix) override;
  void AddGripEntities(TklCADStream& stream, const TqmMatrixRec& matrix) override;
  void AddPickEntities(TklCADStream& stream, const TqmMatrixRec& matrix) override {
    AddGripEntities(stream, matrix);
  }
};

class TklCADIconManager : public TklEventObject {
 public:
  // The transform gives the icon matrix; the manager owns it.
  explicit TklCADIconManager(std::unique_ptr<TqtTransform> transform);
  ~TklCADIconManager() override;

  TklCADIcon* GetIcon() const { return icon_.get(); }
  // The manager owns the icon; nil removes the icon.
  virtual void SetIcon(TklCADIcon* icon);
  virtual bool IsIconPickable() const { return !icon_ || icon_->IsPickable(); }
  TklCADScale* GetCADScale() const { return scale_; }
  // Not owned.
  virtual void SetCADScale(TklCADScale* scale);
  virtual double IconScale() const;
  TklEntities* GetDrawing();
  TklEntities* GetGrips();
  TklEntities* GetPickEntities();
  bool GripsShown() const { return gripsShown_; }
  virtual void SetGripsShown(bool shown);
  TklEntity* CurrentGrip() const { return currentGrip_; }
  virtual void SetCurrentGrip(TklEntity* grip);
  bool CurrentGripIsCoords() const { return TklCoordsGripEntity::IsCoordinateGrip(currentGrip_); }
  TqmMatrixRec CurrentGripFrame() const;
  TqtTransform* GetTransform() const { return transform_.get(); }
  TqmMatrixRec GetIconMatrix() const;
  TqmPointRec GetIconOrigin() const;
  virtual void ResetIcons();
  virtual void IconHook() {}
  void RefreshIcons() { Changed(); }
  virtual void RecordIcons();
  void AddIconExtents(TqmExtentsBoxRec& box);
  bool IsRecorded() const { return drawing_ != nullptr; }
  void Changed() override;

  void SignalGripsShownChanged(TklSIGArgs* callerArgs = nullptr);
  void SignalIconChanged(TklSIGArgs* callerArgs = nullptr);
  void IconChanged(TklEventObject* sender, TklSIGArgs* args);
  void ScaleChanged(TklEventObject* sender, TklSIGArgs* args);
  void ScaleMatrixChanged(TklEventObject* sender, TklSIGArgs* args);
  void GripMoved(TklEventObject* sender, TklSIGArgs* args);
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  void ConnectScale(bool connect);
  void ConnectIcon(bool connect);

  std::unique_ptr<TklCADIcon> icon_;
  TklCADScale* scale_ = nullptr;
  TklOwnedEntity<TklEntities> drawing_;
  TklOwnedEntity<TklEntities> grips_;
  TklOwnedEntity<TklEntities> pick_;
  bool gripsShown_ = false;
  TklEntity* currentGrip_ = nullptr;
  std::unique_ptr<TqtTransform> transform_;
};

// Kind 0 the recorded drawing, 1 the grips, 2 the pick entities.
class TklCADIconManagerEntitiesSource : public TklEntitySource {
 public:
  TklCADIconManagerEntitiesSource(TklCADIconManager* manager, int kind) : manager_(manager), kind_(kind) {}
  TklEntities* Entities() override;

 private:
  TklCADIconManager* manager_;
  int kind_;
};

// Picks in the icon's drawing without firing the hit's signal.
class TklSelectCADIconEntityPacket : public TklSelectEntityPacket {
 public:
  explicit TklSelectCADIconEntityPacket(TklCADIconManager* manager) : manager_(manager) {}
  TklEntity* Execute() override;
  bool IsPickUnit(const TklEntity* entity) const override { return entity && !entity->IsGroup(); }
  TklCADIconManager* Manager() const { return manager_; }

 private:
  TklCADIconManager* manager_;
};
