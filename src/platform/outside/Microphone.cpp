/*
 * Counts each permission request, even one without a callback, and posts its answer to the current
 * services' run loop.
 */
#include "platform/outside/Microphone.h"

#include "platform/Services.h"

namespace mulan::platform {

Microphone& Microphone::shared() {
    return Services::current().get<Microphone>([] { return std::make_shared<Microphone>(); });
}

void Microphone::requestRecordPermission(std::function<void(bool granted)> answer) {
    ++requests;
    if (!answer) return;
    // granted is captured now, so a later change does not alter this answer.
    Services::current().runLoop().post([answer = std::move(answer), granted = granted] { answer(granted); });
}

}  // namespace mulan::platform
