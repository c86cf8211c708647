// Paraffin, naphthene and aromatic contents over the characterisation factors.
#include "equations.h"

namespace {

using namespace quendry_terms;
using namespace expr;

// Paraffin or aromatic content between the characterisation points j and j + 1.
template <class X, class W>
constexpr auto interpolated(X content, W weight, int j) {
  // A straight line through points j and j + 1. K_FACTOR[j] and K_FACTOR[j + 1] must differ, or
  // the divisor is zero. For example, j = 2 and a factor of 11.5 give PAR_CONTENT 2 + 43 × 0.5 =
  // 23.5.
  return eq(content - (weight[j] + ((weight[j + 1] - weight[j]) * (T50_K_FACTOR - K_FACTOR[j])) /
                                       (K_FACTOR[j + 1] - K_FACTOR[j])));
}

// Above K_FACTOR[4], paraffins are 100 and aromatics 0; below K_FACTOR[1], the reverse. Otherwise
// the first interval whose upper point exceeds the factor is used. NAP_CONTENT takes the rest of
// 100.
constexpr auto kList = list(
    when(T50_K_FACTOR > K_FACTOR[4], seq(eq(-100.0 + PAR_CONTENT), eq(ident(ARO_CONTENT))),
         when(T50_K_FACTOR < K_FACTOR[1], seq(eq(ident(PAR_CONTENT)), eq(-100.0 + ARO_CONTENT)),
              when(T50_K_FACTOR < K_FACTOR[2],
                   seq(interpolated(PAR_CONTENT, PAR_WT, 1), interpolated(ARO_CONTENT, ARO_WT, 1)),
                   when(T50_K_FACTOR < K_FACTOR[3],
                        seq(interpolated(PAR_CONTENT, PAR_WT, 2), interpolated(ARO_CONTENT, ARO_WT, 2)),
                        seq(interpolated(PAR_CONTENT, PAR_WT, 3), interpolated(ARO_CONTENT, ARO_WT, 3)))))),
    eq((ARO_CONTENT + NAP_CONTENT) + (-100.0 + PAR_CONTENT)));

}  // namespace

PROTOCOL_FAMILY(QX_QUENDRY, contents, kList)
