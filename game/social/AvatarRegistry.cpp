/*
 * Keeps players' pictures in one atlas texture cut into equal slots, and downloads each picture
 * once for all who ask for it. Registry::GetAvatar answers from a loaded slot, joins the queue of
 * a running download, or takes a free slot and schedules a DownloadTask. The task asks the game
 * server for the picture's address, fetches the picture and hands it to Registry::OnAvatarLoaded,
 * which scales it, copies it into the slot and tells the queue. Slots refer to their records
 * weakly, so the records held by widgets and tasks show which slots are in use.
 */
#include "game/social/AvatarRegistry.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/InstanceSlot.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/web/WWWForm.h"
#include "engine/web/WebRequest.h"
#include "game/core/tools/MiscTools.h"
#include "game/net/HttpManager.h"

ENGINE_REGISTER_COMPONENT(SocialNetworks::Avatars::Registry, "SocialNetworks.Avatars.Registry");

namespace SocialNetworks::Avatars {
namespace {

constexpr engine::InstanceSlot<Registry> m_instance{};

// A platform missing from this table gets an empty path from AvatarPath, and its download ends as
// a failure without any request.
constexpr std::pair<SocialPlatform, std::string_view> kAvatarPaths[] = {
    {SocialPlatform::Facebook, "/billing/fb/avatar/"},
    {SocialPlatform::Vkontakte, "/billing/vk/avatar/"},
    {SocialPlatform::Odnoklassniki, "/billing/ok/avatar/"},
    {SocialPlatform::Mail, "/billing/mailru/avatar/"},
};

std::string FailureText(const engine::web::WebRequest& request) {
    if (!request.error().empty())
        return request.error();
    return "HTTP " + std::to_string(request.responseCode());
}

// A request can succeed as a transfer and still carry an error page, so a status such as 404
// counts as a failure too.
bool Failed(const engine::web::WebRequest& request) {
    return request.result() != engine::web::WebRequest::Result::Success || request.responseCode() >= 400;
}

std::shared_ptr<engine::web::WebRequest> BoundedGet(const std::string& url, std::size_t maxBytes) {
    auto request = engine::web::WebRequest::Get(url);
    // Headers come on top of the body's own allowance.
    request->SetMaxResponseBytes(maxBytes + 16384);
    return request;
}

}  // namespace

std::string_view AvatarPath(SocialPlatform platform) {
    for (const auto& [network, path] : kAvatarPaths) {
        if (network == platform)
            return path;
    }
    return {};
}

// All holders of a slot share one record while any of them lives. A new one is made only after the
// last has let go.
std::shared_ptr<AvatarRecord> RegistryRecord::GetAvatarRecord(const engine::ui::SpriteCollection* collection) {
    if (std::shared_ptr<AvatarRecord> living = extRec.lock())
        return living;
    std::shared_ptr<AvatarRecord> record = CreateRecord(collection);
    extRec = record;
    return record;
}

std::shared_ptr<AvatarRecord> RegistryRecord::CreateRecord(const engine::ui::SpriteCollection* collection) const {
    return std::make_shared<AvatarRecord>(collection, index, uid.value_or(std::string()), platform);
}

DownloadTask::DownloadTask(std::shared_ptr<IAvatarRecord> record, Loaded loaded)
    : OnAvatarLoaded(std::move(loaded)), m_avatarRecord(std::move(record)) {}

engine::YieldInstruction DownloadTask::Run() {
    return std::make_unique<engine::Routine>(Work());
}

// Makes two requests in turn, first for the address and then for the picture. Each way out calls
// OnAvatarLoaded, with null on failure, because the callers queued in the slot are answered only
// from there.
engine::Routine DownloadTask::Work() {
    // The slot's values are taken from the record: the slot itself may be given to another picture
    // only once this task lets go of the record.
    const std::string_view path = AvatarPath(Platform());
    if (!path.empty()) {
        // The uid becomes part of the URL, so characters with a meaning there have to be escaped.
        const std::string address =
            Http::Manager::CurrentServer() + std::string(path) + engine::web::WWWForm::Escape(Uid());
        auto request = BoundedGet(address, kMaxAddressBytes);
        co_yield request->SendWebRequest();
        if (Failed(*request)) {
            engine::Debug::Log("Getting avatar URL " + address + " failed: " + FailureText(*request) + ".");
        } else if (request->text().size() > kMaxAddressBytes) {
            engine::Debug::Log("Getting avatar URL " + address + " failed: the answer is too long.");
        } else {
            m_avatarUrl = request->text();
        }
    }
    // Covers a platform without a path, a failed or too long answer, and an empty one: in each
    // case the address was left empty.
    if (m_avatarUrl.empty()) {
        OnAvatarLoaded(*this, nullptr);
        co_return;
    }
    auto picture = BoundedGet(m_avatarUrl, kMaxPictureBytes);
    co_yield picture->SendWebRequest();
    if (Failed(*picture) || picture->text().empty()) {
        const std::string why = Failed(*picture) ? FailureText(*picture) : std::string("no body");
        engine::Debug::Log("Downloading " + m_avatarUrl + " failed: " + why + ".");
        OnAvatarLoaded(*this, nullptr);
        co_return;
    }
    if (picture->text().size() > kMaxPictureBytes) {
        engine::Debug::Log("Downloading " + m_avatarUrl + " failed: the picture is too large.");
        OnAvatarLoaded(*this, nullptr);
        co_return;
    }
    pictureBytes_ = picture->text().size();
    OnAvatarLoaded(*this, engine::Texture2D::FromPng("avatar " + Uid(), picture->text()));
}

// Creates the registry on first use. Awake puts it into the instance slot, from which later calls
// get it.
Registry* Registry::Instance() {
    if (Registry* registry = m_instance.get())
        return registry;
    return engine::GameObject::Create("AvatarsRegistry")->AddComponent<Registry>();
}

void Registry::Fields(engine::FieldVisitor& f) {
    f("avatarSize", avatarSize);
    f("atlasSize", atlasSize);
}

void Registry::Awake() {
    // A second registry stops here, before it could register another collection under the same
    // name.
    if (!m_instance.Take(this, engine::SecondInstance::DestroysItsObject))
        return;
    DontDestroyOnLoad(gameObject());
    // Slots per side, rounded down: an atlas of 1000 with avatars of 64 gives 15 per side, 225 in
    // all, and an unused margin of 40 pixels. An avatarSize of 0 gives no slots, and GetAvatar
    // then reports each request as failed.
    const int n = avatarSize > 0 ? atlasSize / avatarSize : 0;
    atlas = engine::Texture2D::Create(std::max(atlasSize, 1), std::max(atlasSize, 1), engine::TextureFormat::RGB24,
                                      false);
    std::vector<engine::ui::SpriteDefinition> sprites;
    atlasIndex.clear();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            RegistryRecord rec;
            // The index equals the record's position in atlasIndex, and OnAvatarLoaded relies on
            // that to find the slot again. With n = 15, i = 2 and j = 3 give index 33, the name
            // "3_4" and, for avatars of 64, a region starting at 128, 192.
            rec.index = i * n + j;
            rec.name = std::to_string(i + 1) + "_" + std::to_string(j + 1);
            rec.x = i;
            rec.y = j;
            sprites.push_back({.name = rec.name,
                               .size = engine::Vector2(static_cast<float>(avatarSize), static_cast<float>(avatarSize)),
                               .region = engine::ui::SpriteRegion{i * avatarSize, j * avatarSize, avatarSize,
                                                                  avatarSize}});
            atlasIndex.push_back(std::move(rec));
        }
    }
    spriteCollection = &engine::ui::SpriteCollections::Register(
        engine::ui::SpriteCollection(kCollectionName, std::move(sprites), atlas.get()));
    // A scheduler already on the object keeps its own limit; only one created here is set to two
    // tasks at a time.
    m_scheduler = gameObject()->GetComponent<Scheduler::TasksScheduler>();
    if (m_scheduler == nullptr) {
        m_scheduler = Scheduler::TasksScheduler::Create(gameObject());
        m_scheduler->maxParallelTasks = 2;
    }
}

