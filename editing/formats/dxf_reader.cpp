#include "editing/formats/dxf_reader.h"

#include <cstdlib>

#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "platform/busy_cursor.h"

namespace {

constexpr size_t MaxValueLength = 255;
// An unreadable code line makes its group a comment, which every reader skips.
constexpr int32_t CommentCode = 999;
constexpr int32_t EndOfLines = -2;

enum TDXFMessage { dmInvalidCode, dmInvalidFloat, dmEntity };

// The lines of the file lose their leading and trailing spaces (not tabs).
std::string_view WithoutSpaces(std::string_view Line) {
  const size_t First = Line.find_first_not_of(' ');
  if (First == std::string_view::npos) return {};
  return Line.substr(First, Line.find_last_not_of(' ') - First + 1);
}

std::string LayerKey(const std::string& Name) { return UpperCase(CleanDXFLayerName(Name)); }

float& Axis(T3DCoordinate& P, int Index) { return Index == 0 ? P.X : Index == 1 ? P.Y : P.Z; }

// The drawing's lines live only while a load runs, also when it fails.
class TLinesOfLoad {
public:
  TLinesOfLoad(std::vector<std::string_view>& Lines, std::string_view Bytes) : FLines(Lines) {
    FLines = SplitLines(Bytes);
    for (std::string_view& Line : FLines) Line = WithoutSpaces(Line);
  }
  ~TLinesOfLoad() { FLines.clear(); }
  TLinesOfLoad(const TLinesOfLoad&) = delete;
  TLinesOfLoad& operator=(const TLinesOfLoad&) = delete;

private:
  std::vector<std::string_view>& FLines;
};

}  // namespace

TVeskDXFObject::TVeskDXFObject(std::string FileName, int32_t) : FFileName(std::move(FileName)) { Clear(); }

TVeskDXFObject::~TVeskDXFObject() = default;

void TVeskDXFObject::Clear() {
  FBlocks.clear();
  FLayers.clear();
  FLayerIndex.clear();
  FLines.clear();
  FLinePosition = 0;
  FPushedBack = false;
  FMessages = TOnceMessages();
}

void TVeskDXFObject::Load() {
  std::string Bytes;
  if (!ReadFileBytes(FFileName, Bytes)) Bytes.clear();
  LoadFromBytes(Bytes);
}

void TVeskDXFObject::LoadFromBytes(std::string_view Bytes) {
  TBusyCursor Busy;
  Clear();
  TLinesOfLoad Lines(FLines, Bytes);
  ReadHeader();
  ReadTables();
  ReadBlocks();
  ReadEntities();
}

void TVeskDXFObject::ExtractCurves(TVeskSplineList& List) const {
  for (const std::unique_ptr<TVeskDXFLayer>& Layer : FLayers)
    for (const std::unique_ptr<TVeskDXFEntity>& Entity : Layer->Entities()) Entity->ExtractCurves(List);
}

TVeskDXFLayer* TVeskDXFObject::FindLayer(const std::string& Name) const {
  const auto Found = FLayerIndex.find(LayerKey(Name));
  return Found == FLayerIndex.end() ? nullptr : FLayers[static_cast<size_t>(Found->second)].get();
}

int TVeskDXFObject::LayerIndexOf(const std::string& Name) {
  const auto [Found, Added] = FLayerIndex.emplace(LayerKey(Name), static_cast<int>(FLayers.size()));
  if (Added) FLayers.push_back(std::make_unique<TVeskDXFLayer>(Name));
  return Found->second;
}

// ---- groups ------------------------------------------------------------------------------------

int32_t TVeskDXFObject::ReadCode() {
  if (FPushedBack) {
    FPushedBack = false;
    return FCurrentCode;
  }
  if (FLinePosition >= FLines.size()) return EndOfLines;
  int32_t Code = 0;
  if (!TryTextToInteger(FLines[FLinePosition++], Code)) {
    if (FMessages.First(dmInvalidCode))
      ShowMessageDialog("Invalid code in line " + std::to_string(FLinePosition), mtError, {mbOK});
    Code = CommentCode;
  }
  FCurrentValue = FLinePosition < FLines.size() ? FLines[FLinePosition++].substr(0, MaxValueLength) : std::string_view();
  FCurrentCode = Code;
  return Code;
}

