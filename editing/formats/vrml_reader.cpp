/*
 * Checks the first line of a VRML text, cleans the rest and walks it once, building a tree of
 * nodes. A node is filled from its own body first and linked when it is added to its parent, which
 * is when a face set picks up the current coordinates; reading order therefore decides which
 * points a face set uses. The tree owns the nodes, while the document's face set list and current
 * coordinates are plain pointers into it.
 */
#include "editing/formats/vrml_reader.h"

#include <filesystem>

#include "editing/formats/reader_input.h"
#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"

namespace {

// Inside this namespace it hides the wider Trimmed of reader_input.h. Blanks are enough here, as
// CleanedText has already replaced the tabs.
std::string_view Trimmed(std::string_view Text) {
  while (!Text.empty() && Text.front() == ' ') Text.remove_prefix(1);
  while (!Text.empty() && Text.back() == ' ') Text.remove_suffix(1);
  return Text;
}

void TellNotVRML() { ShowMessageDialog(Userstring(208) + "!", mtError, {mbOK}); }

// The lines after the first, each without comments, tabs and commas, its blanks
// run together, in upper case; empty lines left out. Each ends with a line break.
std::string CleanedText(const std::vector<std::string_view>& Lines) {
  // The line "  point [ 0 0 0, # first" becomes "POINT [ 0 0 0" and a line break: the leading
  // blanks, the comment and the blank left by the comma all go.
  std::string Text;
  for (size_t i = 1; i < Lines.size(); ++i) {
    const size_t LineStart = Text.size();
    for (char C : Lines[i]) {
      if (C == '#') break;
      if (C == '\t' || C == ',') C = ' ';
      if (C == ' ' && (Text.size() == LineStart || Text.back() == ' ')) continue;
      Text += C;
    }
    while (Text.size() > LineStart && Text.back() == ' ') Text.pop_back();
    if (Text.size() > LineStart) Text += '\n';
  }
  // Node and field names are searched for in upper case later on.
  MakeUpperCase(Text);
  return Text;
}

// The words of a field's value: text between blanks and line breaks.
std::vector<std::string_view> SplitWords(std::string_view Text) {
  std::vector<std::string_view> Words;
  size_t Start = 0;
  while (Start < Text.size()) {
    const size_t End = Text.find_first_of(" \n", Start);
    const size_t Stop = End == std::string_view::npos ? Text.size() : End;
    // Neighbouring separators, such as a blank and a line break, give no empty word.
    if (Stop > Start) Words.push_back(Text.substr(Start, Stop - Start));
    Start = Stop + 1;
  }
  return Words;
}

// The words between the "[" and "]" that follow the first Field in Body; none when
// either bracket is missing.
std::vector<std::string_view> FieldWords(std::string_view Body, std::string_view Field) {
  // The cleaned text is upper case, so Field must be too.
  const size_t At = Body.find(Field);
  if (At == std::string_view::npos) return {};
  const size_t Open = Body.find('[', At);
  if (Open == std::string_view::npos) return {};
  const size_t Close = Body.find(']', Open);
  if (Close == std::string_view::npos) return {};
  return SplitWords(Body.substr(Open + 1, Close - Open - 1));
}

// Thrown by Enter out of any depth of recursion and caught in LoadFromBytes, which then empties
// the document.
struct ETooDeep {};

// One pass over the cleaned text. A block is a name followed by a body in braces
// or brackets; the two kinds of bracket are counted together, as the file format's
// readers always have. Separators read their bodies as nodes; Coordinate3 and
// IndexedFaceSet keep theirs as text for their fields; other nodes are skipped.
class TVRMLReader {
public:
  // Text is only viewed and must outlive the reader.
  TVRMLReader(TVRMLList& Document, std::string_view Text) : FDocument(Document), FText(Text) {}

  // Throws ETooDeep for nesting beyond VRMLMaxNesting.
  void ReadDocument() { ReadNodes(nullptr); }

private:
  // The nodes of the document (Separator nullptr) or of a separator's body, up to
  // its closing bracket.
  void ReadNodes(TVRMLSeparator* Separator) {
    // Gathers everything since the last block, so "DEF HULL SEPARATOR {" gives more than the node
    // type. That is why ReadNode searches within the name instead of comparing it.
    std::string Name;
    while (FPosition < FText.size()) {
      const char C = FText[FPosition++];
      if (C == '{' || C == '[') {
        if (C == '[') Name += C;
        // Set for top-level blocks only, so it marks where the outermost open block begins, which
        // TellUnexpectedEnd relies on.
        if (!Separator) FBlockStart = FPosition;
        std::unique_ptr<TVRMLobject> Node = ReadNode(Trimmed(Name), C);
        if (Node && Separator)
          Separator->Add(std::move(Node));
        else if (Node)
          FDocument.Add(std::move(Node));
        // ReadNode works on a view of Name, so it may be cleared only after the call.
        Name.clear();
      } else if (C == '}' || C == ']') {
        if (Separator) return;
        // A closing bracket outside every block closes nothing.
      } else if (C == '\n') {
        // A line break counts as one blank, which keeps words on neighbouring lines apart.
        if (!Name.empty() && Name.back() != ' ') Name += ' ';
      } else if (C != ' ' || !Name.empty()) {
        Name += C;
      }
    }
    // The text ended before the closing bracket. The nodes read so far stay in the separator.
    if (Separator) TellUnexpectedEnd();
  }

