#include <gtest/gtest.h>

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

}  // namespace

int main(int argc, char** argv) {
    const std::string_view title = ChooseTitleFromEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    LeaveOutOtherTitlesSuites(title);
    return engine::testing::RunAllTests();
}
