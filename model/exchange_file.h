#pragma once
// The exchange file (".vxe"): a hull carried from one design into another without
// the rest of the model file. It holds the main particulars, the precision, the
// critical points and the control net with its layers, always at version 3.20 and
// compressed on disk.
//
// Reading takes the model's surface, particulars and precision from the file and
// adds its critical points to the model's; markers, intersections and every other
// item stay. Nothing is taken unless the whole file is sound, and neither reading
// nor writing touches the model's file version or changed flag (the commands
// around them decide about those).

#include <filesystem>

class TVeskCraft;
class TVeskFileBuffer;

// Appends the whole file, uncompressed. Throws ESubdivisionWriteError, before
// anything is written, for a net the file cannot hold.
void WriteExchangeFile(TVeskCraft& Model, TVeskFileBuffer& Buffer);
// Reads the whole file from the start of Buffer (decompressed first when it was
// loaded compressed). True when the model took it; otherwise the user has been
// told once why (while the buffer reports errors) and the model is as it was.
bool ReadExchangeFile(TVeskCraft& Model, TVeskFileBuffer& Buffer);

// Writes the model to FileName with the extension ".vxe", compressed. False when
// it could not be written (told; a previous file stays as it was).
bool SaveExchangeFile(TVeskCraft& Model, const std::filesystem::path& FileName);
// Reads an exchange file written compressed or not. False when the file cannot be
// opened or is refused (told); the model is then as it was.
bool LoadExchangeFile(TVeskCraft& Model, const std::filesystem::path& FileName);
