#pragma once
// The project's own stability criteria as the model holds them. The criteria are
// analysis objects (one section of criteria); the project settings own them through
// this interface and store them in their record, and the analysis layer, attached
// to the model, reads them back (TVeskCraftAttachment::ReadProjectCriteria).

#include "foundation/file_version.h"

class TVeskFileBuffer;

class TVeskProjectCriteria {
public:
  virtual ~TVeskProjectCriteria() = default;
  // Writes the whole record, its type name first, with every node at Version.
  virtual void SaveBinary(TVeskFileBuffer& Buffer, TVeskFileVersion Version) = 0;
};
