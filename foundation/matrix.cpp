#include "foundation/matrix.h"

#include <cmath>
#include <utility>

#include "foundation/message_dialog.h"

namespace {

// Below this a pivot or an element counts as zero.
constexpr long double kZero = 1e-5L;

}  // namespace

void TVeskMatrix::Clear() {
  FRows.clear();
  FRowCount = 0;
  FColumnCount = 0;
}

void TVeskMatrix::SetSize(int Columns, int Rows) {
  FColumnCount = Columns > 0 ? Columns : 0;
  FRowCount = Rows > 0 ? Rows : 0;
  FRows.assign(FRowCount, TVeskMatrixRow(FColumnCount, 0.0f));
}

void TVeskMatrix::CheckIndex(int Row, int Column) const {
  if (Row < 0 || Row >= FRowCount || Column < 0 || Column >= FColumnCount)
    throw TVeskMatrixError("Error in accesing matrix");
}

float TVeskMatrix::GetValue(int Row, int Column) const {
  CheckIndex(Row, Column);
  return FRows[Row][Column];
}

void TVeskMatrix::SetValue(int Row, int Column, float Value) {
  CheckIndex(Row, Column);
  FRows[Row][Column] = Value;
}

void TVeskMatrix::Fill(float Value) {
  for (auto& row : FRows) row.assign(row.size(), Value);
}

void TVeskMatrix::SetIdentity() {
  if (!IsSquare()) throw TVeskMatrixError("Matrix must be square to create identity");
  Fill(0.0f);
  for (int i = 0; i < FRowCount; ++i) FRows[i][i] = 1.0f;
}

void TVeskMatrix::Assign(const TVeskMatrix& Other) {
  if (this == &Other) return;
  FRows = Other.FRows;
  FRowCount = Other.FRowCount;
  FColumnCount = Other.FColumnCount;
}

std::unique_ptr<TVeskMatrix> TVeskMatrix::Copy() const {
  auto result = std::make_unique<TVeskMatrix>();
  result->Assign(*this);
  return result;
}

void TVeskMatrix::Transpose() {
  std::vector<TVeskMatrixRow> rows(FColumnCount, TVeskMatrixRow(FRowCount));
  for (int i = 0; i < FColumnCount; ++i)
    for (int j = 0; j < FRowCount; ++j) rows[i][j] = FRows[j][i];
  FRows = std::move(rows);
  std::swap(FRowCount, FColumnCount);
}

std::unique_ptr<TVeskMatrix> TVeskMatrix::Multiply(const TVeskMatrix& Other) const {
  if (FColumnCount != Other.FRowCount) throw TVeskMatrixError("Matrix size do not match in multiply");
  auto result = std::make_unique<TVeskMatrix>();
  result->SetSize(Other.FColumnCount, FRowCount);
  for (int i = 0; i < FRowCount; ++i) {
    for (int j = 0; j < Other.FColumnCount; ++j) {
      // The running sum is a float, as the fits were tuned with it.
      float sum = 0.0f;
      for (int k = 0; k < FColumnCount; ++k)
        sum = static_cast<float>(static_cast<long double>(sum) +
                                 static_cast<long double>(FRows[i][k]) * Other.FRows[k][j]);
      result->FRows[i][j] = sum;
    }
  }
  return result;
}

void TVeskMatrix::SwapRows(int R1, int R2, int FromColumn) {
  for (int c = FromColumn; c < FColumnCount; ++c) std::swap(FRows[R1][c], FRows[R2][c]);
}

void TVeskMatrix::SubtractRow(int J, int I, long double G, int FromColumn) {
  for (int c = FromColumn; c < FColumnCount; ++c)
    FRows[J][c] = static_cast<float>(FRows[J][c] - G * FRows[I][c]);
}

// Reduces this matrix to a diagonal one, applying the same row operations to
// Inverse. False when a pivot column has nothing usable left.
bool TVeskMatrix::Eliminate(TVeskMatrix& Inverse) {
  const int n = FRowCount;
  for (int i = 0; i < n; ++i) {
    int pivot = i;
    for (int r = i + 1; r < n; ++r)
      if (std::fabs(FRows[r][i]) > std::fabs(FRows[pivot][i])) pivot = r;
    if (std::fabs(static_cast<long double>(FRows[pivot][i])) < kZero) return false;
    if (pivot != i) {
      SwapRows(i, pivot, i);
      Inverse.SwapRows(i, pivot, 0);
    }
    auto reduce = [&](int j) {
      const float element = FRows[j][i];
      if (std::fabs(static_cast<long double>(element)) <= kZero) return;
      const long double g = static_cast<long double>(element) / FRows[i][i];
      if (g == 0) return;
      SubtractRow(j, i, g, i);
      Inverse.SubtractRow(j, i, g, 0);
    };
    for (int j = i + 1; j < n; ++j) reduce(j);
    for (int j = i - 1; j >= 0; --j) reduce(j);
  }
  return std::fabs(static_cast<long double>(FRows[n - 1][n - 1])) >= kZero;
}

std::unique_ptr<TVeskMatrix> TVeskMatrix::Invert() {
  if (!IsSquare()) {
    ShowStandardMessage("Matrix must be square to invert", mtError);
    return nullptr;
  }
  const auto original = Copy();
  auto inverse = std::make_unique<TVeskMatrix>();
  inverse->SetSize(FColumnCount, FRowCount);
  inverse->SetIdentity();
  const bool regular = Eliminate(*inverse);
  if (regular) {
    for (int i = 0; i < FRowCount; ++i) {
      const long double pivot = FRows[i][i];
      for (float& value : inverse->FRows[i]) value = static_cast<float>(value / pivot);
      FRows[i][i] = 1.0f;
    }
  }
  Assign(*original);
  if (!regular) return nullptr;
  return inverse;
}
