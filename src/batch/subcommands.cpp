/*
 * Describes each subcommand of meldon-batch once: its name, summary, options, the pairs of options
 * that exclude or need each other, its help footer and its runner. makeSubcommands builds every
 * entry through subcommand, which appends the shared options, then the subcommand's own, then its
 * output options. subcommands builds the list on the first call and keeps it until the program
 * ends, so the pointers that subcommandNamed returns stay valid. subcommandList joins the names
 * for messages.
 */
#include "batch/subcommands.h"

#include "problem/codes.h"
#include "problem/inhibitor.h"
#include "problem/text.h"
#include "problem/units.h"

namespace meldon::batch {

namespace {

// The footer under every subcommand's help: the component names and codes that are accepted, the
// salts, and what each exit status means. The inhibitor subcommand puts its own lines in front of
// it.
const char* const kFeedHelp =
    "Components: methane (C1), ethane (C2), propane (C3), i-butane (iC4, isobutane), n-butane (nC4), "
    "hydrogen-sulfide (H2S), nitrogen (N2), carbon-dioxide (CO2), n-pentane (nC5), isopentane (iC5), "
    "n-hexane "
    "(C6, nC6), heptane (C7), octane (C8), nonane (C9), decane (C10), toluene, or their codes 1-16; letter "
    "case, blanks, hyphens and underscores do not matter. Amounts are mole fractions, or mol % when written "
    "with % or when one of them exceeds 1.\n"
    "Salts: NaCl, Na2SO4, NaF, KBr, KCl, CaCl2, MgCl2, SrCl2.\n"
    "Exit status: 0 results computed, 1 a result out of the data range or not converged, 2 command line "
    "refused.";

// The options every subcommand shares: the feed, the units, the inhibitor
// (the organic agents by amount where organic, else --agent, the agent
// whose dose is found) and --quiet; family: the amounts may be lists.
std::vector<OptionInfo> sharedOptions(bool organic, bool family) {
  // The feed, the feed file and the two units come first in every subcommand. The pressure unit's
  // help writes kBarPerAtm through shortest as the reference for the gauge units.
  std::vector<OptionInfo> o = {
      {"--feed", "", Takes::value, "LIST",
       "Feed as name=amount pairs, e.g. methane=0.9,ethane=0.07,propane=0.03 or C1=90%,C2=7%,C3=3%"},
      {"--feed-file", "", Takes::file, "FILE",
       "Feed file: 'name,amount' lines (an optional header, # comments), or the FEED.DAT format (16 lines, "
       "code in columns 1-2, name in 5-32, mole fraction in 40-48)"},
      {"--temperature-unit", "", Takes::value, "UNIT", "Temperature unit: K, C or F (default C)"},
      {"--pressure-unit", "", Takes::value, "UNIT",
       "Pressure unit: kPa, MPa, bar, psia, atm, or gauge barg, psig (against " + shortest(kBarPerAtm) +
           " bar); default bar"},
  };
  // "0-50": the span of an agent's model.
  const auto span = [](Agent a) { return "0-" + shortest(agentMaxPct(a)); };
  // Only a family subcommand mentions lists. Methanol's help gives an example list, while MEG and
  // ethanol, which replace it, only say that a list draws one curve per dose.
  const std::string list = family ? "; a list such as 0,10,20,30 draws one curve per dose" : "";
  const std::string listOf = family ? "; a list draws one curve per dose" : "";
  // With organic set, each agent is an amounts option of its own. Otherwise a single --agent names
  // the agent whose dose the runner searches for.
  if (organic) {
    o.push_back({"--methanol", "", Takes::amounts, "WT",
                 "Methanol, wt% in the free water (" + span(Agent::methanol) + ")" + list});
    o.push_back({"--meg", "", Takes::amounts, "WT",
                 "MEG (monoethylene glycol), wt% in the free water (" + span(Agent::meg) +
                     "), in place of methanol" + listOf});
    o.push_back(
        {"--ethanol", "", Takes::amounts, "WT",
         "Ethanol, wt% in the free water (" + span(Agent::ethanol) + "), in place of methanol" + listOf});
  } else {
    o.push_back({"--agent", "", Takes::value, "AGENT",
                 "The inhibitor dosed: methanol (the default), meg or ethanol"});
  }
  // The salt options come after the agent options in both branches. Only a family subcommand's
  // help adds that a list draws one curve per amount.
  o.push_back({"--salt", "", Takes::amounts, "WT",
               std::string("Salt or salt mixture, wt% in the free water (NaCl unless --salts)") +
                   (family ? "; a list draws one curve per amount" : "")});
  o.push_back(
      {"--salts", "", Takes::value, "LIST", "Salt mixture as name=fraction pairs, e.g. NaCl=0.7,CaCl2=0.3"});
  o.push_back({"--basis", "", Takes::value, "BASIS",
               "Basis of the --salts fractions: mole or weight (default mole)"});
  // --quiet is the only shared option with a short form, and it is always the last shared option.
  o.push_back(
      {"--quiet", "-q", Takes::flag, "", "No notes and no progress line on standard error (errors only)"});
  return o;
}

// The output files: what they hold ("the curve"), and whether a chart is
// drawn.
std::vector<OptionInfo> outputOptions(const std::string& what, bool svg) {
  // what completes the sentence of each help text, for example "the curve" for curve and "the
  // results" for the other subcommands.
  std::vector<OptionInfo> o = {
      {"--csv", "", Takes::output, "FILE",
       "Write " + what +
           " as CSV to FILE ('-': standard output); # lines first carry the feed, the inhibitor, the units "
           "and "
           "the version"},
      {"--json", "", Takes::output, "FILE",
       "Write " + what +
           " as one JSON document to FILE ('-': standard output), with the feed, the inhibitor, the units "
           "and "
           "the version"},
  };
  // --svg is offered only when svg is true; of the subcommands built here, only inhibitor passes
  // false.
  if (svg)
    o.push_back(
        {"--svg", "", Takes::output, "FILE", "Draw the results as SVG to FILE ('-': standard output)"});
  return o;
}

// A subcommand of its shared options, its own and its outputs, with the
// rules every subcommand has.
Subcommand subcommand(std::string name, std::string summary, bool organic, bool family,
                      std::vector<OptionInfo> own, const std::string& what, bool svg, Runner run) {
  Subcommand s;
  s.name = std::move(name);
  s.summary = std::move(summary);
  s.footer = kFeedHelp;
  s.family = family;
  s.options = sharedOptions(organic, family);
  // Own options follow the shared ones and come before the outputs, so the help lists them in that
  // order.
  s.options.insert(s.options.end(), own.begin(), own.end());
  for (OptionInfo& o : outputOptions(what, svg)) s.options.push_back(std::move(o));
  // Every subcommand refuses --feed together with --feed-file, and refuses --salts without --salt
  // and --basis without --salts. Callers can append more pairs to excludes afterwards, as margin
  // and inhibitor do.
  s.excludes = {{"--feed", "--feed-file"}};
  s.needs = {{"--salts", "--salt"}, {"--basis", "--salts"}};
  s.run = run;
  return s;
}

std::vector<Subcommand> makeSubcommands() {
  std::vector<Subcommand> all;
  // curve is the only subcommand built with family true, so its help speaks of lists of doses. Its
  // three range options each carry a trailing true, a member the other subcommands' range options
  // leave out.
  all.push_back(
      subcommand("curve",
                 "Hydrate pressure and structure over a range of temperatures; a family of curves for "
                 "a list of doses",
                 true, true,
                 {{"--from", "", Takes::value, "T", "First temperature", true},
                  {"--to", "", Takes::value, "T", "Last temperature", true},
                  {"--step", "", Takes::value, "DT", "Temperature step (> 0)", true}},
                 "the curve", true, runCurve));
  // temperature takes a single pressure, a range or a file. No exclusions between these are added
  // here beyond the shared ones.
  all.push_back(subcommand("temperature",
                           "Hydrate formation temperature at a pressure, or at each pressure of a range or a "
                           "file (searched within 140-330 K, to 0.01 K)",
                           true, false,
                           {{"--pressure", "", Takes::value, "P", "Pressure"},
                            {"--from", "", Takes::value, "P", "First pressure of a range"},
                            {"--to", "", Takes::value, "P", "Last pressure of a range"},
                            {"--step", "", Takes::value, "DP", "Pressure step of a range (> 0)"},
                            {"--pressures", "", Takes::file, "FILE",
                             "File of pressures, one a line in the chosen unit (a header line and lines "
                             "starting with # are skipped)"}},
                           "the results", true, runTemperature));
  // margin is kept in a variable so that --points can be set to exclude --temperature and
  // --pressure before the entry is moved into the list.
  Subcommand margin = subcommand(
      "margin",
      "Subcooling of operating points against the hydrate curve: HYDRATE RISK or OUTSIDE HYDRATE REGION",
      true, false,
      {{"--temperature", "", Takes::value, "T", "Operating temperature"},
       {"--pressure", "", Takes::value, "P", "Operating pressure"},
       {"--points", "", Takes::file, "FILE",
        "CSV file of operating points, one 'temperature,pressure' per line in the chosen units (a header "
        "line "
        "and lines starting with # are skipped)"}},
      "the results", true, runMargin);
  margin.excludes.insert(margin.excludes.end(), {{"--points", "--temperature"}, {"--points", "--pressure"}});
  all.push_back(std::move(margin));
  all.push_back(subcommand(
      "profile",
      "A pipeline or well profile against the hydrate region: the margin at each point, where it first "
      "enters "
      "the region, and a plot",
      true, false,
      {{"--profile", "", Takes::file, "FILE",
        "CSV file of the profile, one 'position,temperature,pressure' per line (distance or depth in any "
        "unit, "
        "then the chosen units; a header line names the position, e.g. distance_km,T_C,P_bar; lines starting "
        "with # are skipped)",
        true}},
      "the results", true, runProfile));
  // inhibitor passes organic false, so it gets --agent instead of the three amount options, and
  // svg false, so it gets no --svg.
  Subcommand inhibitor =
      subcommand("inhibitor",
                 "Least dose of methanol, MEG or ethanol (to 0.1 wt%) that keeps an operating point, each "
                 "point of a file "
                 "or each point of a profile outside the hydrate region",
                 false, false,
                 {{"--temperature", "", Takes::value, "T", "Operating temperature"},
                  {"--pressure", "", Takes::value, "P", "Operating pressure"},
                  {"--points", "", Takes::file, "FILE",
                   "CSV file of operating points, 'temperature,pressure' lines as for margin"},
                  {"--profile", "", Takes::file, "FILE",
                   "CSV file of a profile, 'position,temperature,pressure' lines as for profile"}},
                 "the results", false, runInhibitor);
  // Any two of the three ways of giving points (--points, --profile, or --temperature with
  // --pressure) exclude each other. --temperature and --pressure are not paired, because they are
  // given together.
  inhibitor.excludes.insert(inhibitor.excludes.end(), {{"--points", "--temperature"},
                                                       {"--points", "--pressure"},
                                                       {"--profile", "--temperature"},
                                                       {"--profile", "--pressure"},
                                                       {"--points", "--profile"}});
  std::string limits;
  // Adds one "N wt% name" part per entry of kAgentNames, separated by commas, where N is that
  // agent's model limit written through shortest.
  for (const Named<Agent>& a : kAgentNames) {
    limits += (limits.empty() ? "" : ", ") + shortest(agentMaxPct(a.value)) + " wt% " + std::string(a.text);
  }
  // The inhibitor's own sentences go before the shared footer, which is appended last.
  inhibitor.footer =
      "The dose is searched from 0.1 wt% in the free water, in steps of 0.1 wt%, up to the limit "
      "of the agent's model: " +
      limits + ". A salt given with --salt stays in the water beside the agent.\n" + inhibitor.footer;
  all.push_back(std::move(inhibitor));
  return all;
}

}  // namespace

const std::vector<Subcommand>& subcommands() {
  // Initialized once, on the first call, as C++ guarantees for a function-local static even when
  // the first calls are concurrent. It lives until the program ends, so references and pointers
  // into it stay valid.
  static const std::vector<Subcommand> all = makeSubcommands();
  return all;
}

// A linear search by exact name; an unknown name gives nullptr.
const Subcommand* subcommandNamed(std::string_view name) {
  for (const Subcommand& s : subcommands()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

std::string subcommandList() {
  const std::vector<Subcommand>& all = subcommands();
  std::string list;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The first name gets no separator, the last gets " or " and the others ", ". With the five
    // subcommands here the result is "curve, temperature, margin, profile or inhibitor"; a single
    // name stands alone.
    list += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + all[i].name;
  }
  return list;
}

}  // namespace meldon::batch
