#pragma once
// Saving control faces of any surface as a part file, asking for the name.

#include "foundation/faster_list.h"

class TVeskCraft;
class TVeskSubdivisionControlFace;

// Asks for a part file name in the export folder (proposed: the model's name) and
// writes Faces, with their layers, points, edges and curves, at the model's file
// version. Nothing for an empty list or a cancelled dialog; a failed write is
// told to the user and leaves a previous file as it was.
void ExportFacesAsPart(TVeskCraft& Model, const TFasterList<TVeskSubdivisionControlFace>& Faces);
