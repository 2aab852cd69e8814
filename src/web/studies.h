// The studies of meldon-web: for each subcommand of meldon-batch, the
// members a request may hold and the run of that subcommand in process,
// which answers with the very documents meldon-batch writes for the same
// question (its --json, --csv and --svg files) or with its refusal. This
// is the one place where the server meets meldon-batch: the runners of
// src/batch compute and draw; nothing here reads or writes a file.
//
// A request member is a command-line option of the subcommand without its
// dashes, a hyphen written as an underscore (--feed-file: feed_file), its
// value the text the option takes; a file option (feed_file, points,
// pressures, profile) carries the file's contents instead of a path.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace meldon::web {

enum class Study { curve, temperature, margin, profile, inhibitor };

// "curve", "temperature", ...: the subcommand, and the study's name in URLs.
std::string_view studyName(Study s);
bool studyNamed(std::string_view name, Study& s);
inline constexpr Study kStudies[] = {Study::curve, Study::temperature, Study::margin, Study::profile,
                                     Study::inhibitor};

// What a member holds: a value; a value or, for a family of curves, a list
// of them; the contents of a file.
enum class MemberKind { value, list, file };

struct Member {
  std::string name;  // "feed_file"
  MemberKind kind = MemberKind::value;
};
// The members of a study's request, in the order of meldon-batch's options.
std::vector<Member> studyMembers(Study s);
// The option of a member: "feed_file" gives "--feed-file"; and back ("" when
// the text names no option).
std::string optionOf(std::string_view member);
std::string memberOf(std::string_view option);

// One member as given: the option's text (a list joined by commas), or a
// file's contents with the name that messages call it by.
struct Given {
  std::string text;
  std::string fileName;
};

struct StudyRequest {
  Study study = Study::curve;
  std::map<std::string, Given> members;  // by member name
};

// The documents of a run, byte for byte those of meldon-batch.
struct StudyDocuments {
  std::string json, csv, svg;      // svg: "" for a study without a chart (inhibitor)
  std::vector<std::string> notes;  // what meldon-batch notes on standard error ("the amounts ...")
  int exitStatus = 0;              // meldon-batch's: 0 every result computed, 1 some missing
};

// A request refused: meldon-batch's message (the option named as it names
// it) and the member it concerns ("" when none does).
struct StudyRefusal {
  std::string message;
  std::string member;
};

struct StudyOutcome {
  bool refused = false;
  StudyRefusal refusal;
  StudyDocuments documents;
};

// Runs the study of the request, as meldon-batch runs its subcommand from a
// fresh model. checkpoint is called after each point computed; what it
// throws ends the run and leaves runStudy.
StudyOutcome runStudy(const StudyRequest& req, const std::function<void()>& checkpoint = {});

}  // namespace meldon::web
