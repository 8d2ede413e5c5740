#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/math/fwd.h"
#include "engine/routine/Routine.h"
#include "game/core/math/Random.h"
#include "game/core/text/fwd.h"
#include "game/core/time/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/core/tools/InterfaceElement.h"

namespace engine {
class Bounds;
class Component;
class GameObject;
class Renderer;
class Texture2D;
class Transform;
}  // namespace engine

namespace engine::ui {
class Label;
class SlicedSprite;
class Sprite;
class UICamera;
class Widget;
}  // namespace engine::ui

class IActivated;

namespace core {
struct Culture;
class DateTime;
}  // namespace core

class MiscTools {
public:
    // This client's share of the statics below.
    struct State {
        core::Random random;
        core::Random presentationRandom;
        const core::Culture* playerCulture = nullptr;
    };
    // The one generator of game logic; tests seed it to repeat a run.
    static constexpr auto random = engine::LiveField{&State::random};
    // What only looks and sounds different (clip variants, pitch, effect lifetimes) draws from its own
    // generator, so that a client's sound and graphics level never shift what the battle decides.
    static constexpr auto presentationRandom = engine::LiveField{&State::presentationRandom};

    // The seeds of one client's generators, apart for each use (its start-up, its battle, what it shows and
    // plays), from one seed of a run of several clients.
    enum class SeedUse : std::uint32_t { StartUp = 0, Battle = 1, Presentation = 2 };
    static std::uint32_t SeedOf(std::uint32_t seed, std::size_t client, SeedUse use);
    // True when a uniform draw in [0, 1) is at most the probability.
    static bool Try(float probability);
    // Index i with probability weights[i] / total; 0 when the weights add up to 0. A negative total, or
    // one beyond the 32-bit range, throws std::out_of_range.
    static int GetRandomIndex(std::span<const int> weights);
    // `count` independent weighted picks of the values. When the weights add up to 0 every pick is the
    // last value whose weight is the largest weight (0 counting as the start), or T{} when none is.
    template <class T>
    static std::vector<T> GetRandomFromSeveral(std::span<const int> weights, const std::vector<T>& values,
                                               int count);
    // Fisher-Yates from the end.
    template <class List>
    static void Shuffle(List& list);

    // To a multiple of the step: nearest with exact halves down (negative values truncate towards zero);
    // with alwaysDown an odd step gives the largest multiple not above the value and an even step takes
    // an exact multiple one step down. A result beyond the 32-bit range stays one step inside it. Step 0
    // throws std::domain_error.
    static int Round(int value, int step, bool alwaysDown);
    // 0 becomes -0.
    static float InvertSign(float value);
    // Grouped digits in the player's culture while one is set, plain digits otherwise.
    static std::string GetCultureSpecificFormatOfNumber(int number);
    // The game data sets the culture of the device's locale while it lives, and clears it with nullptr.
    static void SetPlayerCulture(const core::Culture* culture);

    // The timestamp of 1971-01-01 00:00:00 read as device-local time: minus the device's offset from UTC
    // then, fixed at the first call.
    static double unixOrigin();
    // Whole seconds (rounded down) from 1971-01-01 00:00:00 UTC; local and unmarked dates count as
    // device-local time.
    static double ConvertToUnixTimestamp(const core::DateTime& date);
    // 1971-01-01 00:00:00 unmarked plus the seconds, to the millisecond.
    static core::DateTime ConvertFromUnixTimestamp(double timestamp);
    // 1971-01-01 00:00:00 UTC plus the seconds, marked UTC or converted to device-local time.
    static core::DateTime TimestampToDate(double timestamp, bool toUTC);

    // Layer numbers count modulo 32.
    static bool CheckIfLayerInMask(int mask, int layer);
    // A name no layer has counts as layer -1, which sets bit 31.
    static int GetLayerMask(std::initializer_list<std::string_view> layerNames);
    static int ExcludeLayersFromMask(int mask, std::initializer_list<std::string_view> layerNames);
    static int ExcludeLayerFromMask(int mask, int layer);
    // Logs "Mask '<name>': Default(0), Water(4)".
    static void ShowMaskLayers(std::string_view maskName, int mask);
    // The object and its descendants, parents first. A name no layer has logs an error and changes
    // nothing.
    static void ChangeLayersRecursively(engine::Transform& transform, std::string_view layerName);

