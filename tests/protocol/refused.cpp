// Lists that the equation language refuses to compile; REFUSED selects the
// fault (0: none, the control that shows the rest of the file is sound).
#include "protocol/families.h"
#include "protocol/model.h"
#include "deleting_destructor.h"

class QX_REFUSED final : public QX_GENERICMODEL {
 public:
  PROTOCOL_DELETING_DESTRUCTOR
  QX_REFUSED() : QX_GENERICMODEL(false, nullptr) {}
  QX_REALVARIABLE A{true};
  QX_REALVARIABLE B{true};
  QX_REALVARIABLE C{true};
  PROTOCOL_EQUATION_FIELDS
};

namespace {

using namespace expr;
constexpr Scalar<&QX_REFUSED::A> A{};
constexpr Scalar<&QX_REFUSED::B> B{};
constexpr Scalar<&QX_REFUSED::C> C{};

#if REFUSED == 1  // a comparison inside an equation
constexpr auto kList = list(eq(A * (B > 0.0) - C));
#define FAMILY_END(END) END(2, 2, 1)
#elif REFUSED == 2  // a logical operation inside an equation
constexpr auto kList = list(eq(A - ((B < 1.0) || (C < 1.0))));
#define FAMILY_END(END) END(2, 2, 1)
#elif REFUSED == 3  // one condition number twice
constexpr auto kList = list(when<1>(A > 0.0, eq(B), eq(C)), when<1>(B > 0.0, eq(A), eq(C)));
#define FAMILY_END(END) END(3, 5, 2)
#elif REFUSED == 4  // a number beyond the names of conditions
constexpr auto kList = list(when<300>(A > 0.0, eq(B), eq(C)), when<5>(B > 0.0, eq(A), eq(C)));
#define FAMILY_END(END) END(3, 5, 6)
#elif REFUSED == 5  // an empty loop range
constexpr auto kList = list(loop<3, 2>(eq(A - 1.0)));
#define FAMILY_END(END) END(2, 2, 1)
#elif REFUSED == 6  // a family that does not end where the table says
constexpr auto kList = list(eq(A - 1.0), eq(B - 1.0));
#define FAMILY_END(END) END(2, 2, 1)
#else
constexpr auto kList = list(eq(A - 1.0), when<2>(A > 0.0, eq(B), eq(C)), when(B > 0.0, eq(A), eq(C)));
#define FAMILY_END(END) END(4, 6, 4)
#endif

}  // namespace

#define REFUSED_FAMILIES(FAMILY, END) FAMILY(only, 1, 1, 1) FAMILY_END(END)
PROTOCOL_DECLARE_FAMILIES(QX_REFUSED, REFUSED_FAMILIES)
PROTOCOL_FAMILY(QX_REFUSED, only, kList)
