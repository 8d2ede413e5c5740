/*
 * Copies engine log messages into a label through a sink that Awake adds and OnDestroy removes by
 * its id.
 */
#include "game/core/debug/Debuger.h"

#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"

ENGINE_REGISTER_COMPONENT(HV::Utils::Debuger, "Debuger");

namespace HV::Utils {

namespace {

constexpr const char* Header = "\nDebug:\n";

}  // namespace

void Debuger::Fields(engine::FieldVisitor& f) {
    f("log", log);
    f("stackTrace", stackTrace);
}

void Debuger::Awake() {
    // Clearing first means that mirrored lines follow the header and not old label text.
    ClearLog();
    engine::Ref<Debuger> self(this);
    sinkId = engine::Debug::AddSink([self](engine::LogType, const std::string& message) {
        if (!self || !self->log)
            return;
        // The text grows until ClearLog; after the header, "one" gives "\nDebug:\n\none\n".
        self->log->SetText(self->log->text() + "\n" + message + "\n");
    });
}

void Debuger::OnDestroy() {
    engine::Debug::RemoveSink(sinkId);
}

void Debuger::ClearLog() {
    if (log)
        log->SetText(Header);
}

}  // namespace HV::Utils
