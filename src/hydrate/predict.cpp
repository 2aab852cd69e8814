#include "hydrate/predict.h"

#include "hydrate/solver.h"

namespace meldon {

namespace {

// Substance codes whose pure gas forms structure II: propane, i-butane,
// nitrogen (small enough to stabilise the many small cages of structure II)
// and decane.
bool pureStructureTwo(int code) {
  return code == 3 || code == 4 || code == 7 || code == 15;
}

// Propane and the butanes fit only the large cage of structure II.
bool largeCageOnly(int code) {
  return code == 3 || code == 4 || code == 5;
}

}  // namespace

void hydpred(State& st) {
  const int ncomp = st.feed.ncomp;

  bool trySI = true;
  bool trySII = true;
  if (ncomp == 1) {
    const bool sII = pureStructureTwo(st.feed.icode(1));
    trySI = !sII;
    trySII = sII;
  } else {
    bool allLarge = true;
    for (int i = 1; i <= ncomp; ++i) allLarge = allLarge && largeCageOnly(st.feed.icode(i));
    if (allLarge) trySI = false;
  }

  if (trySI) hydprs(st, st.pred.tempk, st.pred.peq(1), ncomp, st.feed.zfeed, 1);
  if (trySII) hydprs(st, st.pred.tempk, st.pred.peq(2), ncomp, st.feed.zfeed, 2);

  if (trySI && trySII) {
    st.pred.istruc = strpick(st.pred);
    // The fluid phases and the water phase are those of the last evaluation
    // of the structure II search. When that search failed (at the evaluation
    // limit, which a jump of the residual where the gas starts to condense
    // can bring about, or because the structure does not form), its last
    // trial pressure is not the reported one, and the reported structure I
    // equilibrium would be shown with the phases of another pressure.
    // Evaluate once more at the reported pressure so that they belong to it.
    // Both searches computed the Langmuir constants of the same temperature
    // and guests.
    if (st.pred.noconv(2) != 0 && st.pred.noconv(1) == 0) {
      hydres(st, st.pred.tempk, st.pred.peq(1), ncomp, st.feed.zfeed, 1);
    }
  } else {
    st.pred.istruc = trySI ? 1 : 2;
  }
}

int strpick(const Prediction& pred) {
  if (pred.noconv(1) != 0) return 2;
  if (pred.noconv(2) != 0) return 1;
  return pred.peq(1) <= pred.peq(2) ? 1 : 2;
}

}  // namespace meldon
