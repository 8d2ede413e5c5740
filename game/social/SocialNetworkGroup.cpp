#include "game/social/SocialNetworkGroup.h"

#include "engine/base/EnumNames.h"
#include "game/core/text/StringFormat.h"

std::string SocialNetworkGroupInfo::ToString() const {
    return core::Format("SocialNetworkGroupInfo: {{platform:{0}; id:{1}; name:{2}; url:{3}}}",
                        engine::EnumName(platform_), id_, name_, url_);
}
