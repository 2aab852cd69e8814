#include "batch/cli.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "batch/options.h"
#include "batch/runners.h"
#include "toolkit/error.h"
#include "toolkit/files.h"

namespace meldon::batch {

namespace {

// The shared options of one subcommand, with the CLI11 options that tell
// which were given.
struct Common {
  CommonArgs args;
  CLI::Option* oFeed = nullptr;
  CLI::Option* oFeedFile = nullptr;
  CLI::Option* oMethanol = nullptr;
  CLI::Option* oSalt = nullptr;
  CLI::Option* oSalts = nullptr;

  CommonArgs given() const {
    CommonArgs c = args;
    c.hasFeed = oFeed->count() > 0;
    c.hasFeedFile = oFeedFile->count() > 0;
    c.hasMethanol = oMethanol != nullptr && oMethanol->count() > 0;
    c.hasSalt = oSalt->count() > 0;
    c.hasSalts = oSalts->count() > 0;
    return c;
  }
};

const char* const kFeedHelp =
    "Components: methane, ethane, propane, i-butane (isobutane), n-butane, hydrogen-sulfide (H2S), "
    "nitrogen (N2), carbon-dioxide (CO2), n-pentane, isopentane, n-hexane, heptane, octane, nonane, "
    "decane, toluene, or their codes 1-16; letter case, blanks, hyphens and underscores do not matter.\n"
    "Salts: NaCl, Na2SO4, NaF, KBr, KCl, CaCl2, MgCl2, SrCl2.\n"
    "Exit status: 0 results computed, 1 a result out of the data range or not converged, 2 command line "
    "refused.";

void addCommon(CLI::App* sub, Common& c, bool withMethanol) {
  CommonArgs& a = c.args;
  c.oFeed = sub->add_option("--feed", a.feed,
                            "Feed as name=mole fraction pairs, e.g. methane=0.9,ethane=0.07,propane=0.03")
                ->type_name("LIST");
  c.oFeedFile =
      sub->add_option("--feed-file", a.feedFile,
                      "Feed file in the FEED.DAT format: 16 lines, code in columns 1-2, name in 5-32, "
                      "mole fraction in 40-48")
          ->type_name("FILE");
  c.oFeed->excludes(c.oFeedFile);
  c.oFeedFile->excludes(c.oFeed);
  sub->add_option("--temperature-unit", a.tunit, "Temperature unit: K, C or F (default C)")
      ->type_name("UNIT");
  sub->add_option("--pressure-unit", a.punit, "Pressure unit: kPa, MPa, bar, psia or atm (default bar)")
      ->type_name("UNIT");
  if (withMethanol) {
    c.oMethanol =
        sub->add_option("--methanol", a.methanol, "Methanol, wt% in the free water (0-50)")->type_name("WT");
  }
  c.oSalt =
      sub->add_option("--salt", a.salt, "Salt or salt mixture, wt% in the free water (NaCl unless --salts)")
          ->type_name("WT");
  c.oSalts =
      sub->add_option("--salts", a.salts, "Salt mixture as name=fraction pairs, e.g. NaCl=0.7,CaCl2=0.3")
          ->type_name("LIST")
          ->needs(c.oSalt);
  sub->add_option("--basis", a.basis, "Basis of the --salts fractions: mole or weight (default mole)")
      ->type_name("BASIS")
      ->needs(c.oSalts);
  sub->footer(kFeedHelp);
}

}  // namespace

int runBatch(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress) {
  CLI::App app{"Hydrate curves, formation temperatures, safety margins and methanol doses of a natural gas.",
               "meldon-batch"};
  app.require_subcommand(1);
  app.footer("Run 'meldon-batch SUBCOMMAND --help' for the options of each subcommand.");

  CLI::App* curve =
      app.add_subcommand("curve", "Hydrate pressure and structure over a range of temperatures");
  Common cc;
  CurveArgs ca;
  addCommon(curve, cc, true);
  curve->add_option("--from", ca.from, "First temperature")->required()->type_name("T");
  curve->add_option("--to", ca.to, "Last temperature")->required()->type_name("T");
  curve->add_option("--step", ca.step, "Temperature step (> 0)")->required()->type_name("DT");
  CLI::Option* oCurveCsv =
      curve->add_option("--csv", ca.csv, "Write the curve as CSV to FILE ('-': standard output)")
          ->type_name("FILE");
  CLI::Option* oCurveSvg =
      curve->add_option("--svg", ca.svg, "Draw the curve as SVG to FILE ('-': standard output)")
          ->type_name("FILE");

  CLI::App* temperature = app.add_subcommand(
      "temperature", "Hydrate formation temperature at a pressure (searched within 140-330 K, to 0.01 K)");
  Common tc;
  TemperatureArgs ta;
  addCommon(temperature, tc, true);
  temperature->add_option("--pressure", ta.pressure, "Pressure")->required()->type_name("P");

  CLI::App* margin = app.add_subcommand(
      "margin",
      "Subcooling of operating points against the hydrate curve: HYDRATE RISK or OUTSIDE HYDRATE REGION");
  Common mc;
  MarginArgs ma;
  addCommon(margin, mc, true);
  CLI::Option* oTemperature =
      margin->add_option("--temperature", ma.temperature, "Operating temperature")->type_name("T");
  CLI::Option* oPressure =
      margin->add_option("--pressure", ma.pressure, "Operating pressure")->type_name("P");
  CLI::Option* oPoints =
      margin
          ->add_option("--points", ma.points,
                       "CSV file of operating points, one 'temperature,pressure' per line in the chosen "
                       "units (a header line and lines starting with # are skipped)")
          ->type_name("FILE");
  oPoints->excludes(oTemperature)->excludes(oPressure);
  CLI::Option* oMarginCsv =
      margin->add_option("--csv", ma.csv, "Write the results as CSV to FILE ('-': standard output)")
          ->type_name("FILE");

  CLI::App* inhibitor = app.add_subcommand(
      "inhibitor",
      "Least methanol dose (to 0.1 wt%) that keeps an operating point outside the hydrate region");
  Common ic;
  InhibitorArgs ia;
  addCommon(inhibitor, ic, false);
  inhibitor->add_option("--temperature", ia.temperature, "Operating temperature")->required()->type_name("T");
  inhibitor->add_option("--pressure", ia.pressure, "Operating pressure")->required()->type_name("P");
  inhibitor->footer(
      std::string(
          "The dose is searched from 2 wt% to 50 wt% methanol in the free water, in steps of 0.1 wt%. "
          "The methanol solubility correlation misbehaves at doses below about 2 wt%, so leaner doses "
          "are not computed: when 2 wt% already suffices the answer is 'below 2 wt%'. A salt given "
          "with --salt stays in the water beside the methanol.\n") +
      kFeedHelp);

  // A first word that is no subcommand is named as such.
  const std::string first = argc >= 2 ? argv[1] : "";
  if (!first.empty() && first[0] != '-' && first != "curve" && first != "temperature" && first != "margin" &&
      first != "inhibitor") {
    err << "meldon-batch: unknown subcommand '" << argv[1] << "' (curve, temperature, margin or inhibitor)\n";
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
  const Common& c = sub == curve ? cc : sub == temperature ? tc : sub == margin ? mc : ic;
  try {
    const Problem pb = readProblem(c.given());
    int status = kExitOk;
    if (sub == curve) {
      ca.hasCsv = oCurveCsv->count() > 0;
      ca.hasSvg = oCurveSvg->count() > 0;
      status = runCurve(pb, ca, out, err, progress);
    } else if (sub == temperature) {
      status = runTemperature(pb, ta, out, err);
    } else if (sub == margin) {
      ma.hasTemperature = oTemperature->count() > 0;
      ma.hasPressure = oPressure->count() > 0;
      ma.hasPoints = oPoints->count() > 0;
      ma.hasCsv = oMarginCsv->count() > 0;
      status = runMargin(pb, ma, out, err);
    } else {
      status = runInhibitor(pb, ia, out, err);
    }
    // A result that never reached standard output is no result.
    checkStream(out, "standard output");
    return status;
  } catch (const ToolError& e) {
    err << "meldon-batch " << sub->get_name() << ": " << e.message << "\n";
    return e.status;
  }
}

}  // namespace meldon::batch
