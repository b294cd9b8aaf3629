#include "model/part_file.h"

#include <exception>
#include <string>

#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/control_curve.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/project_settings.h"
#include "model/read_error.h"

namespace {

// The elements a part consists of, each once and in creation order.
struct TPartContents {
  TFasterList<TVeskSubdivisionLayer> Layers;
  TFasterList<TVeskSubdivisionControlPoint> Points;
  TFasterList<TVeskSubdivisionControlEdge> Edges;
  TFasterList<TVeskSubdivisionControlCurve> Curves;
};

template <class T>
void AddOnce(TFasterList<T>& List, T* Item) {
  if (Item && List.SortedIndexOf(Item) < 0) List.AddSorted(Item);
}

TVeskSubdivisionControlPoint* FacePoint(const TVeskSubdivisionControlFace& Face, int Index) {
  return static_cast<TVeskSubdivisionControlPoint*>(Face.FGetPoint(Index));
}

// Every segment of the curve runs along an edge of the part.
bool CurveInPart(const TVeskSubdivisionSurface& Surface, const TVeskSubdivisionControlCurve& Curve,
                 const TFasterList<TVeskSubdivisionControlEdge>& Edges) {
  if (Curve.FGetNumberOfControlPoints() < 2) return false;
  for (int i = 1; i < Curve.FGetNumberOfControlPoints(); ++i) {
    TVeskSubdivisionControlEdge* Edge =
        Surface.ControlEdgeExists(Curve.FGetControlPoint(i - 1), Curve.FGetControlPoint(i));
    if (!Edge || Edges.SortedIndexOf(Edge) < 0) return false;
  }
  return true;
}

TPartContents Collect(const TVeskSubdivisionSurface& Surface, const TFasterList<TVeskSubdivisionControlFace>& Faces) {
  TPartContents Part;
  for (const TVeskSubdivisionControlFace* Face : Faces) {
    AddOnce(Part.Layers, Face->FGetLayer());
    const int n = Face->FGetNumberOfPoints();
    for (int i = 0; i < n; ++i) AddOnce(Part.Points, FacePoint(*Face, i));
    TVeskSubdivisionControlPoint* Previous = n > 0 ? FacePoint(*Face, n - 1) : nullptr;
    for (int i = 0; i < n; ++i) {
      TVeskSubdivisionControlPoint* Point = FacePoint(*Face, i);
      AddOnce(Part.Edges, Surface.ControlEdgeExists(Previous, Point));
      Previous = Point;
    }
  }
  for (TVeskSubdivisionControlCurve* Curve : Surface.ControlCurves())
    if (CurveInPart(Surface, *Curve, Part.Edges)) AddOnce(Part.Curves, Curve);
  return Part;
}

template <class T>
int32_t IndexIn(const TFasterList<T>& List, const T* Item) {
  return List.SortedIndexOf(Item);
}

// ---- reading ---------------------------------------------------------------------

int32_t ReadCount(TVeskFileBuffer& Buffer, int MinRecordSize, const char* What) {
  int32_t n = 0;
  Buffer.ReadInt32(n);
  CheckRecord(Buffer, n >= 0 && int64_t(n) * MinRecordSize <= Buffer.BytesLeft(), What);
  return n;
}

int32_t ReadIndex(TVeskFileBuffer& Buffer, int32_t Count, const char* What) {
  int32_t i = -1;
  Buffer.ReadInt32(i);
  CheckRecord(Buffer, i >= 0 && i < Count, What);
  return i;
}

// Returns false for a file that is not a part file or of a later version (told).
bool ReadPartHeader(TVeskFileBuffer& Buffer, TVeskPartFile& Part) {
  std::string Header;
  int32_t Version = -1;
  const bool Show = Buffer.ShowErrors();
  Buffer.SetShowErrors(false);
  Buffer.ReadString(Header);
  Buffer.ReadInt32(Version);
  Buffer.SetShowErrors(Show);
  if ((Header != PartFileHeader && Header != OldPartFileHeader) || Buffer.ReadError() || Version < 0) {
    ShowMessageDialog(Userstring(189), mtError, {mbOK});
    return false;
  }
  if (Version >= FileVersionCount) {
    ShowMessageDialog(Userstring(113) + "\r\n" + Userstring(188) + ".", mtError, {mbOK});
    return false;
  }
  Part.Version = static_cast<TVeskFileVersion>(Version);
  Buffer.SetVersion(Part.Version);
  int32_t Units = 0;
  Buffer.ReadInt32(Units);
  CheckRecord(Buffer, Units == usMetric || Units == usImperial, "part units");
  Part.Units = static_cast<TVeskUnitSystem>(Units);
  return true;
}

// Answers the number of layers the file holds.
int32_t ReadPartNet(TVeskFileBuffer& Buffer, TVeskSubdivisionSurface& Net) {
  const int32_t Layers = ReadCount(Buffer, 4, "part layers");
  for (int32_t i = 0; i < Layers; ++i) (i == 0 ? Net.FGetLayer(0) : Net.AddNewLayer())->LoadBinary(Buffer);
  CheckRecord(Buffer, true, "part layers");
  const int32_t Points = ReadCount(Buffer, 13, "part points");
  for (int32_t i = 0; i < Points; ++i) {
    auto* Point = new TVeskSubdivisionControlPoint(&Net);
    Net.AddControlPointObject(Point);
    Point->LoadBinary(Buffer);
    CheckRecord(Buffer, true, "part points");
  }
  const TFasterList<TVeskSubdivisionControlPoint>& Net_Points = Net.ControlPoints();
  const int32_t Edges = ReadCount(Buffer, 9, "part edges");
  for (int32_t i = 0; i < Edges; ++i) {
    const int32_t A = ReadIndex(Buffer, Points, "part edge");
    const int32_t B = ReadIndex(Buffer, Points, "part edge");
    bool Crease = false;
    Buffer.ReadBoolean(Crease);
    CheckRecord(Buffer, A != B, "part edge");
    if (TVeskSubdivisionControlEdge* Edge = Net.AddControlEdge(Net_Points[A], Net_Points[B])) Edge->Crease = Crease;
  }
  const int32_t Faces = ReadCount(Buffer, 8, "part faces");
  for (int32_t i = 0; i < Faces; ++i) {
    const int32_t n = ReadCount(Buffer, 4, "part face");
    CheckRecord(Buffer, n >= 3, "part face");
    TFasterList<TVeskSubdivisionControlPoint> Corners;
    for (int32_t k = 0; k < n; ++k) Corners.Add(Net_Points[ReadIndex(Buffer, Points, "part face")]);
    const int32_t Layer = ReadIndex(Buffer, Net.FGetNumberOfLayers(), "part face layer");
    CheckRecord(Buffer, Layers > 0, "part face layer");
    Net.AddControlFaceFromPointsOnLayer(Corners, false, Net.FGetLayer(Layer));
  }
  const int32_t Curves = ReadCount(Buffer, 4, "part curves");
  for (int32_t i = 0; i < Curves; ++i) {
    const int32_t m = ReadCount(Buffer, 4, "part curve");
    auto* Curve = new TVeskSubdivisionControlCurve(&Net);
    Net.AddControlCurve(Curve);
    for (int32_t k = 0; k < m; ++k) Curve->AddPoint(Net_Points[ReadIndex(Buffer, Points, "part curve")]);
  }
  return Layers;
}

}  // namespace

