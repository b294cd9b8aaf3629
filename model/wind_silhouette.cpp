#include "model/wind_silhouette.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/file_buffer.h"
#include "foundation/geometry_utils.h"
#include "foundation/text_encoding.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/read_error.h"

namespace {

constexpr float OnPlane = 1e-4f;

struct TAreaCentroid {
  float Area = 0;
  T3DCoordinate Centroid;
};

// Area and centroid of a polygon in the profile plane (x, z).
TAreaCentroid ProfileArea(const TVeskCoordinateArray& Polygon) {
  TAreaCentroid Result;
  if (Polygon.size() < 2) return Result;
  long double A = 0, Cx = 0, Cz = 0;
  T3DCoordinate Previous = Polygon.back();
  for (const T3DCoordinate& P : Polygon) {
    const long double DA = (static_cast<long double>(P.X) + Previous.X) / 2 * (static_cast<long double>(P.Z) - Previous.Z);
    A += DA;
    Cx += (static_cast<long double>(P.X) + Previous.X) * DA / 4;
    Cz += (static_cast<long double>(P.Z) + Previous.Z) * DA / 2;
    Previous = P;
  }
  if (A != 0) {
    Cx /= A;
    Cz /= A;
  }
  Result.Area = static_cast<float>(std::fabs(A));
  Result.Centroid = SetCoordinate(static_cast<float>(Cx), 0, static_cast<float>(Cz));
  return Result;
}

void AddMoment(float& Area, T3DCoordinate& Moment, float PartArea, const T3DCoordinate& Centroid) {
  Area += PartArea;
  Moment = AddVector(Moment, ScaleVector(Centroid, PartArea));
}

void DivideByArea(float Area, T3DCoordinate& Centroid) {
  if (Area != 0) Centroid = ScaleVector(Centroid, 1.0f / Area);
}

void ScalePoints(TVeskSpline& Curve, const T3DCoordinate& F) {
  for (int32_t i = 0; i < Curve.FGetNumberOfPoints(); ++i) {
    const T3DCoordinate P = Curve.FGetPoint(i);
    Curve.FSetPoint(i, SetCoordinate(P.X * F.X, P.Y * F.Y, P.Z * F.Z));
  }
}

}  // namespace

// ---- contour ---------------------------------------------------------------------------

TVeskWindSilhouetteItem::TVeskWindSilhouetteItem(TVeskWindSilhouette* Owner)
    : FOwner(Owner), FContour(std::make_unique<TVeskSpline>()) {}

TVeskWindSilhouetteItem::~TVeskWindSilhouetteItem() = default;

void TVeskWindSilhouetteItem::Clear() {
  Name.clear();
  Kind = 0;
  FContour->Clear();
  Flag = false;
}

TVeskWindSilhouetteData TVeskWindSilhouetteItem::Calculate(const TVeskPlane& Plane) const {
  TVeskSpline Closed;
  Closed.Assign(*FContour);
  if (Closed.FGetNumberOfPoints() > 0) Closed.Add(Closed.FGetPoint(0));
  Closed.FSetFragments(std::max(500, 3 * Closed.FGetNumberOfPoints()));
  TFloatArray Parameters = Closed.BuildParameterList();
  TVeskIntersectionData Crossings;
  if (Closed.IntersectPlane(Plane, Crossings)) {
    for (int32_t i = 0; i < Crossings.NumberOfIntersections; ++i) Parameters.push_back(Crossings.Parameters[i]);
    int32_t Count = static_cast<int32_t>(Parameters.size());
    SortFloatArray(Parameters, Count);
    Parameters.resize(Count);
  }
  TVeskCoordinateArray Below, Above;
  for (const float T : Parameters) {
    const T3DCoordinate P = Closed.Value(T);
    const float D = PlaneDistance(P, Plane);
    if (D <= OnPlane) Below.push_back(P);
    if (D >= -OnPlane) Above.push_back(P);
  }
  TVeskWindSilhouetteData Data;
  if (Below.size() >= 3) {
    const TAreaCentroid Part = ProfileArea(Below);
    Data.Area1 = Part.Area;
    Data.Centroid1 = Part.Centroid;
  }
  if (Above.size() >= 3) {
    const TAreaCentroid Part = ProfileArea(Above);
    Data.Area2 = Part.Area;
    Data.Centroid2 = Part.Centroid;
    if (Kind == 1) {
      Data.Area3 = Part.Area;
      Data.Centroid3 = Part.Centroid;
    }
  }
  return Data;
}

