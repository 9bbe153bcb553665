/*
 * Sorts the pixels into background, dark and island by palette index, then reshapes the islands in
 * place with a fixed series of one-pixel spreadings.
 */
#include "islands/CGMBuildGrayIslands.h"

#include "islands/IslandMap.h"

using namespace islands;

namespace {

struct Spreading {
    uint8_t grower;
    uint8_t into;
    int passes;
};

// The order matters. Between black on both sides, a grey stripe 4 wide is gone after the first
// entry and has nothing to grow back from; one 10 wide shrinks to 6, then ends 12 wide.
constexpr Spreading kSpreadings[] = {
    {kDark, kIsland, 2},
    {kIsland, kDark, 2},
    {kIsland, kBackground, 1},
    {kIsland, kDark, 1},
};

}  // namespace

void CGMBuildGrayIslands::Process() {
    if (!HasInput() || m_input->GetBpp() != 1) return;
    const PixelView<const uint8_t> page = ViewOf(*m_input);
    m_output = NewMap(L"BuildGrayIslands", page.Width(), page.Height(), *m_input);
    if (!m_output) return;

    bool notFound = false;
    const uint8_t white = m_input->GetWhiteIndex(notFound);
    const uint8_t black = m_input->GetBlackIndex(notFound);
    const PixelView<uint8_t> map = ViewOf(*m_output);
    TransformPixels(page, AreaOf(map), [=](uint8_t value) {
        return value == white ? kBackground : value == black ? kDark : kIsland;
    });

    for (const Spreading& spreading : kSpreadings)
        for (int pass = 0; pass < spreading.passes; ++pass) Spread(map, spreading.grower, spreading.into);
    Succeed();
}
