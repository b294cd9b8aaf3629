#pragma once
// The one place where a stored type name becomes a node of its kind.

#include <memory>
#include <string>

class TVeskCriteriaList;
class TVeskCriterionBase;

// The eight names a file may hold, each with the kind it stands for.
inline constexpr const char* SectionTypeName = "CRITERIONSECTION";
inline constexpr const char* AreaUnderGZCurveTypeName = "AREAUNDERGZCURVE";
inline constexpr const char* ValueOfMaxGZTypeName = "VALUEOFMAXGZ";
inline constexpr const char* AngleOfMaxGZTypeName = "ANGLEOFMAXGZ";
inline constexpr const char* ValueOfGMtAtTypeName = "VALUEOFGMTAT";
inline constexpr const char* WindMomentTypeName = "WINDMOMENT";
inline constexpr const char* PassengerCrowdingTypeName = "PASSENGERCROWDINGHEELINGANGLE";
inline constexpr const char* HighSpeedTurningTypeName = "HIGHSPEEDTURNINGHEELINGANGLE";

// A fresh node for the record that follows TypeName (compared exactly), made for
// Owner; nullptr for a name of no kind. A section gets its identity from the record.
std::unique_ptr<TVeskCriterionBase> CreateStoredCriterion(const std::string& TypeName, TVeskCriteriaList* Owner);

// "Unknown criteriatype (" + name + ")", the name as text and kept short.
std::string UnknownCriterionTypeText(const std::string& TypeName);
