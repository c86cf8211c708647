// Quendry's residuals and derivatives: all groups at once, group by group,
// and the host's evaluation of the recorded trees for comparison.
#include <benchmark/benchmark.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "session.h"

namespace {

struct Quendry {
  std::ostringstream messages;
  host::Session session{"Quendry", messages};
  std::vector<double> rows = std::vector<double>(128);
  std::vector<double> entries = std::vector<double>(600);
  int groupBase = 0;
  Quendry() {
    session.applyDefaults();
    std::string why;
    if (!session.setUpEquations(why)) throw std::runtime_error(why);
    groupBase = session.groupBase();
  }
  QX_ModelType& model() { return session.model(); }
};

Quendry& quendry() {
  static Quendry q;
  return q;
}

void ResidualsAllGroups(benchmark::State& state) {
  auto& q = quendry();
  for (auto _ : state) {
    benchmark::DoNotOptimize(q.model().Residuals(q.rows.data(), 0, 0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 102);
  state.SetLabel("items are rows");
}

void JacobianAllGroups(benchmark::State& state) {
  auto& q = quendry();
  for (auto _ : state) {
    benchmark::DoNotOptimize(q.model().Jacobian(q.entries.data(), 0, 0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 532);
  state.SetLabel("items are nonzeros");
}

void ResidualsGroupByGroup(benchmark::State& state) {
  auto& q = quendry();
  for (auto _ : state) {
    for (int g = 1; g <= 94; ++g) benchmark::DoNotOptimize(q.model().Residuals(q.rows.data(), q.groupBase + g, 0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 102);
  state.SetLabel("items are rows; 94 calls per iteration");
}

void JacobianGroupByGroup(benchmark::State& state) {
  auto& q = quendry();
  for (auto _ : state) {
    for (int g = 1; g <= 94; ++g) benchmark::DoNotOptimize(q.model().Jacobian(q.entries.data(), q.groupBase + g, 0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 532);
  state.SetLabel("items are nonzeros; 94 calls per iteration");
}

void RecordedTreeResiduals(benchmark::State& state) {
  auto& q = quendry();
  for (auto _ : state) benchmark::DoNotOptimize(q.session.recorded().residuals());
  state.SetItemsProcessed(state.iterations() * 102);
  state.SetLabel("items are rows");
}

void RecordedTreeJacobian(benchmark::State& state) {
  auto& q = quendry();
  for (auto _ : state) benchmark::DoNotOptimize(q.session.recorded().jacobian(nullptr));
  state.SetItemsProcessed(state.iterations() * 532);
  state.SetLabel("items are nonzeros");
}

}  // namespace

BENCHMARK(ResidualsAllGroups);
BENCHMARK(JacobianAllGroups);
BENCHMARK(ResidualsGroupByGroup);
BENCHMARK(JacobianGroupByGroup);
BENCHMARK(RecordedTreeResiduals);
BENCHMARK(RecordedTreeJacobian);

BENCHMARK_MAIN();
