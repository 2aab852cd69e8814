// The hydrate pressure of a lean natural gas at 280 K, its formation
// temperature at 70 bar, and a refused temperature, through the installed
// library.
#include <cstdio>
#include <meldon/meldon.hpp>

int main() {
  namespace m = meldon::api;
  const m::Gas gas{{"methane", 0.9}, {"ethane", 0.07}, {"propane", 0.03}};

  const m::HydratePoint p = m::hydratePoint(gas, 280.0);
  std::printf("hydrate pressure at 280 K: %.3f kPa, structure %s, %s\n", p.pressure_pa / 1000.0,
              p.structure ? m::to_string(*p.structure).c_str() : "none", p.phase.c_str());

  const m::FormationTemperature f = m::formationTemperature(gas, 7.0e6);
  if (f.status == m::FormationStatus::found)
    std::printf("formation temperature at 7000 kPa: %.2f K\n", f.temperature_k);

  try {
    m::hydratePoint(gas, 5.0);  // degrees Celsius by mistake
  } catch (const m::InputError& e) {
    std::printf("refused: %s\n", e.what());
  }
  std::printf("meldon %s\n", m::version().c_str());
  return 0;
}