// ---- silhouette --------------------------------------------------------------------------

TVeskWindSilhouette::TVeskWindSilhouette(TVeskCraft* Owner) : TVeskCraftBase(Owner) {}

TVeskWindSilhouette::~TVeskWindSilhouette() { DestroyItems(); }

TFasterList<TVeskCraftBase>* TVeskWindSilhouette::GetOwnerList() const { return &GetOwner()->WindSilhouettes; }

void TVeskWindSilhouette::DestroyItems() {
  for (TVeskWindSilhouetteItem* Item : Items) delete Item;
  Items.Clear();
}

void TVeskWindSilhouette::Clear() {
  Name.clear();
  FBilgeKeelArea = 0;
  Option = true;
  DestroyItems();
}

TVeskWindSilhouetteItem* TVeskWindSilhouette::AddItem() {
  auto* Item = new TVeskWindSilhouetteItem(this);
  Items.Add(Item);
  return Item;
}

void TVeskWindSilhouette::Assign(const TVeskCraftBase& Source) {
  const auto* Other = dynamic_cast<const TVeskWindSilhouette*>(&Source);
  if (!Other || Other == this) return;
  Clear();
  Name = Other->Name;
  BilgeType = Other->BilgeType;
  FBilgeKeelArea = Other->FBilgeKeelArea;
  Items.SetCapacity(Other->GetCount());
  for (const TVeskWindSilhouetteItem* From : Other->Items) {
    TVeskWindSilhouetteItem* Item = AddItem();
    Item->Name = From->Name;
    Item->Kind = From->Kind;
    Item->Flag = From->Flag;
    Item->GetContour().Assign(From->GetContour());
  }
}

void TVeskWindSilhouette::Delete() {
  GetOwner()->WindSilhouetteChanged(this, true);
  TVeskCraftBase::Delete();
}

int32_t TVeskWindSilhouette::GetIndex() const { return GetOwner()->WindSilhouettes.IndexOf(this); }

void TVeskWindSilhouette::SetBilgeKeelArea(float Value) {
  if (!(std::fabs(Value - FBilgeKeelArea) > 1e-5f)) return;
  FBilgeKeelArea = Value;
  GetOwner()->WindSilhouetteChanged(this, false);
  GetOwner()->SetFileChanged(true);
}

void TVeskWindSilhouette::Extents(T3DCoordinate& Min, T3DCoordinate& Max) const {
  for (TVeskWindSilhouetteItem* Item : Items) Item->GetContour().Extents(Min, Max);
}

void TVeskWindSilhouette::Scale(const T3DCoordinate& Factors) {
  for (TVeskWindSilhouetteItem* Item : Items) ScalePoints(Item->GetContour(), Factors);
}

void TVeskWindSilhouette::Move(const T3DCoordinate& Offset) {
  for (TVeskWindSilhouetteItem* Item : Items) {
    TVeskSpline& Contour = Item->GetContour();
    for (int32_t i = 0; i < Contour.FGetNumberOfPoints(); ++i) Contour.FSetPoint(i, AddVector(Contour.FGetPoint(i), Offset));
  }
}