  // Called just after the opening bracket was taken; returns past the closing one. A node type
  // that is not used gives nullptr, and its body is skipped.
  std::unique_ptr<TVRMLobject> ReadNode(std::string_view Name, char Opener) {
    Enter(1);
    if (Opener == '{') FBraceSeen = true;
    std::unique_ptr<TVRMLobject> Node;
    // This also matches TRANSFORMSEPARATOR, which differs only in what happens to the coordinates
    // below.
    if (Name.find("SEPARATOR") != std::string_view::npos) {
      auto Separator = std::make_unique<TVRMLSeparator>(FDocument);
      TVRMLCoordinate3* Before = FDocument.CurrentCoordinates;
      ReadNodes(Separator.get());
      // With coordinates A, then a separator holding coordinates B and a face set, a face set
      // after it uses A again. After a TransformSeparator it would use B.
      if (Name.find("TRANSFORMSEPARATOR") == std::string_view::npos) FDocument.CurrentCoordinates = Before;
      Node = std::move(Separator);
    } else {
      const std::string_view Body = SkipBody();
      if (Name.find("COORDINATE3") != std::string_view::npos) {
        auto Coordinates = std::make_unique<TVRMLCoordinate3>(FDocument);
        Coordinates->ReadPoints(Body);
        Node = std::move(Coordinates);
      } else if (Name.find("INDEXEDFACESET") != std::string_view::npos) {
        auto FaceSet = std::make_unique<TVRMLIndexedFaceSet>(FDocument);
        FaceSet->ReadFaces(Body);
        Node = std::move(FaceSet);
      }
    }
    --FDepth;
    return Node;
  }

  // The body of the block just opened, up to its closing bracket.
  std::string_view SkipBody() {
    // Level counts the brackets opened inside this body. In "POINT [ 0 0 0 ] }" the "]" brings it
    // back to 0 and the "}" ends the body, which is returned without that brace.
    const size_t Start = FPosition;
    int Level = 0;
    while (FPosition < FText.size()) {
      const char C = FText[FPosition++];
      if (C == '{' || C == '[') {
        if (C == '{') FBraceSeen = true;
        // Skipped blocks do not recurse but still count towards the nesting limit.
        Enter(1);
        ++Level;
      } else if (C == '}' || C == ']') {
        if (Level == 0) return FText.substr(Start, FPosition - 1 - Start);
        --Level;
        --FDepth;
      }
    }
    // Gives back the levels left open at the end of the text; ReadNode takes off the level of the
    // block itself.
    FDepth -= Level;
    TellUnexpectedEnd();
    return FText.substr(Start);
  }

  // ReadNodes and ReadNode call each other, so this limit bounds the stack: level 256 is accepted,
  // level 257 throws.
  void Enter(int Levels) {
    FDepth += Levels;
    if (FDepth > VRMLMaxNesting) throw ETooDeep();
  }

  // Only a block that has begun with a brace and holds something is unfinished.
  void TellUnexpectedEnd() {
    // At the end of the text the two are equal when nothing follows the outermost opening bracket.
    const bool Collected = FPosition > FBlockStart;
    if (FBraceSeen && Collected && !FToldEnd) {
      // Every open separator reaches the end in turn, but the user is told once.
      FToldEnd = true;
      ShowMessageDialog(Userstring(115), mtError, {mbOK});
    }
  }

  TVRMLList& FDocument;
  std::string_view FText;
  size_t FPosition = 0;
  size_t FBlockStart = 0;
  int FDepth = 0;
  bool FBraceSeen = false;
  bool FToldEnd = false;
};

}  // namespace

// ---- nodes ---------------------------------------------------------------------------------------

void TVRMLSeparator::Add(std::unique_ptr<TVRMLobject> Node) {
  // Linking stores the address of the node, which moving the unique_ptr does not change.
  GetOwner().Link(*Node);
  FChildren.push_back(std::move(Node));
}

TVRMLobject* TVRMLSeparator::GetObject(int32_t Index) const {
  return Index >= 0 && Index < Count() ? FChildren[static_cast<size_t>(Index)].get() : nullptr;
}

void TVRMLCoordinate3::Clear() {
  FPoints.clear();
  FFaceSets.clear();
}

void TVRMLCoordinate3::ReadPoints(std::string_view Body) {
  const std::vector<std::string_view> Words = FieldWords(Body, "POINT");
  // Seven words, for example, give no points at all.
  if (Words.size() % 3 != 0) return;
  FPoints.reserve(Words.size() / 3);
  for (size_t i = 0; i < Words.size(); i += 3) {
    T3DCoordinate P;
    if (ParseCoordinate(Words[i], P.X) && ParseCoordinate(Words[i + 1], P.Y) && ParseCoordinate(Words[i + 2], P.Z))
      AddPoint(P);
  }
}

