// The page of meldon-web and its assets, compiled into the program from
// src/web/page (the build turns each file into a string constant).
#pragma once

#include <string_view>

namespace meldon::web {

struct Asset {
  std::string_view path;         // "/", "/app.js", ...
  std::string_view contentType;  // with its charset
  std::string_view body;
};

// The asset served at path, or nullptr.
const Asset* findAsset(std::string_view path);

}  // namespace meldon::web
