#include "game/net/WebTools.h"

engine::Routine WebTools::Jsonp(std::string, std::map<std::string, std::string>,
                                std::function<void(const std::string&)>, std::string) {
    co_yield nullptr;
}
