/*
 * Drives what the interface shows: fading and blinking routines, switching objects on and off,
 * money colours on labels, sprite sizes, screen rectangles and screenshots. The routines keep
 * their state between yields and test their element again on each resume, since it may be
 * destroyed while they wait. Facts about the player, the current interface and the scene's camera
 * come in through the hooks declared in MiscTools, so these must be answered before the methods
 * that ask them run. Null entries in object lists are skipped throughout.
 */
#include <cmath>
#include <string>

#include "engine/app/Screen.h"
#include "engine/assets/Texture2D.h"
#include "engine/draw/ScreenCapture.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/UICamera.h"
#include "game/core/debug/DT.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/IActivated.h"
#include "game/core/tools/MiscTools.h"

namespace {

// The value of curInterface() for which SetObjectsActivity refuses to switch on "GunSightCross".
constexpr int32_t NovaRidgeInterface = 1;

void SetAlpha(InterfaceElement& element, engine::Color stored, float alpha) {
    stored.a = alpha;
    element.SetColor(stored);
}

// Upper case only, so a code written with a to f is treated as ordinary text by
// WithoutLeadingColorCode.
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The text after a leading "^C" and eight digits, or the whole text when it has no such code.
std::string WithoutLeadingColorCode(const std::string& text) {
    // Two characters of "^C" plus eight digits: "^CFFD700FF250" becomes "250". The length test
    // comes first so that the loop can read up to index 9.
    constexpr std::size_t CodeLength = 10;
    if (text.size() < CodeLength || text.compare(0, 2, "^C") != 0)
        return text;
    for (std::size_t i = 2; i < CodeLength; ++i) {
        if (!IsHexDigit(text[i]))
            return text;
    }
    return text.substr(CodeLength);
}

}  // namespace

float MiscTools::GetFadingAlpha(float interval, float minAlpha, float startTime) {
    // Half the swing: a minimum of 0.2 gives 0.4, so the alpha moves within 0.6 plus or minus 0.4,
    // from 0.2 to 1. The angle grows by 2 per interval, so a full cycle lasts pi intervals, about
    // 3.14 s for an interval of 1 s. The start time only shifts the phase, and the interval must
    // not be 0.
    const float half = (1.0F - minAlpha) / 2.0F;
    return 1.0F - half + half * std::cos(2.0F * (engine::Time::time() / interval - startTime) + 1.0F);
}

engine::Routine MiscTools::FadingRoutine(engine::ui::Widget* element, float interval, float minAlpha) {
    engine::Ref<engine::ui::Widget> widget(element);
    if (!widget)
        co_return;
    const float startTime = engine::Time::time();
    // Read once, so a colour set by other code during the fade is overwritten at the next step.
    engine::Color color = widget->color();
    while (widget) {
        color.a = GetFadingAlpha(interval, minAlpha, startTime);
        widget->SetColor(color);
        co_yield nullptr;
    }
}

engine::Routine MiscTools::BlinkingRoutine(engine::ui::Widget* element, float interval) {
    engine::Ref<engine::ui::Widget> widget(element);
    if (!widget)
        co_return;
    engine::Color color = widget->color();
    float alpha = 0.0F;
    while (widget) {
        color.a = alpha;
        widget->SetColor(color);
        co_yield engine::WaitForSeconds(interval);
        // Comparing floats exactly is fine here, as alpha is only ever assigned 0 or 1.
        alpha = alpha == 0.0F ? 1.0F : 0.0F;
    }
}

// The routine owns the adapter for as long as it runs. The adapter itself stays valid when its
// object is destroyed, so the loop asks for the game object to learn whether to go on.
engine::Routine MiscTools::BlinkingRoutine(std::unique_ptr<InterfaceElement> element, float interval) {
    if (!element || !element->GetGameObject())
        co_return;
    const engine::Color color = element->GetColor();
    float alpha = 0.0F;
    while (element->GetGameObject()) {
        SetAlpha(*element, color, alpha);
        co_yield engine::WaitForSeconds(interval);
        alpha = alpha == 0.0F ? 1.0F : 0.0F;
    }
}

// A null object simply fails the first loop test. Nothing restores the object at the end, so a
// stopped routine leaves it in the state last set, possibly inactive.
engine::Routine MiscTools::BlinkingRoutine(engine::GameObject* object, float interval) {
    engine::Ref<engine::GameObject> blinking(object);
    bool active = false;
    while (blinking) {
        blinking->SetActive(active);
        co_yield engine::WaitForSeconds(interval);
        active = !active;
    }
}

