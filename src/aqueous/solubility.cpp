#include "aqueous/solubility.h"

#include <algorithm>
#include <cmath>

#include "aqueous/methanol.h"
#include "data/constants.h"

namespace meldon {

namespace {
constexpr float kLn10 = 2.303f;  // ln 10 to four figures
constexpr float kPref = 1.0f;    // reference pressure of the correlations, atm
}  // namespace

// Henry's law: x = f/(H*Pi), with the Henry constant H (atm) of pure water or
// of water with methanol and the pressure factor Pi = 10^(hpcor*(P-1)/T).
void gassol(const State& st, int n, float t, float p, const CompVec& f, float w, CompVec& x) {
  const Solubility& so = st.sol;
  const float lnt = std::log(t);
  const float lam = w > 0.0f && w < kWmeohJoin ? meohjoin(st, t, w) : 0.0f;
  for (int j = 1; j <= n; ++j) {
    float h;
    if (w >= kWmeohJoin) {
      h = 1.0f / std::exp((so.hma(j) + so.hmb(j) / t + so.hmc(j) * lnt + so.hmd(j) * t) / kRgasAqueous +
                          so.hme(j) * w + so.hmf(j) * (w * w) + so.hmg(j) * std::log(w));
    } else if (w > 0.0f) {
      // ln H mixed from pure water and the methanol correlation at
      // kWmeohJoin, where the two branches meet.
      const float w0 = kWmeohJoin;
      const float lnhw = -(so.hwa(j) + so.hwb(j) / t + so.hwc(j) * lnt + so.hwd(j) * t) / kRgasAqueous;
      const float lnhm = -((so.hma(j) + so.hmb(j) / t + so.hmc(j) * lnt + so.hmd(j) * t) / kRgasAqueous +
                           so.hme(j) * w0 + so.hmf(j) * (w0 * w0) + so.hmg(j) * std::log(w0));
      h = std::exp((1.0f - lam) * lnhw + lam * lnhm);
    } else {
      h = std::exp(-(so.hwa(j) + so.hwb(j) / t + so.hwc(j) * lnt + so.hwd(j) * t) / kRgasAqueous);
    }
    const float pf = std::exp(kLn10 * so.hpcor(j) * (p - kPref) / t);
    x(j) = std::min(f(j) / (h * pf), 1.0f);
  }
}

}  // namespace meldon
