/*
 * Keeps a list of pipe records and builds a main duct with its branch pipes from them as a
 * separate generated design. The records and the main part's values are the lasting data;
 * Regenerate discards the generated duct parts and makes them again. An edit runs from a
 * dimension's tag to a parameter number, into a record or the main values, and then to Regenerate.
 * The dimension parts outlive a rebuild, which only points them at the new duct parts.
 */
#include "shapes/KelBranchPipes.h"

#include "drawing/KelCADStream.h"
#include "engine/KestDuct.h"
#include "foundation/KelUtility.h"
#include "shapes/KelGeneratedDuctPart.h"
#include "shapes/KelShapeParameters.h"
#include "shapes/KelShapeTexts.h"

#include <cmath>

void TklBranchPipe::Scale(double factor) {
  Distance *= factor;
  Offset *= factor;
  Diameter *= factor;
  Length *= factor;
}

// Pipe part ------------------------------------------------------------------------

BranchPipePartyp::BranchPipePartyp() : parameters_(std::make_unique<TklShapeParameters>(*this)) {}

BranchPipePartyp::BranchPipePartyp(BranchPipeAssemblytyp* design, TklBranchPipe* pipe)
    : design_(design), pipe_(pipe), parameters_(std::make_unique<TklShapeParameters>(*this)) {}

BranchPipePartyp::~BranchPipePartyp() = default;

std::string BranchPipePartyp::GetName() const {
  const int index = IndexInOwner();
  if (index < 1) return {};
  // The main part holds index 1, so the first pipe, at index 2, gets a name ending in "-1".
  return TklShapeTexts::Wording(TklShapeTexts::Pipe) + "-" + std::to_string(index - 1);
}

void BranchPipePartyp::DrawDimensions(TklCADStream& stream) {
  if (!pipe_ || !design_) return;
  stream.BeginDimensionGroup(GetName());
  struct Closer {
    TklCADStream& Stream;
    // The destructor ends the group on every way out of the method, an exception included, so
    // begin and end stay paired.
    ~Closer() { Stream.EndDimensionGroup(); }
  } closer{stream};
  TklShapeParameters& p = *parameters_;
  p.Length(stream, DistanceParameter, "Distance", pipe_->Distance);
  if (design_->ShowsOffset()) p.Length(stream, OffsetParameter, "Offset", pipe_->Offset);
  p.Angle(stream, RotationParameter, "Rotation", pipe_->Rotation);
  if (design_->ShowsDownRotation()) p.Angle(stream, DownRotationParameter, "Down-Rotation", pipe_->DownRotation);
  p.Length(stream, DiameterParameter, "Diameter", pipe_->Diameter);
  p.Length(stream, LengthParameter, "Length", pipe_->Length);
}

// Changes the record only; the caller must regenerate before the duct part shows the new value.
// Distance, offset and both rotations take any finite number, negative ones too, while diameter
// and length must be above 0.
bool BranchPipePartyp::EditParameter(int parameter, double value) {
  if (!pipe_ || !std::isfinite(value)) return false;
  switch (parameter) {
    case DistanceParameter:
      pipe_->Distance = value;
      return true;
    case OffsetParameter:
      pipe_->Offset = value;
      return true;
    case RotationParameter:
      pipe_->Rotation = value;
      return true;
    case DownRotationParameter:
      pipe_->DownRotation = value;
      return true;
    case DiameterParameter:
      if (!(value > 0)) return false;
      pipe_->Diameter = value;
      return true;
    case LengthParameter:
      if (!(value > 0)) return false;
      pipe_->Length = value;
      return true;
    default:
      return false;
  }
}

void BranchPipePartyp::DimensionEdited(TklDimensionEntity* entity, const std::string&, TklEventObject* tag) {
  if (!EditParameter(parameters_->ParameterOf(tag), TklShapeParameters::EditedValue(entity))) {
    TklUtility::Beep();
    return;
  }
  // The rebuild leaves the number of pipes alone, so SyncPipeParts does not delete this part while
  // its own method is still running.
  if (design_) design_->Regenerate();
}

void BranchPipePartyp::AddPatternPartsTo(Assemblytyp& layout) {
  if (Partyp* source = GetSource()) source->AddPatternPartsTo(layout);
}

void BranchPipePartyp::ScaleAbout(const TqmPointRec& /*point*/, double factor) {
  if (pipe_) pipe_->Scale(factor);
}

// Design ---------------------------------------------------------------------------

namespace {

constexpr int kBranchPipesParameter = 0;

}  // namespace