// The action is taken by value and lives in the routine during the wait; whatever it captures by
// reference or pointer must last as long. An empty one is skipped.
engine::Routine MiscTools::DelayedExecuteRoutine(std::function<void()> action, float delay) {
    co_yield engine::WaitForSeconds(delay);
    if (action)
        action();
}

engine::Routine MiscTools::DelayedExecuteRoutine(std::function<void(int32_t)> action, int32_t value,
                                                 float delay) {
    co_yield engine::WaitForSeconds(delay);
    if (action)
        action(value);
}

// Compares the object's own flag, not whether its parents are active, and spares a SetActive call
// that would change nothing.
void MiscTools::SetOwnActivity(engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active)
        object->SetActive(active);
}

void MiscTools::SetObjectsActivity(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (engine::GameObject* object : objects) {
        if (!object || object->activeSelf() == active)
            continue;
        // The cheap tests stand first, so the curInterface hook is called only when an object of
        // this name is about to be switched on.
        if (active && object->name() == "GunSightCross" && curInterface() == NovaRidgeInterface)
            continue;
        object->SetActive(active);
    }
}

void MiscTools::SetObjectsActivity(bool active, std::initializer_list<engine::GameObject*> objects) {
    // Goes through the list overload so that the "GunSightCross" exception holds here too.
    SetObjectsActivity(std::vector<engine::Ref<engine::GameObject>>(objects.begin(), objects.end()), active);
}

void MiscTools::SetActiveActivatedObjectsCollection(std::span<IActivated* const> elements, bool active) {
    for (IActivated* element : elements) {
        if (element)
            element->SetActivated(active);
    }
}

// Calls SetActive even when the flag already matches, and makes no exception by name, unlike
// SetObjectsActivity.
void MiscTools::ShowExactly(const std::vector<engine::Ref<engine::GameObject>>* objects, bool shown) {
    if (!objects)
        return;
    for (engine::GameObject* object : *objects) {
        if (object)
            object->SetActive(shown);
    }
}

void MiscTools::CheckNewbieSandboxState(const std::vector<engine::Ref<engine::GameObject>>* shownInSandbox,
                                        const std::vector<engine::Ref<engine::GameObject>>* hiddenInSandbox) {
    // The limit is inclusive: with a sandbox level of 5, a player of level 5 is inside and one of
    // level 6 is not. The levels are asked for only when free respawn is on. An object in both
    // lists follows the second, which is applied last.
    const bool sandbox = isFreeSandboxRespawn() && playerLevel() <= playerSandboxLevel();
    ShowExactly(shownInSandbox, sandbox);
    ShowExactly(hiddenInSandbox, !sandbox);
}

void MiscTools::CheckBtnVipState(const std::vector<engine::Ref<engine::GameObject>>* shownForVip,
                                 const std::vector<engine::Ref<engine::GameObject>>* hiddenForVip) {
    // The VIP hook is asked once per present object, so null or empty lists never call it.
    if (shownForVip) {
        for (engine::GameObject* object : *shownForVip) {
            if (object)
                object->SetActive(isPlayerVIP());
        }
    }
    if (hiddenForVip) {
        for (engine::GameObject* object : *hiddenForVip) {
            if (object)
                object->SetActive(!isPlayerVIP());
        }
    }
}

void MiscTools::SetSpritesAlpha(const std::vector<engine::Ref<engine::ui::Sprite>>& sprites, float alpha) {
    for (engine::ui::Sprite* sprite : sprites) {
        if (sprite)
            sprite->SetAlpha(alpha);
    }
}

void MiscTools::ReportMissingMoneyLabel() {
    DT::LogError("Cant SetMoneySpecificColor. lbl or price is NULL");
}

void MiscTools::SetMoneyColor(engine::ui::Label& label, engine::Color currencyColor, float customAlpha) {
    if (!label.inlineStyling())
        return;
    // -1 stands for "keep the label's own alpha" and is matched within a small tolerance; other
    // values are used as given.
    const float alpha = std::fabs(customAlpha - -1.0F) <= 0.000001F ? label.alpha() : customAlpha;
    label.SetColor(engine::Color(1, 1, 1, alpha));
    // The code itself is made opaque, so transparency comes from the label's alpha set above.
    currencyColor.a = 1.0F;
    // The old code is cut off before the new one is put in front; otherwise each call would add
    // another ten characters to the text.
    label.SetText(HelpTools::To2DToolKitColorFormatString(currencyColor, "^C") +
                  WithoutLeadingColorCode(label.text()));
}

