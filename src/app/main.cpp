// MELDON: equilibrium conditions of natural-gas hydrates.
#include <iostream>

#include "app/mainprog.h"

int main() {
  static meldon::State st;
  st.scr.os = &std::cout;
  meldon::Console con{&std::cin, &st.scr, &std::cerr, 0};
  const int status = meldon::mainprog(st, con);
  std::cout.flush();
  return status;
}
