// The one array-growing helper of the region build and the window shape:
// the room it grows to, and that a failed growth leaves the array as it was.
#include "platform/common/grow_array.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>

namespace
{

TEST(GrowArray, RoomIsNeededOrTwiceTheOldAndZeroWhenTheBytesWouldOverflow)
{
    struct Case
    {
        const char *what;
        size_t room, needed, elementSize, expected;
    } cases[] = {
        {"first use: what is asked", 0, 1, 8, 1},
        {"first use, more", 0, 300, 4, 300},
        {"a little more: doubled", 100, 101, 4, 200},
        {"more than twice: what is asked", 100, 500, 4, 500},
        {"twice would overflow: what is asked", SIZE_MAX / 16 + 1, SIZE_MAX / 16 + 2, 8,
         SIZE_MAX / 16 + 2},
        {"the bytes would overflow: none", 0, SIZE_MAX / 8 + 1, 8, 0},
        {"the most bytes there are", 10, SIZE_MAX, 1, SIZE_MAX},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GrownRoom(c.room, c.needed, c.elementSize), c.expected) << c.what;
}

TEST(GrowArray, KeepsTheContentsAndLeavesAnArrayThatCannotGrowAsItWas)
{
    int *array = 0;
    size_t room = 0;
    ASSERT_EQ(GrowArray(&array, &room, 3), 1);
    ASSERT_EQ(room, 3u);
    array[0] = 7, array[1] = 8, array[2] = 9;

    int *before = array;
    EXPECT_EQ(GrowArray(&array, &room, 2), 1); // room enough: nothing moves
    EXPECT_EQ(array, before);
    EXPECT_EQ(room, 3u);

    ASSERT_EQ(GrowArray(&array, &room, 4), 1);
    EXPECT_EQ(room, 6u);
    EXPECT_EQ(array[0], 7);
    EXPECT_EQ(array[2], 9);

    before = array;
    EXPECT_EQ(GrowArray(&array, &room, SIZE_MAX / sizeof(int) + 1), 0);
    EXPECT_EQ(array, before);
    EXPECT_EQ(room, 6u);
    free(array);
}

} // namespace
