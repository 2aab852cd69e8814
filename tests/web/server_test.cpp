// meldon-web's requests and replies in process: every study answers with
// the documents meldon-batch writes for the same command line (run here
// through its own command-line path, files and all), refuses what
// meldon-batch refuses with its message, and the server around it refuses
// other hosts and sites, large bodies, and work beyond its pool or its time.
#include "web/server.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "batch_run.h"
#include "test_folder.h"
#include "toolkit/json.h"
#include "web/jsonread.h"
#include "web/studies.h"

namespace meldon::web {
namespace {

using batch::batchtest::run;
using batch::batchtest::slurp;

const std::string kGas = "methane=0.9,ethane=0.07,propane=0.03";

HttpRequest post(const std::string& path, const std::string& body, const std::string& format = "all") {
  HttpRequest r;
  r.method = "POST";
  r.path = path;
  if (!format.empty()) r.params["format"] = format;
  r.headers.emplace("host", "127.0.0.1:8080");
  r.headers.emplace("content-type", "application/json");
  r.body = body;
  return r;
}

HttpRequest get(const std::string& path) {
  HttpRequest r;
  r.method = "GET";
  r.path = path;
  r.headers.emplace("host", "127.0.0.1:8080");
  return r;
}

std::string headerOf(const HttpReply& r, const std::string& name) {
  for (const auto& [k, v] : r.headers) {
    if (k == name) return v;
  }
  return "";
}

// A member of a JSON reply.
std::string member(const std::string& body, const std::string& name) {
  JsonValue doc;
  std::string why;
  EXPECT_TRUE(readJson(body, doc, why)) << why << "\n" << body;
  for (const JsonValue& v : doc.items) {
    if (v.name == name) return v.text;
  }
  return "<none>";
}

std::string jsonText(const std::string& s) {
  return "\"" + jsonEscape(s) + "\"";
}

class Server : public test::TestFolder {
 protected:
  void SetUp() override { makeFolder("web"); }
  HttpReply ask(const HttpRequest& r) { return answer(r, cfg, allowedHosts(cfg), workers); }
  Config cfg;
  Workers workers{2, 4};
};

// ---------------------------------------------------------------- studies

struct SameCase {
  const char* name;
  std::string path;               // /api/...
  std::string body;               // the request
  std::vector<std::string> args;  // meldon-batch's command line, files named as written below
  std::vector<std::pair<std::string, std::string>> files;  // name, text
  bool svg = true;
};

const std::string kProfile = "distance_km,T_C,P_bar\n0,30,90\n10,18,85\n20,9,80\n30,5,76\n40,4,72\n";
const std::string kPoints = "T_C,P_bar\n2,40\n4,70\n10,120\n-200,50\n";
// FEED.DAT: 16 records, code in columns 1-2, name in 5-32, mole fraction
// in 40-48 (the interactive program's file).
const std::string kFeedDat = [] {
  std::string s =
      " 1  Methane                            0.9000000\n"
      " 2  Ethane                             0.0700000\n"
      " 3  Propane                            0.0300000\n";
  for (int code = 4; code <= 16; ++code) {
    s += (code < 10 ? " " : "") + std::to_string(code) + "  " + std::string(35, ' ') + "0.0000000\n";
  }
  return s;
}();

std::vector<SameCase> sameCases() {
  const std::string g = "\"feed\": \"" + kGas + "\"";
  return {
      {"curve",
       "/api/curve",
       "{" + g + ", \"from\": 0, \"to\": 20, \"step\": 2}",
       {"curve", "--feed", kGas, "--from", "0", "--to", "20", "--step", "2"},
       {}},
      {"curve_decimals_as_written",
       "/api/curve",
       "{" + g + ", \"from\": -1.50, \"to\": \"1.5\", \"step\": 0.50}",
       {"curve", "--feed", kGas, "--from", "-1.50", "--to", "1.5", "--step", "0.50"},
       {}},
      {"curve_with_methanol_and_its_reference",
       "/api/curve",
       "{" + g + ", \"methanol\": 20, \"from\": 0, \"to\": 10, \"step\": 5}",
       {"curve", "--feed", kGas, "--methanol", "20", "--from", "0", "--to", "10", "--step", "5"},
       {}},
      {"curve_family_as_a_list",
       "/api/curve",
       "{" + g + ", \"methanol\": [0, 10, \"20\"], \"salt\": 3, \"from\": 0, \"to\": 10, \"step\": 5}",
       {"curve", "--feed", kGas, "--methanol", "0,10,20", "--salt", "3", "--from", "0", "--to", "10",
        "--step", "5"},
       {}},
      {"curve_family_of_meg_doses",
       "/api/curve",
       "{" + g + ", \"meg\": [0, 20, 40], \"from\": 0, \"to\": 10, \"step\": 5}",
       {"curve", "--feed", kGas, "--meg", "0,20,40", "--from", "0", "--to", "10", "--step", "5"},
       {}},
      {"margin_with_ethanol_and_salt",
       "/api/margin",
       "{" + g + ", \"ethanol\": 15, \"salt\": 3, \"temperature\": 5, \"pressure\": 70}",
       {"margin", "--feed", kGas, "--ethanol", "15", "--salt", "3", "--temperature", "5", "--pressure", "70"},
       {}},
      {"curve_salt_family_of_a_mixture_in_kelvin_and_psig",
       "/api/curve",
       "{" + g +
           ", \"salt\": \"5,10\", \"salts\": \"NaCl=0.7,CaCl2=0.3\", \"basis\": \"weight\", "
           "\"temperature_unit\": \"K\", \"pressure_unit\": \"psig\", \"from\": 275, \"to\": 285, \"step\": "
           "5}",
       {"curve", "--feed", kGas, "--salt", "5,10", "--salts", "NaCl=0.7,CaCl2=0.3", "--basis", "weight",
        "--temperature-unit", "K", "--pressure-unit", "psig", "--from", "275", "--to", "285", "--step", "5"},
       {}},
      {"curve_of_a_feed_dat_upload",
       "/api/curve",
       "{\"feed_file\": {\"name\": \"FEED.DAT\", \"text\": " + jsonText(kFeedDat) +
           "}, \"from\": 0, \"to\": 4, \"step\": 2}",
       {"curve", "--feed-file", "FEED.DAT", "--from", "0", "--to", "4", "--step", "2"},
       {{"FEED.DAT", kFeedDat}}},
      {"temperature_of_a_composition_list_normalised",
       "/api/temperature",
       "{\"feed_file\": " + jsonText("C1,89\nC2,7\nC3,3\n") + ", \"pressure\": 70}",
       {"temperature", "--feed-file", "feed_file", "--pressure", "70"},
       {{"feed_file", "C1,89\nC2,7\nC3,3\n"}}},
      {"temperature_range",
       "/api/temperature",
       "{" + g + ", \"from\": 10, \"to\": 400, \"step\": 130}",
       {"temperature", "--feed", kGas, "--from", "10", "--to", "400", "--step", "130"},
       {}},
      {"temperature_file",
       "/api/temperature",
       "{" + g + ", \"pressures\": {\"name\": \"p.txt\", \"text\": \"P_bar\\n20\\n0.01\\n100\\n\"}}",
       {"temperature", "--feed", kGas, "--pressures", "p.txt"},
       {{"p.txt", "P_bar\n20\n0.01\n100\n"}}},
      {"margin_one_point",
       "/api/margin",
       "{" + g + ", \"temperature\": 4, \"pressure\": 70}",
       {"margin", "--feed", kGas, "--temperature", "4", "--pressure", "70"},
       {}},
      {"margin_points_with_methanol",
       "/api/margin",
       "{" + g + ", \"methanol\": 10, \"points\": {\"name\": \"pts.csv\", \"text\": " + jsonText(kPoints) +
           "}}",
       {"margin", "--feed", kGas, "--methanol", "10", "--points", "pts.csv"},
       {{"pts.csv", kPoints}}},
      {"profile",
       "/api/profile",
       "{" + g + ", \"profile\": {\"name\": \"line.csv\", \"text\": " + jsonText(kProfile) + "}}",
       {"profile", "--feed", kGas, "--profile", "line.csv"},
       {{"line.csv", kProfile}}},
      {"inhibitor_one_point",
       "/api/inhibitor",
       "{" + g + ", \"temperature\": 4, \"pressure\": 70}",
       {"inhibitor", "--feed", kGas, "--temperature", "4", "--pressure", "70"},
       {},
       false},
      {"inhibitor_dose_of_meg",
       "/api/inhibitor",
       "{" + g + ", \"agent\": \"meg\", \"temperature\": 4, \"pressure\": 70}",
       {"inhibitor", "--feed", kGas, "--agent", "meg", "--temperature", "4", "--pressure", "70"},
       {},
       false},
      {"inhibitor_points_with_salt",
       "/api/inhibitor",
       "{" + g + ", \"salt\": 5, \"points\": {\"name\": \"pts.csv\", \"text\": " + jsonText(kPoints) + "}}",
       {"inhibitor", "--feed", kGas, "--salt", "5", "--points", "pts.csv"},
       {{"pts.csv", kPoints}},
       false},
      {"inhibitor_profile",
       "/api/inhibitor",
       "{" + g + ", \"profile\": {\"name\": \"line.csv\", \"text\": " + jsonText(kProfile) + "}}",
       {"inhibitor", "--feed", kGas, "--profile", "line.csv"},
       {{"line.csv", kProfile}},
       false},
  };
}

TEST_F(Server, EveryStudyAnswersWithMeldonBatchsDocuments) {
  for (const SameCase& c : sameCases()) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    for (const auto& [name, text] : c.files) {
      write(name, text);
      for (std::string& a : args) a = a == name ? at(name) : a;
    }
    args.insert(args.end(), {"--quiet", "--csv", at("out.csv"), "--json", at("out.json")});
    if (c.svg) args.insert(args.end(), {"--svg", at("out.svg")});
    const auto cli = run(args);
    ASSERT_LE(cli.status, 1) << cli.err;
    // The file names of a batch run are the paths; the server's, the names
    // given: the documents hold neither.
    const HttpReply r = ask(post(c.path, c.body));
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(member(r.body, "json"), slurp(at("out.json")));
    EXPECT_EQ(member(r.body, "csv"), slurp(at("out.csv")));
    EXPECT_EQ(member(r.body, "svg"), c.svg ? slurp(at("out.svg")) : "");
    EXPECT_EQ(member(r.body, "exit_status"), std::to_string(cli.status));
    EXPECT_EQ(headerOf(r, "X-Meldon-Exit-Status"), std::to_string(cli.status));
    // Each format alone: the same document.
    for (const std::string format : {"json", "csv", "svg"}) {
      if (format == "svg" && !c.svg) continue;
      const HttpReply one = ask(post(c.path, c.body, format == "json" ? "" : format));
      EXPECT_EQ(one.status, 200);
      EXPECT_EQ(one.body, slurp(at("out." + format))) << format;
    }
  }
}

TEST_F(Server, TheNotesOfTheProblemComeWithTheDocuments) {
  // 2 > 1: mol %, and 98 % in all: normalised; meldon-batch notes both.
  const HttpReply r = ask(post("/api/temperature", "{\"feed\": \"C1=90,C2=8\", \"pressure\": 70}"));
  ASSERT_EQ(r.status, 200) << r.body;
  JsonValue doc;
  std::string why;
  ASSERT_TRUE(readJson(r.body, doc, why));
  const auto cli = run({"temperature", "--feed", "C1=90,C2=8", "--pressure", "70"});
  std::vector<std::string> notes;
  for (const JsonValue& v : doc.items) {
    if (v.name == "notes") {
      for (const JsonValue& n : v.items) notes.push_back("meldon-batch: note: " + n.text);
    }
  }
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0] + "\n" + notes[1] + "\n", cli.err);
}

