#pragma once
// TVeskDXFObject: reads an ASCII DXF drawing (R12 and later) and turns its
// line-like entities (lines, circles, arcs, polylines, faces, meshes) into
// splines. The marker import is its user: it loads a file, takes the curves and
// lets the object go.
//
// A drawing is a sequence of groups, each a code line and a value line. The
// reader looks for the sections HEADER, TABLES, BLOCKS and ENTITIES, each from
// the top of the file. Errors in the first three end the reading (EImportError);
// an entity that cannot be read is told once ("Error reading entity") and the
// reading goes on with the next one.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editing/formats/dxf_entities.h"
#include "editing/formats/reader_input.h"

// The groups of one entity record, collected before the entity is made.
struct TTmpEntity {
  std::array<T3DCoordinate, 4> Points{};      // codes 10-13, 20-23, 30-33
  float Height = 0;                           // 40: height or radius
  float StartAngle = 0;                       // 50: start angle or rotation
  float EndAngle = 0;                         // 51
  T3DCoordinate Scale{};                      // 41, 42, 43
  float Thickness = 0;                        // 39
  int32_t ColorIndex = 0;                     // 62, 0 becomes DXFColorByLayer
  int32_t Flags = 0;                          // 70
  std::array<int32_t, 4> Counts{};            // 71-74: counts or vertex indices
  int32_t EntitiesFollow = 0;                 // 66
  std::string Name;                           // 2
  std::string Text;                           // 1
  std::string Prompt;                         // 3
  std::string LayerName;                      // 8
  float Elevation = 0;                        // 38
  T3DCoordinate Extrusion{0, 0, 1};           // 210, 220, 230
};

class TVeskDXFObject {
public:
  // The second argument is not used.
  explicit TVeskDXFObject(std::string FileName, int32_t Unused = 0);
  TVeskDXFObject(const TVeskDXFObject&) = delete;
  TVeskDXFObject& operator=(const TVeskDXFObject&) = delete;
  ~TVeskDXFObject();

  // Reads the file given at creation; one that cannot be opened reads as empty.
  void Load();
  // Reads a drawing from its bytes (LF or CR LF line ends) in place of what was
  // read before. Throws EImportError for an error in the HEADER, TABLES or BLOCKS
  // section.
  void LoadFromBytes(std::string_view Bytes);
  // Appends one new spline per line-like entity, layer by layer in the order the
  // layers were made, entities in file order. Entities of blocks are not visited.
  void ExtractCurves(TVeskSplineList& List) const;
  void Clear();

  const std::string& GetFileName() const { return FFileName; }
  const std::vector<std::unique_ptr<TVeskDXFLayer>>& Layers() const { return FLayers; }
  const std::vector<std::unique_ptr<TVeskDXFBlock>>& Blocks() const { return FBlocks; }
  // The layer of that name (cleaned, compared without case), nullptr for none.
  TVeskDXFLayer* FindLayer(const std::string& Name) const;

private:
  // ---- groups ----
  // The code of the next group (or of the pushed-back one again); -2 at the end of
  // the lines. A code line that is no number is told and read as a comment.
  int32_t ReadCode();
  void PushBack() { FPushedBack = true; }
  // False at the end of the lines; Value is the group's value in upper case.
  bool ReadGroup(int32_t& Code, std::string& Value);
  // The current value as a number; one that is none is told and read as 0. The
  // values of entities become coordinates: Bounded, they must lie within
  // MaxImportedCoordinate as well. (Drawings mark empty extents with 1e20.)
  float ReadFloat(bool Bounded = true);
  // Throws EImportError for a value that is no integer.
  int32_t ReadInteger();
  bool ReadPoint(T3DCoordinate& Point);
  bool FindSection(std::string_view Name);
  // Skips the groups of the record just started up to the next record, which is
  // pushed back (nothing at the end of the lines).
  void SkipRecord();

  // ---- sections ----
  void ReadHeader();
  void ReadTables();
  void ReadLayerTable();
  void ReadBlocks();
  bool ReadBlock();
  void ReadEntities();

  // ---- entities ----
  // False at the end of the lines.
  bool ReadEntityData(TTmpEntity& Entity);
  bool ReadTmpEntity(TTmpEntity& Entity, int& LayerIndex);
  // Makes the entity of a record named Name (nullptr when it gives none); true when
  // Name is Terminator. Throws EImportError for a record that cannot be read.
  bool ReadEntity(const std::string& Name, const std::string& Terminator, int& LayerIndex,
                  std::unique_ptr<TVeskDXFEntity>& Entity);
  bool ReadSimpleEntity(const std::string& Name, int& LayerIndex, std::unique_ptr<TVeskDXFEntity>& Entity);
  bool ReadPolyline(int& LayerIndex, std::unique_ptr<TVeskDXFEntity>& Entity);
  bool ReadInsert(int& LayerIndex, std::unique_ptr<TVeskDXFEntity>& Entity);

  // ---- layers ----
  // The index of the layer of that name, made and appended when missing.
  int LayerIndexOf(const std::string& Name);

  std::string FFileName;
  int32_t FCurrentCode = 0;
  std::string_view FCurrentValue;  // at most 255 characters
  size_t FLinePosition = 0;
  std::vector<std::unique_ptr<TVeskDXFBlock>> FBlocks;
  std::vector<std::unique_ptr<TVeskDXFLayer>> FLayers;
  std::unordered_map<std::string, int> FLayerIndex;  // by cleaned upper-case name
  std::vector<std::string_view> FLines;            // only while loading
  bool FPushedBack = false;
  TOnceMessages FMessages;
};
