#include "web/studies.h"

#include <memory>
#include <sstream>
#include <utility>

#include "batch/options.h"
#include "batch/output.h"
#include "batch/runners.h"
#include "batch/subcommands.h"
#include "toolkit/error.h"

namespace meldon::web {

namespace {

using batch::InProcess;
using batch::OptionInfo;
using batch::Problem;
using batch::Subcommand;
using batch::Takes;

constexpr std::string_view kNames[] = {"curve", "temperature", "margin", "profile", "inhibitor"};

// The subcommand of meldon-batch that a study runs.
const Subcommand& subcommandOf(Study s) {
  return *batch::subcommandNamed(studyName(s));
}

// A member of the request: an option of the subcommand that carries a
// value (the outputs are the documents answered, --quiet is always on).
bool isMember(const OptionInfo& o) {
  return o.takes != Takes::output && o.takes != Takes::flag;
}

// An option's member: "--feed-file" gives "feed_file".
std::string memberName(std::string_view option) {
  std::string m;
  for (const char c : option.substr(2)) m += c == '-' ? '_' : c;
  return m;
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
  const Subcommand& sub = subcommandOf(s);
  std::vector<Member> m;
  for (const OptionInfo& o : sub.options) {
    if (!isMember(o)) continue;
    const MemberKind kind = o.takes == Takes::file                    ? MemberKind::file
                            : o.takes == Takes::amounts && sub.family ? MemberKind::list
                                                                      : MemberKind::value;
    m.push_back({memberName(o.name), kind});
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
  const std::string m = memberName(option);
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
  const Subcommand& sub = subcommandOf(s);
  for (const auto& [a, b] : sub.excludes) {
    if (has(memberName(a)) && has(memberName(b))) return refusal(a + " excludes " + b);
  }
  for (const auto& [a, b] : sub.needs) {
    if (has(memberName(a)) && !has(memberName(b))) return refusal(a + " requires " + b);
  }
  for (const OptionInfo& o : sub.options) {
    if (o.required && !has(memberName(o.name))) return refusal(o.name + " is required");
  }

  // The request as meldon-batch's options: a file by the name messages call
  // it, its contents handed in; the notes handed back, not written; every
  // document the subcommand makes.
  StudyOutcome outcome;
  StudyDocuments& docs = outcome.documents;
  InProcess in;
  batch::Given g;
  for (const auto& [name, given] : req.members) {
    const std::string option = optionOf(name);
    bool file = false;
    for (const Member& m : members) file = file || (m.name == name && m.kind == MemberKind::file);
    if (file) {
      in.inputs[option] = given.text;
      g.options[option] = given.fileName.empty() ? name : given.fileName;
    } else {
      g.options[option] = given.text;
    }
  }
  for (const OptionInfo& o : sub.options) {
    if (!isMember(o)) g.options[o.name] = "";
  }
  in.documents = [&docs](const batch::Documents& d) {
    docs.json = d.json();
    docs.csv = d.csv();
    if (d.svg) docs.svg = d.svg();
  };
  in.checkpoint = checkpoint;

  NullBuffer discard;
  std::ostream out(&discard);
  std::ostringstream err;  // the calculation's own messages, which the documents hold as notes
  try {
    const Problem pb = readProblem(g, sub.family, &in);
    docs.notes = pb.notes;
    docs.exitStatus = sub.run(pb, g, out, err, false);
  } catch (const ToolError& e) {
    return refusal(e.message);
  }
  return outcome;
}

}  // namespace meldon::web
