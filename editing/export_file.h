#pragma once
// What every export command shares: the save dialog in the export folder with a
// proposed name, the folder remembered, the extension of the chosen format put on
// the name, and the writing that tells the user when it fails.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/faster_list.h"

class TVeskCraft;
class TVeskSubdivisionControlFace;
class TVeskFileBuffer;

struct TVeskExportDialog {
  // "Description|*.ext|Description|*.ext".
  std::string Filter;
  // The extension of each entry of Filter.
  std::vector<std::string> Extensions;
  // The chosen format's extension is put on the name (one in another case kept);
  // otherwise the name is written as chosen.
  bool ForceExtension = true;
  // The proposed name carries the extension of the preselected entry.
  bool ProposeExtension = true;
  // Blanks go from the file's name (not from its folder).
  bool RemoveBlanks = false;
  // The chosen folder becomes the export folder of the preferences.
  bool RememberFolder = true;
  // Preselected, and after the dialog the entry the user chose.
  int FilterIndex = 0;
};

// The file to write, empty when the user backed out: of the dialog, or of the
// question whether the file that the forced extension names is to be replaced.
std::string AskExportFileName(TVeskCraft& Model, TVeskExportDialog& Dialog);

// Each writes the whole file safely; on failure the user is told Failure (user
// text 97 "Unable to create file!" unless given) and the answer is false, a
// previous file of that name left as it was.
bool WriteExportLines(const std::string& FileName, const std::vector<std::string>& Lines,
                      std::string_view LineEnd = "\r\n", const std::string& Failure = {});
bool WriteExportBuffer(const std::string& FileName, TVeskFileBuffer& Buffer, const std::string& Failure = {});

// Asks for a part file name and writes Faces (of any surface: the keel wizard's
// appendage too) with their layers, points, edges and curves at the model's file
// version. Nothing for an empty list or a cancelled dialog.
void ExportPartFile(TVeskCraft& Model, const TFasterList<TVeskSubdivisionControlFace>& Faces);
