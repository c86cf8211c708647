// A model that takes the frame's Square and Sign for its derivatives computes
// the square of a quotient's factor and the factor of abs with them, once per
// such factor, to the same bits as the operation table's own forms; a model
// that does not calls neither. This test program carries its own Square and
// Sign, which count their calls, in place of the frame's.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "protocol/families.h"
#include "protocol/members.h"
#include "protocol/model.h"
#include "deleting_destructor.h"

namespace {
int g_squares = 0;
int g_signs = 0;
}  // namespace

double Square(double x) {
  ++g_squares;
  return x * x;
}
double Sign(double x) {
  ++g_signs;
  return x >= 0.0 ? 1.0 : -1.0;
}

#define MATH_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) REAL(A) REAL(B) REAL(C)

#define MATH_MODEL(Name, frameMath)                                                          \
  class Name final : public QX_GENERICMODEL {                                                \
   public:                                                                                   \
    static constexpr bool kFrameMath = frameMath;                                            \
    PROTOCOL_DELETING_DESTRUCTOR                                                             \
    Name() : QX_GENERICMODEL(false, nullptr) { protocol::construct(*this, nullptr); }        \
    int SetUpEquations() override;                                                           \
    int JacPattern(long long*& p, long long*& q, QX_EquationType** t) override;              \
    int Residuals(double* buffer, int group, int position) override;                        \
    int Jacobian(double* buffer, int group, int position) override;                         \
    PROTOCOL_VISIT_MEMBERS(MATH_MEMBERS)                                                     \
    PROTOCOL_DECLARE_MEMBERS(MATH_MEMBERS)                                                   \
    PROTOCOL_EQUATION_FIELDS                                                                 \
  };

MATH_MODEL(FrameMathModel, true)
MATH_MODEL(InlineMathModel, false)

#define MATH_FAMILIES(FAMILY, END) FAMILY(all_statements, 1, 1, 1) END(4, 4, 1)
PROTOCOL_DECLARE_FAMILIES(FrameMathModel, MATH_FAMILIES)
PROTOCOL_DECLARE_FAMILIES(InlineMathModel, MATH_FAMILIES)

// The same three equations in both: two quotients (one inside abs) and an abs.
#define MATH_LIST(Model, kList)                                                          \
  namespace {                                                                           \
  constexpr expr::Scalar<&Model::A> A_##Model{};                                        \
  constexpr expr::Scalar<&Model::B> B_##Model{};                                        \
  constexpr expr::Scalar<&Model::C> C_##Model{};                                        \
  constexpr auto kList = expr::list(eq(A_##Model - (B_##Model / C_##Model)),             \
                                   eq(A_##Model - expr::abs(B_##Model)),                \
                                   eq(A_##Model + expr::abs(B_##Model / C_##Model)));   \
  }                                                                                     \
  PROTOCOL_FAMILY(Model, all_statements, kList)                                         \
  PROTOCOL_EQUATION_OPERATIONS(Model)

using expr::eq;
MATH_LIST(FrameMathModel, kFrameList)
MATH_LIST(InlineMathModel, kInlineList)

namespace {

template <class Model>
std::vector<double> entries(double a, double b, double c) {
  Model model;
  model.A.SetCurrentValue(a);
  model.B.SetCurrentValue(b);
  model.C.SetCurrentValue(c);
  QX_ModelType& host = model;
  host.SetUpEquations();
  std::vector<long long> pattern(16);
  long long* p = pattern.data();
  long long* q = pattern.data();
  host.JacPattern(p, q, nullptr);
  std::vector<double> values(static_cast<std::size_t>(model.localNzCount));
  host.Jacobian(values.data(), 0, 0);
  return values;
}

TEST(FrameMath, QuotientSquaresAndAbsFactorsFromTheFrameToTheSameBits) {
  const struct {
    double a, b, c;
  } points[] = {{1.0, 3.0, 7.0}, {0.5, -2.5, 0.1}, {2.0, -0.0, -3.0}, {1.0, 0.0, 1e-200}, {0.0, 1e300, 1e-10}};
  for (const auto& at : points) {
    g_squares = g_signs = 0;
    const std::vector<double> inlined = entries<InlineMathModel>(at.a, at.b, at.c);
    EXPECT_EQ(g_squares, 0);
    EXPECT_EQ(g_signs, 0);
    const std::vector<double> framed = entries<FrameMathModel>(at.a, at.b, at.c);
    // One square per quotient whose denominator has entries, one sign per abs.
    EXPECT_EQ(g_squares, 2) << at.b;
    EXPECT_EQ(g_signs, 2) << at.b;
    ASSERT_EQ(framed.size(), 8u);
    ASSERT_EQ(inlined.size(), framed.size());
    EXPECT_EQ(std::memcmp(framed.data(), inlined.data(), framed.size() * sizeof(double)), 0) << at.b;
  }
}

}  // namespace