bool TVeskDXFObject::ReadGroup(int32_t& Code, std::string& Value) {
  Code = ReadCode();
  if (Code < 0) return false;
  Value.assign(FCurrentValue);
  MakeUpperCase(Value);
  return true;
}

float TVeskDXFObject::ReadFloat(bool Bounded) {
  float Value = 0;
  if (Bounded ? ParseCoordinate(FCurrentValue, Value) : TryTextToFloat(FCurrentValue, Value)) return Value;
  if (FMessages.First(dmInvalidFloat))
    ShowMessageDialog("Invalid floating point " + std::string(FCurrentValue) + " in line " +
                          std::to_string(FLinePosition),
                      mtError, {mbOK});
  return 0;
}

int32_t TVeskDXFObject::ReadInteger() {
  int32_t Value = 0;
  if (!TryTextToInteger(FCurrentValue, Value))
    throw EImportError("Invalid integer conversion in line " + std::to_string(FLinePosition));
  return Value;
}

bool TVeskDXFObject::ReadPoint(T3DCoordinate& Point) {
  int32_t Code = 0;
  do {
    Code = ReadCode();
    if (Code < 0) return false;
  } while (Code != 10);
  Point.X = ReadFloat(false);
  if (ReadCode() < 0) return false;
  Point.Y = ReadFloat(false);
  Code = ReadCode();
  if (Code == 30) {
    Point.Z = ReadFloat(false);
  } else {
    Point.Z = 0;
    if (Code >= 0) PushBack();
  }
  return true;
}

bool TVeskDXFObject::FindSection(std::string_view Name) {
  FPushedBack = false;
  for (size_t i = 0; i < FLines.size(); ++i) {
    if (SameTextIgnoringCase(FLines[i], Name)) {
      FLinePosition = i + 1;
      return true;
    }
  }
  return false;
}

void TVeskDXFObject::SkipRecord() {
  int32_t Code = 0;
  std::string Value;
  while (ReadGroup(Code, Value)) {
    if (Code == 0) {
      PushBack();
      return;
    }
  }
}

// ---- sections ----------------------------------------------------------------------------------

// The header's numbers are not kept; they matter only for the errors they raise.
void TVeskDXFObject::ReadHeader() {
  if (!FindSection("HEADER")) return;
  int32_t Code = 0;
  std::string Value;
  T3DCoordinate Point;
  while (ReadGroup(Code, Value)) {
    if (Code == 0 && Value == "ENDSEC") return;
    if (Code != 9) continue;
    if (Value == "$EXTMIN" || Value == "$EXTMAX") {
      if (!ReadPoint(Point)) return;
    } else if (Value == "$CECOLOR") {
      if (ReadGroup(Code, Value) && Code == 62) ReadInteger();
    }
  }
}

void TVeskDXFObject::ReadTables() {
  if (!FindSection("TABLES")) return;
  int32_t Code = 0;
  std::string Value;
  while (ReadGroup(Code, Value)) {
    if (Code == 0 && Value == "ENDSEC") return;
    if (Code == 0 && Value == "TABLE" && ReadGroup(Code, Value) && Code == 2 && Value == "LAYER") ReadLayerTable();
  }
}

// A LAYER record names a layer only when its first group is the name; the
// colour that follows belongs to the layer named last.
void TVeskDXFObject::ReadLayerTable() {
  int32_t Code = 0;
  std::string Value;
  TVeskDXFLayer* Last = nullptr;
  while (ReadGroup(Code, Value)) {
    if (Code == 0 && Value == "ENDTAB") return;
    if (Code == 0 && Value == "LAYER") {
      if (!ReadGroup(Code, Value)) return;
      if (Code == 2)
        Last = FLayers[static_cast<size_t>(LayerIndexOf(Value))].get();
      else if (Code == 0)
        PushBack();
    } else if (Code == 62 && Last) {
      Last->ColorNumber = ReadInteger();
    }
  }
}

void TVeskDXFObject::ReadBlocks() {
  if (!FindSection("BLOCKS")) return;
  int32_t Code = 0;
  std::string Value;
  while (ReadGroup(Code, Value)) {
    if (Code == 0 && Value == "ENDSEC") return;
    if (Code == 0 && Value == "BLOCK" && !ReadBlock()) return;
  }
}

