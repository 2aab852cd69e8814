// The feed of a batch run: parsed from a "name=fraction,..." list or from a
// fixed-column feed file, checked, normalised and put in the order the
// hydrate solver needs (formers first, isopentane last among them).
#pragma once

#include <string>
#include <string_view>

#include "data/state.h"

namespace meldon::batch {

struct FeedInput {
  int ncomp = 0;            // components with a non-zero fraction
  CompIVec icode;           // substance codes, 1..16
  CompVec zfeed;            // water-free mole fractions
  float sum = 0.0f;         // sum of the fractions as given
  bool normalised = false;  // divided by sum (it differed from 1 by 0.001 or more)
};

// Substance code (1..16) of a component name or code as typed: a name of the
// component table in any letter case, with blanks, hyphens and underscores
// ignored ("Carbon Dioxide", "carbon-dioxide", "CO2"), or the code itself.
// 0 when nothing matches.
int componentCode(std::string_view name);

// Name of substance code c as the component table spells it.
std::string_view componentName(int code);

// Parses "methane=0.9,ethane=0.07,..." into feed (without ordering or
// normalising). Returns an empty string or the reason the text is refused.
std::string parseFeedList(std::string_view text, FeedInput& feed);

// Reads a 16-line fixed-column feed file: code in columns 1-2, name in
// 5-32, mole fraction in 40-48 (last 7 digits decimals when no point).
// Components with a non-zero fraction are taken, in file order.
// Returns an empty string or the reason the file is refused.
std::string readFeedFile(const std::string& path, FeedInput& feed);

// Sum check: fractions that sum to 1 within 0.001 are kept as given (like the
// interactive entry), others are divided by their sum. Returns an empty
// string or the reason the feed is refused (a sum of 0).
std::string normaliseFeed(FeedInput& feed);

// Stable reorder: hydrate formers of structures I and II first, then
// isopentane (it enters only the large cage of structure H), then the
// non-formers, each group in the order given.
void orderFormersFirst(FeedInput& feed);

}  // namespace meldon::batch
