#include "batch/cli.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "batch/options.h"
#include "batch/runners.h"
#include "problem/text.h"
#include "problem/units.h"
#include "problem/version.h"
#include "toolkit/error.h"
#include "toolkit/files.h"
#include "toolkit/tool.h"

namespace meldon::batch {

namespace {

// The shared options of one subcommand, with the CLI11 options that tell
// which were given.
struct Common {
  CommonArgs args;
  CLI::Option* oFeed = nullptr;
  CLI::Option* oFeedFile = nullptr;
  CLI::Option* oMethanol = nullptr;
  CLI::Option* oMeg = nullptr;
  CLI::Option* oEthanol = nullptr;
  CLI::Option* oAgent = nullptr;
  CLI::Option* oSalt = nullptr;
  CLI::Option* oSalts = nullptr;

  CommonArgs given() const {
    CommonArgs c = args;
    c.hasFeed = oFeed->count() > 0;
    c.hasFeedFile = oFeedFile->count() > 0;
    c.hasMethanol = oMethanol != nullptr && oMethanol->count() > 0;
    c.hasMeg = oMeg != nullptr && oMeg->count() > 0;
    c.hasEthanol = oEthanol != nullptr && oEthanol->count() > 0;
    c.hasAgent = oAgent != nullptr && oAgent->count() > 0;
    c.hasSalt = oSalt->count() > 0;
    c.hasSalts = oSalts->count() > 0;
    return c;
  }
};

// The output options of one subcommand.
struct Outputs {
  OutputArgs args;
  CLI::Option* oCsv = nullptr;
  CLI::Option* oJson = nullptr;
  CLI::Option* oSvg = nullptr;