void Registry::OnDestroy() {
    m_instance.Release(this);
}

void Registry::GetAvatar(SocialPlatform platform, const std::optional<std::string>& uid, AvatarCallback callback) {
    // A free slot is never found: a caller queued there would wait for another player's picture.
    auto found = std::find_if(atlasIndex.begin(), atlasIndex.end(), [&](const RegistryRecord& rec) {
        return rec.platform == platform && rec.uid == uid && (rec.loaded || !rec.subscribers.empty());
    });
    if (found != atlasIndex.end()) {
        // A loaded picture is given to the caller before GetAvatar returns. Otherwise the caller
        // joins the queue and no second download starts.
        if (found->loaded)
            callback(true, found->GetAvatarRecord(spriteCollection));
        else
            found->subscribers.push_back(std::move(callback));
        return;
    }
    RegistryRecord* rec = FreeSlot();
    if (rec == nullptr) {
        engine::Debug::LogWarning("Avatars atlas overload");
        callback(false, nullptr);
        return;
    }
    // Set before GetAvatarRecord below, since a new record copies the slot's uid and platform.
    rec->uid = uid;
    rec->platform = platform;
    // A reused slot still has the flag of its former picture. Left set, it would make the next
    // caller get that picture under the new uid.
    rec->loaded = false;
    rec->subscribers.push_back(std::move(callback));
    engine::Ref<Registry> self(this);
    // The task owns a record, which keeps the slot's weak reference alive during the download. The
    // Ref lets a task that ends after the registry is gone do nothing.
    m_scheduler->Schedule(std::make_unique<DownloadTask>(
        rec->GetAvatarRecord(spriteCollection),
        [self](DownloadTask& task, std::unique_ptr<engine::Texture2D> texture) {
            if (Registry* registry = self.get())
                registry->OnAvatarLoaded(task, std::move(texture));
        }));
}

