#include "web/assets.h"

namespace meldon::web {

namespace page {
// Written by the build from src/web/page (src/web/embed.cmake).
extern const std::string_view index_html;
extern const std::string_view style_css;
extern const std::string_view app_js;
}  // namespace page

namespace {

const Asset kAssets[] = {
    {"/", "text/html; charset=utf-8", page::index_html},
    {"/index.html", "text/html; charset=utf-8", page::index_html},
    {"/style.css", "text/css; charset=utf-8", page::style_css},
    {"/app.js", "text/javascript; charset=utf-8", page::app_js},
};

}  // namespace

const Asset* findAsset(std::string_view path) {
  for (const Asset& a : kAssets) {
    if (a.path == path) return &a;
  }
  return nullptr;
}

}  // namespace meldon::web
