#pragma once
// Helpers of the stability-criteria tests: bytes of buffers, a tree with one
// criterion of every kind (values away from the defaults), a field-by-field
// comparison of two trees and a fixed clock for section identities.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/stability/criteria_list.h"
#include "analysis/stability/criterion_factory.h"
#include "analysis/stability/criterion_section.h"
#include "analysis/stability/gz_criteria.h"
#include "analysis/stability/heeling_criteria.h"
#include "foundation/file_buffer.h"

inline std::vector<uint8_t> BytesOf(const TVeskFileBuffer& Buffer) {
  return std::vector<uint8_t>(Buffer.Data(), Buffer.Data() + Buffer.Count());
}

// A buffer holding Bytes, ready to read (at Version).
inline TVeskFileBuffer ReadableBuffer(const std::vector<uint8_t>& Bytes, TVeskFileVersion Version = fv320) {
  TVeskFileBuffer Buffer;
  Buffer.WriteBytes(Bytes.data(), static_cast<int>(Bytes.size()));
  Buffer.SetVersion(Version);
  Buffer.ResetPosition();
  return Buffer;
}

// The little-endian bytes of an Int32, of a string record, of text.
inline std::vector<uint8_t> Int32Bytes(int32_t Value) {
  const auto U = static_cast<uint32_t>(Value);
  return {uint8_t(U), uint8_t(U >> 8), uint8_t(U >> 16), uint8_t(U >> 24)};
}
inline std::vector<uint8_t> TextBytes(const std::string& Text) {
  return std::vector<uint8_t>(Text.begin(), Text.end());
}
inline std::vector<uint8_t> StringBytes(const std::string& Text) {
  const std::vector<uint8_t> Length = Int32Bytes(static_cast<int32_t>(Text.size()));
  std::vector<uint8_t> Bytes(Length.size() + Text.size());
  std::copy(Length.begin(), Length.end(), Bytes.begin());
  std::copy(Text.begin(), Text.end(), Bytes.begin() + Length.size());
  return Bytes;
}
inline std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> Parts) {
  std::vector<uint8_t> All;
  for (const std::vector<uint8_t>& Part : Parts) All.insert(All.end(), Part.begin(), Part.end());
  return All;
}

// Fixes the clock of the section identities for the life of the object.
struct TFixedSectionClock {
  explicit TFixedSectionClock(double Days) { SetSectionClock([Days] { return Days; }); }
  ~TFixedSectionClock() { SetSectionClock(nullptr); }
};

// A section with one criterion of every kind, each with values of its own.
inline std::unique_ptr<TVeskCriterionSection> OneOfEachKind(TVeskCriteriaList* Owner) {
  auto Section = std::make_unique<TVeskCriterionSection>(Owner);
  Section->Description = "Every kind";
  Section->Comment = "Valid for tests";
  Section->Author = "Tester";
  Section->Flag2 = true;
  Section->SetUnits(usImperial);
  auto Area = std::make_unique<TVeskAreaUnderGZCurve>(Owner);
  Area->LowerAngle = 5;
  Area->UpperAngle = 35;
  Area->UseEquilibriumAngle = true;
  Area->RequiredValue = 0.5f;
  Area->RequiredArea = 0.06f;
  Area->UpperRequiredArea = 0.05f;
  Area->Color = 0x00123456;
  Area->Comparison = coGreater;
  auto MaxGZ = std::make_unique<TVeskValueOfMaxGZ>(Owner);
  MaxGZ->LowerAngle = 25;
  MaxGZ->UseFirstPeak = true;
  MaxGZ->RequiredGZ = 0.3f;
  auto Angle = std::make_unique<TVeskAngleOfMaxGZ>(Owner);
  Angle->RequiredAngle = 27;
  Angle->UseDownfloodingAngle = true;
  Angle->CheckMark = false;
  auto GM = std::make_unique<TVeskValueOfGMtAt>(Owner);
  GM->RequiredGMt = 0.35f;
  GM->HeelingAngle = 4;
  auto Wind = std::make_unique<TVeskWindMoment>(Owner);
  Wind->GustMultiplier = 1.4f;
  Wind->UseFirstPeak = true;
  Wind->MaxStaticHeel = 12;
  Wind->CosinePower = 2;
  auto Crowding = std::make_unique<TVeskPassengerCrowdingHeelingAngle>(Owner);
  Crowding->PassengerCount = 120;
  Crowding->PassengerWeight = 80;
  Crowding->UseHalfBeam = false;
  Crowding->PassengerLocation = 3.5f;
  Crowding->RequiredAngle = 9;
  auto Turning = std::make_unique<TVeskHighSpeedTurningHeelingAngle>(Owner);
  Turning->ServiceSpeed = 14;
  Turning->TurningRadius = 80;
  Turning->Lever = 1.2f;
  Turning->CosinePower = 1;
  Turning->Comparison = coLessOrEqual;
  Section->AddChild(std::move(Area));
  Section->AddChild(std::move(MaxGZ));
  Section->AddChild(std::move(Angle));
  Section->AddChild(std::move(GM));
  Section->AddChild(std::move(Wind));
  Section->AddChild(std::move(Crowding));
  Section->AddChild(std::move(Turning));
  for (int i = 0; i < Section->GetCount(); ++i)
    Section->GetChild(i)->Description = std::string("Kind ") + Section->GetChild(i)->TypeName();
  return Section;
}

