#pragma once

#include "platform/Export.h"

namespace orvand::pal {

// A function to run at exit, that can be withdrawn. Arming it puts it after everything registered to run at exit so
// far, so that it runs first; withdrawing it gives its place back. Arming and withdrawing it any number of times thus
// costs the process one place. One thread at a time.
class ORVAND_API ExitHook {
public:
    explicit constexpr ExitHook(void (*function)()) : m_function(function) {}
    ExitHook(const ExitHook&) = delete;
    ExitHook& operator=(const ExitHook&) = delete;
    // Runs the function when it is still armed: the registry must not name a hook, nor code, that is gone at exit, as
    // a library's are once it is unloaded.
    ~ExitHook();

    // Withdraws it first when it is armed.
    void Arm();
    void Withdraw();
    bool IsArmed() const { return m_armed; }

private:
    static void Run(void* hook);

    void (*m_function)();
    bool m_armed = false;
};

}  // namespace orvand::pal
