// Quendry's residuals and derivatives: all groups at once, group by group,
// and the host's evaluation of the recorded trees for comparison.
#include <benchmark/benchmark.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "session.h"

namespace {

// Built once and shared by every benchmark below; the constructor throws when equations cannot be
// set up or when the session reports that the model did not compute its own residuals.
struct Quendry {
  std::ostringstream messages;
  host::Session session{"Quendry", messages};
  std::vector<double> rows;
  std::vector<double> entries;
  int groupBase = 0;
  int groups = 0;  // the model's groups, groupBase + 1 to groupBase + groups
  Quendry() {
    session.applyDefaults();
    std::string why;
    if (!session.setUpEquations(why)) throw std::runtime_error(why);
    groupBase = session.groupBase();
    // With groupBase 3 and maxGroup 7 this gives 4, so the group-by-group loops pass groups 4 to
    // 7.
    groups = session.model().maxGroup() - groupBase;
    bool computed = false;
    // The returned residuals size the rows buffer, and so the row count; the entries buffer is
    // sized by the pattern advance.
    rows = session.compiledResiduals(computed);
    entries = std::vector<double>(static_cast<std::size_t>(session.patternAdvance()));
    if (!computed) throw std::runtime_error("Quendry computes its own residuals");
  }
  // Both counts are buffer sizes, used as the items processed per iteration.
  long long rowCount() const { return static_cast<long long>(rows.size()); }
  long long nonzeroCount() const { return static_cast<long long>(entries.size()); }
  std::string perGroupLabel(const char* items) const {
    return std::string("items are ") + items + "; " + std::to_string(groups) + " calls per iteration";
  }
  QX_ModelType& model() { return session.model(); }
};

// A function-local static: the first benchmark to run pays for the setup, and a constructor that
// throws is tried again on the next call.
Quendry& quendry() {
  static Quendry q;
  return q;
}

void ResidualsAllGroups(benchmark::State& state) {
  auto& q = quendry();
  for (auto _ : state) {
    // Group 0, unlike the numbered groups passed below; ClobberMemory makes the writes into rows
    // count as observed.
    benchmark::DoNotOptimize(q.model().Residuals(q.rows.data(), 0, 0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * q.rowCount());
  state.SetLabel("items are rows");
}

void JacobianAllGroups(benchmark::State& state) {
  auto& q = quendry();
  for (auto _ : state) {
    benchmark::DoNotOptimize(q.model().Jacobian(q.entries.data(), 0, 0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * q.nonzeroCount());
  state.SetLabel("items are nonzeros");
}

void ResidualsGroupByGroup(benchmark::State& state) {
  auto& q = quendry();
  for (auto _ : state) {
    for (int g = 1; g <= q.groups; ++g) benchmark::DoNotOptimize(q.model().Residuals(q.rows.data(), q.groupBase + g, 0));
    benchmark::ClobberMemory();
  }
  // The same row count as the all-groups run, so both rates cover the same work.
  state.SetItemsProcessed(state.iterations() * q.rowCount());
  state.SetLabel(q.perGroupLabel("rows"));
}

void JacobianGroupByGroup(benchmark::State& state) {
  auto& q = quendry();
  for (auto _ : state) {
    for (int g = 1; g <= q.groups; ++g) benchmark::DoNotOptimize(q.model().Jacobian(q.entries.data(), q.groupBase + g, 0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * q.nonzeroCount());
  state.SetLabel(q.perGroupLabel("nonzeros"));
}

void RecordedTreeResiduals(benchmark::State& state) {
  auto& q = quendry();
  // No ClobberMemory here: the host evaluation's result is kept live through DoNotOptimize alone.
  for (auto _ : state) benchmark::DoNotOptimize(q.session.recorded().residuals());
  state.SetItemsProcessed(state.iterations() * q.rowCount());
  state.SetLabel("items are rows");
}

void RecordedTreeJacobian(benchmark::State& state) {
  auto& q = quendry();
  for (auto _ : state) benchmark::DoNotOptimize(q.session.recorded().jacobian(nullptr));
  state.SetItemsProcessed(state.iterations() * q.nonzeroCount());
  state.SetLabel("items are nonzeros");
}

}  // namespace

BENCHMARK(ResidualsAllGroups);
BENCHMARK(JacobianAllGroups);
BENCHMARK(ResidualsGroupByGroup);
BENCHMARK(JacobianGroupByGroup);
BENCHMARK(RecordedTreeResiduals);
BENCHMARK(RecordedTreeJacobian);

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
