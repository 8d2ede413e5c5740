/*
 * Shows, hides and turns a waiting circle held by a separate wrapper object. The wrapper picks its
 * picture when it wakes and raises an event when it is destroyed. The base indicator moves the
 * wrapper under a parent and switches it on or off, and its fixed step turns the circle while it
 * is shown; a variant turns it in jumps. The common indicator makes the wrapper itself and listens
 * for its destruction, so that it can replace it.
 */
#include "game/ui/WaitingIndicator.h"

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/UICamera.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(WaitingIndicatorWrapper, "WaitingIndicatorWrapper");
ENGINE_REGISTER_COMPONENT(WaitingIndicatorBase, "WaitingIndicatorBase");
ENGINE_REGISTER_COMPONENT(WaitingIndicatorRQ, "WaitingIndicatorRQ");
ENGINE_REGISTER_COMPONENT(WaitingIndicatorCommon, "WaitingIndicatorCommon");

void WaitingIndicatorWrapper::Fields(engine::FieldVisitor& f) {
    f("circle", circle);
    f("customPath", customPath);
}

// The picture is a collection of one sprite under the resources.
void WaitingIndicatorWrapper::Awake() {
    // A custom path is used as it stands. Otherwise the name of the current interface's enum value
    // becomes the first folder, in front of /Textures/WaitingIndicator.
    const std::string path = !customPath.empty() ? customPath
                                                 : core::Format("{0}/Textures/WaitingIndicator",
                                                                engine::EnumName(GameData::CurInterface()));
    // A collection that is already registered is reused; loading is tried just when the lookup
    // gives nothing.
    const engine::ui::SpriteCollection* picture = engine::ui::SpriteCollections::Find(path);
    if (!picture)
        picture = engine::ui::SpriteCollections::Load(path);
    // An empty collection counts as missing, since sprite 0 is chosen below. After the error the
    // circle is left as it was.
    if (!picture || picture->sprites().empty()) {
        engine::Debug::LogError("WaitingIndicatorWrapper. Can't find texture \"Assets/Resources/" + path +
                                "\"");
        return;
    }
    if (engine::ui::Sprite* sprite = circle.get()) {
        sprite->SetCollection(path);
        sprite->SetSprite(0);
    }
}

void WaitingIndicatorWrapper::OnDestroy() {
    OnDestroyEvent.Invoke();
}

void WaitingIndicatorBase::Parent::Fields(engine::FieldVisitor& f) {
    f("type", type);
    f("transform", transform);
}

void WaitingIndicatorBase::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("circleSpeed", circleSpeed);
    f("anchors", anchors);
    f("parents", parents);
}

// The first entry of the type wins, so later duplicates have no effect. A missing type gives null.
engine::Transform* WaitingIndicatorBase::GetParent(ParentType type) const {
    for (const Parent& parent : parents)
        if (parent.type == type)
            return parent.transform.get();
    return nullptr;
}

// Logs an error when there is no wrapper, unlike WrapperShown, which the fixed step uses and which
// must stay quiet.
bool WaitingIndicatorBase::IsShowed() const {
    const WaitingIndicatorWrapper* shown = wrapper.get();
    if (!shown) {
        engine::Debug::LogError("IsShowed: wrapper == null");
        return false;
    }
    return shown->gameObject()->activeSelf();
}

void WaitingIndicatorBase::Show(engine::Transform* parent, std::optional<engine::Vector3> position) {
    WaitingIndicatorWrapper* shown = wrapper.get();
    if (!shown) {
        engine::Debug::LogError("WaitingIndicatorBase.wrapper == null!");
        return;
    }
    engine::Transform* place = shown->transform();
    // The position is local to the new parent, so it is set after the move. The wrapper is
    // switched on last, when it is already in place.
    place->SetParent(parent ? parent : DefaultParent(), false);
    if (position)
        place->SetLocalPosition(*position);
    shown->gameObject()->SetActive(true);
}

void WaitingIndicatorBase::Hide() {
    WaitingIndicatorWrapper* shown = wrapper.get();
    if (!shown) {
        engine::Debug::LogError("WaitingIndicatorBase.Hide(). wrapper == null!");
        return;
    }
    // Going back under the default parent takes the hidden wrapper off the page it was shown on,
    // so it is not destroyed along with that page.
    shown->transform()->SetParent(DefaultParent(), false);
    shown->gameObject()->SetActive(false);
}

