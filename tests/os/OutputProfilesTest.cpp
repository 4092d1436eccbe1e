// The bookkeeping of the outputs' colour profiles, whatever desktop publishes them: which
// output holds a point, unchanged bytes keep their profile, equal bytes share one, and a
// profile that cannot be used is reported once.
#include "os/OutputProfiles.h"

#include "color/ColorProfile.h"
#include "support/TestProfiles.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace OS;
using TestSupport::TBytes;

namespace {

// Two outputs side by side, 100 pixels wide each.
std::vector<TOutputPlace> TwoOutputs()
{
    return {{{0, 0, 100, 80}, "_ICC_PROFILE"}, {{100, 0, 200, 80}, "_ICC_PROFILE_1"}};
}

class OutputProfilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        P3 = TestSupport::DisplayP3Profile();
        ASSERT_FALSE(P3.empty());
        Profiles.SetOutputs(TwoOutputs());
    }

    std::ostringstream Report;
    TOutputProfiles Profiles{Report};
    TBytes P3;
};

TEST_F(OutputProfilesTest, EachPointTakesTheProfileOfTheOutputThatHoldsIt)
{
    Profiles.SetBytes(1, P3);
    EXPECT_EQ(Profiles.ProfileAt(99, 10), nullptr) << "the first output publishes none";
    ASSERT_NE(Profiles.ProfileAt(100, 10), nullptr);
    EXPECT_EQ(Profiles.ProfileAt(199, 79), Profiles.ProfileAt(100, 0));
    EXPECT_EQ(Profiles.ProfileAt(200, 10), nullptr) << "beyond every output";
    EXPECT_EQ(Profiles.ProfileAt(150, 80), nullptr);
    EXPECT_EQ(Profiles.ProfileAt(-1, 10), nullptr);
    EXPECT_TRUE(Report.str().empty()) << Report.str();
}

TEST_F(OutputProfilesTest, EqualBytesShareOneProfileAndUnchangedBytesKeepIt)
{
    Profiles.SetBytes(0, P3);
    const TColorProfile *First = Profiles.ProfileAt(0, 0);
    ASSERT_NE(First, nullptr);
    Profiles.SetBytes(1, P3);
    EXPECT_EQ(Profiles.ProfileAt(150, 0), First);
    Profiles.SetBytes(0, P3);
    EXPECT_EQ(Profiles.ProfileAt(0, 0), First);
    // A monitor moved: the outputs keep what they published.
    Profiles.SetOutputs({{{0, 0, 50, 80}, "_ICC_PROFILE"}, {{50, 0, 150, 80}, "_ICC_PROFILE_1"}});
    EXPECT_EQ(Profiles.ProfileAt(120, 0), First);
    Profiles.SetBytes(0, {});
    EXPECT_EQ(Profiles.ProfileAt(0, 0), nullptr) << "a removed profile leaves the display's values";
    EXPECT_EQ(Profiles.ProfileAt(120, 0), First);
}

TEST_F(OutputProfilesTest, AProfileThatCannotBeUsedIsReportedOnceUntilItChanges)
{
    const TBytes Gray = TestSupport::GrayProfile();
    ASSERT_FALSE(Gray.empty());
    Profiles.SetBytes(1, Gray);
    Profiles.SetBytes(1, Gray);
    EXPECT_EQ(Profiles.ProfileAt(150, 0), nullptr);
    const std::string Once = Report.str();
    EXPECT_EQ(Once.rfind("hueloft: the colour profile in _ICC_PROFILE_1 is ignored: ", 0), 0u) << Once;
    EXPECT_EQ(Once.find('\n'), Once.size() - 1) << Once;

    Profiles.SetTooLarge(0);
    Profiles.SetTooLarge(0);
    EXPECT_EQ(
        Report.str(),
        Once + "hueloft: the colour profile in _ICC_PROFILE is ignored: the profile is larger than 4 MB\n");
    EXPECT_EQ(Profiles.ProfileAt(0, 0), nullptr);
    // A good profile after a too large one is used, and a too large one later is news.
    Profiles.SetBytes(0, P3);
    EXPECT_NE(Profiles.ProfileAt(0, 0), nullptr);
    Profiles.SetTooLarge(0);
    EXPECT_EQ(Profiles.ProfileAt(0, 0), nullptr);
    const std::string TooLarge =
        "hueloft: the colour profile in _ICC_PROFILE is ignored: the profile is larger than 4 MB\n";
    EXPECT_EQ(Report.str(), Once + TooLarge + TooLarge);
}

TEST_F(OutputProfilesTest, AnOutputBeyondTheCountIsIgnored)
{
    Profiles.SetBytes(2, P3);
    Profiles.SetTooLarge(5);
    EXPECT_EQ(Profiles.Count(), 2u);
    EXPECT_TRUE(Report.str().empty()) << Report.str();
}

} // namespace
