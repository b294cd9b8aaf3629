// The analysis sections of the model file, read and written for the model's file
// reader and writer in the order the model asks for them.

#include "analysis/craft_analysis.h"

bool TVeskCraftAnalysis::StoresSection(TCraftFileSection Section) const {
  switch (Section) {
    case TCraftFileSection::WeightGroups:
    case TCraftFileSection::TankList:
    case TCraftFileSection::LoadCases:
    case TCraftFileSection::Resistance:
      return true;
  }
  return false;
}

void TVeskCraftAnalysis::ReadSection(TCraftFileSection Section, TVeskFileBuffer& Buffer) {
  switch (Section) {
    case TCraftFileSection::WeightGroups: return LoadWeightGroupSection(*this, Buffer);
    case TCraftFileSection::TankList: return TankList.LoadBinary(Buffer);
    case TCraftFileSection::LoadCases: return LoadCases.LoadBinary(Buffer);
    case TCraftFileSection::Resistance: return ResistanceComponent.LoadBinary(Buffer);
  }
}

void TVeskCraftAnalysis::WriteSection(TCraftFileSection Section, TVeskFileBuffer& Buffer) {
  switch (Section) {
    case TCraftFileSection::WeightGroups: return SaveWeightGroupSection(*this, Buffer);
    case TCraftFileSection::TankList: return TankList.SaveBinary(Buffer);
    case TCraftFileSection::LoadCases: return LoadCases.SaveBinary(Buffer);
    case TCraftFileSection::Resistance: return ResistanceComponent.SaveBinary(Buffer);
  }
}
