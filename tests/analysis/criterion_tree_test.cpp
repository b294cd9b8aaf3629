// The criterion tree: locks, moves and units, copies, deletion, section identities
// and the node record.

#include <chrono>
#include <set>

#include "criteria_fixture.h"
#include "foundation/user_strings.h"
#include "support/scripted_messages.h"

namespace {

// A list with a root section, a section under it and a criterion in that section.
struct TSmallTree {
  TSmallTree() {
    Root = List.AddSection(nullptr);
    Section = List.AddSection(Root);
    Criterion = List.Add(Section, std::make_unique<TVeskValueOfMaxGZ>(&List));
  }
  TVeskCriteriaList List;
  TVeskCriterionSection* Root;
  TVeskCriterionSection* Section;
  TVeskCriterionBase* Criterion;
};

std::vector<uint8_t> Record(const TVeskCriterionBase& Node) {
  TVeskFileBuffer Buffer;
  Node.SaveBinary(Buffer);
  return BytesOf(Buffer);
}

// A node of the record's kind read back from it.
std::unique_ptr<TVeskCriterionBase> ReadBack(const std::vector<uint8_t>& Bytes, TVeskCriteriaList* Owner = nullptr) {
  TVeskFileBuffer Buffer = ReadableBuffer(Bytes);
  std::string Name;
  Buffer.ReadString(Name);
  std::unique_ptr<TVeskCriterionBase> Node = CreateStoredCriterion(Name, Owner);
  if (!Node) return nullptr;
  Node->LoadBinary(Buffer);
  EXPECT_EQ(Buffer.BytesLeft(), 0);
  return Node;
}

TEST(CriterionBase, ALockedAncestorLocksAndSetLockedUnderItDoesNothing) {
  struct TCase {
    bool LockRoot, LockSection, OwnBefore, SetTo;
    bool ExpectOwn, ExpectLocked;
  } Cases[] = {
      {false, false, false, true, true, true},
      {false, false, true, false, false, false},
      {false, true, false, true, false, true},   // the section locks; the own flag stays
      {false, true, true, false, true, true},
      {true, false, false, true, false, true},   // so does a grandparent
      {true, false, true, false, true, true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.LockRoot << Case.LockSection << Case.OwnBefore << Case.SetTo);
    TSmallTree Tree;
    Tree.Criterion->SetLocked(Case.OwnBefore);
    Tree.Section->SetLocked(Case.LockSection);
    Tree.Root->SetLocked(Case.LockRoot);
    Tree.Criterion->SetLocked(Case.SetTo);
    EXPECT_EQ(Tree.Criterion->GetOwnLocked(), Case.ExpectOwn);
    EXPECT_EQ(Tree.Criterion->GetLocked(), Case.ExpectLocked);
    // Once the ancestors are unlocked the node's own flag decides again.
    Tree.Root->SetLocked(false);
    Tree.Section->SetLocked(false);
    EXPECT_EQ(Tree.Criterion->GetLocked(), Case.ExpectOwn);
  }
}

TEST(CriterionBase, SetParentUnderASectionGivesACriterionItsUnitsAddChildDoesNot) {
  struct TCase {
    const char* What;
    bool MoveSection;      // else a criterion moves
    bool ByAddChild;       // else by SetParent
    bool TargetIsSection;  // else the target is a criterion
    TVeskUnitSystem Expected;
  } Cases[] = {
      {"criterion moved under a section", false, false, true, usImperial},
      {"section moved under a section", true, false, true, usMetric},
      {"criterion appended with AddChild", false, true, true, usMetric},
      {"criterion moved under a criterion", false, false, false, usMetric},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TVeskCriteriaList List;
    TVeskCriterionSection* Home = List.AddSection(nullptr);
    TVeskCriterionBase* Target = Case.TargetIsSection
                                     ? static_cast<TVeskCriterionBase*>(List.AddSection(nullptr))
                                     : List.Add(Home, std::make_unique<TVeskWindMoment>(&List));
    Target->SetUnits(usImperial);
    TVeskCriterionBase* Mover = nullptr;
    if (Case.ByAddChild) {
      Mover = Target->AddChild(std::make_unique<TVeskAngleOfMaxGZ>(&List));
    } else {
      Mover = Case.MoveSection ? static_cast<TVeskCriterionBase*>(List.AddSection(Home))
                               : List.Add(Home, std::make_unique<TVeskAngleOfMaxGZ>(&List));
      Mover->SetParent(Target);
    }
    EXPECT_EQ(Mover->GetParent(), Target);
    EXPECT_EQ(Target->GetChild(Target->GetCount() - 1), Mover);
    EXPECT_EQ(Mover->GetUnits(), Case.Expected);
    EXPECT_EQ(Mover->GetValueUnits(), usMetric);
  }
}

TEST(CriterionBase, SetParentMovesBetweenRootsAndSectionsButNeverIntoItsOwnSubtree) {
  TSmallTree Tree;
  TVeskCriterionSection* Other = Tree.List.AddSection(nullptr);
  Tree.Section->SetParent(Other);
  EXPECT_EQ(Tree.Root->GetCount(), 0);
  EXPECT_EQ(Other->GetChild(0), Tree.Section);
  Tree.Section->SetParent(nullptr);  // back to the roots
  EXPECT_EQ(Tree.List.GetCount(), 3);
  EXPECT_EQ(Tree.List.GetSection(2), Tree.Section);
  EXPECT_EQ(Tree.Section->GetParent(), nullptr);
  // Refused: under itself, under its own criterion, a criterion to the roots.
  Tree.Section->SetParent(Tree.Section);
  Tree.Section->SetParent(Tree.Criterion);
  Tree.Criterion->SetParent(nullptr);
  EXPECT_EQ(Tree.List.GetCount(), 3);
  EXPECT_EQ(Tree.Section->GetParent(), nullptr);
  EXPECT_EQ(Tree.Criterion->GetParent(), Tree.Section);
  // A node that nothing holds stays with whoever holds it.
  auto Loose = std::make_unique<TVeskCriterionSection>(&Tree.List);
  Loose->SetParent(Tree.Root);
  EXPECT_EQ(Tree.Root->GetCount(), 0);
  EXPECT_EQ(Loose->GetParent(), nullptr);
}

TEST(CriterionBase, DeleteUnlinksFromParentOrListAndDestroysTheSubtree) {
  TSmallTree Tree;
  Tree.Criterion->Delete();
  EXPECT_EQ(Tree.Section->GetCount(), 0);
  Tree.List.AddSection(nullptr);
  Tree.Root->Delete();  // with the section inside it
  ASSERT_EQ(Tree.List.GetCount(), 1);
  EXPECT_EQ(Tree.List.GetSection(0)->GetCount(), 0);
  // A section of no list (the model's kind) is only destroyed.
  auto* Project = new TVeskCriterionSection(nullptr);
  Project->AddChild(std::make_unique<TVeskWindMoment>(nullptr));
  Project->Delete();
}

TEST(CriterionBase, AssignAcrossKindsCopiesTheBaseFieldsOnly) {
  TVeskCriteriaList List;
  const std::unique_ptr<TVeskCriterionSection> Sources = OneOfEachKind(&List);
  for (int s = 0; s < Sources->GetCount(); ++s) {
    const TVeskCriterionBase& Source = *Sources->GetChild(s);
    for (int t = 0; t < Sources->GetCount(); ++t) {
      SCOPED_TRACE(std::string(Source.TypeName()) + " into " + Sources->GetChild(t)->TypeName());
      std::unique_ptr<TVeskCriterionBase> Target = Sources->GetChild(t)->CreateCopy();
      const std::unique_ptr<TVeskCriterionBase> Fresh = CreateStoredCriterion(Target->TypeName(), &List);
      Target->Assign(Source);
      EXPECT_EQ(Target->Description, Source.Description);
      EXPECT_EQ(Target->CheckMark, Source.CheckMark);
      EXPECT_EQ(Target->GetUnits(), Source.GetUnits());
      if (s == t) {
        ExpectSameTree(*Target, Source);
        continue;
      }
      // Everything of its own kind is at the defaults, colour aside (a new one is random).
      auto* Area = dynamic_cast<TVeskAreaUnderGZCurve*>(Target.get());
      if (Area) Area->Color = dynamic_cast<TVeskAreaUnderGZCurve&>(*Fresh).Color;
      Fresh->Description = Source.Description;
      Fresh->CheckMark = Source.CheckMark;
      Fresh->SetUnits(Source.GetUnits());
      const bool BothHeeling = dynamic_cast<const TVeskCriterionHeelingMoment*>(&Source) &&
                               dynamic_cast<const TVeskCriterionHeelingMoment*>(Target.get());
      if (BothHeeling)
        static_cast<THeelingMomentFields&>(dynamic_cast<TVeskCriterionHeelingMoment&>(*Fresh)) =
            dynamic_cast<const TVeskCriterionHeelingMoment&>(Source);
      ExpectSameTree(*Target, *Fresh);
    }
  }
}

TEST(CriterionBase, AssignFromInsideOrAboveItselfCopiesAFirstCopy) {
  TSmallTree Tree;
  Tree.Criterion->Description = "inner";
  Tree.Root->Assign(*Tree.Criterion);  // its own grandchild
  EXPECT_EQ(Tree.Root->Description, "inner");
  EXPECT_EQ(Tree.Root->GetCount(), 0);
  TSmallTree Other;
  TVeskCriterionSection* Child = Other.Section;
  Child->Assign(*Other.Root);  // its own parent
  ASSERT_EQ(Child->GetCount(), 1);
  EXPECT_EQ(Child->GetChild(0)->GetCount(), 1);
  EXPECT_STREQ(Child->GetChild(0)->GetChild(0)->TypeName(), "VALUEOFMAXGZ");
}

TEST(CriterionSection, CreateCopyHasANewIDNoAuthorAndChildrenCopiedByKind) {
  TVeskCriteriaList List;
  std::unique_ptr<TVeskCriterionSection> Original = OneOfEachKind(&List);
  auto* Inner = static_cast<TVeskCriterionSection*>(Original->AddChild(std::make_unique<TVeskCriterionSection>(&List)));
  Inner->Author = "Inner author";
  Original->SetLocked(true);
  const std::unique_ptr<TVeskCriterionBase> Copy = Original->CreateCopy();
  auto& Section = dynamic_cast<TVeskCriterionSection&>(*Copy);
  auto& InnerCopy = dynamic_cast<TVeskCriterionSection&>(*Copy->GetChild(7));
  EXPECT_NE(Section.GetID(), Original->GetID());
  EXPECT_NE(InnerCopy.GetID(), Inner->GetID());
  EXPECT_EQ(Section.Author, "");
  EXPECT_EQ(InnerCopy.Author, "");
  EXPECT_EQ(Section.GetOwner(), &List);
  EXPECT_EQ(Section.GetParent(), nullptr);
  EXPECT_EQ(List.GetCount(), 0);
  // Apart from identities and authors it is the same tree, made of new objects.
  std::set<const TVeskCriterionBase*> Nodes;
  for (int i = 0; i < Copy->GetCount(); ++i) {
    Nodes.insert(Copy->GetChild(i));
    EXPECT_NE(Copy->GetChild(i), Original->GetChild(i));
    EXPECT_EQ(Copy->GetChild(i)->GetParent(), Copy.get());
  }
  EXPECT_EQ(Nodes.size(), 8u);
  Section.Author = Original->Author;
  InnerCopy.Author = Inner->Author;
  ExpectSameTree(*Original, *Copy, false);
}

TEST(CriterionSection, NewSectionIDIsTheDayCountInDigits) {
  struct TCase {
    double Days;
    const char* ID;
  } Cases[] = {{2.5, "25"}, {3.0, "3"}, {45123.75, "4512375"}, {45123.123456789, "4512312345679"}, {0.0, "0"}};
  for (const TCase& Case : Cases) {
    TFixedSectionClock Clock(Case.Days);
    EXPECT_EQ(NewSectionID(), Case.ID);
    EXPECT_EQ(TVeskCriterionSection(nullptr).GetID(), Case.ID);
  }
  // The computer's clock: today's day count, one section after another apart.
  const std::string First = NewSectionID();
  const std::string Second = NewSectionID();
  EXPECT_NE(First, Second);
  EXPECT_EQ(First.find_first_not_of("0123456789"), std::string::npos);
  // 1 January 1970 is day 25569; local time is within a day of universal time.
  const auto DaysSince1970 = std::chrono::duration_cast<std::chrono::days>(
      std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(std::stoi(First.substr(0, 5)), DaysSince1970 + 25569, 1);
}

TEST(CriterionSection, AChildlessSectionEndsAfterItsIDWithEmptyTextsAndFlags) {
  TFixedSectionClock Clock(2.5);
  TVeskCriterionSection Section(nullptr);
  const std::vector<uint8_t> Fresh = Join({StringBytes("CRITERIONSECTION"), Int32Bytes(29), StringBytes("<>"),
                                           {0, 1, 0}, Int32Bytes(0), Int32Bytes(0), Int32Bytes(0), StringBytes("25"),
                                           Int32Bytes(0), Int32Bytes(0), {0, 0}});
  EXPECT_EQ(Record(Section), Fresh);
  Section.Comment = "x";
  Section.Clear();
  std::vector<uint8_t> Cleared = Fresh;
  Cleared[Cleared.size() - 2] = 1;  // Clear sets Flag1
  EXPECT_EQ(Record(Section), Cleared);
  EXPECT_EQ(Section.GetID(), "25");
  EXPECT_TRUE(Section.HasNoSubsections());
  Section.AddChild(std::make_unique<TVeskWindMoment>(nullptr));
  EXPECT_TRUE(Section.HasNoSubsections());
  Section.AddChild(std::make_unique<TVeskCriterionSection>(nullptr));
  EXPECT_FALSE(Section.HasNoSubsections());
}

TEST(CriterionSection, RecordReadsBackEveryFieldOfEveryKindInOrder) {
  TVeskCriteriaList List;
  std::unique_ptr<TVeskCriterionSection> Section = OneOfEachKind(&List);
  auto Inner = std::make_unique<TVeskCriterionSection>(&List);
  Inner->Description = "Subsection";
  Inner->SetEditable(false);
  Inner->AddChild(std::make_unique<TVeskValueOfGMtAt>(&List))->SetLocked(true);
  Section->AddChild(std::move(Inner));
  Section->SetShip(reinterpret_cast<TVeskCraft*>(0x10));  // not stored
  const std::unique_ptr<TVeskCriterionBase> Copy = ReadBack(Record(*Section), &List);
  ASSERT_TRUE(Copy);
  ExpectSameTree(*Section, *Copy);
  EXPECT_EQ(Copy->GetShip(), nullptr);
  EXPECT_EQ(Copy->GetChild(7)->GetChild(0)->GetOwner(), &List);
  EXPECT_EQ(Copy->GetChild(7)->GetChild(0)->GetParent(), Copy->GetChild(7));
}

TEST(CriterionSection, OldTextsAreWindows1252AndNewOnesUtf8) {
  TVeskCriterionSection Section(nullptr);
  Section.Description = "Area 0\xBA - 30\xBA";  // as an older file holds it
  const std::unique_ptr<TVeskCriterionBase> Copy = ReadBack(Record(Section));
  EXPECT_EQ(Copy->Description, "Area 0\u00BA - 30\u00BA");
  EXPECT_EQ(ReadBack(Record(*Copy))->Description, Copy->Description);
}

TEST(ComparisonOperator, TextsAndTheLowByteOfTheStoredValue) {
  const char* Texts[] = {"less than", "less or equal", "equal", "greater or equal", "greater"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ComparisonOperatorText(TVeskComparisonOperator(i)), Texts[i]);
  EXPECT_EQ(ComparisonOperatorText(TVeskComparisonOperator(5)), "");
  EXPECT_EQ(ComparisonOperatorText(TVeskComparisonOperator(255)), "");
  // The comparison of an angle criterion is the Int32 six bytes before its end.
  TVeskAngleOfMaxGZ Angle(nullptr);
  struct TCase {
    int32_t Stored;
    TVeskComparisonOperator Read;
  } Cases[] = {{0x00000103, coGreaterOrEqual},
               {0x7FFFFF00, coLess},
               {-1, TVeskComparisonOperator(255)},
               {7, TVeskComparisonOperator(7)}};
  for (const TCase& Case : Cases) {
    std::vector<uint8_t> Bytes = Record(Angle);
    const std::vector<uint8_t> Stored = Int32Bytes(Case.Stored);
    std::copy(Stored.begin(), Stored.end(), Bytes.end() - 6);
    const std::unique_ptr<TVeskCriterionBase> Copy = ReadBack(Bytes);
    EXPECT_EQ(dynamic_cast<TVeskAngleOfMaxGZ&>(*Copy).Comparison, Case.Read) << Case.Stored;
  }
}

}  // namespace
