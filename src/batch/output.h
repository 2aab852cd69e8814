// The table of a run's results, described once and written as the text
// table of the human report, as CSV (with its metadata as # comment lines
// first) and as a JSON document; the files of --csv, --json and --svg, and
// the progress line on a terminal.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/options.h"
#include "problem/notes.h"
#include "problem/study.h"
#include "toolkit/files.h"
#include "toolkit/json.h"

namespace meldon::batch {

// One value of a result table: in CSV its text, in JSON its type; in the
// text table its text, or the text shown in its place (shown: a bound such
// as "<-133.15" or ">50" where the documents have no number, a structure's
// text where they have its code).
struct Cell {
  enum class Kind { empty, number, text, flag, notes };
  Kind kind = Kind::empty;
  float number = 0.0f;
  std::string text;
  bool flag = false;
  Notes notes = 0;
  std::string shown;  // "": the value itself
};
Cell emptyCell();                 // CSV "", JSON null, text "-"
Cell numberCell(float v);         // the shortest decimal that reads back as v; text: the column's decimals
Cell textCell(std::string text);  // CSV as written, JSON a string
Cell flagCell(bool v);            // CSV and text yes or no, JSON true or false
Cell notesCell(Notes n);          // CSV the codes separated by blanks, JSON a list of codes, text the marks
// c with another text in the text table.
Cell shownAs(Cell c, std::string shown);

// A column of a result table. The documents name it (with its unit: T_C,
// P_bar); the text table heads it (heading) in a field width wide: a
// number right-aligned with its decimals (in exponent form where too wide
// for the field: pressures), a text left-justified after two blanks. A
// column without a heading is the documents' alone; one without a name
// the text table's alone.
struct Column {
  std::string name;
  std::string heading;
  int width = 0;  // 0: as wide as its heading and its widest cell (two blanks more when right-aligned)
  bool left = false;
  int decimals = 2;
  bool exponent = false;
};
// A right-aligned column of numbers headed by its name.
Column numberColumn(std::string name, int width, int decimals = 2);
// A left-justified column of texts.
Column textColumn(std::string name, std::string heading, int width);
// The notes of each row: their codes in the documents, their marks last
// in the text table.
Column notesColumn();
// A column of the documents alone.
Column documentColumn(std::string name);
// The names of the documents' columns, in order.
std::vector<std::string> columnNames(const std::vector<Column>& columns);

// The results of a run: the columns and the rows, one cell per column.
struct Table {
  std::vector<Column> columns;
  std::vector<std::vector<Cell>> rows;
};
// Every note of the rows.
Notes tableNotes(const Table& t);

// The text table: the line of headings and a line per row, in the columns
// with a heading. A line ends at its last character: a left-justified cell
// is padded only where more text follows it (the verdict where note marks
// follow).
std::string textTable(const Table& t);

// What the documents say about a run besides its rows: the program and its
// version, the subcommand, the feed, the inhibitor and the units.
struct RunInfo {
  std::string subcommand;
  const Problem* pb = nullptr;
  std::string feedText;                                   // "Methane 0.9000, ..."
  std::vector<std::pair<std::string, float>> components;  // name and mole fraction as used
  std::string inhibitorText;
  // More members of the JSON document (an ice point, a summary), written
  // after the metadata and before the rows; none when empty.
  std::function<void(JsonWriter&)> more;
};
RunInfo runInfo(const std::string& subcommand, const Problem& pb, const Model& m);

// The CSV document: "# " lines with the metadata and the notes of the rows,
// then the header row and one row per result.
std::string csvDocument(const RunInfo& info, const Table& t);
// The JSON document: one object with the metadata, the columns, every row
// (an object keyed by the column names) and the notes of the rows.
std::string jsonDocument(const RunInfo& info, const Table& t);

// The documents of a run, made when an output asks for them.
struct Documents {
  std::function<std::string()> csv, json, svg;
};
// Makes the document of each output (--csv, --json, --svg), then writes
// them all (writeOutputs).
void writeDocuments(const std::vector<Output>& outputs, const Documents& docs, std::ostream& out,
                    std::ostream& err);

// The inhibitor of the run in words: describeInhibitor, or for a family
// "methanol 0, 10, 20 wt% (one curve each)" with the rest of the inhibitor.
std::string runInhibitorText(const Problem& pb);

// "meldon-batch: 3/12 temperatures" on one line of a terminal, rewritten at
// each step and blanked at the end; nothing unless on and total is 2 or
// more. Each step makes the checkpoint of a run in process.
class Progress {
 public:
  Progress(std::ostream& err, bool on, int total, std::string what, const InProcess* in = nullptr);
  void tick();
  void finish();

 private:
  std::ostream& err_;
  bool on_;
  int total_;
  int done_ = 0;
  std::string what_;
  std::size_t width_ = 0;
  const InProcess* in_;
};

}  // namespace meldon::batch