bool TVeskDXFObject::ReadBlock() {
  TTmpEntity Header;
  int LayerIndex = 0;
  if (!ReadTmpEntity(Header, LayerIndex)) return false;
  auto Block = std::make_unique<TVeskDXFBlock>();
  Block->Layer = FLayers[static_cast<size_t>(LayerIndex)].get();
  Block->Name = Header.Name;
  Block->BasePoint = Header.Points[0];
  int32_t Code = 0;
  std::string Value;
  bool Ended = false;
  while (!Ended && ReadGroup(Code, Value)) {
    if (Code != 0) continue;
    // A block left open ends with its section.
    if (Value == "ENDSEC") {
      PushBack();
      Ended = true;
      break;
    }
    std::unique_ptr<TVeskDXFEntity> Entity;
    int EntityLayer = 0;
    Ended = ReadEntity(Value, "ENDBLK", EntityLayer, Entity);
    if (Entity) {
      Entity->Layer = FLayers[static_cast<size_t>(EntityLayer)].get();
      Block->Entities.push_back(std::move(Entity));
    }
  }
  if (!Block->Entities.empty()) FBlocks.push_back(std::move(Block));
  return Ended;
}

void TVeskDXFObject::ReadEntities() {
  if (!FindSection("ENTITIES")) return;
  int32_t Code = 0;
  std::string Value;
  bool Ended = false;
  while (!Ended && ReadGroup(Code, Value)) {
    if (Code != 0) continue;
    try {
      std::unique_ptr<TVeskDXFEntity> Entity;
      int LayerIndex = 0;
      Ended = ReadEntity(Value, "ENDSEC", LayerIndex, Entity);
      if (Entity) FLayers[static_cast<size_t>(LayerIndex)]->Add(std::move(Entity));
    } catch (const EImportError& Error) {
      if (FMessages.First(dmEntity)) ShowStandardMessage(std::string("Error reading entity\r\n") + Error.what(), mtError);
    }
  }
}

// ---- entities ----------------------------------------------------------------------------------

bool TVeskDXFObject::ReadEntityData(TTmpEntity& Entity) {
  Entity.Extrusion = T3DCoordinate{0, 0, 1};
  int32_t Code = 0;
  std::string Value;
  while (ReadGroup(Code, Value)) {
    if (Code == 0) {
      PushBack();
      if (Entity.ColorIndex == 0) Entity.ColorIndex = DXFColorByLayer;
      return true;
    }
    if (Code >= 10 && Code <= 33 && Code % 10 <= 3) {
      Axis(Entity.Points[static_cast<size_t>(Code % 10)], Code / 10 - 1) = ReadFloat();
      continue;
    }
    switch (Code) {
      case 1: Entity.Text = Value; break;
      case 2: Entity.Name = Value; break;
      case 3: Entity.Prompt = Value; break;
      case 8: Entity.LayerName = Value; break;
      case 38: Entity.Elevation = ReadFloat(); break;
      case 39: Entity.Thickness = ReadFloat(); break;
      case 40: Entity.Height = ReadFloat(); break;
      case 41: Entity.Scale.X = ReadFloat(); break;
      case 42: Entity.Scale.Y = ReadFloat(); break;
      case 43: Entity.Scale.Z = ReadFloat(); break;
      case 50: Entity.StartAngle = ReadFloat(); break;
      case 51: Entity.EndAngle = ReadFloat(); break;
      case 62: Entity.ColorIndex = ReadInteger(); break;
      case 66: Entity.EntitiesFollow = ReadInteger(); break;
      case 70: Entity.Flags = ReadInteger(); break;
      case 71: case 72: case 73: case 74: Entity.Counts[static_cast<size_t>(Code - 71)] = ReadInteger(); break;
      case 210: Entity.Extrusion.X = ReadFloat(); break;
      case 220: Entity.Extrusion.Y = ReadFloat(); break;
      case 230: Entity.Extrusion.Z = ReadFloat(); break;
      default: break;
    }
  }
  return false;
}

bool TVeskDXFObject::ReadTmpEntity(TTmpEntity& Entity, int& LayerIndex) {
  Entity = TTmpEntity();
  if (!ReadEntityData(Entity)) return false;
  LayerIndex = LayerIndexOf(Entity.LayerName);
  return true;
}