void WaitingIndicatorBase::SetActive(bool en) {
    if (en)
        Show(nullptr);
    else
        Hide();
}

void WaitingIndicatorBase::Start() {
    // The hook may be unset or may give no camera; the anchors then keep the one they have.
    engine::ui::UICamera* camera = splashCamera ? splashCamera() : nullptr;
    if (!camera)
        return;
    for (const engine::Ref<engine::ui::Anchor>& anchor : anchors)
        if (anchor)
            anchor->SetCamera(camera);
}

bool WaitingIndicatorBase::WrapperShown() const {
    const WaitingIndicatorWrapper* shown = wrapper.get();
    return shown && shown->gameObject()->activeSelf();
}

engine::ui::Sprite* WaitingIndicatorBase::ShownCircle() const {
    return WrapperShown() ? wrapper->circle.get() : nullptr;
}

// The angle is added once per fixed step and not scaled by time: at -1.5 a full turn takes 240
// steps, and another step length changes the speed.
void WaitingIndicatorBase::FixedUpdate() {
    if (engine::ui::Sprite* circle = ShownCircle())
        circle->transform()->Rotate(engine::Vector3(0, 0, circleSpeed));
}

void WaitingIndicatorRQ::Fields(engine::FieldVisitor& f) {
    WaitingIndicatorBase::Fields(f);
    f("rotateSmoothlyPause", rotateSmoothlyPause);
    f("rotateSmoothlyAngle", rotateSmoothlyAngle);
}

// Replaces the smooth turning, so circleSpeed plays no part here. At the defaults the circle jumps
// by -18 degrees whenever 0.1 s has gathered, 20 jumps to a turn. The counter stands still while
// the wrapper is hidden.
void WaitingIndicatorRQ::FixedUpdate() {
    if (!WrapperShown())
        return;
    rotateSmoothlyPauseCounter += engine::Time::fixedDeltaTime();
    if (rotateSmoothlyPauseCounter < rotateSmoothlyPause)
        return;
    // Set to zero rather than reduced by the pause, so a surplus is lost: with steps of 0.03 s the
    // jump comes at 0.12 s and the extra 0.02 s is dropped.
    rotateSmoothlyPauseCounter = 0;
    if (engine::ui::Sprite* circle = ShownCircle())
        circle->transform()->Rotate(engine::Vector3(0, 0, rotateSmoothlyAngle));
}

void WaitingIndicatorCommon::Fields(engine::FieldVisitor& f) {
    WaitingIndicatorRQ::Fields(f);
    f("wrapperPrefab", wrapperPrefab);
}

// Overwrites whatever the wrapper field held, so this indicator works with the one made from its
// template.
void WaitingIndicatorCommon::Awake() {
    InstantiateWrapper();
}

void WaitingIndicatorCommon::OnDestroy() {
    // Taken off so that a wrapper that outlives the indicator does not call into it.
    if (WaitingIndicatorWrapper* current = wrapper.get())
        current->OnDestroyEvent -= engine::MakeDelegate(this, &WaitingIndicatorCommon::HandleWrapperDestroy);
}

// A template that yields no object, or one without the component, leaves the wrapper null; Show
// and Hide then log an error. The new wrapper is not hidden here.
void WaitingIndicatorCommon::InstantiateWrapper() {
    engine::GameObject* object = engine::Instantiate(wrapperPrefab.get());
    wrapper = object ? object->GetComponent<WaitingIndicatorWrapper>() : nullptr;
    if (WaitingIndicatorWrapper* made = wrapper.get())
        made->OnDestroyEvent += engine::MakeDelegate(this, &WaitingIndicatorCommon::HandleWrapperDestroy);
}

// Runs from inside the old wrapper's OnDestroy, through its event. The old subscription is dropped
// before wrapper is pointed at the replacement.
void WaitingIndicatorCommon::HandleWrapperDestroy() {
    if (WaitingIndicatorWrapper* old = wrapper.get())
        old->OnDestroyEvent -= engine::MakeDelegate(this, &WaitingIndicatorCommon::HandleWrapperDestroy);
    // The indicator goes too: nothing is left to show a new wrapper.
    if (gameObject()->IsDestroyQueued())
        return;
    InstantiateWrapper();
    // Puts the new wrapper under the default parent and switches it off, so the circle does not
    // appear until the next Show, even if the old one was showing.
    Hide();
}
