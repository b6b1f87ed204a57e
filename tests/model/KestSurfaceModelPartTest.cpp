/*
 * Checks how a part hands out its surface model: a plain part has none, a box part gives the one
 * it built, and a transformed part passes on that of its source.
 */
#include "drawing/KelFacePolygon.h"
#include "drawing/KelSurfaceModel.h"
#include "model/KestPart.h"
#include "model/KestTransformedPart.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A part whose solid is a box extruded from its outline.
class BoxPart : public Partyp {
 public:
  BoxPart() {
    TklFacePolygon outline;
    outline.AddRadiusVertexXYZ(0, 0, 0, 0);
    outline.AddRadiusVertexXYZ(4, 0, 0, 0);
    outline.AddRadiusVertexXYZ(4, 3, 0, 0);
    outline.AddRadiusVertexXYZ(0, 3, 0, 0);
    model_ = outline.Extrude(ZAxisVector, 2);
  }
  TklSurfaceModel* GetSurfaceModel() override { return model_.get(); }

 private:
  std::unique_ptr<TklSurfaceModel> model_;
};

}  // namespace

TEST(SurfaceModelPart, APartAnswersItsSurfaceModel) {
  Partyp plain;
  EXPECT_EQ(plain.GetSurfaceModel(), nullptr);

  BoxPart box;
  Partyp& part = box;
  TklSurfaceModel* model = part.GetSurfaceModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->FaceCount(), 6);
  EXPECT_TRUE(model->IsClosed());

  // The true makes box a referenced source, as an object on the stack must be: placed may not
  // delete it. The very same pointer comes back, not a copy.
  TransformedPartyp placed(&box, true, IdentityMatrix);
  EXPECT_EQ(placed.GetSurfaceModel(), model);
}
