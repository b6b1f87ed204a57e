// The pattern exports of an unfolded mitre elbow, made as a user makes them
// in the pattern window (DXF file, X-Y text file, export to CAD), are
// measured against the closed form of the mitre cut: the generators written
// lie the global net angle apart while "Use Global Net Angle" is on (the
// part's own step while it is off), every vertex of the cut lies on the
// true cut, and the chords stray from it by the sagitta of that step.

#include "DuctTestSupport.h"
#include "SelectedApplication.h"
#include "common/EzdxfReadBack.h"
#include "common/ModuleEnvironment.h"
#include "duct/KelDuctToolBarFrame.h"
#include "engine/KestDuct.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelStream.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "ui/KelStartupOptionsForm.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPagedCADPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kMitreRadius = 100;  // D 200

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A setting of the given type, by name, for the length of a test.
template <typename Setting, typename Value>
struct NetAngleSettingScope {
  NetAngleSettingScope(const char* name, Value value)
      : setting(dynamic_cast<Setting*>(TklGlobalVariableManager::Current()->FindByName(name))),
        kept(setting->Value()) {
    setting->SetValue(value);
  }
  ~NetAngleSettingScope() { setting->SetValue(kept); }
  void Set(Value value) { setting->SetValue(value); }
  Setting* setting;
  Value kept;
};

// Sets TEMP, where the export to CAD writes its drawing, for one test.
struct NetAngleTempFolder {
  explicit NetAngleTempFolder(const std::filesystem::path& path) : had(std::getenv("TEMP") != nullptr) {
    if (had) old = std::getenv("TEMP");
    setenv("TEMP", path.c_str(), 1);
  }
  ~NetAngleTempFolder() {
    if (had) setenv("TEMP", old.c_str(), 1);
    else unsetenv("TEMP");
  }
  bool had;
  std::string old;
};

struct FlatPoint {
  double X, Y;
};
using FlatOutline = std::vector<FlatPoint>;

// What one developed piece of the mitre elbow shows of its cut.
struct MitreCutMeasure {
  bool Found = false;
  double LargestStep = 0;   // degrees between neighbouring generators, the largest
  double SmallestStep = 0;  // and the smallest
  double Amplitude = 0;     // of the sinusoid the cut's vertices lie on
  double Residual = 0;      // the vertices' largest distance from it
  double ChordError = 0;    // the chords' largest distance from it
};

// Solves the 3 x 3 system by Cramer's rule.
bool SolveThree(const double m[3][3], const double r[3], double x[3]) {
  const auto det = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(m);
  if (std::abs(d) < 1e-30) return false;
  for (int k = 0; k < 3; ++k) {
    double c[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) c[i][j] = j == k ? r[i] : m[i][j];
    x[k] = det(c) / d;
  }
  return true;
}

// A cylinder of radius R cut by a plane at 45 degrees to its axis develops
// into a rectangle with one side replaced by the curve
//   l(g) = C - a cos(g / R) - b sin(g / R),  with a^2 + b^2 = R^2,
// g running round the girth (2 pi R long) and l along the axis. The piece's
// other end is straight. The straight end is the one not on the curve.
MitreCutMeasure MeasureMitreCut(const FlatOutline& outline, double radius) {
  MitreCutMeasure measure;
  if (outline.size() < 8) return measure;
  double lowX = outline[0].X, highX = lowX, lowY = outline[0].Y, highY = lowY;
  for (const FlatPoint& p : outline) {
    lowX = std::min(lowX, p.X), highX = std::max(highX, p.X);
    lowY = std::min(lowY, p.Y), highY = std::max(highY, p.Y);
  }
  const double girth = 2 * std::numbers::pi * radius;
  const bool girthAlongX = std::abs((highX - lowX) - girth) < std::abs((highY - lowY) - girth);
  std::vector<FlatPoint> gl;  // (girth, length) of every vertex
  for (const FlatPoint& p : outline) gl.push_back(girthAlongX ? FlatPoint{p.X, p.Y} : FlatPoint{p.Y, p.X});
  const double lowL = girthAlongX ? lowY : lowX, highL = girthAlongX ? highY : highX;

  for (double end : {lowL, highL}) {
    std::vector<FlatPoint> cut;
    for (const FlatPoint& p : gl)
      if (std::abs(p.Y - end) > 1e-3) cut.push_back(p);
    std::sort(cut.begin(), cut.end(), [](const FlatPoint& a, const FlatPoint& b) { return a.X < b.X; });
    // The seam's two ends come twice: one vertex per place round the girth.
    cut.erase(std::unique(cut.begin(), cut.end(),
                          [](const FlatPoint& a, const FlatPoint& b) { return std::abs(a.X - b.X) < 1e-6; }),
              cut.end());
    if (cut.size() < 4) continue;
    // Least squares for C, a, b.
    double m[3][3] = {}, r[3] = {};
    for (const FlatPoint& p : cut) {
      const double f[3] = {1, -std::cos(p.X / radius), -std::sin(p.X / radius)};
      for (int i = 0; i < 3; ++i) {
        r[i] += f[i] * p.Y;
        for (int j = 0; j < 3; ++j) m[i][j] += f[i] * f[j];
      }
    }
    double c[3];
    if (!SolveThree(m, r, c)) continue;
    const auto curve = [&c, radius](double g) {
      return c[0] - c[1] * std::cos(g / radius) - c[2] * std::sin(g / radius);
    };
    double residual = 0;
    for (const FlatPoint& p : cut) residual = std::max(residual, std::abs(p.Y - curve(p.X)));
    if (measure.Found && residual >= measure.Residual) continue;
    measure.Found = true;
    measure.Residual = residual;
    measure.Amplitude = std::hypot(c[1], c[2]);
    measure.LargestStep = 0;
    measure.SmallestStep = 360;
    measure.ChordError = 0;
    for (std::size_t k = 0; k + 1 < cut.size(); ++k) {
      const FlatPoint a = cut[k], b = cut[k + 1];
      const double step = (b.X - a.X) / radius * 180 / std::numbers::pi;
      measure.LargestStep = std::max(measure.LargestStep, step);
      measure.SmallestStep = std::min(measure.SmallestStep, step);
      const double length = std::hypot(b.X - a.X, b.Y - a.Y);
      for (int s = 1; s < 400; ++s) {
        const double g = a.X + (b.X - a.X) * s / 400.0;
        const double l = curve(g);
        const double away = std::abs((b.X - a.X) * (l - a.Y) - (b.Y - a.Y) * (g - a.X)) / length;
        measure.ChordError = std::max(measure.ChordError, away);
      }
    }
  }
  return measure;
}

