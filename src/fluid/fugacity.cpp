#include "fluid/fugacity.h"

#include <cmath>
#include <string>

#include "fluid/eos.h"

namespace meldon {

void fugcty(State& st, const CompVec& x, int n, float t, float p, int iroot, int ieos, CompVec& f,
            CompVec& phi, float& v) {
  EosResult r;
  r.V = v;
  if (ieos == 2) {
    preos(st, n, t, p, x, iroot, r);
  } else {
    srkeos(st, n, t, p, x, iroot, r);
  }
  v = r.V;
  if (r.status != 0) {
    if (p == 0.0f) {
      line(st.scr, "     *ERROR Pressure did not Converge within limits(VdW405");
    } else {
      // The largest root of the cubic is negative.
      line(st.scr, "     ERROR* Negative volume for equation of state(VdW406)");
      line(st.scr, "     t=" + fixed(t, 9, 3) + "p=" + fixed(p, 10, 4));
      // Peng-Robinson holds the run until the user has seen the message.
      if (ieos == 2) st.scr.pendingWaits = st.scr.pendingWaits + 1;
    }
    return;
  }
  if (r.B == 0.0f) {
    line(st.scr, "     **error** division by zero in fugacity calculation");
    return;
  }

  const float rt = kRgasEos * t;
  float t1, t2, t3, t4;
  if (ieos == 2) {
    // ln phi_i = (b_i/b)(Z-1) - ln(Z-B) - A/(2.828 B) (2 s_i/a - b_i/b) ln[(Z+2.414B)/(Z-0.414B)],
    // written in the molar volume with Z = PV/RT.
    t1 = -r.a * std::log(std::fabs((r.V + 2.414f * r.b) / (r.V - 0.414f * r.b))) / (2.828f * r.b * rt);
    t2 = -std::log(std::fabs((r.V - r.b) * p / rt));
    t3 = 2.0f * t1 / r.a;
    t4 = (p * r.V / rt - 1.0f - t1) / r.b;
  } else {
    // ln phi_i = (b_i/b)(Z-1) - ln(Z-B) - (A/B)(2 s_i/a - b_i/b) ln(1 + B/Z)
    t1 = (r.A / r.B) * std::log(std::fabs(1.0f + r.B / r.Z));
    t2 = -std::log(std::fabs(r.Z - r.B));
    t3 = -2.0f * t1 / r.a;
    t4 = (r.Z - 1.0f + t1) / r.b;
  }
  for (int i = 1; i <= n; ++i) {
    float s = 0.0f;
    for (int j = 1; j <= n; ++j) s = s + x(j) * st.fluid.aij(j, i);
    const float bi = ieos == 2 ? st.eos.bpr(i) : st.eos.bsrk(i);
    const float lnphi = t3 * s + t2 + t4 * bi;
    phi(i) = std::exp(lnphi);
    f(i) = phi(i) * x(i) * p;
  }
}

}  // namespace meldon
