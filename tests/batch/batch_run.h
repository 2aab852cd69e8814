// Running meldon-batch inside a test: the command line through runBatch,
// with what it wrote, and the files it wrote read back.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "batch/cli.h"
#include "problem/feed.h"
#include "problem/study.h"

namespace meldon::batch::batchtest {

struct Outcome {
  int status;
  std::string out, err;
};

// meldon-batch ARGS; progress: as on a terminal.
inline Outcome run(const std::vector<std::string>& args, bool progress = false) {
  std::vector<const char*> argv{"meldon-batch"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int status = runBatch(static_cast<int>(argv.size()), argv.data(), out, err, progress);
  return {status, out.str(), err.str()};
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  std::string l;
  while (std::getline(in, l)) v.push_back(l);
  return v;
}

// The records of a CSV document: its lines past the # comment lines that
// begin it.
inline std::vector<std::string> records(const std::string& s) {
  std::vector<std::string> v = lines(s);
  std::size_t k = 0;
  while (k < v.size() && v[k].rfind("# ", 0) == 0) ++k;
  v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k));
  return v;
}

inline int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// The lean gas of the examples, and a model of it with an inhibitor.
inline const std::string kGas = "methane=0.9,ethane=0.07,propane=0.03";
inline std::unique_ptr<Model> leanModel(const InhibitorInput& inh = {}) {
  Feed f;
  EXPECT_EQ(parseComponentList(kGas, ',', f).why, "");
  auto m = std::make_unique<Model>();
  std::ostringstream sink;
  loadModel(*m, f, inh, sink);
  return m;
}

}  // namespace meldon::batch::batchtest
