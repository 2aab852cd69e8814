// Predicted against measured three-phase hydrate conditions.
//
// Reads measured equilibrium points (temperature in K, pressure in MPa, gas
// composition, inhibitor), predicts each with the calculation library in a
// fresh program state, the structure chosen as the interactive program
// chooses it, and sums up the deviations per system. The deviation in
// temperature is the pressure deviation carried along the local slope of
// the predicted curve: dT = (ln P_pred - ln P_meas) / (d ln P_pred / dT).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "data/state.h"
#include "problem/feed.h"
#include "problem/inhibitor.h"

namespace meldon::validate {

// One measured point of the data file.
struct Measurement {
  std::string system;         // the file's System label, e.g. "methane Lw-H-V"
  std::string composition;    // "CH4=1", or several "code=fraction" joined by ';'
  std::string inhibitor;      // "none", "NaCl:5.00", "MeOH:10"
  float inhWtPercent = 0.0f;  // inhibitor weight percent in the free water
  float T_K = 0.0f;
  float P_MPa = 0.0f;
  std::string source;
  int lineNo = 0;  // line of the file, for messages
};

// Reads the data file: a header line, then one point per line (empty lines
// skipped). Throws ToolError (status 2) naming a malformed line.
std::vector<Measurement> readMeasurements(std::istream& in);

// The feed and inhibitor of a prediction.
struct Mixture {
  Feed feed;           // normalised, formers first
  InhibitorInput inh;  // none, one salt (NaCl brine otherwise) or methanol
};

// Reads the composition and inhibitor columns of a point into a mixture.
// Gases are named as the tools name them, usually by formula (CH4, C2H6,
// C3H8, i-C4H10, n-C4H10, H2S, N2, CO2), items separated by ';'; the
// inhibitor is "none", a salt name (NaCl, Na2SO4, NaF, KBr, KCl, CaCl2,
// MgCl2, SrCl2) or "MeOH", optionally followed by ':' and a label.
// Throws ToolError (status 2) naming the line when the point cannot be
// predicted.
Mixture parseMixture(const Measurement& m);

// One prediction at a temperature.
struct Predicted {
  bool ok = false;  // false when the reported structure did not converge
  float P_MPa = 0.0f;
  int istruc = 0;  // structure reported, 1 or 2
};

// Predicts the equilibrium pressure at T (K) in a fresh program state, as a
// user gets it who starts the program and asks for this one temperature.
Predicted predict(const Mixture& mix, float T_K);

// Temperature step (K) of the slope d ln P_pred / dT.
inline constexpr float kSlopeStep = 0.1f;
// One-sided slopes that differ by more than this factor mark a kink of the
// predicted curve: the ice point, or an upper quadruple point where a
// hydrocarbon or carbon dioxide liquid appears and the curve turns steep.
inline constexpr float kKinkRatio = 1.5f;

// Slope of ln P between two temperatures, 1/K.
float logSlope(float tLow, float pLow, float tHigh, float pHigh);
// Pressure deviation expressed as a temperature, K:
// (ln pPred - ln pMeas) / slope.
float tempDeviation(float pPred, float pMeas, float slope);

// Which slope a temperature deviation was taken along.
enum class SlopeSide { none, central, below, above };

struct LocalSlope {
  SlopeSide side = SlopeSide::none;
  float value = 0.0f;  // d ln P / dT, 1/K
};

// The local slope at a point from the one-sided slopes below and above it
// (each usable when finite and positive). Where both are usable and agree
// within kKinkRatio, their mean: the central difference. Otherwise the
// point sits at a kink (or one side failed), and the slope is that of the
// side towards the measured pressure: below when the prediction is high,
// above when it is low. side none when that side is not usable.
LocalSlope localSlope(float below, float above, bool predictedHigh);

// A measured point with its prediction.
struct Evaluated {
  Measurement meas;
  Predicted pred;
  float dP_pct = 0.0f;                // 100 (P_pred - P_meas) / P_meas
  SlopeSide slope = SlopeSide::none;  // none: no temperature deviation
  float dT_K = 0.0f;
};

// Predicts a point and the two neighbouring temperatures T -/+ kSlopeStep,
// and expresses the pressure deviation as a temperature along the local
// slope.
Evaluated evaluate(const Measurement& m, const Mixture& mix);

// Median of the values (the mean of the middle two for an even count); 0
// for none.
float median(std::vector<float> values);
float mean(const std::vector<float>& values);

// Summary of a group of points.
struct GroupStats {
  std::string name;
  int points = 0;         // points in the group
  int failed = 0;         // points whose prediction failed
  float medianDP = 0.0f;  // absolute relative pressure deviation, %
  float meanDP = 0.0f;
  int withDT = 0;         // points with a temperature deviation
  float medianDT = 0.0f;  // absolute temperature deviation, K
  float meanDT = 0.0f;
  int worst = -1;  // index (into the evaluated points) of the largest |dP|
};

// Sums up the points with the given indices.
GroupStats summarise(std::string_view name, const std::vector<Evaluated>& pts,
                     const std::vector<int>& members);

// The system a point belongs to: the gas, named by the first word of the
// file's System label, and the inhibitor. "methane Lw-H-V" and
// "methane Q1 I-Lw-H-V" are both "methane"; "CO2 Lw-H-V in brine" with
// NaCl is "CO2 in NaCl brine"; with methanol, "... in methanol solution".
std::string systemName(const Measurement& m, const Mixture& mix);

// Whether the System label marks a quadruple point (a word Q1, Q2, ...).
bool isQuadruplePoint(std::string_view system);

// Groups of indices, in the order in which each key first appears.
struct Group {
  std::string name;
  std::vector<int> members;
};
std::vector<Group> groupBy(const std::vector<std::string>& keys);

// Writes a summary table (Markdown, aligned for reading in a terminal).
void writeTable(std::ostream& os, std::string_view firstColumn, const std::vector<GroupStats>& rows,
                const std::vector<Evaluated>& pts);
// Writes every point with its prediction (Markdown).
void writePoints(std::ostream& os, const std::vector<Evaluated>& pts);
// Writes the sources of the points (Markdown): each source column of the file
// with its count of points and the System labels of those points, in the
// order in which each first appears.
void writeSources(std::ostream& os, const std::vector<Measurement>& meas);

}  // namespace meldon::validate
