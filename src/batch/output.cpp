#include "batch/output.h"

#include <algorithm>

#include "batch/report.h"
#include "data/screen.h"
#include "problem/text.h"
#include "problem/version.h"
#include "toolkit/csv.h"

namespace meldon::batch {

Cell emptyCell() {
  return {};
}

Cell numberCell(float v) {
  Cell c;
  c.kind = Cell::Kind::number;
  c.number = v;
  return c;
}

Cell textCell(std::string text) {
  Cell c;
  c.kind = Cell::Kind::text;
  c.text = std::move(text);
  return c;
}

Cell flagCell(bool v) {
  Cell c;
  c.kind = Cell::Kind::flag;
  c.flag = v;
  return c;
}

Cell notesCell(Notes n) {
  Cell c;
  c.kind = Cell::Kind::notes;
  c.notes = n;
  return c;
}

Cell shownAs(Cell c, std::string shown) {
  c.shown = std::move(shown);
  return c;
}

Column numberColumn(std::string name, int width, int decimals) {
  Column c;
  c.heading = name;
  c.name = std::move(name);
  c.width = width;
  c.decimals = decimals;
  return c;
}

Column textColumn(std::string name, std::string heading, int width) {
  Column c;
  c.name = std::move(name);
  c.heading = std::move(heading);
  c.width = width;
  c.left = true;
  return c;
}

Column notesColumn() {
  return textColumn("notes", "Notes", 0);
}

Column documentColumn(std::string name) {
  Column c;
  c.name = std::move(name);
  return c;
}

std::vector<std::string> columnNames(const std::vector<Column>& columns) {
  std::vector<std::string> names;
  for (const Column& c : columns) {
    if (!c.name.empty()) names.push_back(c.name);
  }
  return names;
}

Notes tableNotes(const Table& t) {
  Notes n = 0;
  for (const auto& row : t.rows) {
    for (const Cell& c : row) {
      if (c.kind == Cell::Kind::notes) n |= c.notes;
    }
  }
  return n;
}

RunInfo runInfo(const std::string& subcommand, const Problem& pb, const Model& m) {
  RunInfo info;
  info.subcommand = subcommand;
  info.pb = &pb;
  info.feedText = describeFeed(m.fresh);
  for (int i = 1; i <= m.fresh.feed.ncomp; ++i) {
    info.components.emplace_back(componentKey(m.fresh.feed.icode(i)), m.fresh.feed.zfeed(i));
  }
  info.inhibitorText = runInhibitorText(pb);
  return info;
}

std::string runInhibitorText(const Problem& pb) {
  if (!pb.family) return describeInhibitor(pb.inh);
  std::string list;
  for (const float a : pb.familyAmounts) list += (list.empty() ? "" : ", ") + shortest(a);
  std::string s = std::string(text(pb.familyOf)) + " " + list + " wt% (one curve each";
  InhibitorInput rest = pb.inh;
  if (hasOrganic(pb.familyOf)) rest.organic = false;
  if (pb.familyOf == InhibitorKind::salt) rest.salt = false;
  if (!inhibitorFree(rest)) s += ", with " + describeInhibitor(rest);
  if (pb.familyOf == InhibitorKind::salt && pb.inh.saltCount >= 1) s += "; salt " + describeSalt(pb.inh);
  return s + ")";
}

namespace {

std::string csvText(const Cell& c) {
  switch (c.kind) {
    case Cell::Kind::empty:
      return "";
    case Cell::Kind::number:
      return shortest(c.number);
    case Cell::Kind::text:
      return c.text;
    case Cell::Kind::flag:
      return c.flag ? "yes" : "no";
    case Cell::Kind::notes:
      return noteCodes(c.notes);
  }
  return "";
}

void jsonValue(JsonWriter& w, const Cell& c) {
  switch (c.kind) {
    case Cell::Kind::empty:
      w.null();
      return;
    case Cell::Kind::number:
      w.number(c.number);
      return;
    case Cell::Kind::text:
      w.string(c.text);
      return;
    case Cell::Kind::flag:
      w.boolean(c.flag);
      return;
    case Cell::Kind::notes:
      w.beginArray(true);
      for (const NoteInfo& i : kNoteInfo) {
        if ((c.notes & i.bit) != 0) w.string(i.code);
      }
      w.endArray();
      return;
  }
}

std::string unitsText(const UserUnits& u) {
  std::string s = "temperature " + std::string(tempLabel(u.t)) + ", pressure " + std::string(presLabel(u.p));
  if (isGauge(u.p)) {
    return s + " (gauge, against an atmosphere of " + shortest(kBarPerAtm) +
           " bar = " + shortest(presFactor(u.p)) + " " + std::string(presLabel(absoluteUnit(u.p))) + ")";
  }
  return s + " (absolute)";
}

}  // namespace

std::string csvDocument(const RunInfo& info, const Table& t) {
  const Problem& pb = *info.pb;
  std::string s = "# meldon-batch " + std::string(programVersion()) + " " + info.subcommand + "\n";
  s += "# feed (mole fractions): " + info.feedText + "\n";
  s += "# inhibitor: " + info.inhibitorText + "\n";
  s += "# units: " + unitsText(pb.u) + "\n";
  const Notes notes = tableNotes(t);
  for (const NoteInfo& i : kNoteInfo) {
    if ((notes & i.bit) != 0) s += "# note " + std::string(i.code) + ": " + std::string(i.text) + "\n";
  }
  s += csvRow(columnNames(t.columns));
  for (const auto& row : t.rows) {
    std::vector<std::string> fields;
    for (std::size_t k = 0; k < row.size() && k < t.columns.size(); ++k) {
      if (!t.columns[k].name.empty()) fields.push_back(csvText(row[k]));
    }
    s += csvRow(fields);
  }
  return s;
}

std::string jsonDocument(const RunInfo& info, const Table& t) {
  const Problem& pb = *info.pb;
  JsonWriter w;
  w.beginObject();
  w.key("program").string("meldon-batch");
  w.key("version").string(programVersion());
  w.key("subcommand").string(info.subcommand);

  w.key("units").beginObject();
  w.key("temperature").string(tempLabel(pb.u.t));
  w.key("pressure").string(presLabel(pb.u.p));
  w.key("pressure_basis").string(isGauge(pb.u.p) ? "gauge" : "absolute");
  if (isGauge(pb.u.p)) w.key("atmosphere_bar").number(kBarPerAtm);
  w.endObject();

  w.key("feed").beginObject();
  w.key("description").string(info.feedText);
  w.key("components").beginArray();
  for (const auto& [name, z] : info.components) {
    w.beginObject(true).key("name").string(name).key("mole_fraction").number(z).endObject();
  }
  w.endArray();
  w.key("amounts_read_as").string(pb.reading.percent ? "mol %" : "mole fractions");
  w.key("normalised").boolean(pb.normalised);
  w.endObject();

  w.key("inhibitor").beginObject();
  w.key("description").string(info.inhibitorText);
  const InhibitorInput& inh = pb.inh;
  w.key("kind").string(code(kindOf(inh)));
  if (pb.family) {
    w.key("family_of").string(code(pb.familyOf));
    w.key("family_wt_percent").beginArray(true);
    for (const float a : pb.familyAmounts) w.number(a);
    w.endArray();
  }
  // The agent's amount under its own name: methanol_wt_percent,
  // meg_wt_percent, ethanol_wt_percent.
  w.key(std::string(code(inh.agent)) + "_wt_percent");
  if (inh.organic) {
    w.number(inh.organicWtPercent);
  } else {
    w.null();
  }
  w.key("salt_wt_percent");
  if (inh.salt) {
    w.number(inh.saltWtPercent);
  } else {
    w.null();
  }
  if (inh.salt || (pb.family && pb.familyOf == InhibitorKind::salt)) {
    w.key("salts").beginArray();
    for (int k = 1; k <= inh.saltCount; ++k) {
      w.beginObject(true)
          .key("name")
          .string(saltName(inh.saltIds(k)))
          .key("mole_fraction")
          .number(inh.saltMoleFractions(k))
          .key("weight_fraction")
          .number(inh.saltWeightFractions(k))
          .endObject();
    }
    w.endArray();
  }
  w.endObject();

  if (info.more) info.more(w);

  w.key("columns").beginArray(true);
  for (const std::string& c : columnNames(t.columns)) w.string(c);
  w.endArray();
  w.key("rows").beginArray();
  for (const auto& row : t.rows) {
    w.beginObject(true);
    for (std::size_t k = 0; k < row.size() && k < t.columns.size(); ++k) {
      if (t.columns[k].name.empty()) continue;
      w.key(t.columns[k].name);
      jsonValue(w, row[k]);
    }
    w.endObject();
  }
  w.endArray();

  w.key("notes").beginArray();
  const Notes notes = tableNotes(t);
  for (const NoteInfo& i : kNoteInfo) {
    if ((notes & i.bit) == 0) continue;
    w.beginObject(true)
        .key("code")
        .string(i.code)
        .key("mark")
        .number(i.mark)
        .key("text")
        .string(i.text)
        .endObject();
  }
  w.endArray();
  w.endObject();
  return w.text();
}

namespace {

// A cell's text in the text table, before it is aligned in its column: a
// number with the column's decimals in its field (in a column as wide as
// its cells, with those decimals alone).
std::string cellText(const Column& col, const Cell& c) {
  if (!c.shown.empty()) return c.shown;
  switch (c.kind) {
    case Cell::Kind::empty:
      return "-";
    case Cell::Kind::number:
      if (col.width == 0) return fixedDecimals(static_cast<double>(c.number), col.decimals);
      return std::string(trim(col.exponent ? fixedOrExponent(c.number, col.width, col.decimals)
                                           : fixed(c.number, col.width, col.decimals)));
    case Cell::Kind::text:
      return c.text;
    case Cell::Kind::flag:
      return c.flag ? "yes" : "no";
    case Cell::Kind::notes:
      return noteMarks(c.notes);
  }
  return "";
}

}  // namespace

std::string textTable(const Table& t) {
  // The columns with a heading, and the text of each line in them: the
  // headings, then each row.
  std::vector<Column> cols;
  for (const Column& c : t.columns) {
    if (!c.heading.empty()) cols.push_back(c);
  }
  std::vector<std::vector<std::string>> lines(1);
  for (const Column& c : cols) lines[0].push_back(c.heading);
  for (const auto& row : t.rows) {
    std::vector<std::string>& line = lines.emplace_back();
    for (std::size_t k = 0; k < row.size() && k < t.columns.size(); ++k) {
      if (!t.columns[k].heading.empty()) line.push_back(cellText(t.columns[k], row[k]));
    }
    line.resize(cols.size());
  }
  // A column as wide as its widest text, with the two blanks before it.
  for (std::size_t k = 0; k < cols.size(); ++k) {
    if (cols[k].width != 0) continue;
    for (const auto& line : lines) cols[k].width = std::max(cols[k].width, static_cast<int>(line[k].size()));
    if (!cols[k].left) cols[k].width += 2;
  }
  std::string s;
  for (const auto& line : lines) {
    std::string text;
    for (std::size_t k = 0; k < cols.size(); ++k) {
      text += cols[k].left ? "  " + ljust(line[k], cols[k].width) : rjust(line[k], cols[k].width);
    }
    // No blanks at the end of a line.
    text.erase(text.find_last_not_of(' ') + 1);
    s += text + "\n";
  }
  return s;
}

void writeDocuments(const std::vector<Output>& outputs, const Documents& docs, std::ostream& out,
                    std::ostream& err) {
  std::vector<std::string> contents;
  for (const Output& o : outputs) {
    const std::string& option = o.named.option;
    const auto& make = option == "--csv" ? docs.csv : option == "--json" ? docs.json : docs.svg;
    contents.push_back(make());
  }
  writeOutputs(outputs, contents, out, err);
}

Progress::Progress(std::ostream& err, bool on, int total, std::string what, const InProcess* in)
    : err_(err), on_(on && total >= 2), total_(total), what_(std::move(what)), in_(in) {}

void Progress::tick() {
  ++done_;
  if (in_ != nullptr && in_->checkpoint) in_->checkpoint();
  if (!on_) return;
  const std::string line =
      "meldon-batch: " + std::to_string(done_) + "/" + std::to_string(total_) + " " + what_;
  width_ = std::max(width_, line.size());
  err_ << "\r" << line << std::flush;
}

void Progress::finish() {
  if (!on_ || done_ == 0) return;
  err_ << "\r" << blanks(static_cast<int>(std::max<std::size_t>(width_, 48))) << "\r" << std::flush;
  on_ = false;
}

}  // namespace meldon::batch
