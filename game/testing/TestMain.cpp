#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/EnumNames.h"
#include "engine/testing/RunTests.h"
#include "game/data/GameData.h"
#include "game/data/Titles.h"

// The main of the game's test programs. A process has one title, so a test of another title's behaviour runs
// in a program started under that title: DEEPREIGN_TITLE names it (DeepReign when unset), and it is chosen
// before anything, gtest's registration included, can read the title. A suite whose name ends in
// "Under<Title>" pins that title's behaviour; a whole run (no filter) leaves out the other titles' suites.
namespace {

std::string_view ChooseTitleFromEnvironment() {
    const char* name = std::getenv("DEEPREIGN_TITLE");
    if (!name || !*name)
        return "DeepReign";
    if (!engine::EnumParse<Interface>(name)) {
        std::fprintf(stderr, "DEEPREIGN_TITLE: '%s' is not a title\n", name);
        std::exit(2);
    }
    GameData::SetCurrentGame(*engine::EnumParse<Game>(name));
    return name;
}

// Named filters pass as they stand: a listing or a run of one test under a title asks for that title's
// suites.
void LeaveOutOtherTitlesSuites(std::string_view title) {
    if (GTEST_FLAG_GET(filter) != "*")
        return;
    std::string filter = "*-";
    for (const engine::EnumEntry<Interface>& entry : EnumNameTable(Interface{})) {
        if (entry.name == title)
            continue;
        if (filter.back() != '-')
            filter += ':';
        filter += "*Under" + std::string(entry.name) + ".*";
    }
    GTEST_FLAG_SET(filter, filter);
}

// A gtest filter: patterns parted by ':', the negative ones after a '-', '*' and '?' as wildcards; no
// positive pattern takes every test.
bool MatchesPattern(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool MatchesAny(std::string_view patterns, std::string_view name) {
    while (!patterns.empty()) {
        const std::size_t colon = patterns.find(':');
        if (MatchesPattern(patterns.substr(0, colon), name))
            return true;
        patterns = colon == std::string_view::npos ? std::string_view() : patterns.substr(colon + 1);
    }
    return false;
}

bool FilterTakes(std::string_view filter, std::string_view name) {
    const std::size_t dash = filter.find('-');
    const std::string_view positive = filter.substr(0, dash);
    const std::string_view negative =
        dash == std::string_view::npos ? std::string_view() : filter.substr(dash + 1);
    return (positive.empty() || MatchesAny(positive, name)) && !MatchesAny(negative, name);
}

std::string_view PinnedTitle(std::string_view suite) {
    for (const engine::EnumEntry<Interface>& entry : EnumNameTable(Interface{}))
        if (suite.ends_with("Under" + std::string(entry.name)))
            return entry.name;
    return {};
}

// Run in a process of another title, a suite pinned to one would test that other title under its name, and
// fail or pass for no reason of its own: a filter naming one is refused with the title to run it under. The
// listing picks them as well (CTest's is made without a title) and runs nothing.
bool RefuseOtherTitlesSuites(std::string_view title) {
    if (GTEST_FLAG_GET(list_tests))
        return false;
    const std::string filter = GTEST_FLAG_GET(filter);
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    bool refused = false;
    for (int i = 0; i < tests.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *tests.GetTestSuite(i);
        const std::string_view pinned = PinnedTitle(suite.name());
        if (pinned.empty() || pinned == title)
            continue;
        for (int j = 0; j < suite.total_test_count(); ++j) {
            if (!FilterTakes(filter, std::string(suite.name()) + '.' + suite.GetTestInfo(j)->name()))
                continue;
            std::fprintf(stderr,
                         "%s runs under %.*s: set DEEPREIGN_TITLE=%.*s, or leave it out of the filter\n",
                         suite.name(), static_cast<int>(pinned.size()), pinned.data(),
                         static_cast<int>(pinned.size()), pinned.data());
            refused = true;
            break;
        }
    }
    return refused;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view title = ChooseTitleFromEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    LeaveOutOtherTitlesSuites(title);
    if (RefuseOtherTitlesSuites(title))
        return 2;
    return engine::testing::RunAllTests();
}