// ---------------------------------------------------------------- refusals

struct RefusalCase {
  const char* name;
  std::string path, body;
  std::vector<std::string> args;  // meldon-batch's command line that is refused alike ({} when none)
  std::string member;
  std::string message = "";                                     // when no command line says it
  std::vector<std::pair<std::string, std::string>> files = {};  // name, text
};

std::vector<RefusalCase> refusalCases() {
  const std::string g = "\"feed\": \"" + kGas + "\"";
  const std::vector<std::string> curve = {"curve", "--feed", kGas, "--from", "0", "--to", "10"};
  return {
      {"bad_fraction",
       "/api/curve",
       "{\"feed\": \"methane=0.9x\", \"from\": 0, \"to\": 1, \"step\": 1}",
       {"curve", "--feed", "methane=0.9x", "--from", "0", "--to", "1", "--step", "1"},
       "feed"},
      {"unknown_component",
       "/api/margin",
       "{\"feed\": \"xenon=1\", \"temperature\": 4, \"pressure\": 70}",
       {"margin", "--feed", "xenon=1", "--temperature", "4", "--pressure", "70"},
       "feed"},
      {"step_of_zero",
       "/api/curve",
       "{" + g + ", \"from\": 0, \"to\": 10, \"step\": 0}",
       {"curve", "--feed", kGas, "--from", "0", "--to", "10", "--step", "0"},
       "step"},
      {"more_temperatures_than_the_limit",
       "/api/curve",
       "{" + g + ", \"from\": 0, \"to\": 10, \"step\": 0.001}",
       {"curve", "--feed", kGas, "--from", "0", "--to", "10", "--step", "0.001"},
       "step"},
      {"more_pressures_than_the_limit",
       "/api/temperature",
       "{" + g + ", \"from\": 1, \"to\": 10001, \"step\": 1}",
       {"temperature", "--feed", kGas, "--from", "1", "--to", "10001", "--step", "1"},
       "step"},
      {"methanol_above_its_limit",
       "/api/curve",
       "{" + g + ", \"methanol\": 60, \"from\": 0, \"to\": 1, \"step\": 1}",
       {"curve", "--feed", kGas, "--methanol", "60", "--from", "0", "--to", "1", "--step", "1"},
       "methanol"},
      {"a_list_beyond_the_curve",
       "/api/margin",
       "{" + g + ", \"salt\": \"1,2\", \"temperature\": 4, \"pressure\": 9}",
       {"margin", "--feed", kGas, "--salt", "1,2", "--temperature", "4", "--pressure", "9"},
       "salt"},
      {"unknown_unit",
       "/api/curve",
       "{" + g + ", \"pressure_unit\": \"torr\", \"from\": 0, \"to\": 1, \"step\": 1}",
       {"curve", "--feed", kGas, "--pressure-unit", "torr", "--from", "0", "--to", "1", "--step", "1"},
       "pressure_unit"},
      {"temperature_outside_the_data_range",
       "/api/curve",
       "{" + g + ", \"from\": 100, \"to\": 101, \"step\": 1}",
       {"curve", "--feed", kGas, "--from", "100", "--to", "101", "--step", "1"},
       "from"},
      {"a_bad_line_of_a_file",
       "/api/margin",
       "{" + g + ", \"points\": {\"name\": \"p.csv\", \"text\": \"4,70\\n5\\n\"}}",
       {"margin", "--feed", kGas, "--points", "p.csv"},
       "points",
       "",
       {{"p.csv", "4,70\n5\n"}}},
      {"a_feed_dat_of_three_lines",
       "/api/curve",
       "{\"feed_file\": {\"name\": \"FEED.DAT\", \"text\": " + jsonText(kFeedDat.substr(0, 150)) +
           "}, \"from\": 0, \"to\": 1, \"step\": 1}",
       {"curve", "--feed-file", "FEED.DAT", "--from", "0", "--to", "1", "--step", "1"},
       "feed_file",
       "",
       {{"FEED.DAT", kFeedDat.substr(0, 150)}}},
      {"a_file_beyond_the_line_limit",
       "/api/temperature",
       "{" + g + ", \"pressures\": {\"name\": \"p\", \"text\": \"" + std::string(5000, '1') + "\"}}",
       {"temperature", "--feed", kGas, "--pressures", "p"},
       "pressures",
       "",
       {{"p", std::string(5000, '1')}}},
      {"no_feed",
       "/api/curve",
       "{\"from\": 0, \"to\": 1, \"step\": 1}",
       {"curve", "--from", "0", "--to", "1", "--step", "1"},
       "feed"},
      {"no_pressure", "/api/temperature", "{" + g + "}", {"temperature", "--feed", kGas}, "pressure"},
      {"points_and_profile",
       "/api/inhibitor",
       "{" + g + ", \"points\": \"4,70\", \"profile\": \"0,4,70\"}",
       {},
       "points",
       "--points excludes --profile"},
      {"feed_and_feed_file",
       "/api/curve",
       "{" + g + ", \"feed_file\": \"C1,1\", \"from\": 0, \"to\": 1, \"step\": 1}",
       {},
       "feed",
       "--feed excludes --feed-file"},
      {"salts_without_salt",
       "/api/curve",
       "{" + g + ", \"salts\": \"NaCl=1\", \"from\": 0, \"to\": 1, \"step\": 1}",
       {},
       "salts",
       "--salts requires --salt"},
      {"no_step", "/api/curve", "{" + g + ", \"from\": 0, \"to\": 1}", {}, "step", "--step is required"},
      {"no_profile", "/api/profile", "{" + g + "}", {}, "profile", "--profile is required"},
      {"methanol_of_the_dose",
       "/api/inhibitor",
       "{" + g + ", \"methanol\": 5, \"temperature\": 4, \"pressure\": 70}",
       {},
       "methanol",
       "the inhibitor study has no member 'methanol'"},
      {"a_member_of_no_study",
       "/api/curve",
       "{" + g + ", \"<b>x</b>\": 1}",
       {},
       "<b>x</b>",
       "the curve study has no member '<b>x</b>'"},
      {"an_object_for_a_number",
       "/api/curve",
       "{" + g + ", \"from\": {}, \"to\": 1, \"step\": 1}",
       {},
       "from",
       "'from' must be a number or a string (got an object)"},
      {"a_list_where_one_value_goes",
       "/api/margin",
       "{" + g + ", \"temperature\": [1, 2], \"pressure\": 1}",
       {},
       "temperature",
       "'temperature' must be a number or a string (got a list)"},
      {"a_list_of_lists",
       "/api/curve",
       "{" + g + ", \"methanol\": [1, [2]], \"from\": 0, \"to\": 1, \"step\": 1}",
       {},
       "methanol",
       "'methanol' must list numbers or strings (item 2 is a list)"},
      {"a_number_for_a_file",
       "/api/profile",
       "{" + g + ", \"profile\": 5}",
       {},
       "profile",
       "'profile' must be a file's text, or {\"name\": ..., \"text\": ...} with two strings"},
      {"a_member_twice",
       "/api/curve",
       "{" + g + ", \"from\": 0, \"from\": 1, \"to\": 1, \"step\": 1}",
       {},
       "from",
       "'from' is given twice"},
      {"not_json",
       "/api/curve",
       "{\"feed\": 'methane'}",
       {},
       "",
       "the request is not JSON: at byte 10: not a JSON value"},
      {"not_an_object", "/api/curve", "[1, 2]", {}, "", "the request must be a JSON object (got a list)"},
  };
}

