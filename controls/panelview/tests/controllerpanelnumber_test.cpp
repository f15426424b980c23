/*
 * Checks how a link connector keyword and an address give a panel number, including addresses
 * whose result leaves the 32-bit range, and which keywords count as known.
 */
#include "panelview/controllerpanelnumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace tav::panelview {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// An empty expected value stands for an address that has no result because the arithmetic would
// overflow.
struct Case {
    const char* keyword;
    std::int32_t address;
    std::optional<std::int32_t> expected;
};

TEST(ControllerPanelNumber, FollowsTheKeywordTable) {
    const Case cases[] = {
        {"panelmonitor", 1, 0},
        {"PANELMONITOR", 16, 15},
        {"PANELMONITOR", 0, -1},
        {"CVLINK", 1, 8},
        {"CVLINK", 8, 15},
        {"cvlink", 3, 10},
        {"INTERN", 5, 15},
        {"INTERN", 0, 15},
        {"INTERN", -7, 15},
        {"BSLINK", 2, 0},
        {"BSLINK", -3, 0},
        {"HLXLINK", 3, 3},
        {"DVI", 5, 4},
        {"", 5, 4},
        {"PANELMONITOR", kMin, std::nullopt},
        {"CVLINK", kMin, std::nullopt},
        {"CVLINK", kMax, std::nullopt},
        {"CVLINK", kMax - 7, kMax},
        {"HLXLINK", kMin, kMin},
        {"", kMin, std::nullopt},
    };
    // CVLINK 3 gives 3 - 1 + 8 = 10. The smallest address has no CVLINK result although adding 7
    // would fit, which matches subtracting 1 first.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + std::to_string(c.address));
        EXPECT_EQ(ControllerPanelNumber(QString::fromLatin1(c.keyword), c.address), c.expected);
    }
}

// The whole text must match: a trailing space or a mere beginning is unknown.
TEST(ControllerPanelNumber, KnowsFiveKeywordsInAnyCase) {
    for (const char* keyword : {"PANELMONITOR", "cvlink", "Intern", "BSLINK", "hlxlink"}) {
        EXPECT_TRUE(IsKnownLinkConnector(QString::fromLatin1(keyword))) << keyword;
    }
    for (const char* keyword : {"", "DVI", "CVLINK ", "PANEL"}) {
        EXPECT_FALSE(IsKnownLinkConnector(QString::fromLatin1(keyword))) << keyword;
    }
}

} // namespace
} // namespace tav::panelview
