#pragma once

#include <functional>

// Runs a few independent pieces of work at once and waits for all of them.
class CConcurrencySections {
public:
    void AddParallelSection(std::function<void()> section);
    void Execute();

    static void DoParallelIterations(int count, const std::function<void(int)>& body);
};
