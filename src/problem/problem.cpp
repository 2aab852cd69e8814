#include "problem/problem.h"

namespace meldon {

int loadProblem(State& st, const Feed& feed, const InhibitorInput& inh) {
  const int ierr = loadFeed(st, feed);
  loadInhibitor(st, inh);
  return ierr;
}

}  // namespace meldon
