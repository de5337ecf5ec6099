/*
 * Gives each variant its fixed settings; variants 2 and 3 differ, and every other number gets
 * variant 1's.
 */
#include "common/zezurudo_variants.h"

namespace zorvan::zezurudo {

VariantInfo variantInfo(int variant)
{
    switch (variant) {
    case 2:
        return {3, 0, 2, 8, 5};
    case 3:
        return {0, kWormyApples, 7, 0, 2};
    default:
        return {3, kWormyApples, 8, 3, 2};
    }
}

} // namespace zorvan::zezurudo
