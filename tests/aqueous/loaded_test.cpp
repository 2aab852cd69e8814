// The constants the tests fill in by hand are those the loaders copy into
// the program state, so every result checked here is the program's own.
#include <gtest/gtest.h>

#include "aqueous/brine.h"
#include "data/loaders.h"
#include "reference.h"

namespace meldon {
namespace {

TEST(LoadedConstants, SaltLoaderAgreesWithTestTable) {
  for (int id = 1; id <= 8; ++id) {
    SCOPED_TRACE(testing::Message() << "salt id " << id);
    State byHand, loaded;
    aqtest::fillBrine(byHand, {{id}, {1.0}, 10.0});
    loaded.inh = byHand.inh;
    saltld(loaded);
    EXPECT_FLOAT_EQ(loaded.salt.smw(1), byHand.salt.smw(1));
    EXPECT_FLOAT_EQ(loaded.salt.szz(1), byHand.salt.szz(1));
    EXPECT_FLOAT_EQ(loaded.salt.snu(1), byHand.salt.snu(1));
    EXPECT_FLOAT_EQ(loaded.salt.sbeta0(1), byHand.salt.sbeta0(1));
    EXPECT_FLOAT_EQ(loaded.salt.sbeta1(1), byHand.salt.sbeta1(1));
    EXPECT_FLOAT_EQ(loaded.salt.scphi(1), byHand.salt.scphi(1));
    EXPECT_FLOAT_EQ(loaded.salt.stf0(1), byHand.salt.stf0(1));
    EXPECT_FLOAT_EQ(loaded.salt.stf1(1), byHand.salt.stf1(1));
    EXPECT_FLOAT_EQ(loaded.salt.stf2(1), byHand.salt.stf2(1));
    EXPECT_FLOAT_EQ(loaded.salt.stf3(1), byHand.salt.stf3(1));
    // And the brine built from the loaded constants freezes where the
    // double-precision reference says.
    EXPECT_LT(aqtest::relErr(tfsalt(loaded), aqtest::refBrine({{id}, {1.0}, 10.0}).tf), aqtest::kRelTol);
  }
}

TEST(LoadedConstants, SolubilityLoaderAgreesWithTestTable) {
  std::vector<int> codes;
  for (int c = 1; c <= 16; ++c) codes.push_back(c);
  State byHand, loaded;
  aqtest::fillFeed(byHand, codes);
  loaded.feed = byHand.feed;
  henrld(loaded);
  for (int i = 1; i <= 16; ++i) {
    SCOPED_TRACE(testing::Message() << "code " << i);
    EXPECT_FLOAT_EQ(loaded.sol.hwa(i), byHand.sol.hwa(i));
    EXPECT_FLOAT_EQ(loaded.sol.hwb(i), byHand.sol.hwb(i));
    EXPECT_FLOAT_EQ(loaded.sol.hwc(i), byHand.sol.hwc(i));
    EXPECT_FLOAT_EQ(loaded.sol.hwd(i), byHand.sol.hwd(i));
    EXPECT_FLOAT_EQ(loaded.sol.hpcor(i), byHand.sol.hpcor(i));
    EXPECT_FLOAT_EQ(loaded.sol.hma(i), byHand.sol.hma(i));
    EXPECT_FLOAT_EQ(loaded.sol.hmb(i), byHand.sol.hmb(i));
    EXPECT_FLOAT_EQ(loaded.sol.hmc(i), byHand.sol.hmc(i));
    EXPECT_FLOAT_EQ(loaded.sol.hmd(i), byHand.sol.hmd(i));
    EXPECT_FLOAT_EQ(loaded.sol.hme(i), byHand.sol.hme(i));
    EXPECT_FLOAT_EQ(loaded.sol.hmf(i), byHand.sol.hmf(i));
    EXPECT_FLOAT_EQ(loaded.sol.hmg(i), byHand.sol.hmg(i));
  }
}

}  // namespace
}  // namespace meldon