TEST_F(Server, RefusesWhatMeldonBatchRefusesWithItsMessage) {
  for (const RefusalCase& c : refusalCases()) {
    SCOPED_TRACE(c.name);
    std::string message = c.message;
    if (!c.args.empty()) {
      std::vector<std::string> args = c.args;
      for (const auto& [name, text] : c.files) {
        write(name, text);
        for (std::string& a : args) a = a == name ? at(name) : a;
      }
      const auto cli = run(args);
      ASSERT_EQ(cli.status, 2) << cli.err;
      const std::string prefix = "meldon-batch " + c.args.front() + ": ";
      ASSERT_EQ(cli.err.rfind(prefix, 0), 0u) << cli.err;
      message = cli.err.substr(prefix.size(), cli.err.find('\n') - prefix.size());
      // A file is named by its path on the command line, by its name here.
      for (const auto& [name, text] : c.files) {
        for (std::size_t p = message.find(at(name)); p != std::string::npos; p = message.find(at(name)))
          message.replace(p, at(name).size(), name);
      }
    }
    const HttpReply r = ask(post(c.path, c.body));
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.contentType, "application/json; charset=utf-8");
    EXPECT_EQ(member(r.body, "error"), message);
    EXPECT_EQ(member(r.body, "member"), c.member.empty() ? "<none>" : c.member);
    // No markup of a user's in an answer, even one read as text.
    EXPECT_EQ(r.body.find('<'), std::string::npos) << r.body;
  }
}

