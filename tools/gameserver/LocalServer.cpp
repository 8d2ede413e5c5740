/*
 * Runs a game server inside the calling process. Start settles the data folder, makes a fresh key
 * and, where the caller gave none, a store key pair, then hands everything to a GameServer as its
 * options. The destructor ends the server first and then removes the folder if Start made it.
 */
#include "tools/gameserver/LocalServer.h"

#include <stdlib.h>

#include <cstdio>
#include <random>
#include <system_error>
#include <utility>

#include "tools/gameserver/BankShop.h"
#include "tools/gameserver/GameServer.h"

namespace gameserver {

std::string RandomKey() {
    std::random_device device;
    std::string key;
    for (int i = 0; i < 32; ++i) {
        char digits[3];
        // The mask keeps each draw to one byte, so two digits and the closing zero fit, and the
        // key is 64 characters long.
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(device() & 0xFF));
        key += digits;
    }
    return key;
}

LocalServer::LocalServer() = default;

LocalServer::~LocalServer() {
    // Left to the members' own destruction, the server would outlive its folder.
    server.reset();
    if (!ownDataDir.empty()) {
        std::error_code ignored;
        // The error_code form reports a failure instead of throwing, since an exception leaving a
        // destructor ends the program.
        std::filesystem::remove_all(ownDataDir, ignored);
    }
}

bool LocalServer::Start(LocalServerOptions local, std::string& error) {
    std::filesystem::path dataDir = std::move(local.dataDir);
    if (dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "deepreign-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a data folder for the game server";
            return false;
        }
        // Remembered at once, so that the folder is removed even when a later step fails.
        dataDir = ownDataDir = pattern;
    } else {
        // Players' data: readable by their owner alone, as a folder of the server's own is.
        std::error_code failure;
        // True only for a folder made by this call, so one that was already there keeps its
        // permissions.
        if (std::filesystem::create_directories(dataDir, failure))
            std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, failure);
        if (failure) {
            error =
                "cannot make the game server's data folder " + dataDir.string() + ": " + failure.message();
            return false;
        }
    }
    key = RandomKey();
    ServerOptions options;
    options.authKey = key;
    options.dataDir = dataDir;
    options.bundlesDir = std::move(local.bundlesDir);
    options.optionsFile = local.optionsFile.empty() ? dataDir / "options.json" : std::move(local.optionsFile);
    options.optionsPatch = std::move(local.optionsPatch);
    options.storePublicKey = std::move(local.storePublicKey);
    if (options.storePublicKey.empty() && !bank_shop::MakeStoreKeyPair(storeKey, options.storePublicKey)) {
        error = "cannot make a key for the store";
        return false;
    }
    options.socialServer = std::move(local.socialServer);
    options.clock = std::move(local.clock);
    options.log = std::move(local.log);
    options.vkUploadHost = std::move(local.vkUploadHost);
    options.okUploadHost = std::move(local.okUploadHost);
    options.verifySocialToken = std::move(local.verifySocialToken);
    // From here on Server() is not null, even when the start below fails.
    server = std::make_unique<GameServer>(std::move(options));
    return server->Start(error);
}

std::string LocalServer::Url() const {
    return server ? server->Url() : std::string();
}

}  // namespace gameserver
