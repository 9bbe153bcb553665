/*
 * Instantiates the bucket templates here once, to match the header's extern declarations.
 */
#include "imageplus/BucketList.h"

template class Bucket<ColorBucketItem, int32_t>;
template class BucketList<ColorBucketItem, int32_t>;