// No duct exists yet when this returns: Regenerate needs CreateMain, which is pure virtual and
// cannot be called from here, so main_ is still null. A main length of 3000 gives a pipe spacing
// of 300.
BranchPipeAssemblytyp::BranchPipeAssemblytyp(const std::string& mainName, double mainLength)
    : mainLength_(mainLength),
      pipeSpacing_(mainLength / 10),
      generated_(std::make_unique<Ductsetyp>()),
      parameters_(std::make_unique<TklShapeParameters>(*this)) {
  // Both callbacks read main_ when they are called instead of keeping the pointer, so they follow
  // each rebuild and do nothing while there is no main part.
  auto part = std::make_unique<GeneratedDuctPartyp>(this, [this](Assemblytyp& layout) {
    if (main_) main_->AddPatternPartsTo(layout);
  });
  part->SetShown([this](bool requested) {
    if (main_) (void)(requested ? main_->ShowRequestedRepresentation() : main_->ShowSelectedRepresentation());
  });
  part->SetName(mainName);
  AddPart(std::move(part));
}

BranchPipeAssemblytyp::~BranchPipeAssemblytyp() {
  // The parts go before the design and pipes they show.
  DeleteAll();
}

TklBranchPipe* BranchPipeAssemblytyp::Pipe(int index) const {
  return index >= 0 && index < PipeCount() ? pipes_[static_cast<std::size_t>(index)].get() : nullptr;
}

int BranchPipeAssemblytyp::IndexOfPipe(const TklBranchPipe* pipe) const {
  for (int i = 0; i < PipeCount(); ++i)
    if (Pipe(i) == pipe) return i;
  return -1;
}

BranchPipePartyp* BranchPipeAssemblytyp::PipePart(int index) const {
  return index >= 0 && index < PipePartCount() ? dynamic_cast<BranchPipePartyp*>(GetPart(index + 2)) : nullptr;
}

// Matches the number of parts to the number of records, working at the end of the list. A new part
// takes the record at the current part count: with three pipes and one part, the next two get
// records 1 and 2.
void BranchPipeAssemblytyp::SyncPipeParts() {
  while (PipePartCount() > PipeCount()) DeletePart(PartCount());
  while (PipePartCount() < PipeCount()) AddPart(std::make_unique<BranchPipePartyp>(this, Pipe(PipePartCount())));
}

void BranchPipeAssemblytyp::Regenerate() {
  SyncPipeParts();
  // The pipe parts let their sources go before the design frees them.
  for (int i = 0; i < PipePartCount(); ++i) PipePart(i)->SetSource(nullptr);
  generated_->DeleteAll();
  // The old main part went with DeleteAll, so the pointer is cleared before CreateMain runs and
  // cannot be read while stale.
  main_ = nullptr;
  auto main = CreateMain();
  // Taken before ownership moves into the design. It has to be set before the pipe loop, because
  // CreatePipePart links each pipe to main_.
  main_ = main.get();
  generated_->AddPartAndSignal(std::move(main));
  for (int i = 0; i < PipeCount(); ++i) {
    DuctPartyp* part = CreatePipePart(*Pipe(i));
    BranchPipePartyp* face = PipePart(i);
    face->SetPipe(Pipe(i));
    face->SetSource(part);
  }
  // Runs once all pipes are in the design and linked, and before the representations are shown, so
  // whatever a derived design adds is shown too.
  Finish();
  generated_->ShowAllRequestedRepresentations();
}

// The pipe is first made upright on the X axis and then placed: distance 500 and length 200 start
// as the line from (500, 0, 0) to (500, 0, 200). Uses main_ unchecked, so it must only run after
// Regenerate has set it.
DuctPartyp* BranchPipeAssemblytyp::CreatePipePart(const TklBranchPipe& pipe) {
  auto part = DuctPartyp::CreateFromFrame(
      TqmLineRec{}.MakeFromPoints(TqmPointRec{}.Make(pipe.Distance, 0, 0),
                                  TqmPointRec{}.Make(pipe.Distance, 0, pipe.Length)),
      pipe.Diameter);
  PlacePipe(*part, pipe);
  GeneratedDuctPartyp::MakeRound(*part, pipe.Diameter, pipe.Diameter);
  DuctPartyp* made = part.get();
  LinkNodetyp* foot = main_->GetOrAddNodeAtDistance(pipe.Distance);
  generated_->AddPartAndSignal(std::move(part));
  (void)generated_->LinkPartObjects(main_, foot, made, made->GetNode(1));
  return made;
}

