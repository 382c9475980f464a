#pragma once

#include <cstddef>
#include <cstdint>

// Feeds one input (UTF-8 lesson text) through the lesson markup: splitting,
// item conversion, quiz parsing, GIF anchors and folder containment. Aborts
// when a property of the markup does not hold. Shared by the libFuzzer target
// and the corpus replay test.
int markupFuzzOne(const uint8_t *data, size_t size);
