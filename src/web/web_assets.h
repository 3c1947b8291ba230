// The view's own page, built into the program (cmake/EmbedFiles.cmake): the
// only files the server hands out.
#pragma once

#include <string_view>
#include <vector>

namespace tavro {

struct EmbeddedFile {
  std::string_view name;  // "index.html"
  std::string_view body;
};

const std::vector<EmbeddedFile>& EmbeddedFiles();

}  // namespace tavro
