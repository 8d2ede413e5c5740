// picture_check FOLDER RULE...: checks the pictures a run left in FOLDER against the rules
// ("Page: MainMenu=MainMenu/btnArmory,MainMenu/btnToBattle"); prints each fault, exits 1 on any, 2 on bad
// use.
#include <iostream>
#include <vector>

#include "apps/deepreign/PictureCheck.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: picture_check FOLDER 'CAPTION=PATTERN[,PATTERN...]'...\n";
        return 2;
    }
    std::vector<deepreign::pictures::PageRule> rules;
    for (int i = 2; i < argc; ++i) {
        deepreign::pictures::PageRule rule;
        if (!deepreign::pictures::ParseRule(argv[i], rule)) {
            std::cerr << "picture_check: not a rule: '" << argv[i] << "'\n";
            return 2;
        }
        rules.push_back(std::move(rule));
    }
    const std::vector<std::string> faults = deepreign::pictures::CheckFolder(argv[1], rules);
    for (const std::string& fault : faults)
        std::cout << fault << "\n";
    if (!faults.empty())
        return 1;
    std::cout << "The pictures of " << rules.size()
              << " pages show their buttons with their texts inside the "
              << "screen, and no labels over each other.\n";
    return 0;
}
