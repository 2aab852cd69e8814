#include "aqueous/brine.h"

#include <cmath>
#include <limits>

#include "data/constants.h"

namespace meldon {

namespace {
constexpr float kTaphi = 273.0f;  // switch between the A_phi correlations, K
}  // namespace

// Freezing temperature of the brine: the freezing polynomial of each salt at
// its equivalent molality, weighted by its share of the ionic strength.
float tfsalt(State& st) {
  const float s = st.inh.wsalt;
  const int ns = st.inh.nsalt;
  const SaltData& sd = st.salt;
  Brine& br = st.brine;

  // Per 100 g of solution: grams and moles of water, moles of each salt.
  const float gw = 100.0f - s;
  const float nw = gw / kMwWaterRounded;
  SaltVec ni;
  float nsum = 0.0f;
  for (int i = 1; i <= ns; ++i) {
    ni(i) = s * st.inh.smolp(i) / sd.smw(i);
    nsum += ni(i);
  }
  br.sxw = nw / (nw + nsum);

  br.ionstr = 0.0f;
  for (int i = 1; i <= ns; ++i) {
    br.smolal(i) = ni(i) / (gw / 1000.0f);
    br.sioni(i) = 0.5f * br.smolal(i) * (sd.szz(i) * sd.szz(i)) * sd.snu(i);
    br.ionstr += br.sioni(i);
  }

  // A salt-free brine has ionstr = 0 and the weighted mean is 0/0. A brine
  // with no salt positions at all is salt-free too: its empty mean is not a
  // number either, never 0 K.
  if (ns < 1) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  float tf = 0.0f;
  for (int i = 1; i <= ns; ++i) {
    br.smeq(i) = 2.0f * br.ionstr / ((sd.szz(i) * sd.szz(i)) * sd.snu(i));
    const float ti = br.smeq(i) * sd.smw(i) / 10.0f;  // g of salt per 100 g of water
    const float tfi = sd.stf0(i) + sd.stf1(i) * ti + sd.stf2(i) * (ti * ti) + sd.stf3(i) * (ti * ti * ti);
    tf += tfi * br.sioni(i) / br.ionstr;
  }
  return tf;
}

float aphi(float t) {
  if (t > kTaphi) {
    return 0.13422f * (4.172533f - 0.1481291f * std::pow(t, 0.5f) + 1.5188505e-5f * (t * t) -
                       1.8016317e-8f * (t * t * t) + 9.3816144e-10f * std::pow(t, 3.5f));
  }
  return 0.13422f * (0.0368329f * t - 14.62718f * std::log(t) - 1530.1475f / t + 80.40631f);
}

// Activity of water of the brine: ln a_w of each salt alone at its
// equivalent molality (Pitzer osmotic coefficient), mixed by molality.
float awsalt(const State& st, float t) {
  const SaltData& sd = st.salt;
  const Brine& br = st.brine;
  const float si = std::sqrt(br.ionstr);
  const float f = -aphi(t) * si / (1.0f + 1.2f * si);

  float sl = 0.0f;
  for (int i = 1; i <= st.inh.nsalt; ++i) {
    const float bi = sd.sbeta0(i) + sd.sbeta1(i) * std::exp(-2.0f * si);
    const float phii = 1.0f + sd.szz(i) * f + br.smeq(i) * bi + (br.smeq(i) * br.smeq(i)) * sd.scphi(i);
    const float li = -(kMwWaterOsmotic * sd.snu(i) * br.smeq(i) / 1000.0f) * phii;
    sl += (br.smolal(i) / br.smeq(i)) * li;
  }
  return std::exp(br.sxw * sl);
}

}  // namespace meldon
