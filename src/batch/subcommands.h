// The subcommands of meldon-batch, each one object: its name and summary,
// its options in the order its help lists them, the rules between them,
// and its runner. The command line wires its parser from here and
// meldon-web its requests, so an option, a rule or a help text is written
// once for both.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/runners.h"

namespace meldon::batch {

// What an option takes.
enum class Takes {
  value,    // a text: a number, a unit, a list of components
  amounts,  // an inhibitor amount; a list of them where the subcommand draws families
  file,     // the path of an input file
  output,   // the path of an output file ('-': standard output)
  flag,     // nothing
};

struct OptionInfo {
  std::string name;       // "--feed-file"
  std::string shortName;  // "-q", or ""
  Takes takes = Takes::value;
  std::string typeName;  // "FILE" in the help; "" for a flag
  std::string help;
  bool required = false;
};

struct Subcommand {
  std::string name;  // "curve"
  std::string summary;
  std::string footer;
  bool family = false;  // an inhibitor option may list amounts, one curve each
  std::vector<OptionInfo> options;
  // Pairs of options of which one excludes the other; an option and the
  // option it needs.
  std::vector<std::pair<std::string, std::string>> excludes, needs;
  Runner run = nullptr;
};

// Every subcommand, in the order of the help.
const std::vector<Subcommand>& subcommands();
// The subcommand of that name, or nullptr.
const Subcommand* subcommandNamed(std::string_view name);
// "curve, temperature, margin, profile or inhibitor".
std::string subcommandList();

}  // namespace meldon::batch
