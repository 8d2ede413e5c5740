#include "game/services/DownloadNewerVersion.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(DownloadNewerVersion, "DownloadNewerVersion");

void DownloadNewerVersion::Show() {}