    // "/Root/Panel/Button".
    static std::string GetGameObjectPath(const engine::GameObject& gameObject);
    // "Root/Panel/Button", or "(null)".
    static std::string GetFullTransformName(const engine::Transform* transform);
    static engine::Transform* GetTopParentTransform(engine::Transform* transform);
    // The byte index of the first character that satisfies the predicate, -1 when none does.
    template <class Predicate>
    static int FindFirstInString(std::string_view text, Predicate predicate);
    // "<name> is NULL" or "<name> is NOT NULL".
    static std::string CheckIfNull(const void* object, std::string_view name);
    // Standard base64 with '=' fill of the text's bytes.
    static std::string Base64Encode(std::string_view text);
    // The bytes of a standard base64 text with '=' fill; none when the text is not one.
    static std::optional<std::string> Base64Decode(std::string_view text);

    static engine::Bounds SumBounds(const engine::Bounds& a, const engine::Bounds& b);
    static bool IsDeviceAppleIphone() { return false; }

    // Routines for a component to run; only the delayed action ends by itself, the others when stopped
    // or when their element is gone. Waits are in scaled game time.
    // Swings the alpha of a label or sprite between the minimum and 1.
    static engine::Routine FadingRoutine(engine::ui::Widget* element, float interval, float minAlpha);
    // 1 - (1 - m) / 2 + (1 - m) / 2 * cos(2 * (t / T - t0) + 1) at the game time t.
    static float GetFadingAlpha(float interval, float minAlpha, float startTime);
    // Alpha 0 and 1 in turn, each for the interval, starting hidden.
    static engine::Routine BlinkingRoutine(engine::ui::Widget* element, float interval);
    static engine::Routine BlinkingRoutine(std::unique_ptr<InterfaceElement> element, float interval);
    // Inactive and active in turn, starting inactive.
    static engine::Routine BlinkingRoutine(engine::GameObject* object, float interval);
    static engine::Routine DelayedExecuteRoutine(std::function<void()> action, float delay);
    static engine::Routine DelayedExecuteRoutine(std::function<void(int32_t)> action, int32_t value,
                                                 float delay);

    // Switches the present objects whose own flag differs; in the NovaRidge interface an object named
    // "GunSightCross" is only ever switched off.
    static void SetObjectsActivity(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active);
    static void SetObjectsActivity(bool active, std::initializer_list<engine::GameObject*> objects);
    // The objects of the present components, with no name exception.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static void SetObjectsActivity(const std::vector<engine::Ref<T>>& components, bool active) {
        for (T* component : components)
            SetOwnActivity(component ? component->gameObject() : nullptr, active);
    }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static void SetObjectsActivityByComponents(const std::vector<engine::Ref<T>>& components, bool active) {
        SetObjectsActivity(components, active);
    }
    static void SetActiveActivatedObjectsCollection(std::span<IActivated* const> elements, bool active);
    // Shows the first objects and hides the second while the player is in the newbie sandbox, and the
    // other way round; a null list is skipped.
    static void CheckNewbieSandboxState(const std::vector<engine::Ref<engine::GameObject>>* shownInSandbox,
                                        const std::vector<engine::Ref<engine::GameObject>>* hiddenInSandbox);
    static void CheckBtnVipState(const std::vector<engine::Ref<engine::GameObject>>* shownForVip,
                                 const std::vector<engine::Ref<engine::GameObject>>* hiddenForVip);

    // Keeps red, green and blue; missing sprites are skipped.
    static void SetSpritesAlpha(const std::vector<engine::Ref<engine::ui::Sprite>>& sprites, float alpha);
    // A label that reads colour codes turns white (the custom alpha, or its own for -1) and its text
    // leads with the currency's colour code, in place of a code it already leads with.
    template <class Price>
    static void SetMoneySpecificColorForLabelIfCan(engine::ui::Label* label, const Price* price,
                                                   float customAlpha) {
        if (!label || !price) {
            ReportMissingMoneyLabel();
            return;
        }
        SetMoneyColor(*label, price->MoneySpecificColor(), customAlpha);
    }
    template <class Price>
    static void SetMoneySpecificColorIfCan(engine::ui::Label* label, const Price* price, float customAlpha) {
        SetMoneySpecificColorForLabelIfCan(label, price, customAlpha);
    }
    // A label adapter when the object has a label, else a sprite adapter when it has a sprite, else the
    // transform's.
    static std::unique_ptr<InterfaceElementBase> GetGameObjectInterfaceElement(
        engine::GameObject* gameObject);
    // Fits the sprite inside its size to its texture's proportions, not beyond the texture's own size
    // unless stretchToMax, and drops its borders. A sprite without a texture size is left alone.
    static void ResizeSlicedSpriteAccordingToTextureProportions(engine::ui::SlicedSprite* sprite,
                                                                bool stretchToMax);
    static void ResizeSlicedSpriteAccordingToTextureProportions(engine::ui::SlicedSprite* sprite,
                                                                engine::Vector2 maxSize, bool stretchToMax);
    // The renderer's bounds in pixels of the scene's interface camera; the zero rectangle without either.
    static engine::Rect GetScreenRectOfRenderer(const engine::Renderer* renderer);
    static engine::Rect GetScreenRectOfSprite(const engine::ui::Sprite* sprite);
    // What the screen shows now, in a texture of its size: RGB24 without mipmaps. Null, with an error line,
    // for a screen too large for a texture.
    static std::unique_ptr<engine::Texture2D> GetScreenshot();
    // Turning by itself to either landscape side, both alike.
    static void SetScreenAutoOrientation(bool allow);
    // The engine's stand-in for an image whose download failed: an unnamed 8 x 8 texture with the
    // default sampling (bilinear, anisotropy 1, repeating, no mipmap bias).
    static bool isErrorImage(const engine::Texture2D* texture);

    // What the interface half asks of the game data and the profile.
    static inline core::Hook<int32_t()> curInterface{"MiscTools::curInterface"};
    static inline core::Hook<bool()> isFreeSandboxRespawn{"MiscTools::isFreeSandboxRespawn"};
    static inline core::Hook<int32_t()> playerSandboxLevel{"MiscTools::playerSandboxLevel"};
    static inline core::Hook<int32_t()> playerLevel{"MiscTools::playerLevel"};
    static inline core::Hook<bool()> isPlayerVIP{"MiscTools::isPlayerVIP"};
    static inline core::Hook<engine::ui::UICamera*()> curSceneGuiCamera{"MiscTools::curSceneGuiCamera"};

    // Keeps its values in ascending order; equal values in the order they were added.
    template <class T>
    class OrderedLinkedList {
    public:
        void Add(T value) {
            auto position =
                std::find_if(list.begin(), list.end(), [&](const T& node) { return value < node; });
            list.insert(position, std::move(value));
        }
        bool Contains(const T& value) const {
            return std::find(list.begin(), list.end(), value) != list.end();
        }
        void Clear() { list.clear(); }
        auto begin() const { return list.begin(); }
        auto end() const { return list.end(); }

    private:
        std::list<T> list;
    };

