/*
 * Checks the keyboard at each update and asks the application to quit when Escape goes down.
 */
#include "game/ui/QuitOnEscapeOrBack.h"

#include "engine/app/Application.h"
#include "engine/loop/Keyboard.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(QuitOnEscapeOrBack, "QuitOnEscapeOrBack");

void QuitOnEscapeOrBack::Update() {
    if (engine::Keyboard::GetKeyDown(engine::KeyCode::Escape))
        engine::Application::Quit();
}
