// One full hydrate prediction (structure choice, Langmuir constants, secant
// search with a flash and a water activity per trial pressure).
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "data/state.h"
#include "hydrate/predict.h"
#include "problem/problem.h"

namespace {

using meldon::State;

// A state with the feed (code, mole fraction) loaded, no inhibitor, SRK.
std::unique_ptr<State> loaded(const std::vector<std::pair<int, float>>& feed, float tempk,
                              std::ostringstream& screen) {
  meldon::Feed f;
  for (const auto& [code, z] : feed) {
    ++f.ncomp;
    f.icode(f.ncomp) = code;
    f.zfeed(f.ncomp) = z;
  }
  auto st = std::make_unique<State>();
  st->scr.os = &screen;
  meldon::loadProblem(*st, f, {});
  st->pred.tempk = tempk;
  return st;
}

void runPrediction(benchmark::State& state, const std::vector<std::pair<int, float>>& feed, float tempk) {
  std::ostringstream screen;
  auto st = loaded(feed, tempk, screen);
  for (auto _ : state) {
    meldon::hydpred(*st);
    benchmark::DoNotOptimize(st->pred.peq(st->pred.istruc));
  }
  state.counters["P_atm"] = st->pred.peq(st->pred.istruc);
  state.counters["istruc"] = st->pred.istruc;
}

// Pure methane at 280 K: structure I alone.
void BM_PredictMethane(benchmark::State& state) {
  runPrediction(state, {{1, 1.0f}}, 280.0f);
}
BENCHMARK(BM_PredictMethane);

// A ten-component natural gas at 280 K, formers first: structures I and II.
void BM_PredictNaturalGas(benchmark::State& state) {
  runPrediction(state,
                {{1, 0.80f},
                 {2, 0.06f},
                 {3, 0.03f},
                 {4, 0.01f},
                 {5, 0.01f},
                 {6, 0.01f},
                 {7, 0.03f},
                 {8, 0.03f},
                 {9, 0.01f},
                 {11, 0.01f}},
                280.0f);
}
BENCHMARK(BM_PredictNaturalGas);

}  // namespace
