#pragma once

// What the picture browser and the quiz window report to whoever opened them
// when they go.
namespace CloseCode
{
constexpr int kPictureExit = 1100;
constexpr int kPictureBySystem = 1101;
constexpr int kQuizLeft = 1110;
constexpr int kQuizBySystem = 1111;
} // namespace CloseCode
