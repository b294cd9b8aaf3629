/*
 * Checks the matrix class through small hand-computed cases: index and size errors, identity,
 * transpose, copy, product and inverse. Make turns rows of literals into a matrix, the operation
 * runs, and ExpectValues or ExpectError compares the outcome. Misuse surfaces in two ways:
 * indexing, SetIdentity and Multiply throw TVeskMatrixError, while Invert returns null. The invert
 * tests therefore also look at the messages recorded by TScriptedMessages, which tells a
 * non-square matrix from a singular one.
 */
#include "foundation/matrix.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/scripted_messages.h"

namespace {

using testing::HasSubstr;

using TValues = std::vector<std::vector<float>>;

// The width comes from the first row, so later rows must be at least as long or Values[r][c] reads
// out of bounds. No rows gives a 0 by 0 matrix. SetSize takes columns before rows, the reverse of
// SetValue's order.
TVeskMatrix Make(const TValues& Values) {
  TVeskMatrix m;
  m.SetSize(Values.empty() ? 0 : static_cast<int>(Values[0].size()), static_cast<int>(Values.size()));
  for (int r = 0; r < m.RowCount(); ++r)
    for (int c = 0; c < m.ColumnCount(); ++c) m.SetValue(r, c, Values[r][c]);
  return m;
}

// The size assertions keep the loops from indexing past Expected. A failed ASSERT returns from
// this helper alone; the calling test goes on.
void ExpectValues(const TVeskMatrix& M, const TValues& Expected, float Tolerance = 1e-6f) {
  ASSERT_EQ(M.RowCount(), static_cast<int>(Expected.size()));
  for (int r = 0; r < M.RowCount(); ++r) {
    ASSERT_EQ(M.ColumnCount(), static_cast<int>(Expected[r].size()));
    for (int c = 0; c < M.ColumnCount(); ++c)
      EXPECT_NEAR(M.GetValue(r, c), Expected[r][c], Tolerance) << "(" << r << ", " << c << ")";
  }
}

// The text must match exactly. An exception of another type is not caught here and fails the
// calling test.
void ExpectError(const std::function<void()>& Action, const char* Message) {
  try {
    Action();
    ADD_FAILURE() << "expected " << Message;
  } catch (const TVeskMatrixError& error) {
    EXPECT_STREQ(error.what(), Message);
  }
}

TEST(Matrix, IndexChecks) {
  TVeskMatrix m;
  ExpectError([&] { m.GetValue(0, 0); }, "Error in accesing matrix");
  m.SetSize(3, 2);
  EXPECT_NO_THROW(m.SetValue(1, 2, 5));
  // With 2 rows and 3 columns the last valid index is (1, 2), so these are one step outside on
  // each side. Swapped bounds would let (2, 0) through.
  const std::pair<int, int> bad[] = {{2, 0}, {0, 3}, {-1, 0}, {0, -1}};
  for (auto [row, column] : bad) {
    ExpectError([&] { m.GetValue(row, column); }, "Error in accesing matrix");
    ExpectError([&] { m.SetValue(row, column, 1); }, "Error in accesing matrix");
  }
  EXPECT_EQ(m.GetValue(1, 2), 5.0f);
}

TEST(Matrix, SetSizeTakesColumnsFirst) {
  TVeskMatrix m = Make({{1, 2}, {3, 4}});
  m.SetSize(3, 2);
  EXPECT_EQ(m.RowCount(), 2);
  EXPECT_EQ(m.ColumnCount(), 3);
  // Resizing drops the old contents: none of the values 1 to 4 survives, even where the old and
  // new shapes overlap.
  ExpectValues(m, {{0, 0, 0}, {0, 0, 0}});
  EXPECT_FALSE(m.IsSquare());
  m.Clear();
  EXPECT_EQ(m.RowCount(), 0);
  EXPECT_FALSE(m.IsSquare());
}

TEST(Matrix, IdentityNeedsASquare) {
  TVeskMatrix m;
  ExpectError([&] { m.SetIdentity(); }, "Matrix must be square to create identity");
  m.SetSize(3, 2);
  ExpectError([&] { m.SetIdentity(); }, "Matrix must be square to create identity");
  m.SetSize(2, 2);
  m.Fill(7);
  m.SetIdentity();
  ExpectValues(m, {{1, 0}, {0, 1}});
}

// The copy is taken before the in-place transpose and must keep the 2 by 3 shape, which shows that
// it shares no storage. Assigning a matrix to itself must not clear the source before it is read.
TEST(Matrix, TransposeAssignAndCopy) {
  TVeskMatrix m = Make({{1, 2, 3}, {4, 5, 6}});
  const auto copy = m.Copy();
  m.Transpose();
  ExpectValues(m, {{1, 4}, {2, 5}, {3, 6}});
  ExpectValues(*copy, {{1, 2, 3}, {4, 5, 6}});
  TVeskMatrix other;
  other.Assign(m);
  ExpectValues(other, {{1, 4}, {2, 5}, {3, 6}});
  other.Assign(other);
  ExpectValues(other, {{1, 4}, {2, 5}, {3, 6}});
}

TEST(Matrix, Multiply) {
  const TVeskMatrix a = Make({{1, 2, 3}, {4, 5, 6}});
  ExpectError([&] { a.Multiply(a); }, "Matrix size do not match in multiply");
  // The last column is all ones, so it yields the row sums 1+2+3 = 6 and 4+5+6 = 15, while the
  // first three columns reproduce a.
  const TVeskMatrix b = Make({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
  const auto product = a.Multiply(b);
  ExpectValues(*product, {{1, 2, 3, 6}, {4, 5, 6, 15}});
}

TEST(Matrix, MultiplyKeepsAFloatRunningSum) {
  // 1 + 1e-8 is lost in a float sum before the -1 arrives.
  const TVeskMatrix row = Make({{1, 1e-8f, -1}});
  const TVeskMatrix ones = Make({{1}, {1}, {1}});
  // Compared exactly, because a sum held in double would give about 1e-8, which the usual 1e-6
  // tolerance would accept.
  EXPECT_EQ(row.Multiply(ones)->GetValue(0, 0), 0.0f);
}

struct TInvertCase {
  const char* Name;
  TValues Values;
  bool Regular;
  TValues Inverse;
};

class InvertCases : public testing::TestWithParam<TInvertCase> {};

TEST_P(InvertCases, Inverts) {
  const TInvertCase& c = GetParam();
  TScriptedMessages messages;
  TVeskMatrix m = Make(c.Values);
  const auto inverse = m.Invert();
  // A singular matrix is an ordinary null result without a message. Regular says which outcome is
  // due, and Inverse is read only when there is one.
  ASSERT_EQ(inverse != nullptr, c.Regular) << c.Name;
  if (inverse) ExpectValues(*inverse, c.Inverse, 1e-5f);
  ExpectValues(m, c.Values, 0);  // the matrix keeps its values
  EXPECT_TRUE(messages.Shown.empty());
}

// The general case has determinant 4*6 - 7*2 = 10, so its inverse is {6, -7, -2, 4} / 10. The
// pivoting case starts with 0 on the diagonal and needs a row exchange, although the matrix is
// regular.
INSTANTIATE_TEST_SUITE_P(
    Matrix, InvertCases,
    testing::Values(TInvertCase{"swap", {{0, 1}, {1, 0}}, true, {{0, 1}, {1, 0}}},
                    TInvertCase{"singular", {{1, 2}, {2, 4}}, false, {}},
                    TInvertCase{"pivot below 1e-5", {{1e-6f, 0}, {0, 1}}, false, {}},
                    TInvertCase{"last pivot below 1e-5", {{1, 0}, {0, 1e-6f}}, false, {}},
                    TInvertCase{"diagonal", {{2, 0, 0}, {0, 4, 0}, {0, 0, -5}}, true,
                                {{0.5f, 0, 0}, {0, 0.25f, 0}, {0, 0, -0.2f}}},
                    TInvertCase{"general", {{4, 7}, {2, 6}}, true, {{0.6f, -0.7f}, {-0.2f, 0.4f}}},
                    TInvertCase{"needs pivoting", {{0, 2, 1}, {1, 0, 0}, {3, 0, 1}}, true,
                                {{0, 1, 0}, {0.5f, 1.5f, -0.5f}, {0, -3, 1}}}));

TEST(Matrix, InverseTimesMatrixIsIdentity) {
  TVeskMatrix m = Make({{10, 1, 1}, {1, 10, 1}, {1, 1, 10}});
  const auto inverse = m.Invert();
  ASSERT_TRUE(inverse);
  ExpectValues(*m.Multiply(*inverse), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1e-6f);
}

TEST(Matrix, InvertOfNonSquareShowsThePlainMessage) {
  TScriptedMessages messages;
  TVeskMatrix m;
  m.SetSize(3, 2);
  EXPECT_EQ(m.Invert(), nullptr);
  // A 0 by 0 matrix does not count as square, so it takes the same path as the 3 by 2 one and adds
  // the second message.
  TVeskMatrix empty;
  EXPECT_EQ(empty.Invert(), nullptr);
  ASSERT_EQ(messages.Shown.size(), 2u);
  for (const TMessageRequest& request : messages.Shown) {
    EXPECT_EQ(request.Text, "Matrix must be square to invert");
    EXPECT_EQ(request.DlgType, mtError);
    EXPECT_TRUE(request.Standard);
  }
}

}  // namespace
