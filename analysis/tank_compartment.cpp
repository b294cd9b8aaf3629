#include "analysis/tank_compartment.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "analysis/tank.h"
#include "analysis/tank_list.h"
#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/layer.h"
#include "viewport/viewport.h"

// ---- compartment ---------------------------------------------------------------

TVeskTankCompartment::TVeskTankCompartment(TVeskAnalysisHost* AOwner)
    : TVeskTankBase(AOwner), Mesh(std::make_unique<TVeskPolyMesh>()) {
  TVeskTankCompartment::Clear();
}

TVeskTankCompartment::~TVeskTankCompartment() = default;

void TVeskTankCompartment::Clear() {
  TVeskTankBase::Clear();
  CompartmentType = 0;
  Centroid = T3DCoordinate{};
  Volume = 0;
  Permeability = 0.98f;
  Negative = 0;
  Position = tpBothSides;
  Mesh->Clear();
  Built = false;
  Error = false;
  ClipToShell = true;
  HullGeometryFound = false;
  ShellMin = T3DCoordinate{};
  ShellMax = T3DCoordinate{};
  AllLayers = true;
  Layers.Clear();
}

bool TVeskTankCompartment::Suspended() const {
  const TVeskTankList* list = Owner ? Owner->GetTankList() : nullptr;
  return list && list->GetSuspended();
}

uint32_t TVeskTankCompartment::GetColor() const {
  if (Tank && Tank->GetSelected() && Owner) return Owner->GetSelectColor();
  const uint32_t color = Tank ? Tank->GetColor() : 0;
  if (!Negative) return color;
  // Every channel inverted; the unused top byte stays clear.
  return ~color & 0x00FFFFFFu;
}

std::string TVeskTankCompartment::GetDescription() const {
  if (!Description.empty()) return Description;
  const char* kind = CompartmentType == 0 ? "SBox" : CompartmentType == 1 ? "ABox" : "Unknown";
  return std::string(kind) + " compartment";
}

void TVeskTankCompartment::SetBuilt(bool Value) {
  // A compartment in error without geometry (a twisted box) is made stale too:
  // the hull it is measured against may have changed.
  if (!Value) Error = false;
  if (Value == Built) return;
  Built = Value;
  if (Value) return;
  Volume = 0;
  Centroid = T3DCoordinate{};
  HullGeometryFound = false;
  ShellMin = T3DCoordinate{};
  ShellMax = T3DCoordinate{};
  Mesh->Clear();
}

void TVeskTankCompartment::Rebuild() {
  SetBuilt(false);
  Volume = 0;
  Mesh->Clear();
}

bool TVeskTankCompartment::HasGeometry() {
  if (!Built && !Error) Rebuild();
  return Built && !Error;
}

float TVeskTankCompartment::GetGeometricVolume() {
  if (!Built) Rebuild();
  return Volume;
}

float TVeskTankCompartment::GetVolume() { return GetPermeability() * GetGeometricVolume(); }

float TVeskTankCompartment::GetPermeability() { return std::clamp(Permeability, 0.0f, 1.0f); }

T3DCoordinate TVeskTankCompartment::GetCentroid() {
  if (!Built) Rebuild();
  return Centroid;
}

T3DCoordinate TVeskTankCompartment::GetMin() {
  if (!Built) Rebuild();
  return Mesh->FGetMin();
}

T3DCoordinate TVeskTankCompartment::GetMax() {
  if (!Built) Rebuild();
  return Mesh->FGetMax();
}

bool TVeskTankCompartment::GetVisible() const { return Tank && Tank->GetVisible(); }

void TVeskTankCompartment::Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) {
  if (!Built) Rebuild();
  if (Mesh->FGetNumberOfPoints() > 0) Mesh->Extents(AMin, AMax);
}

int32_t TVeskTankCompartment::DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) {
  if (Viewport.GetViewportMode() != vmWireFrame) return 1000000;
  if (!Built) Rebuild();
  Mesh->Color = GetColor();
  Mesh->CreaseEdgesOnly = !Error;
  return Mesh->DistanceToCursor(X, Y, Viewport);
}

void TVeskTankCompartment::GetLayers(TFasterList<TVeskSubdivisionLayer>& List) {
  if (!AllLayers && Layers.Count() == 0) AllLayers = true;
  auto addWithFaces = [&List](TVeskSubdivisionLayer* Layer) {
    if (Layer && Layer->FGetNumberOfFaces() > 0) List.Add(Layer);
  };
  if (AllLayers) {
    for (int32_t i = 0; Owner && i < Owner->GetLayerCount(); ++i) addWithFaces(Owner->GetLayer(i));
  } else {
    for (TVeskSubdivisionLayer* layer : Layers) addWithFaces(layer);
  }
}

