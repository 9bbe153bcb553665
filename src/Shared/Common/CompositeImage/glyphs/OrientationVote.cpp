#include "glyphs/OrientationVote.h"

#include <algorithm>
#include <numeric>

#include "core/Units.h"

namespace glyphs {
namespace {

// Of the shapes examined, so many must vote before a split vote can back any turn.
constexpr int32_t kLeastVotingPercent = 5;

bool WinsUpright(const VoteCount& votes) {
    const int32_t own = votes.upright;
    const int32_t rival = std::max({votes.upsideDown, votes.turned90, votes.turned270});
    if (own > 3 * rival && own >= 5) return true;

    // Many letters also read upside down, so a smaller lead will do while next to nothing reads sideways.
    const bool noneSideways = votes.turned90 == 0 && votes.turned270 == 0;
    const bool fewSideways = votes.turned90 <= 4 && votes.turned270 <= 4;
    const bool horizontal = (noneSideways && own >= 5) || (fewSideways && own >= 10 && votes.meanSize >= 32.0);
    const bool rightWayUp = votes.holedUpright > 3 * votes.holedUpsideDown ||
                            (votes.meanSize > 7.5 && own >= 2 * rival && own >= 8 && noneSideways);
    return own >= rival && horizontal && rightWayUp;
}

bool WinsUpsideDown(int32_t own, int32_t rival) {
    return (own > 5 * rival && own >= 5) || (own > 3 * rival && own >= 50) ||
           (own > 2 * rival && own >= 30 && rival <= 15) || (own > 2.1 * rival && own >= 40 && rival <= 25);
}

bool WinsSideways(int32_t own, int32_t rival) {
    return WinsUpsideDown(own, rival) || (own > 2.1 * rival && own >= 5 && rival <= 3);
}

}  // namespace

void Ballot::Add(const CGMExtents& box, const Masks& masks, bool holed) {
    ++m_count.examined;
    m_count.spread = m_count.spread.Union(box);

    // A copy that is already turned needs that many quarter turns fewer than the shape itself.
    int mask = 0;
    for (size_t turns = 0; turns < masks.size(); ++turns) mask |= masks[turns] << turns;
    mask |= mask >> masks.size();

    for (size_t turns = 0; turns < m_sizes.size(); ++turns) {
        if ((mask & (1 << turns)) == 0) continue;
        m_sizes[turns].push_back(turns % 2 == 0 ? box.Height() : box.Width());
        if (holed && turns == 0) ++m_count.holedUpright;
        if (holed && turns == 2) ++m_count.holedUpsideDown;
    }
}

VoteCount Ballot::Count() const {
    double sizeSum = 0;
    double voters = 0;
    for (const std::vector<int32_t>& sizes : m_sizes) {
        sizeSum = std::accumulate(sizes.begin(), sizes.end(), sizeSum);
        voters += static_cast<double>(sizes.size());
    }

    VoteCount count = m_count;
    count.meanSize = Ratio(sizeSum, voters);
    const auto votesFor = [&](size_t turns) {
        return static_cast<int32_t>(
            std::ranges::count_if(m_sizes[turns], [&](int32_t size) { return 2 * size >= count.meanSize; }));
    };
    count.upright = votesFor(0);
    count.turned270 = votesFor(1);
    count.upsideDown = votesFor(2);
    count.turned90 = votesFor(3);
    return count;
}

std::optional<double> WinningAngle(const VoteCount& votes) {
    if (WinsUpright(votes)) return 0.0;
    if (WinsUpsideDown(votes.upsideDown, std::max({votes.upright, votes.turned90, votes.turned270}))) return 180.0;
    if (WinsSideways(votes.turned90, std::max({votes.upright, votes.upsideDown, votes.turned270}))) return 90.0;
    if (WinsSideways(votes.turned270, std::max({votes.upright, votes.upsideDown, votes.turned90}))) return -90.0;
    return std::nullopt;
}

bool VotesBackTurn(const VoteCount& votes, double angle) {
    if (angle == 0.0) return true;
    const int32_t own = angle == 90.0    ? votes.turned90
                        : angle == 180.0 ? votes.upsideDown
                        : angle == -90.0 ? votes.turned270
                                         : 0;
    const int32_t most = std::max({votes.upright, votes.turned90, votes.upsideDown, votes.turned270});
    // On a picture a few of the examined shapes vote, on a page of text most of them.
    // In 64 bits: a huge page at a low resolution holds tens of millions of voters.
    return own > 0 && own >= most && 100 * int64_t{votes.Total()} >= kLeastVotingPercent * int64_t{votes.examined};
}

bool IsWorthDeskewing(const VoteCount& votes, double angle, unsigned xDpi, unsigned yDpi) {
    const int32_t minLength = Round(PointsToPixels(24, xDpi));
    const int32_t minDepth = Round(PointsToPixels(3, yDpi));
    const int32_t width = votes.spread.Width();
    const int32_t height = votes.spread.Height();
    const int32_t total = votes.Total();
    if (angle == 90.0 || angle == -90.0) return total >= 5 && height >= minLength && width >= minDepth;

    const int32_t sideways = std::max(votes.turned90, votes.turned270);
    const bool enoughText = total >= 5 || (votes.holedUpright >= 20 && sideways <= 3) ||
                            (total >= 4 && sideways == 0 && votes.examined > 500);
    return enoughText && width >= minLength && height >= minDepth;
}

}  // namespace glyphs