  OutputArgs given() const {
    OutputArgs o = args;
    o.hasCsv = oCsv->count() > 0;
    o.hasJson = oJson->count() > 0;
    o.hasSvg = oSvg != nullptr && oSvg->count() > 0;
    return o;
  }
};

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

void addCommon(CLI::App* sub, Common& c, bool withMethanol, bool family) {
  CommonArgs& a = c.args;
  a.familyAllowed = family;
  c.oFeed = sub->add_option("--feed", a.feed,
                            "Feed as name=amount pairs, e.g. methane=0.9,ethane=0.07,propane=0.03 or "
                            "C1=90%,C2=7%,C3=3%")
                ->type_name("LIST");
  c.oFeedFile = sub->add_option("--feed-file", a.feedFile,
                                "Feed file: 'name,amount' lines (an optional header, # comments), or the "
                                "FEED.DAT format (16 lines, code in columns 1-2, name in 5-32, mole fraction "
                                "in 40-48)")
                    ->type_name("FILE");
  c.oFeed->excludes(c.oFeedFile);
  c.oFeedFile->excludes(c.oFeed);
  sub->add_option("--temperature-unit", a.tunit, "Temperature unit: K, C or F (default C)")
      ->type_name("UNIT");
  sub->add_option("--pressure-unit", a.punit,
                  "Pressure unit: kPa, MPa, bar, psia, atm, or gauge barg, psig (against " +
                      shortest(kBarPerAtm) + " bar); default bar")
      ->type_name("UNIT");
  if (withMethanol) {
    c.oMethanol =
        sub->add_option("--methanol", a.methanol,
                        family ? "Methanol, wt% in the free water (0-50); a list such as 0,10,20,30 "
                                 "draws one curve per dose"
                               : "Methanol, wt% in the free water (0-50)")
            ->type_name("WT");
    c.oMeg = sub->add_option("--meg", a.meg,
                             family ? "MEG (monoethylene glycol), wt% in the free water (0-70), in place of "
                                      "methanol; a list draws one curve per dose"
                                    : "MEG (monoethylene glycol), wt% in the free water (0-70), in place of "
                                      "methanol")
                 ->type_name("WT");
    c.oEthanol =
        sub->add_option("--ethanol", a.ethanol,
                        family ? "Ethanol, wt% in the free water (0-60), in place of methanol; a list "
                                 "draws one curve per dose"
                               : "Ethanol, wt% in the free water (0-60), in place of methanol")
            ->type_name("WT");
  } else {
    c.oAgent =
        sub->add_option("--agent", a.agent, "The inhibitor dosed: methanol (the default), meg or ethanol")
            ->type_name("AGENT");
  }
  c.oSalt =
      sub->add_option("--salt", a.salt,
                      family ? "Salt or salt mixture, wt% in the free water (NaCl unless --salts); a list "
                               "draws one curve per amount"
                             : "Salt or salt mixture, wt% in the free water (NaCl unless --salts)")
          ->type_name("WT");
  c.oSalts =
      sub->add_option("--salts", a.salts, "Salt mixture as name=fraction pairs, e.g. NaCl=0.7,CaCl2=0.3")
          ->type_name("LIST")
          ->needs(c.oSalt);
  sub->add_option("--basis", a.basis, "Basis of the --salts fractions: mole or weight (default mole)")
      ->type_name("BASIS")
      ->needs(c.oSalts);
  sub->add_flag("--quiet,-q", a.quiet, "No notes and no progress line on standard error (errors only)");
  sub->footer(kFeedHelp);
}

void addOutputs(CLI::App* sub, Outputs& o, const char* what, bool svg) {
  o.oCsv = sub->add_option("--csv", o.args.csv,
                           std::string("Write ") + what +
                               " as CSV to FILE ('-': standard output); # lines first carry the feed, the "
                               "inhibitor, the units and the version")
               ->type_name("FILE");
  o.oJson = sub->add_option("--json", o.args.json,
                            std::string("Write ") + what +
                                " as one JSON document to FILE ('-': standard output), with the feed, the "
                                "inhibitor, the units and the version")
                ->type_name("FILE");
  if (svg) {
    o.oSvg = sub->add_option("--svg", o.args.svg, "Draw the results as SVG to FILE ('-': standard output)")
                 ->type_name("FILE");
  }
}

const char* const kSubcommands[] = {"curve", "temperature", "margin", "profile", "inhibitor"};

int runLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress) {
  CLI::App app{"Hydrate curves, formation temperatures, safety margins and methanol doses of a natural gas.",
               "meldon-batch"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "meldon-batch " + std::string(programVersion()),
                       "Print the version and exit");
  app.footer("Run 'meldon-batch SUBCOMMAND --help' for the options of each subcommand.");

  CLI::App* curve = app.add_subcommand(
      "curve",
      "Hydrate pressure and structure over a range of temperatures; a family of curves for a list of doses");
  Common cc;
  CurveArgs ca;
  Outputs co;
  addCommon(curve, cc, true, true);
  curve->add_option("--from", ca.from, "First temperature")->required()->type_name("T");
  curve->add_option("--to", ca.to, "Last temperature")->required()->type_name("T");
  curve->add_option("--step", ca.step, "Temperature step (> 0)")->required()->type_name("DT");
  addOutputs(curve, co, "the curve", true);

  CLI::App* temperature = app.add_subcommand("temperature",
                                             "Hydrate formation temperature at a pressure, or at each "
                                             "pressure of a range or a file (searched within "
                                             "140-330 K, to 0.01 K)");
  Common tc;
  TemperatureArgs ta;
  Outputs to;
  addCommon(temperature, tc, true, false);
  CLI::Option* oTP = temperature->add_option("--pressure", ta.pressure, "Pressure")->type_name("P");
  CLI::Option* oTFrom =
      temperature->add_option("--from", ta.from, "First pressure of a range")->type_name("P");
  CLI::Option* oTTo = temperature->add_option("--to", ta.to, "Last pressure of a range")->type_name("P");
  CLI::Option* oTStep =
      temperature->add_option("--step", ta.step, "Pressure step of a range (> 0)")->type_name("DP");
  CLI::Option* oTFile =
      temperature
          ->add_option("--pressures", ta.pressures,
                       "File of pressures, one a line in the chosen unit (a header line and lines starting "
                       "with # are skipped)")
          ->type_name("FILE");
  addOutputs(temperature, to, "the results", true);

  CLI::App* margin = app.add_subcommand(
      "margin",
      "Subcooling of operating points against the hydrate curve: HYDRATE RISK or OUTSIDE HYDRATE REGION");
  Common mc;
  MarginArgs ma;
  Outputs mo;
  addCommon(margin, mc, true, false);
  CLI::Option* oTemperature =
      margin->add_option("--temperature", ma.at.temperature, "Operating temperature")->type_name("T");
  CLI::Option* oPressure =
      margin->add_option("--pressure", ma.at.pressure, "Operating pressure")->type_name("P");
  CLI::Option* oPoints =
      margin
          ->add_option("--points", ma.at.points,
                       "CSV file of operating points, one 'temperature,pressure' per line in the chosen "
                       "units (a header line and lines starting with # are skipped)")
          ->type_name("FILE");
  oPoints->excludes(oTemperature)->excludes(oPressure);
  addOutputs(margin, mo, "the results", true);

  CLI::App* profile = app.add_subcommand(
      "profile",
      "A pipeline or well profile against the hydrate region: the margin at each point, where it first "
      "enters the region, and a plot");
  Common pc;
  ProfileArgs pa;
  Outputs po;
  addCommon(profile, pc, true, false);
  profile
      ->add_option("--profile", pa.profile,
                   "CSV file of the profile, one 'position,temperature,pressure' per line (distance or depth "
                   "in any unit, then the chosen units; a header line names the position, e.g. "
                   "distance_km,T_C,P_bar; lines starting with # are skipped)")
      ->required()
      ->type_name("FILE");
  addOutputs(profile, po, "the results", true);

  CLI::App* inhibitor = app.add_subcommand(
      "inhibitor",
      "Least dose of methanol, MEG or ethanol (to 0.1 wt%) that keeps an operating point, each point of a "
      "file or each point of a profile outside the hydrate region");
  Common ic;
  InhibitorArgs ia;
  Outputs io;
  addCommon(inhibitor, ic, false, false);
  CLI::Option* oITemperature =
      inhibitor->add_option("--temperature", ia.at.temperature, "Operating temperature")->type_name("T");
  CLI::Option* oIPressure =
      inhibitor->add_option("--pressure", ia.at.pressure, "Operating pressure")->type_name("P");
  CLI::Option* oIPoints =
      inhibitor
          ->add_option("--points", ia.at.points,
                       "CSV file of operating points, 'temperature,pressure' lines as for margin")
          ->type_name("FILE");
  CLI::Option* oIProfile =
      inhibitor
          ->add_option("--profile", ia.at.profile,
                       "CSV file of a profile, 'position,temperature,pressure' lines as for profile")
          ->type_name("FILE");
  for (CLI::Option* file : {oIPoints, oIProfile}) file->excludes(oITemperature)->excludes(oIPressure);
  oIPoints->excludes(oIProfile);
  addOutputs(inhibitor, io, "the results", false);
  inhibitor->footer(
      std::string(
          "The dose is searched from 0.1 wt% in the free water, in steps of 0.1 wt%, up to the limit of the "
          "agent's model: 50 wt% methanol, 70 wt% MEG, 60 wt% ethanol. A salt given with --salt stays in "
          "the water beside the agent.\n") +
      kFeedHelp);

  // A first word that is no subcommand is named as such.
  const std::string first = argc >= 2 ? argv[1] : "";
  bool known = first.empty() || first[0] == '-';
  for (const char* s : kSubcommands) known = known || first == s;
  if (!known) {
    err << "meldon-batch: unknown subcommand '" << argv[1]
        << "' (curve, temperature, margin, profile or inhibitor)\n";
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
    }
    err << "meldon-batch" << sub << ": " << why << "\n";
    err << "Run 'meldon-batch" << sub << " --help' for the options.\n";
    return kExitUsage;
  }

