// The library from several threads at once: each thread computes on its own
// gas and inhibitor, all at the same time, and every result is the one the
// same call gives alone. Built with ThreadSanitizer as well (make test-tsan),
// which reports any memory the calls share without synchronisation.
#include <gtest/gtest.h>

#include <cstddef>
#include <thread>
#include <vector>

#include "meldon/meldon.hpp"

namespace meldon::api {
namespace {

struct Job {
  Gas gas;
  Inhibitor inh;
  double t;  // K
  double p;  // Pa
};

// What one job computes: a short curve, a formation temperature, a margin
// and a methanol dose.
struct Outcome {
  std::vector<double> curve;
  double formation = 0.0;
  double subcooling = 0.0;
  double dose = 0.0;
};

Outcome run(const Job& j) {
  Outcome o;
  for (const HydratePoint& p : hydrateCurve(j.gas, j.t - 4.0, j.t, 2.0, j.inh).points)
    o.curve.push_back(p.pressure_pa);
  o.formation = formationTemperature(j.gas, j.p, j.inh).temperature_k;
  o.subcooling = operatingMargin(j.gas, j.t, j.p, j.inh).subcooling_k;
  o.dose = methanolDose(j.gas, j.t, j.p, j.inh).methanol_wt_percent;
  return o;
}

// Equal to the bit, NaN equal to NaN.
bool same(double a, double b) {
  return a == b || (a != a && b != b);
}

TEST(Threads, DifferentGasesAtOnceGiveTheResultsOfSingleCalls) {
  const std::vector<Job> jobs = {
      {Gas{{"methane", 1.0}}, Inhibitor(), 280.0, 8.0e6},
      {Gas{{"methane", 0.9}, {"ethane", 0.07}, {"propane", 0.03}}, Inhibitor::methanol(10.0), 278.0, 7.0e6},
      {Gas{{"carbon dioxide", 0.6}, {"methane", 0.4}}, Inhibitor::salt(5.0), 276.0, 4.0e6},
      {Gas{{"methane", 0.8},
           {"ethane", 0.06},
           {"propane", 0.03},
           {"i-butane", 0.01},
           {"n-butane", 0.01},
           {"h2s", 0.01},
           {"nitrogen", 0.03},
           {"co2", 0.03},
           {"n-pentane", 0.01},
           {"n-hexane", 0.01}},
       Inhibitor(5.0, 3.0, {{"NaCl", 0.7}, {"CaCl2", 0.3}}), 280.0, 1.0e7},
  };
  std::vector<Outcome> alone;
  for (const Job& j : jobs) alone.push_back(run(j));

  // Every job twice, so that two threads also share a Gas and an Inhibitor.
  std::vector<Outcome> together(2 * jobs.size());
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < together.size(); ++k) {
    threads.emplace_back([&, k] { together[k] = run(jobs[k % jobs.size()]); });
  }
  for (std::thread& t : threads) t.join();

  for (std::size_t k = 0; k < together.size(); ++k) {
    SCOPED_TRACE(k);
    const Outcome& a = alone[k % jobs.size()];
    const Outcome& b = together[k];
    ASSERT_EQ(b.curve.size(), a.curve.size());
    for (std::size_t i = 0; i < a.curve.size(); ++i) EXPECT_TRUE(same(b.curve[i], a.curve[i]));
    EXPECT_TRUE(same(b.formation, a.formation));
    EXPECT_TRUE(same(b.subcooling, a.subcooling));
    EXPECT_TRUE(same(b.dose, a.dose));
  }
}

}  // namespace
}  // namespace meldon::api
