// The result table of meldon-batch as one description: the text table
// (headings, fields, the marks of the notes last, no blanks at the end of a
// line) and the CSV document from the same columns and cells.
#include <gtest/gtest.h>

#include <string>

#include "batch/output.h"

namespace meldon::batch {
namespace {

// Positions in a column as wide as they are; a temperature with two
// decimals; a pressure in exponent form where too wide for its field; a
// dose the text table alone shows; a flag the documents alone have; a
// verdict; the notes.
Table sample() {
  Table t;
  Column pressure = numberColumn("P_bar", 12, 4);
  pressure.exponent = true;
  Column dose;
  dose.heading = "Dose";
  dose.width = 6;
  t.columns = {numberColumn("km", 0),
               numberColumn("T_C", 8),
               pressure,
               dose,
               documentColumn("at_step"),
               textColumn("verdict", "Verdict", 8),
               notesColumn()};
  t.rows.push_back({shownAs(numberCell(0.0f), "0"), numberCell(1.5f), numberCell(70.0f),
                    shownAs(emptyCell(), ">50"), flagCell(false), textCell("risk"),
                    notesCell(kNoteLangmuirCapped | kNoteSearchLimit)});
  t.rows.push_back({shownAs(numberCell(12.5f), "12.5"), numberCell(-3.256f), emptyCell(), textCell("0.5"),
                    flagCell(true), textCell("outside"), notesCell(0)});
  t.rows.push_back({shownAs(numberCell(100.0f), "100"), shownAs(emptyCell(), "<-133.15"), numberCell(3.4e38f),
                    emptyCell(), flagCell(false), textCell("none"), notesCell(0)});
  return t;
}

TEST(TextTable, FieldsMissingValuesAndNoteMarks) {
  // By hand: "km" right-aligned in 2 + its widest cell "12.5" = 6; T_C in 8
  // with 2 decimals (-3.256 rounds to -3.26); P_bar in 12 with 4 decimals,
  // 3.4e38 too wide for it and written as its shortest exponent form; a
  // missing value "-"; the verdict left-justified in 8 after two blanks,
  // padded only where the marks 4,6 (Langmuir capped, search limit) follow;
  // at_step not shown.
  const std::string expected =
      "    km     T_C       P_bar  Dose  Verdict   Notes\n"
      "     0    1.50     70.0000   >50  risk      4,6\n"
      "  12.5   -3.26           -   0.5  outside\n"
      "   100<-133.15     3.4e+38     -  none\n";
  EXPECT_EQ(textTable(sample()), expected);
}

TEST(TextTable, NoRowsIsTheHeadingsAlone) {
  Table t = sample();
  t.rows.clear();
  // "km" the widest text of its column: 2 + 2 blanks.
  EXPECT_EQ(textTable(t), "  km     T_C       P_bar  Dose  Verdict   Notes\n");
}

TEST(TextTable, TheDocumentsHaveTheNamedColumnsOfTheSameRows) {
  // The dose is the text table's alone, at_step the documents' alone; a
  // number as the shortest decimal that reads back, a missing value empty,
  // the notes as their codes.
  const Problem pb;
  RunInfo info;
  info.subcommand = "margin";
  info.pb = &pb;
  Table t = sample();
  t.rows.pop_back();
  EXPECT_EQ(columnNames(t.columns),
            (std::vector<std::string>{"km", "T_C", "P_bar", "at_step", "verdict", "notes"}));
  const std::string csv = csvDocument(info, t);
  const std::string rows =
      "km,T_C,P_bar,at_step,verdict,notes\n"
      "0,1.5,70,no,risk,langmuir_capped search_limit\n"
      "12.5,-3.256,,yes,outside,\n";
  ASSERT_GE(csv.size(), rows.size());
  EXPECT_EQ(csv.substr(csv.size() - rows.size()), rows);
}

}  // namespace
}  // namespace meldon::batch
