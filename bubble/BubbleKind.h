#pragma once

#include <QtGlobal>

// Kind of a lesson item, recognised from its tag. 8 to 10 are unused.
enum class BubbleKind : quint8 {
    None = 0,
    Text = 1,
    Quiz = 2,
    Picture = 3,
    Gif = 4,
    Video = 5,
    Heading1 = 6,
    Heading2 = 7,
    Code = 11,
};
