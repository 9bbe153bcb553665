#pragma once

namespace page {

// How a block becomes a text component.
struct TextOptions {
    bool searchUnderlines = true;
    // The block's mono has been inverted: its type is light where the page's is dark, or the other way round.
    bool flipInverse = false;
    // The component is not to be merged with its neighbours.
    bool keepSeparate = false;
    bool singleShape = false;
};

// How a picture is filed.
struct PictureOptions {
    bool thin = false;  // it may be a line of one colour
    bool useDct = false;
    bool halve = false;
};

}  // namespace page