void BranchPipeAssemblytyp::MovePipeSideways(DuctPartyp& part, const TqmVectorRec& mainDirection, double offset) {
  TqmVectorRec side;
  // Parallel directions have no common normal and so give no sideways direction; the pipe then
  // stays where it is, as it does for an offset within 1e-9. With the main axis along X and the
  // pipe up Z, the move runs along Y.
  if (std::abs(offset) <= 1e-9 || !mainDirection.TryCross(part.GetAxisVector(), side)) return;
  part.ApplyMatrix(TqmMatrixRec{}.MakeTranslation(side.WithLength(offset)));
}

TklBranchPipe* BranchPipeAssemblytyp::AddPipe(const TklBranchPipe& pipe) {
  return AddPipeRecord(std::make_unique<TklBranchPipe>(pipe));
}

TklBranchPipe* BranchPipeAssemblytyp::AddPipeRecord(std::unique_ptr<TklBranchPipe> pipe) {
  // The pointer stays good after the vector grows, since only the owning pointers move and the
  // record itself stays in place.
  TklBranchPipe* added = pipe.get();
  pipes_.push_back(std::move(pipe));
  Regenerate();
  return added;
}

bool BranchPipeAssemblytyp::SetPipeCount(int count) {
  if (count < 0 || count > kBranchMaximumPipes) return false;
  // Negative when pipes are taken away, which skips the adding loop. Going from 2 pipes to 5 gives
  // 3, so J runs from 1 to 3.
  const int adding = count - PipeCount();
  // Read before the loop because the last pipe changes with each one added; every new pipe is thus
  // worked out from the same starting rotation.
  const double lastRotation = PipeCount() > 0 ? Pipe(PipeCount() - 1)->Rotation : 0;
  for (int j = 1; j <= adding; ++j) {
    std::unique_ptr<TklBranchPipe> pipe = NewPipe(PipeCount() > 0 ? Pipe(PipeCount() - 1) : nullptr, lastRotation,
                                                  j, adding);
    pipes_.push_back(std::move(pipe));
  }
  while (PipeCount() > count) pipes_.pop_back();
  // Built once for all the pipes added or taken.
  Regenerate();
  return true;
}

void BranchPipeAssemblytyp::DrawDimensions(TklCADStream& stream) {
  parameters_->Integer(stream, kBranchPipesParameter, "Pipes", PipeCount());
  DrawMainDimensions(stream, *parameters_);
}

void BranchPipeAssemblytyp::DimensionEdited(TklDimensionEntity* entity, const std::string&, TklEventObject* tag) {
  const int parameter = parameters_->ParameterOf(tag);
  const double value = TklShapeParameters::EditedValue(entity);
  bool accepted = std::isfinite(value);
  if (accepted && parameter == kBranchPipesParameter) {
    // The range is tested before the cast, since converting a double too large for int is
    // undefined. A negative value within the range passes this test and is refused by SetPipeCount
    // once rounded below 0; 2.6 becomes 3 pipes.
    accepted = std::abs(value) <= kBranchMaximumPipes && SetPipeCount(static_cast<int>(std::round(value)));
  } else if (accepted) {
    accepted = EditMain(parameter, value);
    // Needed on this path only, as SetPipeCount rebuilds by itself.
    if (accepted) Regenerate();
  }
  if (!accepted) TklUtility::Beep();
}

void BranchPipeAssemblytyp::DrawContent(TklCADStream& stream) {
  if (main_) main_->DrawRepresentation(stream);
}

void BranchPipeAssemblytyp::DrawForDisplay(TklCADStream& stream) {
  if (main_) main_->Draw(stream);
}

void BranchPipeAssemblytyp::ScaleAllAbout(const TqmPointRec& point, double factor) {
  DimensionAssemblytyp::ScaleAllAbout(point, factor);
  mainLength_ *= factor;
  // Spacing is a length like the others: a copied pipe lands as far on in
  // any unit.
  pipeSpacing_ *= factor;
  ScaleMain(factor);
  // Must come last: the duct parts are not scaled themselves but made afresh from the scaled
  // records and lengths.
  Regenerate();
}

// Compares the exact type, so a class derived from Ductsetyp does not match.
bool BranchPipeAssemblytyp::MatchesDesignClass(const std::type_info& cls) const { return cls == typeid(Ductsetyp); }

std::unique_ptr<Assemblytyp> BranchPipeAssemblytyp::CreateDesignOfClass() const {
  return generated_->CreateClone();
}
