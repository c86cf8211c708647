// A family table of three files whose names, groups and rows run on across
// the families as in one list, and the per-model choice of element lookups: through the frame's AsArrayBase and
// FindElement at each occurrence, or through the array's own Find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/families.h"
#include "protocol/model.h"
#include "protocol/members.h"
#include "test_support.h"
#include "zelvox/inspect.h"
#include "deleting_destructor.h"

using testing_support::Trace;
using testing_support::withPrefix;

// The frame's forwarders, counted (this program carries no frame lookups of its own).
namespace {
int g_asArrayBase = 0;
int g_findElement = 0;
}  // namespace
QX_BASE_I* AsArrayBase(QX_BASE_I& array) {
  ++g_asArrayBase;
  return &array;
}
QX_BASE_II* AsArrayBase(QX_BASE_II& array) {
  ++g_asArrayBase;
  return &array;
}
QX_Type* FindElement(QX_BASE_I* base, int k) {
  ++g_findElement;
  return base->Find(k);
}
QX_Type* FindElement2(QX_BASE_II* base, int i, int j) {
  ++g_findElement;
  return base->Find(i, j);
}

#define TABLE_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) REAL(A) REAL(B) ARRAY1(X, 1, 3)

#define TABLE_MODEL_BODY                                                       \
  int SetUpEquations() override;                                               \
  int JacPattern(long long*& p, long long*& q, QX_EquationType** t) override; \
  int Residuals(double* buffer, int group, int position) override;            \
  int Jacobian(double* buffer, int group, int position) override;             \
  void derivativeMessage(const char*) {}                                       \
  PROTOCOL_VISIT_MEMBERS(TABLE_MEMBERS)                                        \
  PROTOCOL_DECLARE_MEMBERS(TABLE_MEMBERS)                                      \
  PROTOCOL_EQUATION_FIELDS

// Elements through the frame.
class FrameModel final : public QX_GENERICMODEL {
 public:
  PROTOCOL_DELETING_DESTRUCTOR
  FrameModel() : QX_GENERICMODEL(false, nullptr) { protocol::construct(*this, nullptr); }
  static constexpr bool kFrameLookups = true;
  TABLE_MODEL_BODY
};

// Elements through the arrays' own Find.
class PlainModel final : public QX_GENERICMODEL {
 public:
  PROTOCOL_DELETING_DESTRUCTOR
  PlainModel() : QX_GENERICMODEL(false, nullptr) { protocol::construct(*this, nullptr); }
  TABLE_MODEL_BODY
};

#define FRAME_FAMILIES(FAMILY, END) \
  FAMILY(first, 1, 1, 1) FAMILY(middle, 3, 3, 1) FAMILY(last, 4, 5, 2) END(5, 7, 3)
PROTOCOL_DECLARE_FAMILIES(FrameModel, FRAME_FAMILIES)
#define PLAIN_FAMILIES(FAMILY, END) FAMILY(first, 1, 1, 1) END(3, 3, 1)
PROTOCOL_DECLARE_FAMILIES(PlainModel, PLAIN_FAMILIES)

namespace {

using namespace expr;

template <class Model>
constexpr auto firstList() {
  return list(eq(Scalar<&Model::A>{} - Array<&Model::X>{}[1] * Array<&Model::X>{}[2]),
              eq(Scalar<&Model::B>{} - Scalar<&Model::A>{}));
}
constexpr auto kFirst = firstList<FrameModel>();
constexpr auto kPlainFirst = firstList<PlainModel>();
// One group of one row in two branches, under the condition numbered 1.
constexpr auto kMiddle = list(when(Scalar<&FrameModel::A>{} > 0.0, eq(Scalar<&FrameModel::B>{} - Scalar<&FrameModel::A>{}),
                                   eq(ident(Scalar<&FrameModel::B>{}))));
// Two passes; the condition is numbered 2, after the middle family's 1.
constexpr auto kLast = list(loop<1, 2>(when<2>(Scalar<&FrameModel::A>{} > 0.0,
                                               eq(Scalar<&FrameModel::B>{} - Array<&FrameModel::X>{}[i]),
                                               eq(ident(Scalar<&FrameModel::B>{})))));

}  // namespace

PROTOCOL_FAMILY(FrameModel, first, kFirst)
PROTOCOL_FAMILY(FrameModel, middle, kMiddle)
PROTOCOL_FAMILY(FrameModel, last, kLast)
PROTOCOL_EQUATION_OPERATIONS(FrameModel)
PROTOCOL_FAMILY(PlainModel, first, kPlainFirst)
PROTOCOL_EQUATION_OPERATIONS(PlainModel)

