#include "fluid/eos.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace meldon {

namespace {

// Signed real cube root, |u|^(4/3)/u, with the exponent rounded to single
// precision as the stored constant 4/3.
double cuberoot(double u) {
  const double e43 = static_cast<double>(4.0f / 3.0f);
  return std::pow(std::fabs(u), e43) / u;
}

// Coefficients c2, c1, c0 and the root, then V: the steps shared by both
// equations once a, b, A and B are known.
void solve(State& st, float rt, float p, int iroot, float c2, float c1, float c0, EosResult& r) {
  const CubicResult c = cubic(st.fluid.nrepl, c2, c1, c0, iroot);
  r.Z = c.Z;
  if (c.status != 0) {
    r.status = 1;
    return;
  }
  if (p == 0.0f) {
    r.status = 1;
    return;
  }
  r.V = rt * r.Z / p;
  r.status = 0;
}

}  // namespace

bool tterms(State& st, float t, int n) {
  TempTerms& tt = st.fluid.terms;
  // The temperature is compared bit for bit: -0 and 0 give different terms.
  bool same = std::bit_cast<std::uint32_t>(tt.t) == std::bit_cast<std::uint32_t>(t) && tt.n == n;
  for (int i = 1; same && i <= n; ++i) same = tt.icode(i) == st.feed.icode(i);
  if (same) return true;
  tt.t = t;
  tt.n = n;
  for (int i = 1; i <= n; ++i) tt.icode(i) = st.feed.icode(i);
  tt.ieq = 0;
  tt.iwil = 0;
  tt.ipsat = 0;
  return false;
}

void srkeos(State& st, int n, float t, float p, const CompVec& x, int iroot, EosResult& r) {
  const float rt = kRgasEos * t;
  if (!tterms(st, t, n) || st.fluid.terms.ieq != 1) {
    // a_i(T) = a_c,i [1 + m_i (1 - sqrt(T/Tc_i))]^2
    CompVec ai;
    for (int i = 1; i <= n; ++i) {
      const float s = 1.0f + st.eos.msrk(i) * (1.0f - std::sqrt(t / st.pure.tc(i)));
      ai(i) = st.eos.asrk(i) * (s * s);
    }
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        st.fluid.aij(i, j) = (1.0f - st.eos.kij(i, j)) * std::sqrt(ai(i) * ai(j));
      }
    }
    st.fluid.terms.ieq = 1;
  }
  mixab(st, x, n, 1, r.a, r.b);
  r.A = r.a * p / (rt * rt);
  r.B = r.b * p / rt;
  // Z^3 - Z^2 + (A - B - B^2) Z - A B = 0
  const float c2 = -1.0f;
  const float c1 = r.A - (r.B + 1.0f) * r.B;
  const float c0 = -r.A * r.B;
  solve(st, rt, p, iroot, c2, c1, c0, r);
}

void preos(State& st, int n, float t, float p, const CompVec& x, int iroot, EosResult& r) {
  const float rt = kRgasEos * t;
  if (!tterms(st, t, n) || st.fluid.terms.ieq != 2) {
    // s_i = 1 + kappa_i (1 - sqrt(T/Tc_i)), the square root of the alpha function
    CompVec si;
    for (int i = 1; i <= n; ++i) {
      si(i) = 1.0f + st.eos.mpr(i) * (1.0f - std::sqrt(t / st.pure.tc(i)));
    }
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        st.fluid.aij(i, j) = st.eos.aprij(i, j) * si(i) * si(j);
      }
    }
    st.fluid.terms.ieq = 2;
  }
  mixab(st, x, n, 2, r.a, r.b);
  r.A = r.a * p / (rt * rt);
  r.B = r.b * p / rt;
  // Z^3 - (1 - B) Z^2 + (A - 3B^2 - 2B) Z - (A B - B^2 - B^3) = 0
  const float c2 = r.B - 1.0f;
  const float c1 = r.A - (3.0f * r.B + 2.0f) * r.B;
  const float c0 = ((r.B + 1.0f) * r.B - r.A) * r.B;
  solve(st, rt, p, iroot, c2, c1, c0, r);
}

void mixab(const State& st, const CompVec& x, int n, int ib, float& a, float& b) {
  a = 0.0f;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      a = a + x(i) * x(j) * st.fluid.aij(i, j);
    }
  }
  b = 0.0f;
  for (int i = 1; i <= n; ++i) {
    b = b + x(i) * (ib == 2 ? st.eos.bpr(i) : st.eos.bsrk(i));
  }
}

CubicResult cubic(double& nrepl, float c2, float c1, float c0, int iroot) {
  CubicResult res;
  const double a2 = static_cast<double>(c2);
  const double a1 = static_cast<double>(c1);
  const double a0 = static_cast<double>(c0);
  // Reduced cubic y^3 + p y + q = 0 with Z = y - c2/3.
  const double p = (3.0 * a1 - a2 * a2) / 3.0;
  const double q = (2.0 * (a2 * a2 * a2) - 9.0 * a1 * a2 + 27.0 * a0) / 27.0;
  const double d = q * q / 4.0 + p * p * p / 27.0;
  const double shift = a2 / 3.0;

  if (d > 0.0) {
    // One real root (Cardano). A zero u or v is replaced by 1e-10 so that the
    // signed cube root never divides by zero.
    double u = -q / 2.0 + std::sqrt(d);
    if (u == 0.0) u = 1.0e-10;
    double v = q / 2.0 + std::sqrt(d);
    if (v == 0.0) v = 1.0e-10;
    res.nroot = 1;
    res.root[0] = static_cast<float>(cuberoot(u) - cuberoot(v) - shift);
  } else {
    // Three real roots (trigonometric method); r = 2 sqrt(-p/3).
    const double pi = static_cast<double>(3.1415927f);
    const double r = 2.0 * std::pow(q / 2.0 * (q / 2.0) - d, static_cast<double>(1.0f / 6.0f));
    double theta;
    if (std::fabs(q) < 1.0e-8) {
      theta = pi / 2.0;
    } else {
      theta = std::atan(std::sqrt(-d) / (-q / 2.0));
    }
    if (q > 0.0) theta = theta + pi;
    res.nroot = 3;
    for (int k = 1; k <= 3; ++k) {
      res.root[k - 1] = static_cast<float>(r * std::cos((theta + 2.0 * pi * (k - 1)) / 3.0) - shift);
    }
    // Vapour: the largest root, ties keeping the lower index.
    if (res.root[1] > res.root[0]) res.ivap = 2;
    if (res.root[2] > res.root[res.ivap - 1]) res.ivap = 3;
    // Liquid: the smallest positive of roots 2 and 3 when below root 1.
    if (res.root[1] > 0.0f && res.root[1] < res.root[0]) res.iliq = 2;
    if (res.root[2] > 0.0f && res.root[2] < res.root[res.iliq - 1]) res.iliq = 3;
  }

  float z = iroot == 0 ? res.root[res.ivap - 1] : res.root[res.iliq - 1];
  if (z < 0.0f) z = std::fabs(z);
  res.status = res.root[res.ivap - 1] < 0.0f ? 1 : 0;
  // A root above 20 has no physical meaning for these fluids; it is replaced
  // by a small value that differs from one replacement to the next.
  if (z > 20.0f) {
    z = static_cast<float>((nrepl + 1.0) / (nrepl + 500.0));
    nrepl = nrepl + 1.0;
  }
  res.Z = z;
  return res;
}

}  // namespace meldon
