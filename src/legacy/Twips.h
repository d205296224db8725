#pragma once

// The older windows are laid out in twips, as they were designed; 15 twips make a pixel.
namespace legacy {

inline constexpr int kTwipsPerPixel = 15;

constexpr int px(int twips)
{
    return twips / kTwipsPerPixel;
}

}  // namespace legacy