std::vector<FlatOutline> ClosedOutlinesOf(const EzdxfDrawing& drawing) {
  std::vector<FlatOutline> outlines;
  for (const EzdxfEntity& entity : drawing.Entities) {
    if (!entity.Closed) continue;
    FlatOutline outline;
    for (int v = 0; v < entity.VertexCount(); ++v)
      outline.push_back({entity.Coordinates[3 * v], entity.Coordinates[3 * v + 1]});
    outlines.push_back(std::move(outline));
  }
  return outlines;
}

// The X-Y text: per part its name, then per closed outline one "x, y" line
// per vertex, the first again, and an empty line.
std::vector<FlatOutline> OutlinesOfXYText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<FlatOutline> outlines;
  FlatOutline current;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    double x = 0, y = 0;
    char comma = 0;
    std::istringstream words(line);
    if (words >> x >> comma >> y && comma == ',') {
      current.push_back({x, y});
      continue;
    }
    if (current.size() > 1) {
      current.pop_back();  // the first vertex again
      outlines.push_back(current);
    }
    current.clear();
  }
  return outlines;
}

}  // namespace

// The main window with a D 200 mitre elbow, (0,0,0) to (300,0,0) to
// (300,300,0), open in a duct window, and its patterns unfolded into a page
// of that window. The parts keep their own angle step of 15 degrees; welded
// at it, they place a generator every 10 degrees (the radial generators of
// "RADIALS" 36, which a step of 15 does not cut), and each part's
// development takes over its neighbour's generators where they meet it,
// which in a mitre are its own.
class PatternNetAngleTest : public ::testing::Test {
 protected:
  PatternNetAngleTest()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()),
        pages_(TklPartCADComponentFrame::AdditionalCADPages()->Value()), decimals_(TklStream::ReportDecimals()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(true);
    TklSwitches::SetParameters({});
    // All the digits the exports have, for the X-Y text.
    TklStream::SetReportDecimals(12);
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
    auto design = std::make_unique<Ductsetyp>();
    const int first = design->AddPart(MitrePart({0, 0, 0}, {300, 0, 0}));
    const int second = design->AddPart(MitrePart({300, 0, 0}, {300, 300, 0}));
    EXPECT_FALSE(design->LinkPartEnds(first, true, second, false));
    duct_ = TDuctToolBarFrame::Instance()->CreateDesignWindow(design.release());
    Activate();
    Item(TDuctToolBarFrame::Instance(), "UnfoldAll")->Click();
    Activate();
  }
  ~PatternNetAngleTest() override {
    form_.reset();
    TklPlatformModalDriver::Clear();
    TklSwitches::SetParameters(parameters_);
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(pages_);
    TklStream::SetReportDecimals(decimals_);
  }
  static std::unique_ptr<DuctPartyp> MitrePart(const TqmXYZArray& start, const TqmXYZArray& finish) {
    auto part = DuctPartyp::CreateDefault();
    part->GetConduit().SetAxisPoints({start, finish, finish});
    part->SetDiameter(0, 2 * kMitreRadius);
    part->SetDiameter(1, 2 * kMitreRadius);
    return part;
  }
  void Activate() {
    TklMainUtility::Instance()->SetActiveChild(duct_);
    duct_->UpdatePanelOperations();
  }
  template <typename Frame>
  static TklPlatformMenuItem* Item(Frame* frame, const std::string& name) {
    return dynamic_cast<TklPlatformMenuItem*>(frame->Control(name));
  }
  // The pattern window's item, clicked; the save dialog answered with the
  // file when one is given.
  void Export(const char* item, const std::filesystem::path& file = {}) {
    if (!file.empty()) {
      TklPlatformModalDriver::DriveNextFileDialog([file](TklPlatformFileDialog& dialog) {
        dialog.EnterFileName(file.string());
        dialog.PressOk();
      });
    }
    TklPlatformMenuItem* control = Item(TPatternToolBarFrame::Instance(), item);
    ASSERT_NE(control, nullptr) << item;
    ASSERT_TRUE(control->Enabled()) << item;
    control->Click();
    EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0) << item;
  }

  std::vector<std::string> parameters_;
  bool dontShow_;
  bool pages_;
  int decimals_;
  std::unique_ptr<TMainForm> form_;
  TMDICADChild* duct_ = nullptr;
};

