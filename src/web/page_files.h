// The page of `orifice serve`: static files embedded in the program when it is built (from
// src/web/page, by cmake/EmbedFiles.cmake), served as they are. Nothing is fetched from
// anywhere else: the page's script, style and icon are among them.
#pragma once

#include <span>
#include <string_view>

namespace orifice {

struct PageFile {
  std::string_view path;          // "/", "/app.js", ...
  std::string_view content_type;  // "text/html; charset=utf-8", ...
  std::string_view bytes;
};

// Every file of the page.
std::span<const PageFile> PageFiles();

// The file served at `path`, or null.
const PageFile* FindPageFile(std::string_view path);

}  // namespace orifice
