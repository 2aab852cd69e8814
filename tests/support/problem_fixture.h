// Program states for the tests, loaded through the problem layer exactly as
// the front ends load them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <sstream>
#include <utility>

#include "data/state.h"
#include "problem/problem.h"
#include "problem/study.h"

namespace meldon::test {

// A feed of (substance code, mole fraction) pairs in the order given.
inline Feed feedOf(std::initializer_list<std::pair<int, float>> feed) {
  Feed f;
  for (const auto& [code, z] : feed) {
    ++f.ncomp;
    f.icode(f.ncomp) = code;
    f.zfeed(f.ncomp) = z;
  }
  return f;
}

// A fresh program state with the feed and the inhibitor loaded (SRK, the
// property loader, the brine constants and amounts). The calculation's fixed
// messages go to screen, or nowhere without one. Returns nullptr when the
// property loader refuses a substance code.
inline std::unique_ptr<State> loadedState(const Feed& feed, const InhibitorInput& inh = {},
                                          std::ostream* screen = nullptr) {
  auto st = std::make_unique<State>();
  st->scr.os = screen;
  if (loadProblem(*st, feed, inh) != 0) return nullptr;
  return st;
}

inline std::unique_ptr<State> loadedState(std::initializer_list<std::pair<int, float>> feed,
                                          const InhibitorInput& inh = {}, std::ostream* screen = nullptr) {
  return loadedState(feedOf(feed), inh, screen);
}

// Methanol (weight percent in the free water) and/or NaCl brine (weight
// percent), as a user describes them.
inline InhibitorInput inhibitorOf(float methanolPct, float saltPct) {
  InhibitorInput inh;
  inh.organic = methanolPct > 0.0f;
  inh.organicWtPercent = methanolPct;
  inh.salt = saltPct > 0.0f;
  inh.saltWtPercent = saltPct;
  return inh;
}

// Organic agent a (weight percent in the free water; none at 0, the agent
// still named) and/or NaCl brine (weight percent).
inline InhibitorInput agentOf(Agent a, float pct, float saltPct = 0.0f) {
  InhibitorInput inh = inhibitorOf(0.0f, saltPct);
  inh.agent = a;
  inh.organic = pct > 0.0f;
  inh.organicWtPercent = pct;
  return inh;
}

// A feed described as the tools take it: "methane=0.9,ethane=0.07,...",
// checked, normalised and ordered formers first.
inline Feed feedListed(const char* text) {
  Feed f;
  EXPECT_EQ(parseComponentList(text, ',', f).why, "");
  EXPECT_EQ(checkFeed(f).why, "");
  normaliseFeed(f);
  orderFormersFirst(f);
  return f;
}

// A model of the studies for the feed and inhibitor; the calculation's
// fixed messages are discarded.
inline std::unique_ptr<Model> modelOf(const Feed& f, const InhibitorInput& inh = {}) {
  auto m = std::make_unique<Model>();
  static std::ostringstream sink;
  EXPECT_EQ(loadModel(*m, f, inh, sink), 0);
  return m;
}

// Methanol alone, weight percent in the free water.
inline InhibitorInput methanolOf(float pct) {
  return inhibitorOf(pct, 0.0f);
}

}  // namespace meldon::test