bool TVeskDXFObject::ReadEntity(const std::string& Name, const std::string& Terminator, int& LayerIndex,
                                std::unique_ptr<TVeskDXFEntity>& Entity) {
  bool Read = false;
  if (Name == "POLYLINE")
    Read = ReadPolyline(LayerIndex, Entity);
  else if (Name == "INSERT")
    Read = ReadInsert(LayerIndex, Entity);
  else if (Name == "POINT" || Name == "LINE" || Name == "CIRCLE" || Name == "ARC" || Name == "TEXT" ||
           Name == "ATTRIB" || Name == "ATTDEF" || Name == "3DFACE" || Name == "SOLID")
    Read = ReadSimpleEntity(Name, LayerIndex, Entity);
  else
    return Name == Terminator;
  if (!Read) throw EImportError("Error reading " + Name + " entity " + std::to_string(FLinePosition));
  return false;
}

namespace {

void FillText(TVeskDXFText& Text, const TTmpEntity& Data, const std::string& Content) {
  Text.InsertionPoint = Data.Points[0];
  Text.Text = Content;
  Text.Height = Data.Height;
  Text.HorizontalAlignment = Data.Counts[1];
}

// An attribute's text field holds its tag; its value stands beside it.
void FillAttrib(TVeskDXFAttrib& Attrib, const TTmpEntity& Data) {
  FillText(Attrib, Data, Data.Name);
  Attrib.Value = Data.Text;
  Attrib.Visible = (Data.Flags & 1) == 0;
}

std::unique_ptr<TVeskDXFEntity> MakeSimpleEntity(const std::string& Name, const TTmpEntity& Data) {
  if (Name == "POINT") {
    auto Point = std::make_unique<TVeskDXFPoint>();
    Point->Point = Data.Points[0];
    return Point;
  }
  if (Name == "LINE") {
    auto Line = std::make_unique<TVeskDXFLine>();
    Line->StartPoint = Data.Points[0];
    Line->EndPoint = Data.Points[1];
    return Line;
  }
  if (Name == "CIRCLE" || Name == "ARC") {
    std::unique_ptr<TVeskDXFCircle> Circle;
    if (Name == "ARC") {
      Circle = std::make_unique<TVeskDXFArc>();
      Circle->StartAngle = Data.StartAngle;
      Circle->EndAngle = Data.EndAngle;
    } else {
      Circle = std::make_unique<TVeskDXFCircle>();
    }
    Circle->Center = Data.Points[0];
    Circle->Radius = Data.Height;
    return Circle;
  }
  if (Name == "TEXT") {
    auto Text = std::make_unique<TVeskDXFText>();
    FillText(*Text, Data, Data.Text);
    return Text;
  }
  if (Name == "ATTRIB") {
    auto Attrib = std::make_unique<TVeskDXFAttrib>();
    FillAttrib(*Attrib, Data);
    return Attrib;
  }
  if (Name == "ATTDEF") {
    auto AttDef = std::make_unique<TVeskDXFAttDef>();
    FillAttrib(*AttDef, Data);
    AttDef->Prompt = Data.Prompt;
    return AttDef;
  }
  std::unique_ptr<TVeskDXF3DFace> Face =
      Name == "SOLID" ? std::make_unique<TVeskDXFSolid>() : std::make_unique<TVeskDXF3DFace>();
  Face->SetCorners(Data.Points);
  return Face;
}

}  // namespace

bool TVeskDXFObject::ReadSimpleEntity(const std::string& Name, int& LayerIndex,
                                      std::unique_ptr<TVeskDXFEntity>& Entity) {
  TTmpEntity Data;
  if (!ReadTmpEntity(Data, LayerIndex)) return false;
  Entity = MakeSimpleEntity(Name, Data);
  Entity->SetColor(Data.ColorIndex);
  return true;
}

