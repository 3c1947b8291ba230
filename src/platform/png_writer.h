// PNG files of indexed pixels (the screen's snapshots).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavro {

// Writes width x height colour indices with a palette of 0xRRGGBB values;
// false when the file cannot be written.
bool WriteIndexedPng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                     const std::vector<uint32_t>& palette);
// The same PNG as bytes in memory; empty when the picture is not whole.
std::string EncodeIndexedPng(int width, int height, const std::vector<uint8_t>& pixels,
                             const std::vector<uint32_t>& palette);

}  // namespace tavro
