#pragma once
// TVeskIGESList: reads an IGES file in its fixed 80-column ASCII form and keeps
// its rational B-spline curves (entity type 126), which the marker import samples
// into marker curves. Every other entity type is skipped, and so are curves in the
// parameter space of a surface.
//
// Coordinates are converted from the file's unit (its global section) to the
// model's length unit when the file names a unit the reader knows; otherwise they
// are taken as they stand.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editing/formats/reader_input.h"
#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"

class TVeskIGESList;

// Curves of a higher degree are refused.
inline constexpr int32_t MaxIGESDegree = 25;

// One directory entry (two directory records).
struct TVeskIGESEntityData {
  int32_t EntityType = 0;
  int32_t ParameterData = 0;        // 1-based number of its first parameter record
  int32_t Color = 0;
  int32_t ParameterLineCount = 0;
  std::string EntityLabel;
  int32_t EntityUse = 0;            // 5: a curve in the parameter space of a surface
  int32_t Line = 0;                 // the file line of its first directory record
};

// The parameters of a parameter text, taken one after the other from the front.
// Numbers that are malformed give false; an empty parameter is 0.
class TVeskIGESParameters {
public:
  TVeskIGESParameters(std::string_view Text, char Delimiter) : FText(Text), FDelimiter(Delimiter) {}

  bool AtEnd() const { return FPosition >= FText.size(); }
  // The text not taken yet.
  std::string_view Rest() const { return FText.substr(std::min(FPosition, FText.size())); }
  // The trimmed text up to the next delimiter (Hollerith strings are not looked
  // into); the rest of the text, untrimmed, when there is no delimiter left.
  std::string_view NextParameter();
  // The parameter's text after its first "H" (a Hollerith string), else all of it.
  std::string_view ReadString();
  bool ReadInteger(int32_t& Value);
  // "1.5D3" is 1500.
  bool ReadFloat(float& Value);
  // The number of parameters from here to the end of the text.
  int64_t CountLeft() const;
  // For the global section: a Hollerith string nH... takes its n characters
  // whatever they are; the record delimiter ends the parameters (the following
  // ones are empty).
  std::string_view NextGlobalParameter(char RecordDelimiter);

private:
  std::string_view FText;
  size_t FPosition = 0;
  char FDelimiter;
  bool FEnded = false;
};

class TVeskIGESEntity {
public:
  enum TLoadResult { lrLoaded, lrSkipped, lrInvalid };

  explicit TVeskIGESEntity(TVeskIGESList& Owner) : FOwner(Owner) {}
  virtual ~TVeskIGESEntity() = default;
  TVeskIGESEntity(const TVeskIGESEntity&) = delete;
  TVeskIGESEntity& operator=(const TVeskIGESEntity&) = delete;

  virtual void Clear() {}
  // Reads the entity's parameters: Loaded, Skipped (nothing to keep, nothing to
  // tell) or Invalid (damaged: the caller tells it).
  virtual TLoadResult LoadData(const TVeskIGESEntityData& Data) = 0;
  // The parameter records First .. Last (1-based) of the owner, columns 1-65 of
  // each trimmed and joined, without the record delimiter at the end.
  std::string GetParameterText(int64_t First, int64_t Last) const;
  TVeskIGESList& GetOwner() const { return FOwner; }

  TVeskIGESEntityData Data;

private:
  TVeskIGESList& FOwner;
};

// The rational B-spline curve: Count control points with their weights, Degree,
// Count + Degree + 1 knots.
class TVeskIgesEntity_126 : public TVeskIGESEntity {
public:
  using TVeskIGESEntity::TVeskIGESEntity;

  void Clear() override;
  // Refuses knots that are not numbers or fall, weights that are not positive
  // numbers, coordinates beyond MaxImportedCoordinate and texts too short for
  // their counts; skips a curve whose knots are all equal.
  TLoadResult LoadData(const TVeskIGESEntityData& Data) override;

  // Lowers the degree to Count - 1 when there are too few control points and
  // scales the knots to 0 .. 1. Throws EImportError "Invalid degree." for a degree
  // outside 1 .. MaxIGESDegree.
  void NormalizeKnots();
  // The knot span of U in Degree .. Count - 1.
  int32_t FindSpan(long double U) const;
  // The Degree + 1 basis functions that do not vanish in Span.
  std::vector<long double> BasisFunctions(int32_t Span, long double U) const;
  // The curve point at U (clamped to 0 .. 1); normalises the knots first.
  T3DCoordinate GetPoint(long double U);

  int32_t GetCount() const { return FCount; }
  int32_t GetDegree() const { return FDegree; }
  bool GetNormalized() const { return FNormalized; }
  const std::vector<float>& GetKnots() const { return FKnots; }
  const std::vector<float>& GetWeights() const { return FWeights; }
  const std::vector<T3DCoordinate>& GetControlPoints() const { return FControlPoints; }

private:
  int32_t FCount = 0;
  int32_t FDegree = 0;
  std::vector<float> FKnots;
  std::vector<T3DCoordinate> FControlPoints;
  std::vector<float> FWeights;
  bool FNormalized = false;
};

class TVeskIGESList {
public:
  TVeskIGESList();
  ~TVeskIGESList();
  TVeskIGESList(const TVeskIGESList&) = delete;
  TVeskIGESList& operator=(const TVeskIGESList&) = delete;

  void Clear();
  // Tells a missing or unreadable file; false then.
  static bool ReadFile(const std::string& FileName, std::string& Bytes);
  void LoadFromFile(const std::string& FileName);
  void LoadFromBytes(std::string_view Bytes);

  int32_t Count() const { return static_cast<int32_t>(FEntities.size()); }
  // nullptr outside the list.
  TVeskIGESEntity* GetEntity(int32_t Index) const;
  char GetParameterDelimiter() const { return FParameterDelimiter; }
  char GetRecordDelimiter() const { return FRecordDelimiter; }

  // The length unit the coordinates are converted to; set it before loading.
  TVeskUnitSystem ModelUnits = usMetric;
  // Model units per unit of the file read last; 1 when it named no known unit.
  long double GetUnitScale() const { return FUnitScale; }

  // Columns 1-72 of each record of a section, with the file line it came from.
  struct TRecord {
    std::string_view Text;
    int32_t Line = 0;
  };
  const std::vector<TRecord>& GlobalSection() const { return FGlobal; }
  const std::vector<TRecord>& DirectorySection() const { return FDirectory; }
  const std::vector<TRecord>& ParameterSection() const { return FParameter; }

  // See TVeskIGESEntity::GetParameterText. Empty for records another entity read
  // already: in a sound file no record belongs to two entities, and a file that
  // pretends otherwise would be read again and again.
  std::string ParameterText(int64_t First, int64_t Last);

private:
  void SplitRecords();
  bool ReadDelimiters(std::string_view Global, size_t& Position);
  void ReadUnits(std::string_view Global, size_t Position);
  void ReadDirectory();

  std::string FBytes;
  std::vector<TRecord> FStart, FGlobal, FDirectory, FParameter, FTerminate;
  std::vector<bool> FParameterRead;
  char FParameterDelimiter = ',';
  char FRecordDelimiter = ';';
  long double FUnitScale = 1;
  std::vector<std::unique_ptr<TVeskIGESEntity>> FEntities;
  TOnceMessages FMessages;
};