  CLI::App* sub = app.get_subcommands().front();
  const Common& c = sub == curve         ? cc
                    : sub == temperature ? tc
                    : sub == margin      ? mc
                    : sub == profile     ? pc
                                         : ic;
  try {
    refuseEmptyAssignments(argc, argv);
    const Problem pb = readProblem(c.given());
    // Quiet: no progress line either.
    const bool bar = progress && !pb.quiet;
    int status = kExitOk;
    if (sub == curve) {
      ca.o = co.given();
      status = runCurve(pb, ca, out, err, bar);
    } else if (sub == temperature) {
      ta.hasPressure = oTP->count() > 0;
      ta.hasFrom = oTFrom->count() > 0;
      ta.hasTo = oTTo->count() > 0;
      ta.hasStep = oTStep->count() > 0;
      ta.hasPressures = oTFile->count() > 0;
      ta.o = to.given();
      status = runTemperature(pb, ta, out, err, bar);
    } else if (sub == margin) {
      ma.at.hasTemperature = oTemperature->count() > 0;
      ma.at.hasPressure = oPressure->count() > 0;
      ma.at.hasPoints = oPoints->count() > 0;
      ma.o = mo.given();
      status = runMargin(pb, ma, out, err, bar);
    } else if (sub == profile) {
      pa.o = po.given();
      status = runProfile(pb, pa, out, err, bar);
    } else {
      ia.at.hasTemperature = oITemperature->count() > 0;
      ia.at.hasPressure = oIPressure->count() > 0;
      ia.at.hasPoints = oIPoints->count() > 0;
      ia.at.hasProfile = oIProfile->count() > 0;
      ia.o = io.given();
      status = runInhibitor(pb, ia, out, err, bar);
    }
    // A result that never reached standard output is no result.
    checkStream(out, "standard output");
    return status;
  } catch (const ToolError& e) {
    err << "meldon-batch " << sub->get_name() << ": " << e.message << "\n";
    return e.status;
  }
}

}  // namespace

int runBatch(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress) {
  return guardedRun("meldon-batch", err, [&] { return runLine(argc, argv, out, err, progress); });
}

}  // namespace meldon::batch
