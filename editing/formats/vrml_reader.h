#pragma once
// TVRMLList: reads a VRML 1.0 file in its ASCII form as far as a polygon mesh
// needs it: Separator nodes, Coordinate3 nodes with their point arrays and
// IndexedFaceSet nodes with their coordIndex arrays. Every other node is skipped.
// A face set uses the Coordinate3 read last before it; a Separator gives the
// coordinates before it back at its end (a TransformSeparator does not).
//
// The face indices are those of the file: whoever uses them compares them with
// the point count first.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/vector_math.h"

class TVRMLList;
class TVRMLIndexedFaceSet;

using TIntArray = std::vector<int32_t>;

// Nodes nested deeper than this are refused (the file is then no VRML file).
inline constexpr int VRMLMaxNesting = 256;

class TVRMLobject {
public:
  explicit TVRMLobject(TVRMLList& Owner) : FOwner(Owner) {}
  virtual ~TVRMLobject() = default;
  TVRMLobject(const TVRMLobject&) = delete;
  TVRMLobject& operator=(const TVRMLobject&) = delete;

  virtual void Clear() {}
  TVRMLList& GetOwner() const { return FOwner; }

private:
  TVRMLList& FOwner;
};

class TVRMLSeparator : public TVRMLobject {
public:
  using TVRMLobject::TVRMLobject;
  void Clear() override { FChildren.clear(); }
  // Appends the node and links it into the document (see TVRMLList::Add).
  void Add(std::unique_ptr<TVRMLobject> Node);
  int32_t Count() const { return static_cast<int32_t>(FChildren.size()); }
  // nullptr outside the list.
  TVRMLobject* GetObject(int32_t Index) const;

private:
  std::vector<std::unique_ptr<TVRMLobject>> FChildren;
};

class TVRMLCoordinate3 : public TVRMLobject {
public:
  using TVRMLobject::TVRMLobject;
  void Clear() override;
  // Takes the words of a "point [ x y z ... ]" field; triples with a word that is
  // no number are left out, a word count that is no multiple of 3 gives none.
  void ReadPoints(std::string_view Body);
  int32_t FGetPointCount() const { return static_cast<int32_t>(FPoints.size()); }
  // Outside the points: told to the user, and (0, 0, 0).
  T3DCoordinate FGetPoint(int32_t Index) const;
  void AddPoint(const T3DCoordinate& P) { FPoints.push_back(P); }
  // The face sets that use these coordinates (not owned).
  const std::vector<TVRMLIndexedFaceSet*>& FaceSets() const { return FFaceSets; }
  // A face set is linked once, when it joins the document.
  void AddFaceSet(TVRMLIndexedFaceSet* FaceSet) { FFaceSets.push_back(FaceSet); }

private:
  std::vector<T3DCoordinate> FPoints;
  std::vector<TVRMLIndexedFaceSet*> FFaceSets;
};

class TVRMLIndexedFaceSet : public TVRMLobject {
public:
  using TVRMLobject::TVRMLobject;
  void Clear() override;
  // Takes the faces of a "coordIndex [ ... ]" field: -1 ends a face, faces of
  // fewer than three indices are dropped.
  void ReadFaces(std::string_view Body);
  int32_t FGetFaceCount() const { return static_cast<int32_t>(FFaces.size()); }
  // Outside the faces: told to the user, and an empty face.
  const TIntArray& FGetFace(int32_t Index) const;
  void AddFace(TIntArray Face) { FFaces.push_back(std::move(Face)); }
  TVRMLCoordinate3* FGetCoordinates() const { return FCoordinates; }
  void SetCoordinates(TVRMLCoordinate3* Coordinates) { FCoordinates = Coordinates; }

private:
  std::vector<TIntArray> FFaces;
  TVRMLCoordinate3* FCoordinates = nullptr;  // not owned
};

class TVRMLList {
public:
  TVRMLList() = default;
  TVRMLList(const TVRMLList&) = delete;
  TVRMLList& operator=(const TVRMLList&) = delete;

  void Clear();
  // A file that does not exist gives nothing; one that cannot be read is told
  // ("Unable to open file!").
  void LoadFromFile(const std::string& FileName);
  // Anything but a VRML 1.0 file with content is told ("This is not a valid VRML
  // 1.0 file!") and leaves the document empty (false).
  bool LoadFromBytes(std::string_view Bytes);

  int32_t Count() const { return static_cast<int32_t>(FNodes.size()); }
  // nullptr outside the list.
  TVRMLobject* GetObject(int32_t Index) const;
  // Appends a top-level node. A Coordinate3 becomes the current coordinates; a
  // face set joins the face sets and uses the current coordinates.
  void Add(std::unique_ptr<TVRMLobject> Node);
  // Links a node added anywhere in the document (see Add).
  void Link(TVRMLobject& Node);
  // The face sets that have coordinates, in reading order (not owned).
  std::vector<TVRMLIndexedFaceSet*> CreateFaceSetList() const;
  const std::vector<TVRMLIndexedFaceSet*>& FaceSets() const { return FFaceSets; }

  // 0 for a VRML 1.0 file, 1 for a VRML 2.0 file (which is not read).
  int32_t Version = 0;
  TVRMLCoordinate3* CurrentCoordinates = nullptr;  // not owned

private:
  std::vector<std::unique_ptr<TVRMLobject>> FNodes;
  std::vector<TVRMLIndexedFaceSet*> FFaceSets;
};
