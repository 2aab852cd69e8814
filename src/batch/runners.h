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

// The output files of a subcommand as typed; has* tell which were given
// (possibly as "").
struct OutputArgs {
  std::string csv, json, svg;
  bool hasCsv = false, hasJson = false, hasSvg = false;
};

struct CurveArgs {
  std::string from, to, step;
  OutputArgs o;
};
int runCurve(const Problem& pb, const CurveArgs& a, std::ostream& out, std::ostream& err, bool progress);

// One pressure, a range of them (--from/--to/--step) or a file of them.
struct TemperatureArgs {
  std::string pressure, from, to, step, pressures;
  bool hasPressure = false, hasFrom = false, hasTo = false, hasStep = false, hasPressures = false;
  OutputArgs o;
};
int runTemperature(const Problem& pb, const TemperatureArgs& a, std::ostream& out, std::ostream& err,
                   bool progress);

// Where the operating points come from: --temperature and --pressure, a
// file of points (--points) or a profile (--profile).
struct PointArgs {
  std::string temperature, pressure, points, profile;
  bool hasTemperature = false, hasPressure = false, hasPoints = false, hasProfile = false;
};

struct MarginArgs {
  PointArgs at;
  OutputArgs o;
};
int runMargin(const Problem& pb, const MarginArgs& a, std::ostream& out, std::ostream& err, bool progress);

struct ProfileArgs {
  std::string profile;
  OutputArgs o;
};
int runProfile(const Problem& pb, const ProfileArgs& a, std::ostream& out, std::ostream& err, bool progress);

// One operating point, a file of them, or a profile.
struct InhibitorArgs {
  PointArgs at;
  OutputArgs o;
};
int runInhibitor(const Problem& pb, const InhibitorArgs& a, std::ostream& out, std::ostream& err,
                 bool progress);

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
GivenPoints givenPoints(const Problem& pb, const PointArgs& a, bool profileAllowed);

// The CSV and JSON documents of a run's table (info and table outlive them).
Documents tableDocuments(const RunInfo& info, const Table& table);

// Shared by the runners: the outputs given, checked against the input files
// (the problem's and more) and each other before anything is computed.
std::vector<Output> checkedOutputs(const Problem& pb, const OutputArgs& o,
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
bool formationText(const Formation& f, const UserUnits& u, float patm, float tice, std::string& sentence);
// The points of a --points, --profile or --pressures file.
PointsText readPointsFile(const std::string& option, const std::string& path, PointsLayout layout,
                          const UserUnits& u);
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
