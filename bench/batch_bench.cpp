// meldon-batch: a whole hydrate curve (140-330 K in 1 K steps, both
// structures at every temperature) and one formation-temperature search,
// for a ten-component natural gas.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "batch/cli.h"
#include "problem/study.h"

namespace {

using meldon::Model;

// The natural gas of the prediction benchmark, formers first.
const char* const kNaturalGas =
    "methane=0.80,ethane=0.06,propane=0.03,i-butane=0.01,n-butane=0.01,h2s=0.01,nitrogen=0.03,co2=0.03,"
    "n-pentane=0.01,n-hexane=0.01";

std::unique_ptr<Model> naturalGas(std::ostringstream& sink) {
  meldon::Feed f;
  meldon::parseComponentList(kNaturalGas, ',', f);
  meldon::normaliseFeed(f);
  meldon::orderFormersFirst(f);
  auto m = std::make_unique<Model>();
  meldon::loadModel(*m, f, meldon::InhibitorInput{}, sink);
  return m;
}

// The 191 hydrate points of the curve, without output.
void BM_CurvePoints(benchmark::State& state) {
  std::ostringstream sink;
  auto m = naturalGas(sink);
  int converged = 0;
  for (auto _ : state) {
    converged = 0;
    for (int t = 140; t <= 330; ++t) {
      const meldon::Point p = meldon::hydratePoint(*m, static_cast<float>(t));
      benchmark::DoNotOptimize(p.pressureAtm);
      converged += p.converged ? 1 : 0;
    }
  }
  state.counters["converged"] = converged;
}
BENCHMARK(BM_CurvePoints)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The whole command: parsing, the curve and its table.
void BM_CurveCommand(benchmark::State& state) {
  const std::vector<std::string> args{
      "meldon-batch", "curve", "--feed", kNaturalGas, "--temperature-unit", "K", "--from", "140",
      "--to",         "330",   "--step", "1"};
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  for (auto _ : state) {
    std::ostringstream out, err;
    benchmark::DoNotOptimize(
        meldon::batch::runBatch(static_cast<int>(argv.size()), argv.data(), out, err, false));
  }
}
BENCHMARK(BM_CurveCommand)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// One formation temperature at a pipeline pressure (range(0) in atm).
void BM_FormationTemperature(benchmark::State& state) {
  std::ostringstream sink;
  auto m = naturalGas(sink);
  const float patm = static_cast<float>(state.range(0));
  for (auto _ : state) {
    const meldon::Formation f = meldon::formationTemperature(*m, patm);
    benchmark::DoNotOptimize(f.evaluations);
  }
  const meldon::Formation f = meldon::formationTemperature(*m, patm);
  state.counters["T_K"] = static_cast<double>(f.point.temperatureK);
  state.counters["evaluations"] = f.evaluations;
}
BENCHMARK(BM_FormationTemperature)
    ->Arg(10)
    ->Arg(70)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
