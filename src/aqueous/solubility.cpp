#include "aqueous/solubility.h"

#include <cmath>

namespace meldon {

namespace {
constexpr float kRgasAqueous = 1.9872f;  // gas constant, cal/(mol K)
constexpr float kLn10 = 2.303f;          // ln 10 to four figures
constexpr float kPref = 1.0f;            // reference pressure of the correlations, atm
constexpr float kWmeohSol = 0.0001f;     // methanol weight fraction that switches correlation
}  // namespace

// Henry's law: x = f/(H*Pi), with the Henry constant H (atm) of pure water or
// of water with methanol and the pressure factor Pi = 10^(hpcor*(P-1)/T).
void gassol(const State& st, int n, float t, float p, const CompVec& f, float w, CompVec& x) {
  const Solubility& so = st.sol;
  const float lnt = std::log(t);
  for (int j = 1; j <= n; ++j) {
    float h;
    if (w < kWmeohSol) {
      h = std::exp(-(so.hwa(j) + so.hwb(j) / t + so.hwc(j) * lnt + so.hwd(j) * t) / kRgasAqueous);
    } else {
      h = 1.0f / std::exp((so.hma(j) + so.hmb(j) / t + so.hmc(j) * lnt + so.hmd(j) * t) / kRgasAqueous +
                          so.hme(j) * w + so.hmf(j) * (w * w) + so.hmg(j) * std::log(w));
    }
    const float pf = std::exp(kLn10 * so.hpcor(j) * (p - kPref) / t);
    x(j) = f(j) / (h * pf);
  }
}

}  // namespace meldon
