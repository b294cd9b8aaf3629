// The record of the polygon mesh in a file buffer.

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/file_buffer.h"
#include "geometry/mesh/poly_mesh.h"

namespace {

// Point indexes take as few bytes as the point count allows.
int IndexWidth(int32_t NumberOfPoints) {
  if (NumberOfPoints <= 254) return 1;
  return NumberOfPoints > 65534 ? 4 : 2;
}

void WriteIndex(TVeskFileBuffer& Buffer, int Width, int32_t Index) {
  if (Width == 1) Buffer.WriteByte(static_cast<uint8_t>(Index));
  else if (Width == 2) Buffer.WriteInt16(static_cast<int16_t>(static_cast<uint16_t>(Index)));
  else Buffer.WriteInt32(Index);
}

int32_t ReadIndex(TVeskFileBuffer& Buffer, int Width) {
  if (Width == 1) {
    uint8_t value = 0;
    Buffer.ReadByte(value);
    return value;
  }
  if (Width == 2) {
    uint16_t value = 0;
    Buffer.ReadWord(value);
    return value;
  }
  int32_t value = 0;
  Buffer.ReadInt32(value);
  return value;
}

[[noreturn]] void Damaged(const std::string& What) {
  throw EPolyMeshReadError("Damaged polygon mesh record: " + What);
}

// A count read from the record that needs at least Each bytes per item.
int32_t ReadCount(TVeskFileBuffer& Buffer, int Each, const char* What) {
  int32_t count = 0;
  Buffer.ReadInt32(count);
  if (Buffer.ReadError()) Damaged(std::string("no ") + What + " count");
  if (count < 0 || count > Buffer.BytesLeft() / Each) Damaged(std::string("impossible ") + What + " count");
  return count;
}

// A face record holds at most 255 corners; a larger face is stored as its fan.
int32_t RecordsOf(const TVeskPolyMeshFace* Face) {
  const int n = Face->FGetNumberOfPoints();
  return n <= 255 ? 1 : n - 2;
}

}  // namespace

void TVeskPolyMesh::SaveBinary(TVeskFileBuffer& Buffer) {
  TVeskEntity::SaveBinary(Buffer);
  int front = 0;
  for (int i = 0; i < FFaces.Count(); ++i) {
    if (!FFaces[i]->ShellFace) continue;
    if (i != front) FFaces.Exchange(i, front);
    ++front;
  }
  std::unordered_map<const TVeskPolyMeshPoint*, int32_t> index;
  index.reserve(static_cast<size_t>(FPoints.Count()));
  Buffer.WriteInt32(FPoints.Count());
  for (int i = 0; i < FPoints.Count(); ++i) {
    index[FPoints[i]] = i;
    Buffer.WriteCoordinate(FPoints[i]->FCoordinate);
  }
  const int width = IndexWidth(FPoints.Count());
  int32_t records = 0, shellRecords = 0;
  for (const TVeskPolyMeshFace* f : FFaces) {
    records += RecordsOf(f);
    if (f->ShellFace) shellRecords += RecordsOf(f);
  }
  // The fan of a large face brings its diagonals as edges.
  Buffer.WriteInt32(FEdges.Count() + records - FFaces.Count());
  for (const TVeskPolyMeshEdge* e : FEdges) {
    WriteIndex(Buffer, width, index[e->StartPoint]);
    WriteIndex(Buffer, width, index[e->EndPoint]);
    Buffer.WriteBoolean(e->Crease);
  }
  for (const TVeskPolyMeshFace* f : FFaces) {
    for (int i = 2; i < f->Points.Count() - 1 && RecordsOf(f) > 1; ++i) {
      WriteIndex(Buffer, width, index[f->Points[0]]);
      WriteIndex(Buffer, width, index[f->Points[i]]);
      Buffer.WriteBoolean(false);
    }
  }
  Buffer.WriteInt32(records);
  Buffer.WriteInt32(shellRecords);
  for (const TVeskPolyMeshFace* f : FFaces) {
    const int n = f->Points.Count();
    if (n <= 255) {
      Buffer.WriteByte(static_cast<uint8_t>(n));
      for (const TVeskPolyMeshPoint* p : f->Points) WriteIndex(Buffer, width, index[p]);
      continue;
    }
    for (int i = 2; i < n; ++i) {
      Buffer.WriteByte(3);
      for (const int corner : {0, i - 1, i}) WriteIndex(Buffer, width, index[f->Points[corner]]);
    }
  }
}

void TVeskPolyMesh::LoadBinary(TVeskFileBuffer& Buffer) {
  TVeskEntity::LoadBinary(Buffer);
  TVeskPolyMesh read;
  const int32_t numberOfPoints = ReadCount(Buffer, 12, "point");
  read.FPoints.SetCapacity(numberOfPoints);
  for (int32_t i = 0; i < numberOfPoints; ++i) {
    T3DCoordinate c;
    Buffer.ReadCoordinate(c);
    if (!IsFiniteCoordinate(c)) Damaged("point is not a number");
    read.NewPoint(c);
  }
  const int width = IndexWidth(numberOfPoints);
  auto point = [&](int32_t Index) {
    if (Index < 0 || Index >= numberOfPoints) Damaged("point index out of range");
    return read.FPoints[Index];
  };
  const int32_t numberOfEdges = ReadCount(Buffer, 2 * width + 1, "edge");
  read.FEdges.SetCapacity(numberOfEdges);
  for (int32_t i = 0; i < numberOfEdges; ++i) {
    TVeskPolyMeshPoint* start = point(ReadIndex(Buffer, width));
    TVeskPolyMeshPoint* end = point(ReadIndex(Buffer, width));
    bool crease = false;
    Buffer.ReadBoolean(crease);
    if (start == end || EdgeExists(start, end)) Damaged("edge repeated or of one point");
    read.NewEdge(start, end, 2)->Crease = crease;
  }
  const int32_t numberOfFaces = ReadCount(Buffer, 1, "face");
  int32_t shellFaces = 0;
  Buffer.ReadInt32(shellFaces);
  if (shellFaces < 0 || shellFaces > numberOfFaces) Damaged("impossible shell face count");
  read.FFaces.SetCapacity(numberOfFaces);
  std::vector<TVeskPolyMeshPoint*> corners;
  for (int32_t i = 0; i < numberOfFaces; ++i) {
    uint8_t n = 0;
    Buffer.ReadByte(n);
    if (n < 3 || n * width > Buffer.BytesLeft()) Damaged("face of too few points or past the end");
    corners.clear();
    for (int k = 0; k < n; ++k) corners.push_back(point(ReadIndex(Buffer, width)));
    for (int k = 0; k < n; ++k) {
      if (std::count(corners.begin(), corners.end(), corners[static_cast<size_t>(k)]) > 1) Damaged("face holds a point twice");
      if (!EdgeExists(corners[static_cast<size_t>((k + n - 1) % n)], corners[static_cast<size_t>(k)]))
        Damaged("face side without an edge");
    }
    read.LinkFace(corners.data(), n, 0, nullptr)->ShellFace = i < shellFaces;
  }
  if (Buffer.ReadError()) Damaged("short record");
  TakeElementsFrom(read);
}

void TVeskPolyMesh::TakeElementsFrom(TVeskPolyMesh& Source) {
  DestroyElements();
  std::swap(FPoints, Source.FPoints);
  std::swap(FEdges, Source.FEdges);
  std::swap(FFaces, Source.FFaces);
  for (TVeskPolyMeshPoint* p : FPoints) p->Owner = this;
  FSetBuild(false);
}
