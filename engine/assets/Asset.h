#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"

namespace engine {

// Content loaded from resources or bundles. The engine's asset cache owns it.
class Asset : public Object {
public:
    using Object::Object;
    // Where it was loaded from, e.g. "resources:ProjectContextPrefabs/Dispatcher".
    const std::string& source() const { return source_; }
    void SetSource(std::string source) { source_ = std::move(source); }

    // Holders that show or use the asset keep it from being unloaded as unused.
    void Retain() { ++users_; }
    void Release() {
        if (users_ > 0)
            --users_;
    }
    bool InUse() const { return users_ > 0; }

private:
    std::string source_;
    int users_ = 0;
};

class TextAsset final : public Asset {
public:
    TextAsset(std::string name, std::string text) : Asset(std::move(name)), text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    std::vector<uint8_t> bytes() const { return {text_.begin(), text_.end()}; }

private:
    std::string text_;
};

// An object tree to instantiate: a document with one root object (see scene/Document.h). Copies are
// made from its prototype, the tree built once from the document, which never wakes and is in no scene.
class Template final : public Asset {
public:
    Template(std::string name, std::string document);
    ~Template() override;
    const std::string& document() const { return document_; }

    // Null until the first copy is made.
    const GameObject* prototype() const { return prototype_.get(); }
    void SetPrototype(std::unique_ptr<GameObject> prototype) const;

    // Checks a template document; null (and an error line naming `name`) when it is malformed.
    static std::unique_ptr<Template> Parse(const std::string& name, const std::string& text);

private:
    std::string document_;
    // Built on first use from the document, which does not change.
    mutable std::unique_ptr<GameObject> prototype_;
};

}  // namespace engine
