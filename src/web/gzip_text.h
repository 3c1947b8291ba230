// gzip of a response body, for the larger JSON texts.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

// The text in gzip form; empty when zlib refused.
std::string GzipText(std::string_view text);

}  // namespace tavro
