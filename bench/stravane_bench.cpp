// Stravane's equations: one full SetUpEquations and JacPattern, and the host's
// evaluation of the recorded trees (residuals of every row, derivatives of
// every nonzero). Each reports its time per registration, row or nonzero; the
// counts are those of whatever the model registers.
#include <benchmark/benchmark.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "session.h"

namespace {

struct Stravane {
  std::ostringstream messages;
  host::Session session{"Stravane", messages};
  std::vector<long long> pattern;
  int lastGroup = 0;
  Stravane() {
    session.applyDefaults();
    lastGroup = QX_ModelType::m_stLastGroup;
    std::string why;
    if (!session.setUpEquations(why)) throw std::runtime_error(why);
    pattern.assign(static_cast<std::size_t>(session.patternAdvance()) + 64, 0);
  }
  QX_ModelType& model() { return session.model(); }
  const zelvox::ModelState& state() { return model().HostState(); }
};

Stravane& stravane() {
  static Stravane s;
  return s;
}

// Time per item, as a counter: the iteration's time over `items`.
benchmark::Counter per(double items) {
  return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SetUpEquationsAndJacPattern(benchmark::State& state) {
  auto& s = stravane();
  for (auto _ : state) {
    // Each call starts from the same last group, as the host's first call did.
    QX_ModelType::m_stLastGroup = s.lastGroup;
    benchmark::DoNotOptimize(s.model().SetUpEquations());
    long long* p = s.pattern.data();
    long long* q = s.pattern.data();
    benchmark::DoNotOptimize(s.model().JacPattern(p, q, nullptr));
    benchmark::ClobberMemory();
  }
  const auto& host = s.state();
  long long equations = 0;
  for (const auto& record : host.expressions) equations += record.condition ? 0 : 1;
  state.counters["registrations"] = static_cast<double>(equations);
  state.counters["nonzeros"] = static_cast<double>(host.nonzeros.size());
  state.counters["per_registration"] = per(static_cast<double>(equations));
  state.counters["per_nonzero"] = per(static_cast<double>(host.nonzeros.size()));
}

void EvaluatorResiduals(benchmark::State& state) {
  auto& s = stravane();
  const auto& recorded = s.session.recorded();
  for (auto _ : state) benchmark::DoNotOptimize(recorded.residuals());
  state.counters["rows"] = recorded.rows();
  state.counters["per_row"] = per(recorded.rows());
}

void EvaluatorDerivatives(benchmark::State& state) {
  auto& s = stravane();
  const auto& recorded = s.session.recorded();
  for (auto _ : state) benchmark::DoNotOptimize(recorded.jacobian(nullptr));
  state.counters["nonzeros"] = static_cast<double>(recorded.entries());
  state.counters["per_nonzero"] = per(static_cast<double>(recorded.entries()));
}

}  // namespace

BENCHMARK(SetUpEquationsAndJacPattern)->Unit(benchmark::kMicrosecond);
BENCHMARK(EvaluatorResiduals)->Unit(benchmark::kMicrosecond);
BENCHMARK(EvaluatorDerivatives)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
