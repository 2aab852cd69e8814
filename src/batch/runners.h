// The four subcommands of meldon-batch, one runner each. A runner takes the
// problem of the shared options and its own options as typed, writes its
// results to out and notes to err, and returns the exit status (kExitOk or
// kExitNoResult); it throws ToolError when it refuses its options.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "batch/options.h"
#include "problem/notes.h"
#include "problem/study.h"
#include "toolkit/files.h"

namespace meldon::batch {

struct CurveArgs {
  std::string from, to, step, csv, svg;
  bool hasCsv = false, hasSvg = false;  // given, possibly as ""
};
int runCurve(const Problem& pb, const CurveArgs& a, std::ostream& out, std::ostream& err, bool progress);

struct TemperatureArgs {
  std::string pressure;
};
int runTemperature(const Problem& pb, const TemperatureArgs& a, std::ostream& out, std::ostream& err);

struct MarginArgs {
  std::string temperature, pressure, points, csv;
  bool hasTemperature = false, hasPressure = false, hasPoints = false, hasCsv = false;
};
int runMargin(const Problem& pb, const MarginArgs& a, std::ostream& out, std::ostream& err);

struct InhibitorArgs {
  std::string temperature, pressure;
};
int runInhibitor(const Problem& pb, const InhibitorArgs& a, std::ostream& out, std::ostream& err);

// Shared by the runners: the outputs given (option, path) checked against
// the problem's input files and each other before anything is computed.
std::vector<NamedPath> checkedOutputs(const Problem& pb, std::vector<NamedPath> outputs);
// Whether one of the outputs is standard output: the human report then
// stays off it.
bool anyStdout(const std::vector<NamedPath>& outputs);
// The notes of the problem on err, then a model of the problem loaded (the
// calculation's fixed messages go to err).
std::unique_ptr<Model> startModel(const Problem& pb, std::ostream& err);
// "Feed: ..." and "Inhibitor: ..." lines.
void header(std::ostream& out, const Model& m);
// "12.34 C", "70.0000 bar": a temperature from K, a pressure from atm.
std::string tempText(const UserUnits& u, float tk);
std::string presText(const UserUnits& u, float patm);
// The formation temperature at patm in words; false when there is none.
bool formationText(const Formation& f, const UserUnits& u, float patm, float tice, std::string& text);

}  // namespace meldon::batch
