#include "batch/cli.h"

#include <CLI/CLI.hpp>
#include <map>
#include <string>
#include <vector>

#include "batch/options.h"
#include "batch/subcommands.h"
#include "problem/text.h"
#include "problem/units.h"
#include "problem/version.h"
#include "toolkit/error.h"
#include "toolkit/files.h"
#include "toolkit/tool.h"

namespace meldon::batch {

namespace {

// The CLI11 options of one subcommand, by name, and the texts they take.
struct Wired {
  const Subcommand* sub = nullptr;
  CLI::App* app = nullptr;
  std::map<std::string, std::string> texts;  // by option name; nodes stay where they are
};

// Whether the subcommand's rules make options a and b exclude each other.
bool excluded(const Subcommand& sub, const std::string& a, const std::string& b) {
  for (const auto& [x, y] : sub.excludes) {
    if ((x == a && y == b) || (x == b && y == a)) return true;
  }
  return false;
}

// Adds the subcommand's options, and the rules between them, to its CLI11
// app.
void wire(Wired& w) {
  CLI::App* app = w.app;
  for (const OptionInfo& o : w.sub->options) {
    const std::string names = o.shortName.empty() ? o.name : o.name + "," + o.shortName;
    CLI::Option* opt = o.takes == Takes::flag
                           ? app->add_flag(names, o.help)
                           : app->add_option(names, w.texts[o.name], o.help)->type_name(o.typeName);
    if (o.required) opt->required();
  }
  for (const auto& [a, b] : w.sub->excludes) app->get_option(a)->excludes(app->get_option(b));
  for (const auto& [a, b] : w.sub->needs) app->get_option(a)->needs(app->get_option(b));
  // CLI11 keeps the options an option needs or excludes in a set ordered by
  // their addresses in memory, so its help would list them in an order that
  // changes from run to run; the help lists them in the order of the
  // options instead, with CLI11's words.
  for (const OptionInfo& o : w.sub->options) {
    std::string needs, excludes;
    for (const OptionInfo& other : w.sub->options) {
      for (const auto& [a, b] : w.sub->needs) {
        if (a == o.name && b == other.name) needs += " " + other.name;
      }
      if (excluded(*w.sub, o.name, other.name)) excludes += " " + other.name;
    }
    if (needs.empty() && excludes.empty()) continue;
    std::string text = o.typeName;
    if (o.required) text += " REQUIRED";
    if (!needs.empty()) text += " Needs:" + needs;
    if (!excludes.empty()) text += " Excludes:" + excludes;
    app->get_option(o.name)->option_text(text);
  }
  app->footer(w.sub->footer);
}

// The refusal of options that exclude one another, named as CLI11 names
// it ("--temperature excludes --points") but in the order of the options,
// where CLI11 takes the excluded option in the order of their addresses in
// memory.
std::string excludesText(const Wired& w) {
  for (const OptionInfo& a : w.sub->options) {
    if (w.app->get_option(a.name)->count() == 0) continue;
    for (const OptionInfo& b : w.sub->options) {
      if (w.app->get_option(b.name)->count() > 0 && excluded(*w.sub, a.name, b.name))
        return a.name + " excludes " + b.name;
    }
  }
  return "";
}

// The options given to the subcommand, with the texts they took.
Given given(const Wired& w) {
  Given g;
  for (const OptionInfo& o : w.sub->options) {
    if (w.app->get_option(o.name)->count() == 0) continue;
    const auto text = w.texts.find(o.name);
    g.options[o.name] = text == w.texts.end() ? "" : text->second;
  }
  return g;
}

int runLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress) {
  CLI::App app{"Hydrate curves, formation temperatures, safety margins and methanol doses of a natural gas.",
               "meldon-batch"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "meldon-batch " + std::string(programVersion()),
                       "Print the version and exit");
  app.footer("Run 'meldon-batch SUBCOMMAND --help' for the options of each subcommand.");
  std::vector<Wired> wired(subcommands().size());
  for (std::size_t i = 0; i < wired.size(); ++i) {
    wired[i].sub = &subcommands()[i];
    wired[i].app = app.add_subcommand(wired[i].sub->name, wired[i].sub->summary);
    wire(wired[i]);
  }

  // A first word that is no subcommand is named as such.
  const std::string first = argc >= 2 ? argv[1] : "";
  if (!first.empty() && first[0] != '-' && subcommandNamed(first) == nullptr) {
    err << "meldon-batch: unknown subcommand '" << argv[1] << "' (" << subcommandList() << ")\n";
    err << "Run 'meldon-batch --help' for the options.\n";
    return kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      app.exit(e, out, err);
      return kExitOk;
    }
    const std::string sub =
        app.get_subcommands().empty() ? "" : " " + app.get_subcommands().front()->get_name();
    // An argument nobody expected is named before a missing one.
    std::vector<std::string> extra = app.remaining(true);
    std::string why = e.what();
    if (!extra.empty() && dynamic_cast<const CLI::ExtrasError*>(&e) == nullptr) {
      why = "The following argument was not expected: " + extra.front();
    } else if (dynamic_cast<const CLI::ExcludesError*>(&e) != nullptr) {
      for (const Wired& each : wired) {
        if (!app.get_subcommands().empty() && each.app == app.get_subcommands().front()) {
          const std::string text = excludesText(each);
          if (!text.empty()) why = text;
        }
      }
    }
    err << "meldon-batch" << sub << ": " << why << "\n";
    err << "Run 'meldon-batch" << sub << " --help' for the options.\n";
    return kExitUsage;
  }

  const CLI::App* chosen = app.get_subcommands().front();
  const Wired* w = &wired.front();
  for (const Wired& each : wired) {
    if (each.app == chosen) w = &each;
  }
  try {
    refuseEmptyAssignments(argc, argv);
    const Given g = given(*w);
    const Problem pb = readProblem(g, w->sub->family, nullptr);
    // Quiet: no progress line either.
    const int status = w->sub->run(pb, g, out, err, progress && !pb.quiet);
    // A result that never reached standard output is no result.
    checkStream(out, "standard output");
    return status;
  } catch (const ToolError& e) {
    err << "meldon-batch " << w->sub->name << ": " << e.message << "\n";
    return e.status;
  }
}

}  // namespace

int runBatch(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress) {
  return guardedRun("meldon-batch", err, [&] { return runLine(argc, argv, out, err, progress); });
}

}  // namespace meldon::batch
