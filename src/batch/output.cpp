#include "batch/output.h"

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

// Every note of the rows.
Notes tableNotes(const Table& t) {
  Notes n = 0;
  for (const auto& row : t.rows) {
    for (const Cell& c : row) {
      if (c.kind == Cell::Kind::notes) n |= c.notes;
    }
  }
  return n;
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
  s += csvRow(t.columns);
  for (const auto& row : t.rows) {
    std::vector<std::string> fields;
    for (const Cell& c : row) fields.push_back(csvText(c));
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
  for (const std::string& c : t.columns) w.string(c);
  w.endArray();
  w.key("rows").beginArray();
  for (const auto& row : t.rows) {
    w.beginObject(true);
    for (std::size_t k = 0; k < row.size() && k < t.columns.size(); ++k) {
      w.key(t.columns[k]);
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
