/*
 * Reads a title's shipped JSON for tests in two ways: as the vehicle records and ids of its server
 * catalogue, and as bundle templates instantiated into a test scene. Paths all start at the
 * content root. A fixture names its bundle folder in the constructor, SetUp builds the inactive
 * parent, and Copy may then be called.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"

namespace templates_testing {

inline std::filesystem::path Content() {
    return std::filesystem::path(engine::Content::Root());
}

inline std::string Read(const std::filesystem::path& path) {
    // A file that can't be opened yields an empty string, not an error; the JSON parse in
    // Catalogue then throws on it.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The vehicle records of a title's catalogue, as its options patch lists them.
inline nlohmann::json Catalogue(const std::string& title) {
    return nlohmann::json::parse(Read(Content() / "server" / "titles" / (title + ".json")))["TanksData"]["tanks"];
}

inline std::set<int> CatalogueIds(const std::string& title) {
    // A set folds duplicate ids into one, so comparing its size with the catalogue's reveals
    // repeats.
    std::set<int> ids;
    for (const auto& vehicle : Catalogue(title))
        ids.insert(vehicle["id"].get<int>());
    return ids;
}

// A title's templates, copied under an inactive parent so that nothing of them wakes.
class TitleTemplates : public ::testing::Test {
protected:
    explicit TitleTemplates(std::string folder) : folder_(std::move(folder)) {}

    // Declared first so that it is destroyed last, after the template held in source.
    engine::testing::TestEngine t;
    engine::GameObject* shelf = nullptr;
    std::unique_ptr<engine::Template> source;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        shelf = engine::GameObject::Create("Shelf");
        shelf->SetActive(false);
    }
    engine::GameObject* Copy(const std::string& bundle, const std::string& name) {
        const std::filesystem::path path = Content() / "bundles" / "Android" / folder_ / bundle / (name + ".json");
        // Replaces, and so frees, the template of the previous Copy. A failed parse is recorded
        // without stopping the test and returns null, so callers check the result before using it.
        source = engine::Template::Parse(name, Read(path));
        EXPECT_NE(source, nullptr) << path;
        return source ? engine::Instantiate(source.get(), shelf->transform()) : nullptr;
    }

private:
    std::string folder_;
};

}  // namespace templates_testing
