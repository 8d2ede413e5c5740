/*
 * Builds a complete, already awake message box from plain objects, with OK directly under the
 * wrapper and Yes and No inside the question group, and returns its component.
 */
#pragma once

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/MessageBox.h"

namespace testing_support {

// A message box laid out as the title's template lays it out, for tests that need one in the scene.
inline MessageBox* MakeMessageBox() {
    auto button = [](const std::string& name, engine::GameObject* parent) {
        auto* object = engine::GameObject::Create(name, parent->transform());
        object->AddComponent<engine::ui::Button>();
        engine::GameObject::Create("Caption", object->transform())->AddComponent<engine::ui::Label>();
        return object;
    };
    auto* root = engine::GameObject::Create("MessageBox");
    // The root stays inactive while the references are assigned, because Awake reads the wrapper
    // and the buttons. Activating it at the end lets Awake run with everything in place.
    root->SetActive(false);
    auto* wrapper = engine::GameObject::Create("Wrapper", root->transform());
    auto* question = engine::GameObject::Create("Question", wrapper->transform());
    auto* box = root->AddComponent<MessageBox>();
    box->textMesh = engine::GameObject::Create("lblText", wrapper->transform())->AddComponent<engine::ui::Label>();
    box->okButton = button("btnOk", wrapper);
    // The name matters: OnButtonPushed recognises a Yes by "btnYes".
    box->yesButton = button("btnYes", question);
    box->noButton = button("btnNo", question);
    box->question = question;
    box->wrapper = wrapper;
    root->SetActive(true);
    return box;
}

}  // namespace testing_support
