#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/SpriteCollection.h"
#include "game/core/tasks/TasksScheduler.h"
#include "game/data/SocialPlatform.h"

namespace SocialNetworks::Avatars {

// A picture in the shared atlas, as a widget shows it.
class IAvatarRecord {
public:
    virtual ~IAvatarRecord() = default;
    virtual const engine::ui::SpriteCollection* Collection() const = 0;
    virtual int Index() const = 0;
    virtual const std::string& Uid() const = 0;
    virtual SocialPlatform Platform() const = 0;
};

class AvatarRecord final : public IAvatarRecord {
public:
    AvatarRecord(const engine::ui::SpriteCollection* collection, int index, std::string uid,
                 SocialPlatform platform)
        : collection_(collection), index_(index), uid_(std::move(uid)), platform_(platform) {}

    const engine::ui::SpriteCollection* Collection() const override { return collection_; }
    int Index() const override { return index_; }
    const std::string& Uid() const override { return uid_; }
    SocialPlatform Platform() const override { return platform_; }

private:
    const engine::ui::SpriteCollection* collection_;
    int index_;
    std::string uid_;
    SocialPlatform platform_;
};

// Told once a picture is in the atlas (true) or cannot be had (false; the record may then be null).
using AvatarCallback = std::function<void(bool, std::shared_ptr<IAvatarRecord>)>;

// One slot of the atlas. A slot is in use while some holder keeps the record it last handed out; the
// slot's own link does not keep the record alive.
class RegistryRecord {
public:
    int index = 0;
    std::string name;
    int x = 0;
    int y = 0;
    bool loaded = false;
    std::optional<std::string> uid;
    SocialPlatform platform = SocialPlatform::Undefined;
    std::weak_ptr<AvatarRecord> extRec;
    std::deque<AvatarCallback> subscribers;

    // The living record of the slot, or a new one from its current values.
    std::shared_ptr<AvatarRecord> GetAvatarRecord(const engine::ui::SpriteCollection* collection);
    bool IsUsed() const { return !extRec.expired(); }

private:
    std::shared_ptr<AvatarRecord> CreateRecord(const engine::ui::SpriteCollection* collection) const;
};

// The request path of a network's picture addresses; empty for a network that has none.
std::string_view AvatarPath(SocialPlatform platform);

// Fetches one slot's picture: its address from the game server, then the picture itself.
class DownloadTask : public Scheduler::Task {
public:
    // Answers beyond these are refused: an address is one line, a picture a small image.
    static constexpr std::size_t kMaxAddressBytes = 4096;
    static constexpr std::size_t kMaxPictureBytes = std::size_t{1} << 20;

    using Loaded = std::function<void(DownloadTask&, std::unique_ptr<engine::Texture2D>)>;

    // The record names the slot and its picture, and keeps the slot in use while the task exists.
    DownloadTask(std::shared_ptr<IAvatarRecord> record, Loaded loaded);

    engine::YieldInstruction Run() override;

    SocialPlatform Platform() const { return m_avatarRecord->Platform(); }
    const std::string& Uid() const { return m_avatarRecord->Uid(); }
    int Index() const { return m_avatarRecord->Index(); }
    const std::string& AvatarUrl() const { return m_avatarUrl; }
    std::size_t PictureBytes() const { return pictureBytes_; }

private:
    engine::Routine Work();

    std::string m_avatarUrl;
    Loaded OnAvatarLoaded;
    std::shared_ptr<IAvatarRecord> m_avatarRecord;
    std::size_t pictureBytes_ = 0;
};

// The atlas of every player picture the run shows: one square texture of fixed slots, kept for the run.
class Registry : public engine::Script {
public:
    static constexpr const char* kCollectionName = "AvatarsRegistry";

    int avatarSize = 50;
    int atlasSize = 512;

    // The registry; made, on an object of its own kept across scene loads, when there is none.
    static Registry* Instance();

    // Calls back, now or later, with (true, record) once the picture is in the atlas, or (false, record or
    // null) when it cannot be had.
    void GetAvatar(SocialPlatform platform, const std::optional<std::string>& uid, AvatarCallback callback);

    int AvatarSize() const { return avatarSize; }
    int AtlasSize() const { return atlasSize; }
    const engine::ui::SpriteCollection* Collection() const { return spriteCollection; }
    const engine::Texture2D* Atlas() const { return atlas.get(); }
    const std::vector<RegistryRecord>& Slots() const { return atlasIndex; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnAvatarLoaded(DownloadTask& task, std::unique_ptr<engine::Texture2D> texture);
    void Tell(RegistryRecord& rec, bool success);
    RegistryRecord* FreeSlot();

    std::unique_ptr<engine::Texture2D> atlas;
    const engine::ui::SpriteCollection* spriteCollection = nullptr;
    std::vector<RegistryRecord> atlasIndex;
    Scheduler::TasksScheduler* m_scheduler = nullptr;
};

// A picture shrunk or stretched to size x size; null when it cannot be.
std::unique_ptr<engine::Texture2D> ScaleTexture(const engine::Texture2D& picture, int size);

}  // namespace SocialNetworks::Avatars