// ---------------------------------------------------------------- the server

TEST_F(Server, AnswersOnlyToItsOwnAddress) {
  struct Case {
    const char* name;
    std::string host, origin;
    int status;
  };
  const Case cases[] = {
      {"its_address", "127.0.0.1:8080", "", 200},
      {"localhost", "localhost:8080", "", 200},
      {"localhost_in_capitals", "LocalHost:8080", "", 200},
      {"ipv6_loopback", "[::1]:8080", "", 200},
      {"a_rebound_name", "attacker.example:8080", "", 421},
      {"another_port", "127.0.0.1:8081", "", 421},
      {"no_port", "127.0.0.1", "", 421},
      {"no_host", "", "", 421},
      {"its_own_page", "127.0.0.1:8080", "http://127.0.0.1:8080", 200},
      {"another_site", "127.0.0.1:8080", "http://attacker.example", 403},
      {"another_site_posing", "127.0.0.1:8080", "http://127.0.0.1:8080.attacker.example", 403},
      {"a_secure_origin", "127.0.0.1:8080", "https://127.0.0.1:8080", 403},
      {"a_sandboxed_page", "127.0.0.1:8080", "null", 403},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (HttpRequest r :
         {get("/"), post("/api/margin", "{\"feed\": \"C1=1\", \"temperature\": 4, \"pressure\": 70}")}) {
      r.headers.erase("host");
      if (!c.host.empty()) r.headers.emplace("host", c.host);
      if (!c.origin.empty()) r.headers.emplace("origin", c.origin);
      const HttpReply reply = ask(r);
      EXPECT_EQ(reply.status, c.status) << r.path << " " << reply.body;
    }
  }
}

