// The subcommands of meldon-batch, one runner each. A runner takes the
// problem of the shared options and its own options as typed, writes its
// human report to out (unless an output is standard output), its files
// (--csv, --json, --svg) and its notes and progress to err, and returns the
// exit status (kExitOk or kExitNoResult); it throws ToolError when it
// refuses its options.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "batch/options.h"
#include "batch/output.h"
#include "problem/notes.h"
#include "problem/points.h"
#include "problem/study.h"
#include "toolkit/files.h"

namespace meldon::batch {

// A runner: the problem of the shared options, the command line's options
// as given (its own among them), the streams, and whether a progress line
// may be shown.
using Runner = int (*)(const Problem& pb, const Given& g, std::ostream& out, std::ostream& err,
                       bool progress);

// Over a range of temperatures (--from, --to, --step).
int runCurve(const Problem& pb, const Given& g, std::ostream& out, std::ostream& err, bool progress);
// At one pressure (--pressure), a range of them (--from, --to, --step) or a
// file of them (--pressures).
int runTemperature(const Problem& pb, const Given& g, std::ostream& out, std::ostream& err, bool progress);
// At operating points: --temperature and --pressure, or a file (--points).
int runMargin(const Problem& pb, const Given& g, std::ostream& out, std::ostream& err, bool progress);
// Along a profile (--profile).
int runProfile(const Problem& pb, const Given& g, std::ostream& out, std::ostream& err, bool progress);
// At one operating point, a file of them (--points), or a profile
// (--profile).
int runInhibitor(const Problem& pb, const Given& g, std::ostream& out, std::ostream& err, bool progress);

// A file of points as named, with the line of its header (0: none).
struct PointsFile {
  std::string option, path;
  int headerLine = 0;
};

// The operating points given, in user units: one (single), or the lines of
// a file, a profile's with the name of its position column; the file among
// the inputs.
struct GivenPoints {
  std::vector<PointRow> rows;
  bool single = false;
  std::string positionName;  // a profile's, else ""
  std::vector<NamedPath> inputs;
  PointsFile file;  // the file's option, path and header line
};
// From --temperature and --pressure, --points, or (profileAllowed)
// --profile.
GivenPoints givenPoints(const Problem& pb, const Given& g, bool profileAllowed);

// The CSV and JSON documents of a run's table (info and table outlive them).
Documents tableDocuments(const RunInfo& info, const Table& table);
// Hands the documents of a run to the program that runs it in process.
void handOver(const Problem& pb, const Documents& docs);

// Shared by the runners: the outputs given, checked against the input files
// (the problem's and more) and each other before anything is computed.
std::vector<Output> checkedOutputs(const Problem& pb, const Given& g,
                                   const std::vector<NamedPath>& moreInputs = {});
// The notes of the problem on err (unless quiet), then a model of the
// problem loaded (the calculation's fixed messages go to err).
std::unique_ptr<Model> startModel(const Problem& pb, std::ostream& err);
// A model of the problem's feed with another inhibitor (no notes).
std::unique_ptr<Model> modelWith(const Problem& pb, const InhibitorInput& inh, std::ostream& err);
// "Feed: ..." and "Inhibitor: ..." lines.
void header(std::ostream& out, const Problem& pb, const Model& m);
// "12.34 C", "70.0000 bar": a temperature from K, a pressure from atm.
std::string tempText(const UserUnits& u, float tk);
std::string presText(const UserUnits& u, float patm);
// An ice point as tempText gives it, or, where the freezing-point correlation
// is carried below the data range (a brine beyond saturation can put it
// below absolute zero), "below -133.15 C (beyond the data range)".
std::string iceText(const UserUnits& u, float tice);
// The ice point for a JSON document: null beyond the data range.
void iceJson(JsonWriter& w, const UserUnits& u, float tice);
// The formation temperature at patm in words; false when there is none.
bool formationText(const Formation& f, const UserUnits& u, float patm, float tice, std::string& text);
// The points of a --points, --profile or --pressures file, in the
// problem's units.
PointsText readPointsFile(const Problem& pb, const std::string& option, const std::string& path,
                          PointsLayout layout);
// Refuses, before anything is computed, a profile whose position column is
// named like another column of the results (columns) or like another member
// of an object that the documents key by that name (members): a JSON
// object would hold one key twice, a CSV header one name twice.
void checkPositionName(const PointsFile& file, const std::string& name,
                       const std::vector<std::string>& columns, const std::vector<std::string>& members);
// "position 12.5" for a profile point: the position column's name and the
// position as written.
std::string positionText(const std::string& name, const PointRow& row);

}  // namespace meldon::batch