namespace CriteriaTest {
template <class TFields>
void ExpectSameFields(const TVeskCriterionBase& A, const TVeskCriterionBase& B) {
  const auto* FA = dynamic_cast<const TFields*>(&A);
  const auto* FB = dynamic_cast<const TFields*>(&B);
  ASSERT_EQ(FA == nullptr, FB == nullptr);
  if (FA) {
    EXPECT_TRUE(*FA == *FB) << A.Description;
  }
}
}  // namespace CriteriaTest

// Every stored field of every node (and the unstored area ratio) the same; with
// SameIDs false the sections' identities are left out.
inline void ExpectSameTree(const TVeskCriterionBase& A, const TVeskCriterionBase& B, bool SameIDs = true) {
  using namespace CriteriaTest;
  ASSERT_STREQ(A.TypeName(), B.TypeName());
  EXPECT_EQ(A.Description, B.Description);
  EXPECT_EQ(A.GetOwnLocked(), B.GetOwnLocked());
  EXPECT_EQ(A.GetEditable(), B.GetEditable());
  EXPECT_EQ(A.CheckMark, B.CheckMark);
  EXPECT_EQ(A.GetValueUnits(), B.GetValueUnits());
  EXPECT_EQ(A.GetUnits(), B.GetUnits());
  EXPECT_EQ(A.GetFileVersion(), B.GetFileVersion());
  if (const auto* SA = dynamic_cast<const TVeskCriterionSection*>(&A)) {
    const auto& SB = dynamic_cast<const TVeskCriterionSection&>(B);
    if (SameIDs) {
      EXPECT_EQ(SA->GetID(), SB.GetID());
    }
    EXPECT_EQ(SA->Comment, SB.Comment);
    EXPECT_EQ(SA->Author, SB.Author);
    EXPECT_EQ(SA->Flag1, SB.Flag1);
    EXPECT_EQ(SA->Flag2, SB.Flag2);
  }
  ExpectSameFields<TAreaUnderGZCurveFields>(A, B);
  ExpectSameFields<TValueOfMaxGZFields>(A, B);
  ExpectSameFields<TAngleOfMaxGZFields>(A, B);
  ExpectSameFields<TValueOfGMtAtFields>(A, B);
  ExpectSameFields<THeelingMomentFields>(A, B);
  ExpectSameFields<TPassengerCrowdingFields>(A, B);
  ExpectSameFields<THighSpeedTurningFields>(A, B);
  ExpectSameFields<TWindMomentFields>(A, B);
  ASSERT_EQ(A.GetCount(), B.GetCount()) << A.Description;
  for (int i = 0; i < A.GetCount(); ++i) ExpectSameTree(*A.GetChild(i), *B.GetChild(i), SameIDs);
}

inline void ExpectSameLists(const TVeskCriteriaList& A, const TVeskCriteriaList& B, bool SameIDs = true) {
  ASSERT_EQ(A.GetCount(), B.GetCount());
  for (int i = 0; i < A.GetCount(); ++i) ExpectSameTree(*A.GetSection(i), *B.GetSection(i), SameIDs);
}
