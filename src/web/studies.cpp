#include "web/studies.h"

#include <memory>
#include <sstream>
#include <utility>

#include "batch/options.h"
#include "batch/output.h"
#include "batch/runners.h"
#include "toolkit/error.h"

namespace meldon::web {

namespace {

using batch::CommonArgs;
using batch::InProcess;
using batch::OutputArgs;
using batch::PointArgs;
using batch::Problem;

constexpr std::string_view kNames[] = {"curve", "temperature", "margin", "profile", "inhibitor"};

// The options every subcommand shares, in the order of meldon-batch's help
// (the organic inhibitors, methanol, MEG and ethanol, only where the
// subcommand takes them).
std::vector<Member> commonMembers(bool methanol, bool family) {
  std::vector<Member> m = {{"feed", MemberKind::value},
                           {"feed_file", MemberKind::file},
                           {"temperature_unit", MemberKind::value},
                           {"pressure_unit", MemberKind::value}};
  const MemberKind amount = family ? MemberKind::list : MemberKind::value;
  if (methanol) {
    m.push_back({"methanol", amount});
    m.push_back({"meg", amount});
    m.push_back({"ethanol", amount});
  }
  m.push_back({"salt", amount});
  m.push_back({"salts", MemberKind::value});
  m.push_back({"basis", MemberKind::value});
  return m;
}

// The rules meldon-batch's command line applies before a subcommand runs:
// options that exclude one another, options that need another, options
// that are required.
struct Wiring {
  std::vector<std::pair<std::string_view, std::string_view>> excludes;
  std::vector<std::pair<std::string_view, std::string_view>> needs;
  std::vector<std::string_view> required;
};

Wiring wiringOf(Study s) {
  Wiring w;
  w.excludes = {{"feed", "feed_file"}};
  w.needs = {{"salts", "salt"}, {"basis", "salts"}};
  switch (s) {
    case Study::curve:
      w.required = {"from", "to", "step"};
      break;
    case Study::temperature:
      break;
    case Study::margin:
      w.excludes.insert(w.excludes.end(), {{"points", "temperature"}, {"points", "pressure"}});
      break;
    case Study::profile:
      w.required = {"profile"};
      break;
    case Study::inhibitor:
      w.excludes.insert(w.excludes.end(), {{"points", "temperature"},
                                           {"points", "pressure"},
                                           {"profile", "temperature"},
                                           {"profile", "pressure"},
                                           {"points", "profile"}});
      break;
  }
  return w;
}

// The member of the first option a message names ("--feed: ...", "give
// one of --points and --profile"), or "".
std::string memberNamed(const std::string& message) {
  for (std::size_t at = message.find("--"); at != std::string::npos; at = message.find("--", at + 2)) {
    std::size_t end = at + 2;
    while (end < message.size() && ((message[end] >= 'a' && message[end] <= 'z') || message[end] == '-'))
      ++end;
    std::string member = memberOf(std::string_view(message).substr(at, end - at));
    if (!member.empty()) return member;
  }
  return "";
}

StudyOutcome refusal(std::string message) {
  StudyOutcome o;
  o.refused = true;
  o.refusal.member = memberNamed(message);
  o.refusal.message = std::move(message);
  return o;
}

// A discarding stream: the human report of a run, which the documents hold.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

std::string_view studyName(Study s) {
  return kNames[static_cast<int>(s)];
}

bool studyNamed(std::string_view name, Study& s) {
  for (const Study k : kStudies) {
    if (studyName(k) == name) {
      s = k;
      return true;
    }
  }
  return false;
}

std::vector<Member> studyMembers(Study s) {
  std::vector<Member> m = commonMembers(s != Study::inhibitor, s == Study::curve);
  const auto add = [&m](std::initializer_list<Member> more) { m.insert(m.end(), more); };
  switch (s) {
    case Study::curve:
      add({{"from"}, {"to"}, {"step"}});
      break;
    case Study::temperature:
      add({{"pressure"}, {"from"}, {"to"}, {"step"}, {"pressures", MemberKind::file}});
      break;
    case Study::margin:
      add({{"temperature"}, {"pressure"}, {"points", MemberKind::file}});
      break;
    case Study::profile:
      add({{"profile", MemberKind::file}});
      break;
    case Study::inhibitor:
      add({{"agent"},
           {"temperature"},
           {"pressure"},
           {"points", MemberKind::file},
           {"profile", MemberKind::file}});
      break;
  }
  return m;
}

std::string optionOf(std::string_view member) {
  std::string o = "--";
  for (const char c : member) o += c == '_' ? '-' : c;
  return o;
}

std::string memberOf(std::string_view option) {
  if (option.substr(0, 2) != "--") return "";
  std::string m;
  for (const char c : option.substr(2)) m += c == '-' ? '_' : c;
  for (const Study s : kStudies) {
    for (const Member& k : studyMembers(s)) {
      if (k.name == m) return m;
    }
  }
  return "";
}

StudyOutcome runStudy(const StudyRequest& req, const std::function<void()>& checkpoint) {
  const Study s = req.study;
  const auto has = [&req](std::string_view name) { return req.members.count(std::string(name)) > 0; };
  const std::vector<Member> members = studyMembers(s);
  for (const auto& [name, given] : req.members) {
    bool known = false;
    for (const Member& m : members) known = known || m.name == name;
    if (!known) {
      StudyOutcome o = refusal("the " + std::string(studyName(s)) + " study has no member '" + name + "'");
      o.refusal.member = name;
      return o;
    }
  }
  const Wiring w = wiringOf(s);
  for (const auto& [a, b] : w.excludes) {
    if (has(a) && has(b)) return refusal(optionOf(a) + " excludes " + optionOf(b));
  }
  for (const auto& [a, b] : w.needs) {
    if (has(a) && !has(b)) return refusal(optionOf(a) + " requires " + optionOf(b));
  }
  for (const std::string_view r : w.required) {
    if (!has(r)) return refusal(optionOf(r) + " is required");
  }

  const auto text = [&req](std::string_view name) -> const std::string& {
    static const std::string none;
    const auto it = req.members.find(std::string(name));
    return it == req.members.end() ? none : it->second.text;
  };
  // A file's name in messages: the name given, else the member's.
  const auto fileName = [&req](std::string_view name) {
    const auto it = req.members.find(std::string(name));
    return it == req.members.end() || it->second.fileName.empty() ? std::string(name) : it->second.fileName;
  };

  StudyOutcome outcome;
  StudyDocuments& docs = outcome.documents;
  InProcess in;
  for (const Member& m : members) {
    if (m.kind == MemberKind::file && has(m.name)) in.inputs[optionOf(m.name)] = text(m.name);
  }
  in.documents = [&docs](const batch::Documents& d) {
    docs.json = d.json();
    docs.csv = d.csv();
    if (d.svg) docs.svg = d.svg();
  };
  in.checkpoint = checkpoint;

  CommonArgs c;
  c.inProcess = &in;
  c.quiet = true;  // the notes are handed back, not written
  c.familyAllowed = s == Study::curve;
  c.hasFeed = has("feed");
  c.feed = text("feed");
  c.hasFeedFile = has("feed_file");
  c.feedFile = fileName("feed_file");
  if (has("temperature_unit")) c.tunit = text("temperature_unit");
  if (has("pressure_unit")) c.punit = text("pressure_unit");
  c.hasMethanol = has("methanol");
  c.methanol = text("methanol");
  c.hasMeg = has("meg");
  c.meg = text("meg");
  c.hasEthanol = has("ethanol");
  c.ethanol = text("ethanol");
  c.hasAgent = has("agent");
  c.agent = text("agent");
  c.hasSalt = has("salt");
  c.salt = text("salt");
  c.hasSalts = has("salts");
  c.salts = text("salts");
  if (has("basis")) c.basis = text("basis");

  OutputArgs o;
  o.hasCsv = o.hasJson = true;
  o.hasSvg = s != Study::inhibitor;
  PointArgs at;
  at.hasTemperature = has("temperature");
  at.temperature = text("temperature");
  at.hasPressure = has("pressure");
  at.pressure = text("pressure");
  at.hasPoints = has("points");
  at.points = fileName("points");
  at.hasProfile = has("profile");
  at.profile = fileName("profile");

  NullBuffer discard;
  std::ostream out(&discard);
  std::ostringstream err;  // the calculation's own messages, which the documents hold as notes
  try {
    const Problem pb = readProblem(c);
    docs.notes = pb.notes;
    switch (s) {
      case Study::curve:
        docs.exitStatus = batch::runCurve(pb, {text("from"), text("to"), text("step"), o}, out, err, false);
        break;
      case Study::temperature: {
        batch::TemperatureArgs a;
        a.hasPressure = has("pressure");
        a.pressure = text("pressure");
        a.hasFrom = has("from");
        a.from = text("from");
        a.hasTo = has("to");
        a.to = text("to");
        a.hasStep = has("step");
        a.step = text("step");
        a.hasPressures = has("pressures");
        a.pressures = fileName("pressures");
        a.o = o;
        docs.exitStatus = batch::runTemperature(pb, a, out, err, false);
        break;
      }
      case Study::margin:
        docs.exitStatus = batch::runMargin(pb, {at, o}, out, err, false);
        break;
      case Study::profile:
        docs.exitStatus = batch::runProfile(pb, {fileName("profile"), o}, out, err, false);
        break;
      case Study::inhibitor:
        docs.exitStatus = batch::runInhibitor(pb, {at, o}, out, err, false);
        break;
    }
  } catch (const ToolError& e) {
    return refusal(e.message);
  }
  return outcome;
}

}  // namespace meldon::web
