// meldon-validate: predicted against measured hydrate conditions.
#include "cli.h"
#include "toolkit/tool.h"

int main(int argc, char** argv) {
  return meldon::toolMain("meldon-validate", [&](std::ostream& out, std::ostream& err) {
    return meldon::validate::runValidate(argc, argv, out, err);
  });
}
