/*
 * Checks how a design manager shares its cursor plane with a view, takes its view transform from
 * the CAD system, and counts its own references to an object. The plane travels both ways over an
 * attribute binding: a change in the manager arrives in the view's setter, and a value set on the
 * view's attribute arrives in the manager. The transform needs a CAD system that supplies a view;
 * until then it is the identity.
 */
#include "RecordingCADSystem.h"
#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelView.h"
#include "foundation/KelMatrix.h"
#include "model/KestAssembly.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace {

// The cursor plane of a view, exposed as an attribute as the view exposes it.
class ViewCursorPlane : public TklAttributeObject {
 public:
  ViewCursorPlane() {
    attribute = AddAttribute(this, typeid(TklCursorPlane), TklAttributeGetter(this, TKL_OPERATION(ViewCursorPlane, Get)),
                             TklAttributeSetter(this, TKL_OPERATION(ViewCursorPlane, Set)));
  }
  TklObject* Get() { return &plane; }
  void Set(TklObject* value) {
    // Copies the plane, so the caller's object need not outlive the call. The value must be a
    // non-null TklCursorPlane, as the cast result is dereferenced unchecked.
    plane = *dynamic_cast<TklCursorPlane*>(value);
    ++sets;
  }
  TklCursorPlane plane;
  TklAttributeSpec* attribute = nullptr;
  int sets = 0;
};

TEST(DesignManagerView, ACursorPlaneBoundToAViewsKeepsBothInStep) {
  auto manager = TklDesignManager::CreateFor(nullptr);
  ViewCursorPlane view;
  manager->CursorPlaneAttribute()->Bind(view.attribute, TklAttributeToAttributeConnection::kTwoWay);
  manager->SetCursorPlaneIndex(2);
  EXPECT_EQ(view.plane, (TklCursorPlane{TklCursorPlane::kYZ, 0.0}));
  manager->SetCursorPlane({TklCursorPlane::kXZ, -4.25});
  EXPECT_EQ(view.plane, (TklCursorPlane{TklCursorPlane::kXZ, -4.25}));
  // Two changes in the manager gave two calls, so Bind itself did not push a value into the view.
  EXPECT_EQ(view.sets, 2);
  // The view's change comes back whole, kind and value together, once.
  TklCursorPlane typed(TklCursorPlane::kXY, 7.5);
  view.attribute->SetValue(&typed);
  EXPECT_EQ(manager->GetCursorPlane(), typed);
  EXPECT_EQ(manager->CursorPlaneIndex(), 0);
  // One more call, not two: the manager's update is not echoed back into the view's setter.
  EXPECT_EQ(view.sets, 3);
  // Unbound, the view hears no more.
  manager->CursorPlaneAttribute()->Unbind(view.attribute);
  manager->SetCursorPlaneIndex(1);
  EXPECT_EQ(view.plane.PlaneKind, TklCursorPlane::kXY);
}

// A view turned a quarter about Z.
class TurnedView : public TklView {
 public:
  void GetViewMatrix(TqmMatrixRec& matrix) const override { matrix.MakeRotationZ(std::numbers::pi / 2); }
};

TEST(DesignManagerView, TheViewTransformIsTheViewsRotationElseTheIdentity) {
  auto manager = TklDesignManager::CreateFor(nullptr);
  TqmMatrixRec matrix;
  // Starting from a translation proves that the call itself writes the identity when it finds no
  // view.
  matrix.MakeTranslationXYZ(1, 2, 3);
  EXPECT_EQ(manager->GetViewTransform(matrix), nullptr);
  EXPECT_EQ(manager->GetCADView(), nullptr);
  EXPECT_EQ(matrix.M, IdentityMatrix.M);
  EXPECT_TRUE(manager->DesignClass() == typeid(Assemblytyp));
  RecordingCADSystem cad;
  manager->SetCADSystem(&cad);
  matrix.MakeTranslationXYZ(1, 2, 3);
  EXPECT_EQ(manager->GetViewTransform(matrix), nullptr);
  EXPECT_EQ(matrix.M, IdentityMatrix.M);
  TurnedView view;
  cad.view = &view;
  EXPECT_EQ(manager->GetCADView(), &view);
  EXPECT_EQ(manager->GetViewTransform(matrix), &view);
  TqmMatrixRec turned;
  turned.MakeRotationZ(std::numbers::pi / 2);
  EXPECT_EQ(matrix.M, turned.M);
}

TEST(DesignManagerView, TheComparisonCountsTheManagersReferencesToTheObject) {
  auto manager = TklDesignManager::CreateFor(nullptr);
  TklAction action;
  TklEventObject other;
  EXPECT_EQ(manager->CompareTo(nullptr), -1);
  EXPECT_EQ(manager->CompareTo(&action), 0);
  manager->SetCommandAction(&action);
  EXPECT_EQ(manager->CompareTo(&action), 1);
  manager->SetDialogForm(&action);
  manager->SetSecondObject(&other);
  EXPECT_EQ(manager->CompareTo(&action), 2);
  EXPECT_EQ(manager->CompareTo(&other), 1);
  // The manager is declared first and so outlives both objects; clearing the references keeps it
  // from holding pointers to destroyed ones.
  manager->SetCommandAction(nullptr);
  manager->SetDialogForm(nullptr);
  manager->SetSecondObject(nullptr);
}

}  // namespace