std::unique_ptr<InterfaceElementBase> MiscTools::GetGameObjectInterfaceElement(
    engine::GameObject* gameObject) {
    if (gameObject) {
        // The order decides: an object with both a label and a sprite gets the label adapter. A
        // null object falls through to the transform adapter, so the result is never null.
        if (auto* label = gameObject->GetComponent<engine::ui::Label>())
            return std::make_unique<ActivationScriptTextLabel>(label);
        if (auto* sprite = gameObject->GetComponent<engine::ui::Sprite>())
            return std::make_unique<ActivationScriptSprite>(sprite);
    }
    return std::make_unique<ActivationScriptTransform>(gameObject);
}

void MiscTools::ResizeSlicedSpriteAccordingToTextureProportions(engine::ui::SlicedSprite* sprite,
                                                                bool stretchToMax) {
    if (!sprite)
        return;
    const engine::ui::SpriteDefinition* definition = sprite->CurrentSprite();
    // Both sides must be positive, because the proportion k divides by the width and is itself a
    // divisor below.
    if (!definition || definition->size.x <= 0 || definition->size.y <= 0) {
        engine::Debug::LogWarning(
            core::Format("Sprite '{0}' has no texture size to fit to.", sprite->spriteName()));
        return;
    }
    const engine::Vector2 current = sprite->dimensions();
    const engine::Vector2 texture = definition->size;
    const float k = texture.y / texture.x;
    const engine::Vector2 byWidth(current.x, current.x * k);
    const engine::Vector2 byHeight(current.y / k, current.y);
    // Starts from the longer side and switches if the other side overflows. A 50 x 50 texture in a
    // 200 x 100 sprite tries 200 x 200, which is too high, and takes 100 x 100; without
    // stretchToMax it then shrinks to the texture's own 50 x 50.
    const engine::Vector2 candidate = current.x > current.y ? byWidth : byHeight;
    engine::Vector2 size = candidate;
    if (candidate.x > current.x)
        size = byWidth;
    else if (candidate.y > current.y)
        size = byHeight;
    if (texture.x < size.x && texture.y < size.y && !stretchToMax)
        size = texture;
    sprite->SetDimensions(size);
    sprite->SetBorder(0, 0, 0, 0);
}

void MiscTools::ResizeSlicedSpriteAccordingToTextureProportions(engine::ui::SlicedSprite* sprite,
                                                                engine::Vector2 maxSize, bool stretchToMax) {
    if (!sprite)
        return;
    // The other overload fits within the current dimensions, so the limit has to be set first. A
    // sprite without a texture size therefore ends up at maxSize.
    sprite->SetDimensions(maxSize);
    ResizeSlicedSpriteAccordingToTextureProportions(sprite, stretchToMax);
}

engine::Rect MiscTools::GetScreenRectOfRenderer(const engine::Renderer* renderer) {
    const engine::ui::UICamera* camera = curSceneGuiCamera();
    if (!renderer || !camera)
        return {};
    const engine::Bounds bounds = renderer->WorldBounds();
    // Only two opposite corners of the box are projected, and their depth is dropped.
    const engine::Vector3 low = camera->WorldToScreenPoint(bounds.min());
    const engine::Vector3 high = camera->WorldToScreenPoint(bounds.max());
    return engine::Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

engine::Rect MiscTools::GetScreenRectOfSprite(const engine::ui::Sprite* sprite) {
    return GetScreenRectOfRenderer(sprite);
}

// The caller owns the texture and must expect null, in which case no pixels are read.
std::unique_ptr<engine::Texture2D> MiscTools::GetScreenshot() {
    std::unique_ptr<engine::Texture2D> texture = engine::Texture2D::Create(
        engine::Screen::width(), engine::Screen::height(), engine::TextureFormat::RGB24, false);
    if (texture)
        engine::draw::ScreenCapture::ReadPixels(*texture);
    return texture;
}

void MiscTools::SetScreenAutoOrientation(bool allow) {
    engine::Screen::SetAutorotateToLandscapeLeft(allow);
    engine::Screen::SetAutorotateToLandscapeRight(allow);
}

// Judged by properties alone, so a real unnamed 8 x 8 image with the same sampling also matches.
// Null is not an error image.
bool MiscTools::isErrorImage(const engine::Texture2D* texture) {
    return texture && texture->name().empty() && texture->width() == 8 && texture->height() == 8 &&
           texture->filterMode() == engine::FilterMode::Bilinear && texture->anisoLevel() == 1 &&
           texture->wrapMode() == engine::TextureWrapMode::Repeat && texture->mipMapBias() == 0.0F;
}