// The vertex records up to SEQEND; another record ends the polyline as well (it
// is left for the caller). Plain polylines read every vertex afresh; the meshes
// read all their records into one, so a group a vertex leaves out keeps the value
// of the vertex before.
bool TVeskDXFObject::ReadPolyline(int& LayerIndex, std::unique_ptr<TVeskDXFEntity>& Entity) {
  TTmpEntity Header;
  if (!ReadTmpEntity(Header, LayerIndex)) return false;
  const bool Mesh = (Header.Flags & 16) != 0;
  const bool PolyFace = !Mesh && (Header.Flags & 64) != 0;
  TPointlist Vertices;
  std::vector<TVeskDXFFace> Faces;
  TTmpEntity Vertex;
  int32_t Code = 0;
  std::string Value;
  for (;;) {
    if (!ReadGroup(Code, Value)) return false;
    if (Code != 0) continue;
    if (Value != "VERTEX") {
      if (Value == "SEQEND")
        SkipRecord();
      else
        PushBack();
      break;
    }
    if (!Mesh && !PolyFace) Vertex = TTmpEntity();
    if (!ReadEntityData(Vertex)) return false;
    const bool MeshVertex = (Vertex.Flags & 64) != 0, FaceRecord = (Vertex.Flags & 128) != 0;
    if (Mesh && !MeshVertex) return false;
    if (PolyFace && !FaceRecord) return false;
    if (PolyFace && !MeshVertex) {
      TVeskDXFFace Face;
      for (size_t i = 0; i < Face.size(); ++i) Face[i] = std::llabs(static_cast<int64_t>(Vertex.Counts[i])) - 1;
      Faces.push_back(Face);
    } else {
      Vertices.push_back(Vertex.Points[0]);
    }
  }
  if (Vertices.empty()) return true;

  const bool Closed = (Header.Flags & 1) != 0;
  if (Mesh) {
    auto PolygonMesh = std::make_unique<TVeskDXFPolygonMesh>();
    PolygonMesh->M = Header.Counts[0];
    PolygonMesh->N = Header.Counts[1];
    // A mesh whose vertices do not fill its M x N grid is dropped.
    if (static_cast<int64_t>(PolygonMesh->M) * PolygonMesh->N != static_cast<int64_t>(Vertices.size())) return true;
    PolygonMesh->ClosedInM = Closed;
    PolygonMesh->ClosedInN = (Header.Flags & 32) != 0;
    Entity = std::move(PolygonMesh);
  } else if (PolyFace) {
    auto FaceMesh = std::make_unique<TVeskDXFPolyFaceMesh>();
    FaceMesh->Faces = std::move(Faces);
    Entity = std::move(FaceMesh);
  } else {
    Entity = std::make_unique<TVeskDXFPolyline>();
  }
  auto* Polyline = static_cast<TVeskDXFPolyline*>(Entity.get());
  Polyline->SetVertices(std::move(Vertices), Closed);
  Entity->SetColor(Header.ColorIndex);
  return true;
}

bool TVeskDXFObject::ReadInsert(int& LayerIndex, std::unique_ptr<TVeskDXFEntity>& Entity) {
  TTmpEntity Header;
  if (!ReadTmpEntity(Header, LayerIndex)) return false;
  auto Insert = std::make_unique<TVeskDXFInsert>();
  if (Header.EntitiesFollow == 1) {
    int32_t Code = 0;
    std::string Value;
    for (;;) {
      if (!ReadGroup(Code, Value) || Code != 0) return false;
      if (Value != "ATTRIB") {
        if (Value == "SEQEND")
          SkipRecord();
        else
          PushBack();
        break;
      }
      TTmpEntity Data;
      int AttribLayer = 0;
      if (!ReadTmpEntity(Data, AttribLayer)) return false;
      if (Insert->Attribs.size() == TVeskDXFInsert::MaxAttribs)
        throw EImportError("This version only handles " + std::to_string(TVeskDXFInsert::MaxAttribs) + " ATTRIBs");
      auto Attrib = std::make_unique<TVeskDXFAttrib>();
      FillAttrib(*Attrib, Data);
      Attrib->Layer = FLayers[static_cast<size_t>(AttribLayer)].get();
      Attrib->SetColor(Data.ColorIndex);
      Insert->Attribs.push_back(std::move(Attrib));
    }
  }
  for (int i = 0; i < 3; ++i)
    if (Axis(Header.Scale, i) == 0) Axis(Header.Scale, i) = 1;
  Insert->BlockName = Header.Name;
  Insert->InsertionPoint = Header.Points[0];
  Insert->Scale = Header.Scale;
  Insert->Rotation = Header.StartAngle;
  Insert->Extrusion = Header.Extrusion;
  Insert->SetColor(Header.ColorIndex);
  Entity = std::move(Insert);
  return true;
}