void WritePartFile(TVeskCraft& Model, const TFasterList<TVeskSubdivisionControlFace>& Faces, TVeskFileBuffer& Buffer) {
  const TPartContents Part = Collect(Model.GetSurface(), Faces);
  Buffer.SetVersion(Model.GetFileVersion());
  Buffer.WriteString(PartFileHeader);
  Buffer.WriteInt32(Model.GetFileVersion());
  Buffer.WriteInt32(Model.GetProjectSettings().GetUnits());
  Buffer.WriteInt32(Part.Layers.Count());
  for (const TVeskSubdivisionLayer* Layer : Part.Layers) Layer->SaveBinary(Buffer);
  Buffer.WriteInt32(Part.Points.Count());
  for (const TVeskSubdivisionControlPoint* Point : Part.Points) Point->SaveBinary(Buffer);
  Buffer.WriteInt32(Part.Edges.Count());
  for (const TVeskSubdivisionControlEdge* Edge : Part.Edges) {
    Buffer.WriteInt32(IndexIn(Part.Points, static_cast<const TVeskSubdivisionControlPoint*>(Edge->StartPoint)));
    Buffer.WriteInt32(IndexIn(Part.Points, static_cast<const TVeskSubdivisionControlPoint*>(Edge->EndPoint)));
    Buffer.WriteBoolean(Edge->Crease);
  }
  Buffer.WriteInt32(Faces.Count());
  for (const TVeskSubdivisionControlFace* Face : Faces) {
    Buffer.WriteInt32(Face->FGetNumberOfPoints());
    for (int i = 0; i < Face->FGetNumberOfPoints(); ++i) Buffer.WriteInt32(IndexIn(Part.Points, FacePoint(*Face, i)));
    Buffer.WriteInt32(IndexIn(Part.Layers, Face->FGetLayer()));
  }
  Buffer.WriteInt32(Part.Curves.Count());
  for (const TVeskSubdivisionControlCurve* Curve : Part.Curves) {
    Buffer.WriteInt32(Curve->FGetNumberOfControlPoints());
    for (int i = 0; i < Curve->FGetNumberOfControlPoints(); ++i)
      Buffer.WriteInt32(IndexIn(Part.Points, Curve->FGetControlPoint(i)));
  }
}

void ExportPart(TVeskCraft& Model, const TFasterList<TVeskSubdivisionControlFace>& Faces,
                const std::filesystem::path& FileName) {
  if (Faces.Count() == 0) return;
  TVeskFileBuffer Buffer;
  WritePartFile(Model, Faces, Buffer);
  Buffer.SaveToFile(std::filesystem::path(FileName).replace_extension(".part"));
}

bool ReadPartFile(TVeskFileBuffer& Buffer, TVeskPartFile& Part) {
  TVeskPartFile Read;
  Read.Surface = std::make_unique<TVeskSubdivisionSurface>();
  Buffer.ResetPosition();
  try {
    if (!ReadPartHeader(Buffer, Read)) return false;
    Read.Layers = ReadPartNet(Buffer, *Read.Surface);
  } catch (const std::exception& Error) {
    // A short read has been told by the buffer.
    if (Buffer.ShowErrors() && !Buffer.ReadError())
      ShowMessageDialog(Userstring(192) + "!\r\n" + Error.what(), mtError, {mbOK});
    return false;
  }
  Part = std::move(Read);
  return true;
}