void TVeskWindSilhouette::Calculate(const TVeskPlane& Plane, TVeskWindSilhouetteData& Data) const {
  Data = TVeskWindSilhouetteData{};
  for (const TVeskWindSilhouetteItem* Item : Items) {
    const TVeskWindSilhouetteData D = Item->Calculate(Plane);
    AddMoment(Data.Area1, Data.Centroid1, D.Area1, D.Centroid1);
    AddMoment(Data.Area2, Data.Centroid2, D.Area2, D.Centroid2);
    AddMoment(Data.Area3, Data.Centroid3, D.Area3, D.Centroid3);
  }
  DivideByArea(Data.Area1, Data.Centroid1);
  DivideByArea(Data.Area2, Data.Centroid2);
  DivideByArea(Data.Area3, Data.Centroid3);
  if (Data.Area1 > 1e-6f && Data.Area2 > 1e-6f) Data.Lever = Data.Centroid2.Z - Data.Centroid1.Z;
}

// ---- file record ---------------------------------------------------------------------------

void TVeskWindSilhouette::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteString(Name);
  Buffer.WriteInt32(BilgeType);
  Buffer.WriteSingle(FBilgeKeelArea);
  if (Buffer.Version() <= fv312) {
    Buffer.WriteSingle(1.0f);
    Buffer.WriteBoolean(true);
  } else {
    Buffer.WriteBoolean(Option);
  }
  Buffer.WriteInt32(Items.Count());
  for (const TVeskWindSilhouetteItem* Item : Items) {
    Buffer.WriteString(Item->Name);
    Buffer.WriteInt32(Item->Kind);
    Buffer.WriteBoolean(Item->Flag);
    Item->GetContour().SaveBinary(Buffer);
  }
}

void TVeskWindSilhouette::LoadBinary(TVeskFileBuffer& Buffer) {
  std::string StoredName;
  int32_t StoredBilgeType = 0;
  float KeelArea = 0;
  bool StoredOption = true;
  int32_t Count = 0;
  Buffer.ReadString(StoredName);
  Buffer.ReadInt32(StoredBilgeType);
  Buffer.ReadSingle(KeelArea);
  if (Buffer.Version() <= fv312) {
    float LegacyValue = 0;
    bool LegacyFlag = false;
    Buffer.ReadSingle(LegacyValue);
    Buffer.ReadBoolean(LegacyFlag);
  } else {
    Buffer.ReadBoolean(StoredOption);
  }
  Buffer.ReadInt32(Count);
  // An item takes at least its name's length, kind and flag.
  CheckRecord(Buffer, IsFiniteValue(KeelArea) && Count >= 0 && Count <= Buffer.BytesLeft() / 9, "wind silhouette");
  std::vector<std::unique_ptr<TVeskWindSilhouetteItem>> Read;
  for (int32_t i = 0; i < Count; ++i) {
    Read.push_back(std::make_unique<TVeskWindSilhouetteItem>(this));
    TVeskWindSilhouetteItem& Item = *Read.back();
    std::string ItemName;
    int32_t Kind = 0;
    Buffer.ReadString(ItemName);
    Buffer.ReadInt32(Kind);
    Buffer.ReadBoolean(Item.Flag);
    CheckRecord(Buffer, true, "wind silhouette");
    const bool Sound = Item.GetContour().ReadRecord(Buffer);
    CheckRecord(Buffer, Sound, "wind silhouette");
    Item.Name = FileTextToUtf8(ItemName);
    Item.Kind = static_cast<uint8_t>(Kind & 0xFF);
  }
  DestroyItems();
  Name = FileTextToUtf8(StoredName);
  BilgeType = static_cast<uint8_t>(StoredBilgeType & 0xFF);
  FBilgeKeelArea = KeelArea;
  Option = StoredOption;
  Items.SetCapacity(Count);
  for (std::unique_ptr<TVeskWindSilhouetteItem>& Item : Read) Items.Add(Item.release());
}

std::string BilgeTypeName(uint8_t BilgeType) { return Userstring(BilgeType == 1 ? 423 : 422); }