T3DCoordinate TVRMLCoordinate3::FGetPoint(int32_t Index) const {
  if (Index < 0 || Index >= FGetPointCount()) {
    ShowMessageDialog("Point index out of bounds in TVRMLCoordinate3.FGetPoint", mtError, {mbOK});
    return T3DCoordinate{0, 0, 0};
  }
  return FPoints[static_cast<size_t>(Index)];
}

void TVRMLIndexedFaceSet::Clear() {
  FFaces.clear();
  FCoordinates = nullptr;
}

void TVRMLIndexedFaceSet::ReadFaces(std::string_view Body) {
  constexpr size_t MinimumIndices = 3;
  TIntArray Face;
  bool LastWasIndex = false;
  for (std::string_view Word : FieldWords(Body, "COORDINDEX")) {
    int32_t Index = 0;
    // A word that is no number is passed over and does not end the face.
    LastWasIndex = TryTextToInteger(Word, Index);
    if (!LastWasIndex) continue;
    if (Index != -1) {
      Face.push_back(Index);
      continue;
    }
    if (Face.size() >= MinimumIndices) AddFace(std::move(Face));
    // Starts the next face from an empty list, also after a face too short to be kept.
    Face = TIntArray();
  }
  // The last face may lack its -1: "0 1 2 -1 2 3 0" gives the faces (0, 1, 2) and (2, 3, 0).
  if (LastWasIndex && Face.size() >= MinimumIndices) AddFace(std::move(Face));
}

const TIntArray& TVRMLIndexedFaceSet::FGetFace(int32_t Index) const {
  // Static because a reference to it is returned.
  static const TIntArray NoFace;
  if (Index < 0 || Index >= FGetFaceCount()) {
    ShowMessageDialog("Face index out of bounds in TVRMLIndexedFaceSet.FGetFace", mtError, {mbOK});
    return NoFace;
  }
  return FFaces[static_cast<size_t>(Index)];
}

// ---- the document --------------------------------------------------------------------------------

void TVRMLList::Clear() {
  // This destroys the whole tree, so the plain pointers into it must be dropped along with it.
  FNodes.clear();
  FFaceSets.clear();
  CurrentCoordinates = nullptr;
  Version = 0;
}

void TVRMLList::LoadFromFile(const std::string& FileName) {
  std::error_code Error;
  if (!std::filesystem::exists(FileName, Error)) return;
  std::string Bytes;
  if (!ReadFileBytes(FileName, Bytes)) {
    ShowMessageDialog(Userstring(106), mtError, {mbOK});
    return;
  }
  LoadFromBytes(Bytes);
}

bool TVRMLList::LoadFromBytes(std::string_view Bytes) {
  Clear();
  const std::vector<std::string_view> Lines = SplitLines(Bytes);
  const std::string FirstLine = Lines.empty() ? std::string() : UpperCase(Lines[0]);
  if (FirstLine.find("#VRML V1.0 ASCII") == std::string::npos) {
    // Set after Clear and kept on the failed return, so the caller can tell a VRML 2.0 file apart.
    if (FirstLine.find("#VRML V2.0 UTF8") != std::string::npos) Version = 1;
    TellNotVRML();
    return false;
  }
  const std::string Text = CleanedText(Lines);
  if (Text.empty()) {
    TellNotVRML();
    return false;
  }
  try {
    TVRMLReader(*this, Text).ReadDocument();
  } catch (const ETooDeep&) {
    // Face sets inside an unfinished separator were linked already and destroyed with it by the
    // exception, so the list must not keep their addresses.
    Clear();
    TellNotVRML();
    return false;
  }
  return true;
}

TVRMLobject* TVRMLList::GetObject(int32_t Index) const {
  return Index >= 0 && Index < Count() ? FNodes[static_cast<size_t>(Index)].get() : nullptr;
}

void TVRMLList::Add(std::unique_ptr<TVRMLobject> Node) {
  Link(*Node);
  FNodes.push_back(std::move(Node));
}

// Separators pass through without effect; their children were linked one by one as they were
// added.
void TVRMLList::Link(TVRMLobject& Node) {
  if (auto* Coordinates = dynamic_cast<TVRMLCoordinate3*>(&Node)) {
    CurrentCoordinates = Coordinates;
  } else if (auto* FaceSet = dynamic_cast<TVRMLIndexedFaceSet*>(&Node)) {
    // Listed even without coordinates, when no Coordinate3 came before it; CreateFaceSetList
    // leaves such sets out.
    FFaceSets.push_back(FaceSet);
    if (CurrentCoordinates) {
      FaceSet->SetCoordinates(CurrentCoordinates);
      CurrentCoordinates->AddFaceSet(FaceSet);
    }
  }
}

std::vector<TVRMLIndexedFaceSet*> TVRMLList::CreateFaceSetList() const {
  std::vector<TVRMLIndexedFaceSet*> List;
  for (TVRMLIndexedFaceSet* FaceSet : FFaceSets)
    if (FaceSet->FGetCoordinates()) List.push_back(FaceSet);
  return List;
}