// Searches from the last slot to the first and returns null when all are in use.
RegistryRecord* Registry::FreeSlot() {
    for (auto rec = atlasIndex.rbegin(); rec != atlasIndex.rend(); ++rec) {
        if (!rec->IsUsed())
            return &*rec;
    }
    return nullptr;
}

void Registry::OnAvatarLoaded(DownloadTask& task, std::unique_ptr<engine::Texture2D> texture) {
    const int index = task.Index();
    if (index < 0 || static_cast<std::size_t>(index) >= atlasIndex.size())
        return;
    RegistryRecord& rec = atlasIndex[static_cast<std::size_t>(index)];
    bool success = texture != nullptr && !MiscTools::isErrorImage(texture.get());
    // The copy below reads exactly avatarSize by avatarSize pixels, so a picture of another size
    // is scaled first.
    if (success && (texture->width() != avatarSize || texture->height() != avatarSize)) {
        std::unique_ptr<engine::Texture2D> scaled = ScaleTexture(*texture, avatarSize);
        if (scaled == nullptr) {
            engine::Debug::LogError("Can't resize avatar texture");
            success = false;
        } else {
            engine::Debug::Log("[Avatars] " + task.AvatarUrl() + ": " + std::to_string(texture->width()) + "x" +
                               std::to_string(texture->height()) + " scaled to " + std::to_string(avatarSize) +
                               "x" + std::to_string(avatarSize));
            texture = std::move(scaled);
        }
    }
    if (!success) {
        // Cleared before the callers are told. One that asks again from its callback would
        // otherwise match this slot while others still wait in it, join the same queue and be
        // failed again by the same loop.
        rec.platform = SocialPlatform::Undefined;
        rec.uid.reset();
        Tell(rec, false);
        return;
    }
    rec.loaded = true;
    const int left = rec.x * avatarSize;
    // Regions count rows from the opposite edge to SetPixel, so the slot's row is turned over.
    // With an atlas of 1024 and avatars of 64, row 0 starts at pixel row 960 and row 3 at 768.
    const int bottom = atlasSize - avatarSize - rec.y * avatarSize;
    for (int y = 0; y < avatarSize; ++y) {
        for (int x = 0; x < avatarSize; ++x)
            atlas->SetPixel(left + x, bottom + y, texture->GetPixel(x, y));
    }
    engine::Debug::Log("[Avatars] Loaded the avatar " + task.AvatarUrl() + " (" + std::to_string(task.PictureBytes()) +
                       " bytes) into slot " + rec.name + " of the atlas");
    Tell(rec, true);
}

// Every waiting caller is told, even after one of them failed: the others would wait for good.
void Registry::Tell(RegistryRecord& rec, bool success) {
    while (!rec.subscribers.empty()) {
        // Taken out of the queue before the call, so a callback that throws is not called again
        // and the loop comes to an end.
        AvatarCallback callback = std::move(rec.subscribers.front());
        rec.subscribers.pop_front();
        try {
            callback(success, rec.GetAvatarRecord(spriteCollection));
        } catch (const std::exception& failure) {
            engine::Debug::LogError(std::string("An avatar's caller failed: ") + failure.what());
        }
    }
}

// Returns null for a size or picture without pixels, which OnAvatarLoaded treats as a failed load.
std::unique_ptr<engine::Texture2D> ScaleTexture(const engine::Texture2D& picture, int size) {
    if (size <= 0 || picture.width() <= 0 || picture.height() <= 0)
        return nullptr;
    std::unique_ptr<engine::Texture2D> scaled =
        engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32, false);
    if (scaled == nullptr)
        return nullptr;
    // Each pixel of the result averages the source pixels it covers (at least one), so shrinking keeps
    // the whole picture and stretching repeats its pixels.
    for (int y = 0; y < size; ++y) {
        // The span of source rows for this row, its end excluded. From 100 rows to 64, row 0
        // covers source row 0 and row 1 covers rows 1 and 2. From 32 to 64, rows 0 and 1 both take
        // source row 0, where the max keeps the span from being empty.
        const int y0 = y * picture.height() / size;
        const int y1 = std::max(y0 + 1, (y + 1) * picture.height() / size);
        for (int x = 0; x < size; ++x) {
            const int x0 = x * picture.width() / size;
            const int x1 = std::max(x0 + 1, (x + 1) * picture.width() / size);
            engine::Color sum(0, 0, 0, 0);
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const engine::Color c = picture.GetPixel(sx, sy);
                    sum = engine::Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
                }
            }
            // At least 1, since both spans hold at least one pixel. Halving 128 to 64 averages 2
            // by 2 pixels, so the count is 4.
            const auto count = static_cast<float>((y1 - y0) * (x1 - x0));
            scaled->SetPixel(x, y, engine::Color(sum.r / count, sum.g / count, sum.b / count, sum.a / count));
        }
    }
    return scaled;
}

}  // namespace SocialNetworks::Avatars