private:
    static void SetOwnActivity(engine::GameObject* object, bool active);
    static void ShowExactly(const std::vector<engine::Ref<engine::GameObject>>* objects, bool shown);
    static void ReportMissingMoneyLabel();
    static void SetMoneyColor(engine::ui::Label& label, engine::Color currencyColor, float customAlpha);

    // Running sums of the weights; the last is the total.
    static std::vector<std::int64_t> RunningSums(std::span<const int> weights);
};

template <class T>
std::vector<T> MiscTools::GetRandomFromSeveral(std::span<const int> weights, const std::vector<T>& values,
                                               int count) {
    if (values.size() < weights.size())
        throw std::invalid_argument("GetRandomFromSeveral needs a value for every weight.");
    if (count < 0)
        throw std::invalid_argument("GetRandomFromSeveral needs a count of 0 or more.");
    std::vector<std::int64_t> sums = RunningSums(weights);
    int total = sums.empty() ? 0 : static_cast<int>(sums.back());
    std::vector<T> result(static_cast<std::size_t>(count));
    for (T& element : result) {
        int draw = random->Next(0, total);
        auto found = std::find_if(sums.begin(), sums.end(), [&](std::int64_t sum) { return sum > draw; });
        if (found != sums.end()) {
            element = values[static_cast<std::size_t>(found - sums.begin())];
            continue;
        }
        int largest = 0;
        for (int weight : weights)
            largest = std::max(largest, weight);
        for (std::size_t i = weights.size(); i-- > 0;) {
            if (weights[i] == largest) {
                element = values[i];
                break;
            }
        }
    }
    return result;
}

template <class List>
void MiscTools::Shuffle(List& list) {
    int n = static_cast<int>(std::size(list));
    while (n > 1) {
        int k = random->Next(0, n);
        --n;
        using std::swap;
        swap(list[k], list[n]);
    }
}

template <class Predicate>
int MiscTools::FindFirstInString(std::string_view text, Predicate predicate) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (predicate(text[i]))
            return static_cast<int>(i);
    }
    return -1;
}
