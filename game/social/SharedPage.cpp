#include "game/social/SharedPage.h"

#include <algorithm>

namespace SharedPage {

bool IsSharedPageAddress(std::string_view url, std::string_view host) {
    constexpr std::string_view scheme = "https://";
    if (host.empty() || !url.starts_with(scheme))
        return false;
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }))
        return false;
    const std::string_view rest = url.substr(scheme.size());
    const std::size_t end = rest.find('/');
    // A page, not the bare host: the path names the picture.
    return end != std::string_view::npos && rest.substr(0, end) == host && end + 1 < rest.size();
}

}  // namespace SharedPage
