// Morlith's compiled residuals and derivatives, all groups at once and group
// by group, beside the host's evaluation of the same recorded trees, and one
// whole pass of the protocol from Factory to Jacobian. Each run reports
// nanoseconds per row (per nonzero), and at the end the ratio of the compiled
// walk to the host's evaluation of the trees.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "session.h"
#include "zelvox/inspect.h"

namespace {

struct Morlith {
  std::ostringstream messages;
  host::Session session{"Morlith", messages};
  std::vector<double> rows, entries;
  std::vector<int> groups;  // the model's groups, by host number
  double rowCount = 0, entryCount = 0;
  Morlith() {
    session.applyDefaults();
    std::string why;
    if (!session.setUpEquations(why)) throw std::runtime_error(why);
    for (const auto& [group, info] : model().HostState().groups)
      if (group > session.groupBase()) groups.push_back(group);
    rowCount = session.recorded().rows();
    entryCount = static_cast<double>(session.recorded().entries());
    rows.assign(static_cast<std::size_t>(rowCount) + 16, 0.0);
    entries.assign(static_cast<std::size_t>(entryCount) + 16, 0.0);
  }
  QX_ModelType& model() { return session.model(); }
};

Morlith& morlith() {
  static Morlith m;
  return m;
}

// Nanoseconds per item of one iteration.
void perItem(benchmark::State& state, double items, const char* name) {
  state.counters[name] = benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
  state.SetItemsProcessed(static_cast<long long>(state.iterations() * items));
}

void ResidualsAllGroups(benchmark::State& state) {
  auto& m = morlith();
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.model().Residuals(m.rows.data(), 0, 0));
    benchmark::ClobberMemory();
  }
  perItem(state, m.rowCount, "per_row");
}

void JacobianAllGroups(benchmark::State& state) {
  auto& m = morlith();
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.model().Jacobian(m.entries.data(), 0, 0));
    benchmark::ClobberMemory();
  }
  perItem(state, m.entryCount, "per_nonzero");
}

void ResidualsGroupByGroup(benchmark::State& state) {
  auto& m = morlith();
  for (auto _ : state) {
    for (int g : m.groups) benchmark::DoNotOptimize(m.model().Residuals(m.rows.data(), g, 0));
    benchmark::ClobberMemory();
  }
  perItem(state, m.rowCount, "per_row");
  state.SetLabel(std::to_string(m.groups.size()) + " calls per iteration");
}

void JacobianGroupByGroup(benchmark::State& state) {
  auto& m = morlith();
  for (auto _ : state) {
    for (int g : m.groups) benchmark::DoNotOptimize(m.model().Jacobian(m.entries.data(), g, 0));
    benchmark::ClobberMemory();
  }
  perItem(state, m.entryCount, "per_nonzero");
  state.SetLabel(std::to_string(m.groups.size()) + " calls per iteration");
}

void TreesResiduals(benchmark::State& state) {
  auto& m = morlith();
  for (auto _ : state) benchmark::DoNotOptimize(m.session.recorded().residuals());
  perItem(state, m.rowCount, "per_row");
}

void TreesJacobian(benchmark::State& state) {
  auto& m = morlith();
  for (auto _ : state) benchmark::DoNotOptimize(m.session.recorded().jacobian(nullptr));
  perItem(state, m.entryCount, "per_nonzero");
}

// Residuals and derivatives together, compiled and from the trees.
void ResidualsAndJacobian(benchmark::State& state) {
  auto& m = morlith();
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.model().Residuals(m.rows.data(), 0, 0));
    benchmark::DoNotOptimize(m.model().Jacobian(m.entries.data(), 0, 0));
    benchmark::ClobberMemory();
  }
  perItem(state, m.rowCount, "per_row");
}

void TreesResidualsAndJacobian(benchmark::State& state) {
  auto& m = morlith();
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.session.recorded().residuals());
    benchmark::DoNotOptimize(m.session.recorded().jacobian(nullptr));
  }
  perItem(state, m.rowCount, "per_row");
}

// A new model object through the plug-in's Factory, its dimensions and
// defaults, its structure and pattern, then all residuals and derivatives;
// the plug-in stays loaded, as it does in a simulator.
void FullProtocolPass(benchmark::State& state) {
  auto& m = morlith();
  std::vector<long long> pattern(static_cast<std::size_t>(m.entryCount) * 2 + 64);
  for (auto _ : state) {
    auto model = m.session.plugin().create();
    model->SetDims();
    model->ExecuteAssignments(1, 0);
    model->SetUpEquations();
    long long* p = pattern.data();
    long long* q = pattern.data();
    model->HostState().patternEnd = pattern.data() + pattern.size();
    model->JacPattern(p, q, nullptr);
    model->HostState().patternEnd = nullptr;
    benchmark::DoNotOptimize(model->Residuals(m.rows.data(), 0, 0));
    benchmark::DoNotOptimize(model->Jacobian(m.entries.data(), 0, 0));
    benchmark::ClobberMemory();
  }
  state.SetLabel("Factory, SetDims, ExecuteAssignments, SetUpEquations, JacPattern, Residuals, Jacobian");
}

// Prints the runs as usual and keeps each run's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nanoseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime() * 1e9 /
                                            benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK(ResidualsAllGroups);
BENCHMARK(JacobianAllGroups);
BENCHMARK(ResidualsGroupByGroup);
BENCHMARK(JacobianGroupByGroup);
BENCHMARK(TreesResiduals);
BENCHMARK(TreesJacobian);
BENCHMARK(ResidualsAndJacobian);
BENCHMARK(TreesResidualsAndJacobian);
BENCHMARK(FullProtocolPass)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& t = reporter.nanoseconds;
  auto ratio = [&](const char* compiled, const char* trees) {
    if (t.count(compiled) && t.count(trees) && t[trees] > 0.0)
      std::printf("compiled : trees  %-22s %.4f  (%.0f ns against %.0f ns)\n", compiled, t[compiled] / t[trees],
                  t[compiled], t[trees]);
  };
  ratio("ResidualsAllGroups", "TreesResiduals");
  ratio("ResidualsGroupByGroup", "TreesResiduals");
  ratio("JacobianAllGroups", "TreesJacobian");
  ratio("JacobianGroupByGroup", "TreesJacobian");
  ratio("ResidualsAndJacobian", "TreesResidualsAndJacobian");
  return 0;
}
