#include "platform/ExitHook.h"

// The C++ runtime's own registry of exit functions. An entry that names a handle of ours is run and freed by the
// finaliser when asked for that handle alone, and the registry reuses freed entries at its end.
extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void* handle);
extern "C" void __cxa_finalize(void* handle);

namespace orvand::pal {

ExitHook::~ExitHook() {
    if (m_armed) __cxa_finalize(this);
}

void ExitHook::Arm() {
    Withdraw();
    m_armed = __cxa_atexit(&ExitHook::Run, this, this) == 0;
}

void ExitHook::Withdraw() {
    if (!m_armed) return;
    m_armed = false;
    __cxa_finalize(this);  // runs Run, which now does nothing
}

void ExitHook::Run(void* hook) {
    auto& self = *static_cast<ExitHook*>(hook);
    if (!self.m_armed) return;
    // Disarmed before the call, since the function may well withdraw it.
    self.m_armed = false;
    self.m_function();
}

}  // namespace orvand::pal