bool TVeskTankCompartment::RemoveLayer(const TVeskSubdivisionLayer* Layer) {
  bool removed = false;
  for (int32_t i = Layers.Count() - 1; i >= 0; --i) {
    if (Layers[i] == Layer) {
      Layers.Delete(i);
      removed = true;
    }
  }
  return removed;
}

void TVeskTankCompartment::LoadBinary(TVeskFileBuffer& Buffer) {
  TVeskTankBase::LoadBinary(Buffer);
  Buffer.ReadSingle(Volume);
  CheckStoredValue(Volume, "a compartment volume");
  Buffer.ReadCoordinate(Centroid);
  Buffer.ReadSingle(Permeability);
  CheckStoredValue(Permeability, "a compartment permeability");
  Buffer.ReadByte(Negative);
  Buffer.ReadByte(CompartmentType);
  Buffer.ReadByte(Position);
  if (Negative > 1 || Position > tpBothSides)
    throw EAnalysisReadError("Damaged file: a compartment has an unknown side or sign.");
  Buffer.ReadBoolean(ClipToShell);
  Buffer.ReadBoolean(Built);
  Buffer.ReadBoolean(HullGeometryFound);
  Buffer.ReadCoordinate(ShellMin);
  Buffer.ReadCoordinate(ShellMax);
  Buffer.ReadBoolean(AllLayers);
  const int32_t count = ReadRecordCount(Buffer, 4, "compartment layers");
  Layers.Clear();
  Layers.SetCapacity(count);
  for (int32_t i = 0; i < count; ++i) {
    int32_t index = -1;
    Buffer.ReadInt32(index);
    if (!Owner || index < 0 || index >= Owner->GetLayerCount()) throw EAnalysisReadError("Invalid layer index!");
    Layers.Add(Owner->GetLayer(index));
  }
  try {
    Mesh->LoadBinary(Buffer);
  } catch (const EPolyMeshReadError& E) {
    throw EAnalysisReadError(E.what());
  }
  Error = Built && (Mesh->FGetNumberOfFaces() <= 2 || !Mesh->FGetIsClosed());
}

void TVeskTankCompartment::SaveBinary(TVeskFileBuffer& Buffer) {
  TVeskTankBase::SaveBinary(Buffer);
  Buffer.WriteSingle(Volume);
  Buffer.WriteCoordinate(Centroid);
  Buffer.WriteSingle(Permeability);
  Buffer.WriteByte(Negative);
  Buffer.WriteByte(CompartmentType);
  Buffer.WriteByte(GetPosition());
  Buffer.WriteBoolean(ClipToShell);
  Buffer.WriteBoolean(Built);
  Buffer.WriteBoolean(HullGeometryFound);
  Buffer.WriteCoordinate(ShellMin);
  Buffer.WriteCoordinate(ShellMax);
  Buffer.WriteBoolean(AllLayers);
  Buffer.WriteInt32(Layers.Count());
  for (const TVeskSubdivisionLayer* layer : Layers) Buffer.WriteInt32(layer->FGetLayerIndex());
  Mesh->SaveBinary(Buffer);
}

// ---- box compartment -------------------------------------------------------------

using TBox = TVeskTankBoxCompartment;

const std::array<TBox::TEntry, 18> TBox::Entries = {{
    {&TBox::AftX, 0},
    {&TBox::ForeX, 0},
    {&TBox::AftInsideBottomBreadth, 1},
    {&TBox::AftInsideBottomHeight, 2},
    {&TBox::AftOutsideBottomBreadth, 1},
    {&TBox::AftOutsideBottomHeight, 2},
    {&TBox::AftInsideTopBreadth, 1},
    {&TBox::AftInsideTopHeight, 2},
    {&TBox::AftOutsideTopBreadth, 1},
    {&TBox::AftOutsideTopHeight, 2},
    {&TBox::ForeInsideBottomBreadth, 1},
    {&TBox::ForeInsideBottomHeight, 2},
    {&TBox::ForeOutsideBottomBreadth, 1},
    {&TBox::ForeOutsideBottomHeight, 2},
    {&TBox::ForeInsideTopBreadth, 1},
    {&TBox::ForeInsideTopHeight, 2},
    {&TBox::ForeOutsideTopBreadth, 1},
    {&TBox::ForeOutsideTopHeight, 2},
}};

TVeskTankBoxCompartment::TVeskTankBoxCompartment(TVeskAnalysisHost* AOwner) : TVeskTankCompartment(AOwner) {
  TVeskTankBoxCompartment::Clear();
}