TEST(AllowedHosts, TheAddressItsLoopbackNamesAndThoseAllowed) {
  Config loop;
  EXPECT_EQ(allowedHosts(loop), (std::vector<std::string>{"127.0.0.1:8080", "localhost:8080", "[::1]:8080"}));
  Config any;
  any.host = "0.0.0.0";
  any.port = 80;
  any.extraHosts = {"hydrates.lan"};
  EXPECT_EQ(allowedHosts(any),
            (std::vector<std::string>{"0.0.0.0:80", "0.0.0.0", "hydrates.lan:80", "hydrates.lan"}));
  Config six;
  six.host = "::1";
  six.port = 9000;
  EXPECT_EQ(allowedHosts(six), (std::vector<std::string>{"[::1]:9000", "localhost:9000", "127.0.0.1:9000"}));
}

TEST_F(Server, LimitsAndMethods) {
  struct Case {
    const char* name;
    HttpRequest req;
    int status;
  };
  HttpRequest big = post("/api/curve", "{\"feed\": \"" + std::string(kMaxBodyBytes, ' ') + "\"}");
  HttpRequest plain = post("/api/curve", "{}");
  plain.headers.find("content-type")->second = "text/plain";
  HttpRequest withCharset = post("/api/margin", "{\"feed\": \"C1=1\", \"temperature\": 4, \"pressure\": 70}");
  withCharset.headers.find("content-type")->second = "Application/JSON; charset=utf-8";
  HttpRequest put = post("/api/curve", "{}");
  put.method = "PUT";
  const Case cases[] = {
      {"a_body_beyond_a_mebibyte", big, 413},
      {"not_json", plain, 415},
      {"json_with_a_charset", withCharset, 200},
      {"get_of_a_study", get("/api/curve"), 405},
      {"put_of_a_study", put, 405},
      {"no_such_study", post("/api/phase", "{}"), 404},
      {"no_such_format", post("/api/curve", "{}", "xml"), 400},
      {"no_chart_of_doses", post("/api/inhibitor", "{}", "svg"), 400},
      {"the_page", get("/"), 200},
      {"the_script", get("/app.js"), 200},
      {"the_index_of_the_api", get("/api"), 200},
      {"no_such_page", get("/favicon.ico"), 404},
      {"no_file_beyond_the_assets", get("/../../etc/passwd"), 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpReply r = ask(c.req);
    EXPECT_EQ(r.status, c.status) << r.body.substr(0, 300);
    EXPECT_EQ(headerOf(r, "X-Content-Type-Options"), "nosniff");
    EXPECT_NE(headerOf(r, "Content-Security-Policy").find("default-src 'self'"), std::string::npos);
  }
  EXPECT_EQ(headerOf(ask(get("/api/curve")), "Allow"), "POST");
}

TEST_F(Server, ThePageIsCompiledInAndEscapesWhatItEchoes) {
  const HttpReply page = ask(get("/"));
  EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
  EXPECT_NE(page.body.find("<script src=\"/app.js\" defer></script>"), std::string::npos);
  const HttpReply script = ask(get("/app.js"));
  EXPECT_EQ(script.contentType, "text/javascript; charset=utf-8");
  // The page sets text, never markup, from what it is given.
  EXPECT_EQ(script.body.find("innerHTML"), std::string::npos);
  const HttpReply missing = ask(get("/<script>alert(1)</script>"));
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body.find("<script>"), std::string::npos);
  EXPECT_NE(missing.body.find("/&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
}

TEST_F(Server, AProfilesOwnNamesAreEscapedInTheChart) {
  const std::string profile = "<b>km</b>,T_C,P_bar\n0,30,90\n10,4,72\n";
  const HttpReply r = ask(
      post("/api/profile", "{\"feed\": \"" + kGas + "\", \"profile\": " + jsonText(profile) + "}", "svg"));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body.find("<b>"), std::string::npos);
  EXPECT_NE(r.body.find("&lt;b&gt;km&lt;/b&gt; 0"), std::string::npos);
}

// Holds n jobs on the workers until released.
struct Blockers {
  std::promise<void> release;
  std::shared_future<void> go = release.get_future().share();
  std::vector<std::future<void>> done;
  bool hold(Workers& w) {
    auto p = std::make_shared<std::promise<void>>();
    done.push_back(p->get_future());
    return w.submit([p, go = go] {
      go.wait();
      p->set_value();
    });
  }
  void finish() {
    release.set_value();
    for (auto& d : done) d.wait();
  }
};

TEST(Workers, TakeTheirThreadsAndQueueAndNoMore) {
  Workers w(2, 1);
  Blockers b;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(b.hold(w)) << i;
  EXPECT_FALSE(w.submit([] {}));
  b.finish();
  // Free again: a job runs.
  std::promise<int> p;
  EXPECT_TRUE(w.submit([&p] { p.set_value(7); }));
  EXPECT_EQ(p.get_future().get(), 7);
}

TEST_F(Server, BusyWorkersAnswer503WithRetryAfter) {
  const HttpRequest req = post("/api/margin", "{\"feed\": \"C1=1\", \"temperature\": 4, \"pressure\": 70}");
  Blockers b;
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(b.hold(workers));
  const HttpReply busy = ask(req);
  EXPECT_EQ(busy.status, 503);
  EXPECT_EQ(headerOf(busy, "Retry-After"), std::to_string(kRetryAfterSeconds));
  EXPECT_NE(member(busy.body, "error").find("busy"), std::string::npos);
  b.finish();
  EXPECT_EQ(ask(req).status, 200);
}

TEST_F(Server, AStudyPastTheTimeLimitIsStoppedAndTheServerGoesOn) {
  cfg.timeLimit = std::chrono::milliseconds(1);
  // 10000 temperatures take far longer than a millisecond.
  const HttpRequest big =
      post("/api/curve", "{\"feed\": \"" + kGas + "\", \"from\": -50, \"to\": 49.99, \"step\": 0.01}");
  const HttpReply late = ask(big);
  EXPECT_EQ(late.status, 503);
  EXPECT_EQ(member(late.body, "error"),
            "the study took longer than the server's limit of 0.001 s and was stopped; ask for fewer points");
  cfg.timeLimit = std::chrono::seconds(600);
  const HttpReply r =
      ask(post("/api/curve", "{\"feed\": \"" + kGas + "\", \"from\": 0, \"to\": 2, \"step\": 1}"));
  EXPECT_EQ(r.status, 200);
}

// ---------------------------------------------------------------- the JSON reader

TEST(JsonReader, ValuesAndTheTextOfNumbers) {
  JsonValue v;
  std::string why;
  ASSERT_TRUE(readJson(
      " {\"a\": [0.50, -1e-3, 10], \"b\": \"x\\u00e9\\ud83d\\ude00\\n\", \"c\": true, \"d\": null} ", v, why))
      << why;
  ASSERT_EQ(v.items.size(), 4u);
  EXPECT_EQ(v.items[1].name, "b");
  const JsonValue& a = v.items[0];
  ASSERT_EQ(a.items.size(), 3u);
  EXPECT_EQ(a.items[0].text, "0.50");
  EXPECT_EQ(a.items[1].text, "-1e-3");
  EXPECT_EQ(v.items[1].text, "x\xc3\xa9\xf0\x9f\x98\x80\n");
  EXPECT_TRUE(v.items[2].flag);
  EXPECT_EQ(v.items[3].kind, JsonValue::Kind::null);
}

TEST(JsonReader, RefusesWhatIsNoJson) {
  struct Case {
    const char* name;
    std::string text, why;
  };
  const Case cases[] = {
      {"empty", "", "at byte 1: the document ends where a value should stand"},
      {"trailing_text", "{} x", "at byte 4: more after the end of the document"},
      {"single_quotes", "{'a': 1}", "at byte 2: a member's name should stand here, in quotes"},
      {"trailing_comma", "[1,]", "at byte 4: not a JSON value"},
      {"leading_zero", "[01]", "at byte 3: ',' or ']' should follow an item"},
      {"bare_point", "[1.]", "at byte 4: a digit should follow the decimal point"},
      {"plus_sign", "[+1]", "at byte 2: not a JSON value"},
      {"unclosed_string", "[\"abc", "at byte 6: a string is not closed"},
      {"control_character", "[\"a\tb\"]", "at byte 4: a control character stands in a string"},
      {"lone_low_surrogate", "[\"\\udc00\"]", "at byte 9: a lone low surrogate in a string"},
      {"high_surrogate_alone", "[\"\\ud800x\"]", "at byte 9: a high surrogate without its low one"},
      {"bad_escape", "[\"\\x\"]", "at byte 4: an unknown escape in a string"},
      {"latin1_byte", "[\"\xe9\"]", "at byte 3: the text is not UTF-8"},
      {"overlong_utf8", "[\"\xc0\xaf\"]", "at byte 3: the text is not UTF-8"},
      {"encoded_surrogate", "[\"\xed\xa0\x80\"]", "at byte 3: the text is not UTF-8"},
      {"too_deep", std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']'),
       "at byte 17: nested too deeply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JsonValue v;
    std::string why;
    EXPECT_FALSE(readJson(c.text, v, why));
    EXPECT_EQ(why, c.why);
  }
  JsonValue v;
  std::string why;
  EXPECT_TRUE(readJson(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'), v, why)) << why;
}

TEST(Studies, MembersAreTheOptionsOfTheirSubcommand) {
  EXPECT_EQ(optionOf("feed_file"), "--feed-file");
  EXPECT_EQ(memberOf("--temperature-unit"), "temperature_unit");
  EXPECT_EQ(memberOf("--nothing"), "");
  // Every member is an option of meldon-batch's subcommand: its help names it.
  for (const Study s : kStudies) {
    SCOPED_TRACE(std::string(studyName(s)));
    const auto help = run({std::string(studyName(s)), "--help"});
    ASSERT_EQ(help.status, 0);
    for (const Member& m : studyMembers(s)) {
      EXPECT_NE(help.out.find(optionOf(m.name) + " "), std::string::npos) << m.name;
    }
  }
}

}  // namespace
}  // namespace meldon::web
