// meldon-count: one case of the calculation per run, for instruction counts
// under valgrind's callgrind (scripts/count_instructions.sh).
//
//   meldon-count CASE
//
// CASE is one of
//   methane    one prediction of pure methane at 280 K (structure I)
//   gas10      one prediction of the ten-component natural gas at 280 K
//              (structures I and II)
//   curve      the 191 hydrate points of that gas, 140-330 K in 1 K steps,
//              as `meldon-batch curve` computes them
//   formation  its formation temperature at 70 bar
//   dose       its least methanol dose at 4 C and 70 bar
//   startup    nothing: the whole run is process start-up and exit
//
// Everything a case needs is set up first; the case itself runs inside
// meldon_count_region, the one function that callgrind collects
// (--collect-atstart=no --toggle-collect=meldon_count_region), so the count
// covers the calculation alone. The result is printed afterwards, so that a
// case that computes something else shows it.
#include <cstdio>
#include <cstring>
#include <sstream>

#include "data/state.h"
#include "hydrate/predict.h"
#include "problem/problem.h"
#include "problem/study.h"
#include "problem/units.h"

namespace {

// The ten-component natural gas, formers first.
const char* const kGas10 = "1=0.8,2=0.07,3=0.04,4=0.01,5=0.01,6=0.01,7=0.02,8=0.02,9=0.01,11=0.01";
// 70 bar in atm and 4 C in K, converted as meldon-batch converts them.
const float kPatm70bar = 70.0f / meldon::presFactor(meldon::PresUnit::bar);
const float kT4C = meldon::toKelvin(meldon::TempUnit::C, 4.0f);

struct Case {
  meldon::State st;     // methane, gas10
  meldon::Model model;  // curve, formation, dose
  void (*run)(Case&) = nullptr;
  double result = 0.0;  // what the case computed, printed at the end
  int count = 0;
};

}  // namespace

// Runs the case; the only function whose instructions are collected.
extern "C" __attribute__((noinline)) void meldon_count_region(Case* c) {
  c->run(*c);
  // Keeps the call from being folded into the caller.
  __asm__ volatile("" ::: "memory");
}

namespace {

void loadState(meldon::State& st, std::ostringstream& screen, const meldon::Feed& f, float tempk) {
  st.scr.os = &screen;
  meldon::loadProblem(st, f, {});
  st.pred.tempk = tempk;
}

bool feedOf(const char* text, meldon::Feed& f) {
  if (meldon::parseComponentList(text, ',', f)) return false;
  if (meldon::checkFeed(f)) return false;
  meldon::normaliseFeed(f);
  meldon::orderFormersFirst(f);
  return true;
}

void predict(Case& c) {
  meldon::hydpred(c.st);
  c.result = static_cast<double>(c.st.pred.peq(c.st.pred.istruc));
}

void curve(Case& c) {
  double sum = 0.0;
  for (int t = 140; t <= 330; ++t) {
    const meldon::Point p = meldon::hydratePoint(c.model, static_cast<float>(t));
    if (p.converged) {
      sum += static_cast<double>(p.pressureAtm);
      ++c.count;
    }
  }
  c.result = sum;
}

void formation(Case& c) {
  const meldon::Formation f = meldon::formationTemperature(c.model, kPatm70bar);
  c.result = static_cast<double>(f.point.temperatureK);
  c.count = f.evaluations;
}

void dose(Case& c) {
  const meldon::Dose d = meldon::inhibitorDose(c.model, kT4C, kPatm70bar);
  c.result = d.tenths / 10.0;
  c.count = d.evaluations;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: meldon-count methane|gas10|curve|formation|dose|startup\n");
    return 2;
  }
  const char* name = argv[1];
  if (std::strcmp(name, "startup") == 0) return 0;

  static Case c;  // a State is too large for the stack of some platforms
  std::ostringstream screen;
  meldon::Feed f;
  if (std::strcmp(name, "methane") == 0) {
    feedOf("1=1", f);
    loadState(c.st, screen, f, 280.0f);
    c.run = predict;
  } else if (std::strcmp(name, "gas10") == 0) {
    feedOf(kGas10, f);
    loadState(c.st, screen, f, 280.0f);
    c.run = predict;
  } else if (std::strcmp(name, "curve") == 0 || std::strcmp(name, "formation") == 0 ||
             std::strcmp(name, "dose") == 0) {
    feedOf(kGas10, f);
    meldon::loadModel(c.model, f, meldon::InhibitorInput{}, screen);
    c.run = name[0] == 'c' ? curve : name[0] == 'f' ? formation : dose;
  } else {
    std::fprintf(stderr, "meldon-count: unknown case %s\n", name);
    return 2;
  }

  meldon_count_region(&c);
  std::printf("%s: result %.6g, count %d, %zu characters written\n", name, c.result, c.count,
              screen.str().size());
  return 0;
}