struct NetAngleCase {
  bool UseGlobal;
  double GlobalDegrees;
  // The generator step written: the gaps between the radial generators,
  // 10 degrees apart, are cut into round(gap / step) pieces, the step being
  // the global net angle or the part's own 15 degrees.
  double WrittenDegrees;
};

TEST_F(PatternNetAngleTest, EveryExportWritesTheCutAtTheGlobalNetAngleOnTheTrueCutWithTheChordsSagitta) {
  const TemporaryFolder folder;
  const NetAngleTempFolder temp(folder.Path());
  const SelectedApplication cad("\"/opt/test cad/cad\" [%FILENAME]");
  NetAngleSettingScope<TklBooleanGlobalVariable, bool> use("Use Global Net Angle", true);
  NetAngleSettingScope<TklFloatGlobalVariable, double> angle("Global Net Angle", Radians(5));
  const NetAngleCase cases[] = {
      {true, 2.5, 2.5},
      {true, 5, 5},
      // A gap of half the step is not cut: the radials stay.
      {true, 20, 10},
      // Off: the part's own step, whatever the global net angle says.
      {false, 2.5, 10},
  };
  for (const NetAngleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.GlobalDegrees) + (c.UseGlobal ? " degrees" : " degrees, not used"));
    use.Set(c.UseGlobal);
    angle.Set(Radians(c.GlobalDegrees));
    const std::filesystem::path dxf = folder.Path() / "patterns.dxf";
    const std::filesystem::path xy = folder.Path() / "patterns.txt";
    std::filesystem::remove(dxf);
    std::filesystem::remove(xy);
    SelectedApplication::Started().clear();
    Export("DXFPatterns1", dxf);
    Export("XYCoordinates1", xy);
    Export("ExporttoCAD1");
    ASSERT_EQ(SelectedApplication::Started().size(), 1u);
    const std::filesystem::path toCAD = SelectedApplication::Started().front().back();

    const EzdxfDrawing dxfRead = ReadWithEzdxf(dxf);
    const EzdxfDrawing cadRead = ReadWithEzdxf(toCAD);
    ASSERT_EQ(dxfRead.Error, "");
    ASSERT_EQ(cadRead.Error, "");
    const struct {
      const char* Name;
      std::vector<FlatOutline> Outlines;
    } exports[] = {{"DXF", ClosedOutlinesOf(dxfRead)}, {"X-Y", OutlinesOfXYText(xy)}, {"CAD", ClosedOutlinesOf(cadRead)}};
    const double step = Radians(c.WrittenDegrees);
    // The sagitta of a chord one step wide across the crest of the cut.
    const double sagitta = kMitreRadius * (1 - std::cos(step / 2));
    for (const auto& e : exports) {
      SCOPED_TRACE(e.Name);
      // One piece of each part.
      ASSERT_EQ(e.Outlines.size(), 2u);
      for (const FlatOutline& outline : e.Outlines) {
        const MitreCutMeasure cut = MeasureMitreCut(outline, kMitreRadius);
        ASSERT_TRUE(cut.Found);
        EXPECT_NEAR(cut.LargestStep, c.WrittenDegrees, 1e-6);
        EXPECT_NEAR(cut.SmallestStep, c.WrittenDegrees, 1e-6);
        EXPECT_NEAR(cut.Amplitude, kMitreRadius, 1e-6);
        EXPECT_LT(cut.Residual, 1e-6);
        EXPECT_NEAR(cut.ChordError, sagitta, 0.01 * sagitta);
      }
    }
  }
}
