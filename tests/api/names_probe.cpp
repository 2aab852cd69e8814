// One case through the C++ library, for the test of names that reads every
// interface (tests/python/test_names.py): a gas (name=fraction arguments)
// at an operating point (temperature K, pressure Pa), its results written as
// "name value" lines, each name the library's field and each code its
// to_string.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "meldon/meldon.hpp"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: names_probe T_K P_PA NAME=FRACTION...\n");
    return 2;
  }
  const double tk = std::strtod(argv[1], nullptr);
  const double pa = std::strtod(argv[2], nullptr);
  std::vector<meldon::api::Component> parts;
  for (int i = 3; i < argc; ++i) {
    const std::string item = argv[i];
    const std::size_t eq = item.find('=');
    parts.emplace_back(item.substr(0, eq), std::strtod(item.c_str() + eq + 1, nullptr));
  }
  using namespace meldon::api;
  const Gas gas(parts);
  const OperatingMargin mg = operatingMargin(gas, tk, pa);
  const FormationTemperature f = formationTemperature(gas, pa);
  const MethanolDose d = methanolDose(gas, tk, pa);
  std::printf("verdict %s\n", to_string(mg.verdict).c_str());
  std::printf("formation.status %s\n", to_string(f.status).c_str());
  std::printf("formation.point.structure %s\n",
              f.point.structure ? to_string(*f.point.structure).c_str() : "");
  std::printf("formation.point.phase %s\n", f.point.phase.c_str());
  std::printf("dose.status %s\n", to_string(d.status).c_str());
  std::printf("dose.methanol_wt_percent %.17g\n", d.methanol_wt_percent);
  std::printf("inhibitor.kind %s\n", to_string(Inhibitor().kind()).c_str());
  for (const Component& c : gas.components()) std::printf("component %s\n", c.name.c_str());
  return 0;
}
