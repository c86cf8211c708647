// The stress family: statement K takes its arrays and scalar by K and one of
// five shapes, so that its 100 statements are 100 distinct types, as in a
// family written out by hand.
#include <utility>

#include "protocol/families.h"
#include "stress.h"

// Declares the families that STRESS_FAMILIES lists, here the one grid_statements family, so that
// this file can define it at its end.
PROTOCOL_DECLARE_FAMILIES(QX_STRESS, STRESS_FAMILIES)

namespace {

using M = QX_STRESS;
using namespace expr;

#define STRESS_ARRAY_ADDRESS(name, first, last) &M::name,
// Member pointers to A0 through A19 in the order STRESS_ARRAYS lists them, so kArrays[n] is An;
// being constexpr lets them serve as template arguments below.
constexpr RealArray1 M::*kArrays[] = {STRESS_ARRAYS(STRESS_ARRAY_ADDRESS)};
constexpr QX_REALVARIABLE M::*kScalars[] = {&M::S0, &M::S1, &M::S2, &M::S3, &M::S4,
                                            &M::S5, &M::S6, &M::S7, &M::S8, &M::S9};

template <int K>
constexpr auto statement() {
  // For K = 7 the picks are X = A7, Y = A8 from (7 + 1 + 0) % 20, Z = A8 from 28 % 20, W = A0 from
  // 60 % 20 and S = S7, with shape K % 5 = 2.
  constexpr Array<kArrays[K % 20]> X{};
  constexpr Array<kArrays[(K % 20 + 1 + K / 20) % 20]> Y{};
  constexpr Array<kArrays[(K * 3 + 7) % 20]> Z{};
  constexpr Array<kArrays[(K * 7 + 11) % 20]> W{};
  constexpr Scalar<kScalars[K % 10]> S{};
  // K % 5 picks one of five shapes, so each shape serves 20 statements; the shapes that read
  // element i - 1 loop from 2, which keeps that index within 1..53.
  if constexpr (K % 5 == 0) {
    return loop<2, 53>(when(X[i - 1] < Y[i],
                            seq(eq(Z[i] - ((X[i] - X[i - 1]) * S) / (Y[i] + 2.0)), eq(W[i] - log(X[i]) * 1.5)),
                            when((Y[i] >= 0.5) && (X[i] > 0.0), seq(eq(ident(Z[i])), eq(W[i] - 1)),
                                 seq(eq(Z[i] - exp(X[i] / 100.0)), eq(W[i] - square(Y[i]))))));
  } else if constexpr (K % 5 == 1) {
    return loop<1, 53>(seq(when(X[i] > S,
                                when(Y[i] <= 2.0, eq(Z[i] - power(X[i], 0.5) * Y[i]), eq(Z[i] - sqrt(Y[i]))),
                                eq(Z[i] - log10(X[i]) - Y[i])),
                           eq(W[i] - sum(X[i], Y[i], Z[i], 3))));
  } else if constexpr (K % 5 == 2) {
    return loop<2, 53>(seq(eq(Z[i] - product(X[i], Y[i - 1], S, 0.25)),
                           when((X[i] < 2.0) || (Y[i] > 3.0), eq(W[i] - max(X[i], Y[i])),
                                eq(W[i] - min(X[i], 1.0) * 2.0))));
  } else if constexpr (K % 5 == 3) {
    return loop<1, 53>(seq(eq(Z[i] - (X[i] * S) / (1.0 + Y[i] * Y[i])),
                           when(S > 0.0, eq(W[i] - exp(-0.5 * X[i])), eq(ident(W[i])))));
  } else {
    return loop<2, 53>(seq(eq(Z[i] - (Z[i - 1] + X[i] * (Y[i] - Y[i - 1]))), eq(W[i] - abs(X[i] - Y[i]) / 53.0)));
  }
}

template <std::size_t... K>
constexpr auto statements(std::index_sequence<K...>) {
  // Expands K = 0..99 into one list of 100 statements, each built by its own instantiation of
  // statement<K>.
  return list(statement<static_cast<int>(K)>()...);
}

constexpr auto kList = statements(std::make_index_sequence<100>{});

}  // namespace

PROTOCOL_FAMILY(QX_STRESS, grid_statements, kList)
