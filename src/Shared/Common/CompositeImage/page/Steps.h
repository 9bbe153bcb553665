#pragma once

#include <cstdint>
#include <utility>

#include "core/CGMProcess.h"

// Small things that all the roads of a page need.
namespace page {

// How near to white or black a pixel of a whole page may be and still count as grain of the paper or toner.
inline constexpr uint8_t kPaperNoise = 12;

// Runs a step and puts its output in the raster's stead. When the step fails the raster stays.
inline bool Replace(BitmapPtr& raster, CGMProcess& step) {
    BitmapPtr output = Run(step);
    if (!output) return false;
    raster = std::move(output);
    return true;
}

inline bool Replace(BitmapPtr& raster, CGMProcess&& step) { return Replace(raster, step); }

// Empties a member that only one road needs when that road ends, however it ends.
template <class Owner>
class ReleaseOnExit {
public:
    explicit ReleaseOnExit(Owner& owner) : m_owner(owner) {}
    ReleaseOnExit(const ReleaseOnExit&) = delete;
    ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;
    ~ReleaseOnExit() { m_owner = Owner(); }

private:
    Owner& m_owner;
};

}  // namespace page