namespace {

// The array X tied to its set, which runs from 1 to 3.
template <class Model>
void dimension(Model& model) {
  protocol::setDims(model, protocol::DimStyle::HostSetDim);
  QX_IntSetValue range(1, 3);
  QX_Value value(range, 0, 1, 1);
  model.InitialiseInternalIndexSet(model.QX_X_SET1, &value, 0);
}

}  // namespace

TEST(ProtocolFamilyTable, TheFamiliesRunOnWithTheNamesAndGroupsOfTheWholeTable) {
  static_assert(protocol::FamiliesOf<FrameModel>::kCount == 3);
  FrameModel model;
  dimension(model);
  QX_ModelType& host = model;
  EXPECT_EQ(host.SetUpEquations(), 5);  // 2 single rows, one row in two branches, then 2 passes of one row
  EXPECT_EQ(model.localEqnCount, 5);
  std::vector<long long> pattern(64);
  long long* p = pattern.data();
  long long* q = pattern.data();
  EXPECT_EQ(host.JacPattern(p, q, nullptr), 5);
  std::vector<std::string> names;
  std::vector<int> groups;
  for (const auto& r : model.HostState().expressions) {
    names.push_back(r.name);
    groups.push_back(r.condition ? 0 : r.group - model.groupBase);
  }
  const std::vector<std::string> expectedNames = {"QX_Eqn1", "QX_Eqn2", "QX_Eqn3", "QX_If1", "QX_Eqn4", "QX_Eqn5",
                                                  "QX_If2",  "QX_Eqn6", "QX_Eqn5", "QX_If2", "QX_Eqn6"};
  EXPECT_EQ(names, expectedNames);
  EXPECT_EQ(groups, (std::vector<int>{1, 2, 3, 0, 3, 4, 0, 4, 4, 0, 4}));

  // Every group number below the one asked for is skipped, across the families.
  std::vector<double> buffer(16, -1.0);
  Trace trace;
  EXPECT_EQ(host.Residuals(buffer.data(), model.groupBase + 3, 0), 5);
  EXPECT_EQ(withPrefix(trace.take(), "AddEqnsInGroup").size(), 2u);
  EXPECT_EQ(host.Residuals(buffer.data(), model.groupBase + 4, 0), 5);
  EXPECT_EQ(withPrefix(trace.take(), "AddEqnsInGroup").size(), 3u);
}

// The walks that register the equations reach each element through the
// frame where the model says so; the walks that evaluate them ask the array
// itself, which the frame's forwarders would ask too.
TEST(ProtocolFamilyTable, ElementsThroughTheFrameAtEachOccurrenceOrThroughTheArray) {
  FrameModel later;
  PlainModel plain;
  dimension(later);
  dimension(plain);
  QX_ModelType* models[] = {&later, &plain};
  for (QX_ModelType* host : models) {
    const bool frame = host == &later;
    std::vector<long long> pattern(64);
    long long* p = pattern.data();
    long long* q = pattern.data();
    std::vector<double> buffer(16, 0.0);
    // X[1] and X[2] once each, and X[i] in one branch of each of two passes.
    g_asArrayBase = g_findElement = 0;
    host->SetUpEquations();
    EXPECT_EQ(g_findElement, frame ? 4 : 0) << "SetUpEquations";
    g_asArrayBase = g_findElement = 0;
    host->JacPattern(p, q, nullptr);
    EXPECT_EQ(g_findElement, frame ? 4 : 0) << "JacPattern";
    g_asArrayBase = g_findElement = 0;
    {
      Trace trace;
      host->Residuals(buffer.data(), 0, 0);
      EXPECT_EQ(g_findElement, 0) << "Residuals";
      // X[1] and X[2]; the frame model's last family adds X[i] of the
      // then-branch (A > 0) in both passes.
      EXPECT_EQ(withPrefix(trace.take(), "Find X ").size(), frame ? 4u : 2u) << "Residuals";
    }
    g_asArrayBase = g_findElement = 0;
    {
      Trace trace;
      host->Jacobian(buffer.data(), 0, 0);
      EXPECT_EQ(g_findElement, 0) << "Jacobian";
      // A - X[1] * X[2]: the product's factors read both values, then each
      // occurrence is looked up to store its entry (4); the frame model's
      // B - X[i] of the then-branch looks X[i] up once in each pass (2); the
      // differences pass their factors on without reading values.
      EXPECT_EQ(withPrefix(trace.take(), "Find X ").size(), frame ? 6u : 4u) << "Jacobian";
    }
    EXPECT_EQ(g_asArrayBase, 0);
  }
}
