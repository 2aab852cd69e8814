// One-based fixed-capacity arrays and blank-padded texts.
//
// Every array of the program is indexed from 1, as in the notation of the
// thermodynamics: x(1) is the first feed component, theta(2, 3) the
// occupancy of slot 2 by component 3. `Vec` and `Mat` are the only way the
// code expresses such arrays; element access is always through operator(),
// so a 0-based subscript never looks like a 1-based one. A two-dimensional
// array is stored with its first index varying fastest.
#pragma once

#include <cassert>
#include <string_view>

namespace meldon {

template <class T, int N>
struct Vec {
  T v[N]{};

  T& operator()(int i) {
    assert(i >= 1 && i <= N);
    return v[i - 1];
  }
  const T& operator()(int i) const {
    assert(i >= 1 && i <= N);
    return v[i - 1];
  }
  static constexpr int size() { return N; }
};

template <class T, int M, int N>
struct Mat {
  T v[M * N]{};

  T& operator()(int i, int j) {
    assert(i >= 1 && i <= M && j >= 1 && j <= N);
    return v[(i - 1) + (j - 1) * M];
  }
  const T& operator()(int i, int j) const {
    assert(i >= 1 && i <= M && j >= 1 && j <= N);
    return v[(i - 1) + (j - 1) * M];
  }
};

// A text of exactly N characters, padded on the right with blanks. Before it
// is first written it holds N zero characters.
template <int N>
struct Text {
  char c[N]{};

  // Stores s, cut to N characters or padded with blanks to N.
  void set(std::string_view s) {
    for (int i = 0; i < N; ++i) {
      c[i] = i < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(i)] : ' ';
    }
  }
  std::string_view view() const { return std::string_view(c, N); }
  static constexpr int size() { return N; }
};

}  // namespace meldon
