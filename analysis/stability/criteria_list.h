#pragma once
// TVeskCriteriaList: a forest of criterion trees, an ordered collection of root
// sections that the list owns. The program keeps one for its whole run
// (GlobalCriteriaList), filled with the built-in sets of the IMO A.749 Code on
// Intact Stability; the criteria editor works on it and writes it to and reads it
// from criteria files (".crt": a version byte, the number of roots and each root's
// record, compressed behind the marker).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/faster_list.h"
#include "foundation/file_version.h"

class TVeskCriterionBase;
class TVeskCriterionSection;
class TVeskFileBuffer;

class TVeskCriteriaList {
public:
  TVeskCriteriaList() = default;
  ~TVeskCriteriaList();
  TVeskCriteriaList(const TVeskCriteriaList&) = delete;
  TVeskCriteriaList& operator=(const TVeskCriteriaList&) = delete;

  // No sections, version 3.20, no file name, not modified.
  void Clear();
  int GetCount() const { return FSections.Count(); }
  // nullptr outside 0 .. GetCount() - 1.
  TVeskCriterionSection* GetSection(int Index) const { return FSections.GetItem(Index); }

  // Appends Criterion to Parent's children, or without a parent to the roots (which
  // take sections only: std::invalid_argument for another kind). Units and marks
  // stay as they are.
  TVeskCriterionBase* Add(TVeskCriterionBase* Parent, std::unique_ptr<TVeskCriterionBase> Criterion);
  // A new section (with an identity of its own), added as Add does.
  TVeskCriterionSection* AddSection(TVeskCriterionBase* Parent);

  // The default tree: an editable root "Intact stability criteria" holding the
  // built-in container of the three locked IMO A.749 sets.
  void LoadDefaults();

  // Empties Buffer and writes the list into it, compressed; every node is written
  // with the list's version.
  void SaveBinary(TVeskFileBuffer& Buffer);
  // Reads a list written by SaveBinary (compressed or not) in place of this one. A
  // damaged list is refused whole: one message, this list as it was, false.
  bool LoadBinary(TVeskFileBuffer& Buffer);
  // With the extension ".crt" (a ".crt" in other letters is kept). A write that
  // fails is told, keeps Modified and leaves the previous file; false then.
  bool SaveToFile(const std::filesystem::path& FileName);
  // A missing file tells "Unable to open file!"; a file that cannot be read or is
  // damaged is told as well. The list is then as it was and the answer false.
  bool LoadFromFile(const std::filesystem::path& FileName);
  // The last file read or written, else "criteria.crt".
  std::string GetFilename() const;
  // That file's path without its extension; empty when there is none.
  const std::string& GetFileName() const { return FFileName; }
  TVeskFileVersion GetFileVersion() const { return FFileVersion; }

  // The editing run of the criteria editor: RunEditor edits this list and answers
  // whether its changes stay (closed with OK, nothing marked unsaved). Otherwise,
  // and when the editor fails, the list is put back whole as it was before: its
  // criteria, file name and Modified flag. Returns RunEditor's answer.
  bool Edit(const std::function<bool(TVeskCriteriaList&)>& RunEditor);

  // Set by the editor when the user changes the list.
  bool Modified = false;

private:
  friend class TVeskCriterionBase;  // moves and unlinks root sections
  void RememberFile(const std::filesystem::path& Path);

  TFasterList<TVeskCriterionSection> FSections;  // owned
  TVeskFileVersion FFileVersion = CurrentVersion;
  std::string FFileName;
  std::string FExtension = ".crt";
};

// The program's one list, made with its defaults on first use (the program asks for
// it at start-up) and destroyed when the program ends.
TVeskCriteriaList& GlobalCriteriaList();