void TVeskTankBoxCompartment::Clear() {
  TVeskTankCompartment::Clear();
  CompartmentType = 0;
  AftX = "1.0";
  ForeX = "2.0";
  for (std::string* inside : {&AftInsideBottomBreadth, &AftInsideTopBreadth, &ForeInsideBottomBreadth,
                              &ForeInsideTopBreadth})
    *inside = "0.000";
  for (std::string* shell : {&AftInsideBottomHeight, &AftOutsideBottomBreadth, &AftOutsideBottomHeight,
                             &AftOutsideTopBreadth, &ForeInsideBottomHeight, &ForeOutsideBottomBreadth,
                             &ForeOutsideBottomHeight, &ForeOutsideTopBreadth})
    *shell = "SHELL";
  for (std::string* top : {&AftInsideTopHeight, &AftOutsideTopHeight, &ForeInsideTopHeight, &ForeOutsideTopHeight})
    *top = "1.000";
  Corners.fill(T3DCoordinate{});
}

static bool ContainsShell(const std::string& Text) {
  std::string upper = Text;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper.find("SHELL") != std::string::npos;
}

bool TVeskTankBoxCompartment::UsesShell() const {
  return std::any_of(Entries.begin() + 2, Entries.end(), [this](const TEntry& E) { return ContainsShell(this->*E.Text); });
}

template <class TMap>
void TVeskTankBoxCompartment::RewriteNumbers(TMap&& Map) {
  bool changed = false;
  for (const TEntry& entry : Entries) {
    std::string& text = this->*entry.Text;
    float value = 0;
    if (!TryTextToFloat(text, value)) continue;
    const std::string rewritten = FormatFloatFixed(3, Map(double(value), entry.Axis));
    if (rewritten != text) {
      text = rewritten;
      changed = true;
    }
  }
  if (changed) SetBuilt(false);
}

void TVeskTankBoxCompartment::Scale(const T3DCoordinate& Factors) {
  const float factor[3] = {Factors.X, Factors.Y, Factors.Z};
  RewriteNumbers([&](double Value, int Axis) { return Value * factor[Axis]; });
}

void TVeskTankBoxCompartment::Move(const T3DCoordinate& Offset) {
  const float offset[3] = {Offset.X, Offset.Y, Offset.Z};
  RewriteNumbers([&](double Value, int Axis) { return Value + offset[Axis]; });
}

void TVeskTankBoxCompartment::LoadBinary(TVeskFileBuffer& Buffer) {
  TVeskTankCompartment::LoadBinary(Buffer);
  for (const TEntry& entry : Entries) Buffer.ReadString(this->*entry.Text);
}

void TVeskTankBoxCompartment::SaveBinary(TVeskFileBuffer& Buffer) {
  TVeskTankCompartment::SaveBinary(Buffer);
  for (const TEntry& entry : Entries) Buffer.WriteString(this->*entry.Text);
}

const std::array<std::array<int, 4>, 6> TBox::FaceCorners = {{
    {3, 0, 4, 7},  // aft
    {5, 1, 2, 6},  // fore
    {0, 1, 5, 4},  // inboard
    {6, 2, 3, 7},  // outboard
    {3, 2, 1, 0},  // bottom
    {4, 5, 6, 7},  // top
}};

// The value of an entry: Shell when it says SHELL, else its number.
static float EntryValue(const std::string& Text, float Shell) {
  if (ContainsShell(Text)) return Shell;
  return TextToFloat(Text);
}

// The plane through four corners: the mean of the triangles that are not
// degenerate, or the least-squares plane when the corners are not flat.
static TVeskPlane FacePlane(const std::array<T3DCoordinate, 4>& C) {
  T3DCoordinate normal{}, centre{};
  int counted = 0;
  for (int i = 0; i < 4; ++i) {
    const T3DCoordinate& a = C[i];
    const T3DCoordinate& b = C[(i + 1) % 4];
    const T3DCoordinate& c = C[(i + 2) % 4];
    const T3DCoordinate n = TriangleNormal(a, b, c);
    if (VectorLength(n) <= 0.9f) continue;
    normal = AddVector(normal, n);
    centre = AddVector(centre, ScaleVector(AddVector(AddVector(a, b), c), 1.0f / 3.0f));
    ++counted;
  }
  TVeskPlane plane{0, 0, 0, 0};
  if (counted == 0) return plane;
  plane = PlaneFromPointNormal(ScaleVector(centre, 1.0f / float(counted)), NormalizeVector(normal));
  float error = 0;
  for (const T3DCoordinate& p : C) error = std::max(error, std::fabs(SignedPlaneDistance(p, plane)));
  if (error <= 0.001f) return plane;
  TVeskPlane fitted = plane;
  if (!FitPlane(TVeskCoordinateArray(C.begin(), C.end()), 4, fitted)) return plane;
  if (DotProduct(PlaneNormal(fitted), PlaneNormal(plane)) < 0)
    fitted = TVeskPlane{-fitted.a, -fitted.b, -fitted.c, -fitted.d};
  return fitted;
}

