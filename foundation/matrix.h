#pragma once
// TVeskMatrix: a small dense matrix of floats for the least-squares fits
// (plane, cylinder axis, surface and station fitting). Products, copies and
// inverses are new matrices owned by the caller.

#include <memory>
#include <stdexcept>
#include <vector>

// Misuse of a matrix: a bad index or sizes that do not fit together.
class TVeskMatrixError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

using TVeskMatrixRow = std::vector<float>;

class TVeskMatrix {
public:
  TVeskMatrix() = default;

  void Clear();
  // Columns first. Every element becomes 0; a negative size counts as 0.
  void SetSize(int Columns, int Rows);

  int RowCount() const { return FRowCount; }
  int ColumnCount() const { return FColumnCount; }
  const std::vector<TVeskMatrixRow>& Rows() const { return FRows; }

  float GetValue(int Row, int Column) const;
  void SetValue(int Row, int Column, float Value);
  void Fill(float Value);

  bool IsSquare() const { return FRowCount == FColumnCount && FRowCount > 0; }
  void SetIdentity();

  void Assign(const TVeskMatrix& Other);
  std::unique_ptr<TVeskMatrix> Copy() const;
  void Transpose();
  // Self x Other.
  std::unique_ptr<TVeskMatrix> Multiply(const TVeskMatrix& Other) const;
  // Gauss-Jordan with row pivoting; nullptr when the matrix is singular or not
  // square. The matrix keeps its values.
  std::unique_ptr<TVeskMatrix> Invert();

private:
  void CheckIndex(int Row, int Column) const;
  void SwapRows(int R1, int R2, int FromColumn);
  // Row J -= G x row I, from column FromColumn on, each value stored as float.
  void SubtractRow(int J, int I, long double G, int FromColumn);
  bool Eliminate(TVeskMatrix& Inverse);

  std::vector<TVeskMatrixRow> FRows;
  int FRowCount = 0;
  int FColumnCount = 0;
};
