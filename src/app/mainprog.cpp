#include "app/mainprog.h"

namespace meldon {

int mainprog(State& st, Console& con) {
  (void)st;
  line(con, " End of run : TARVIK");
  return con.status;
}

}  // namespace meldon