void TVeskTankBoxCompartment::CreateBoundary(std::array<TVeskPlane, 6>& Planes) {
  T3DCoordinate min{}, max{};
  if (Owner) Owner->HullExtents(min, max);
  const float aft = EntryValue(AftX, min.X - 0.1f);
  const float fore = EntryValue(ForeX, max.X + 0.1f);
  auto inside = [](const std::string& T) { return std::fabs(EntryValue(T, 0)); };
  auto outside = [&](const std::string& T) { return std::fabs(EntryValue(T, max.Y + 0.1f)); };
  auto bottom = [&](const std::string& T) { return EntryValue(T, min.Z - 0.1f); };
  auto top = [&](const std::string& T) { return EntryValue(T, max.Z + 0.1f); };
  Corners[0] = {aft, inside(AftInsideBottomBreadth), bottom(AftInsideBottomHeight)};
  Corners[1] = {fore, inside(ForeInsideBottomBreadth), bottom(ForeInsideBottomHeight)};
  Corners[2] = {fore, outside(ForeOutsideBottomBreadth), bottom(ForeOutsideBottomHeight)};
  Corners[3] = {aft, outside(AftOutsideBottomBreadth), bottom(AftOutsideBottomHeight)};
  Corners[4] = {aft, inside(AftInsideTopBreadth), top(AftInsideTopHeight)};
  Corners[5] = {fore, inside(ForeInsideTopBreadth), top(ForeInsideTopHeight)};
  Corners[6] = {fore, outside(ForeOutsideTopBreadth), top(ForeOutsideTopHeight)};
  Corners[7] = {aft, outside(AftOutsideTopBreadth), top(AftOutsideTopHeight)};
  for (size_t k = 0; k < FaceCorners.size(); ++k) {
    const auto& f = FaceCorners[k];
    Planes[k] = FacePlane({Corners[f[0]], Corners[f[1]], Corners[f[2]], Corners[f[3]]});
  }
}

float TVeskTankBoxCompartment::FlatnessError(const std::array<TVeskPlane, 6>& Planes) const {
  float error = 0;
  for (size_t k = 0; k < FaceCorners.size(); ++k) {
    if (!IsValidPlane(Planes[k])) continue;
    for (int corner : FaceCorners[k])
      error = std::max(error, std::fabs(SignedPlaneDistance(Corners[corner], Planes[k])));
  }
  return error;
}

namespace {

// The tank being rebuilt is named in the status bar for as long as it takes.
class TRebuildText {
public:
  TRebuildText(TVeskAnalysisHost* Host, const TVeskTank* Tank) : FHost(Host) {
    if (FHost) FHost->SetProgressText(Userstring(383) + ": " + (Tank ? Tank->GetDescription() : std::string()));
  }
  ~TRebuildText() {
    if (FHost) FHost->SetProgressText("");
  }
  TRebuildText(const TRebuildText&) = delete;
  TRebuildText& operator=(const TRebuildText&) = delete;

private:
  TVeskAnalysisHost* FHost;
};

}  // namespace

void TVeskTankBoxCompartment::Rebuild() {
  TVeskTankCompartment::Rebuild();
  if (Suspended()) return;
  TRebuildText text(Owner, Tank);
  std::array<TVeskPlane, 6> planes{};
  try {
    CreateBoundary(planes);
  } catch (const EConvertError&) {
    // An entry that is no number cannot place the box: the compartment is in
    // error (no volume, shown as such) rather than failing whatever asked for it.
    Error = true;
    return;
  }
  const TVeskTankList* list = Owner ? Owner->GetTankList() : nullptr;
  const float tolerance = list ? list->PlanarityTolerance() : 0.001f;
  if (CompartmentType == 1 && FlatnessError(planes) > tolerance) {
    Error = true;
    return;
  }
  T3DCoordinate min = Corners[0], max = Corners[0];
  for (const T3DCoordinate& corner : Corners) UpdateMinMax(corner, min, max);
  BuildGeometry(planes, Corners, min, max);
}

std::unique_ptr<TVeskTankCompartment> CreateCompartment(const std::string& Tag, TVeskAnalysisHost* Owner) {
  if (Tag == "VESKTANKBOXCOMPARTMENT") return std::make_unique<TVeskTankBoxCompartment>(Owner);
  return nullptr;
}
