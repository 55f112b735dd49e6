# Compresses the built UI into C++ byte arrays that the shell and the server serve from memory.
# Script mode:  cmake -DUI_DIST=<vite output folder> -DOUTPUT=<assets_gen.cpp> -P embed_ui.cmake
# An empty UI_DIST writes an empty table (a server-only build made without the UI).
#
# Every file becomes one gzip member. libarchive stamps the current time into the gzip
# header, so the MTIME bytes are zeroed: the same UI gives the same executable.
cmake_minimum_required(VERSION 3.25)

if(UI_DIST AND (NOT IS_DIRECTORY "${UI_DIST}" OR NOT EXISTS "${UI_DIST}/index.html"))
  message(FATAL_ERROR "No built UI in '${UI_DIST}' (index.html missing). Run `npm run build` first.")
endif()
if(NOT OUTPUT)
  message(FATAL_ERROR "embed_ui.cmake: OUTPUT is not set")
endif()

# Content types by extension. Text types name UTF-8 because Vite writes UTF-8 and the
# screens carry rupee signs, Hindi and emoji.
function(mime_type_for file out_var)
  string(TOLOWER "${file}" lower)
  get_filename_component(ext "${lower}" LAST_EXT)
  set(utf8 "charset=utf-8")
  if(ext MATCHES "^\\.html?$")
    set(result "text/html; ${utf8}")
  elseif(ext MATCHES "^\\.m?js$")
    set(result "text/javascript; ${utf8}")
  elseif(ext STREQUAL ".css")
    set(result "text/css; ${utf8}")
  elseif(ext STREQUAL ".txt")
    set(result "text/plain; ${utf8}")
  elseif(ext STREQUAL ".csv")
    set(result "text/csv; ${utf8}")
  elseif(ext STREQUAL ".json" OR ext STREQUAL ".map")
    set(result "application/json")
  elseif(ext STREQUAL ".webmanifest")
    set(result "application/manifest+json")
  elseif(ext STREQUAL ".xml")
    set(result "application/xml")
  elseif(ext STREQUAL ".svg")
    set(result "image/svg+xml")
  elseif(ext STREQUAL ".png")
    set(result "image/png")
  elseif(ext STREQUAL ".jpg" OR ext STREQUAL ".jpeg")
    set(result "image/jpeg")
  elseif(ext STREQUAL ".gif")
    set(result "image/gif")
  elseif(ext STREQUAL ".webp")
    set(result "image/webp")
  elseif(ext STREQUAL ".avif")
    set(result "image/avif")
  elseif(ext STREQUAL ".ico")
    set(result "image/x-icon")
  elseif(ext STREQUAL ".woff")
    set(result "font/woff")
  elseif(ext STREQUAL ".woff2")
    set(result "font/woff2")
  elseif(ext STREQUAL ".ttf")
    set(result "font/ttf")
  elseif(ext STREQUAL ".otf")
    set(result "font/otf")
  elseif(ext STREQUAL ".wasm")
    set(result "application/wasm")
  elseif(ext STREQUAL ".pdf")
    set(result "application/pdf")
  else()
    set(result "application/octet-stream")
  endif()
  set(${out_var} "${result}" PARENT_SCOPE)
endfunction()

# C++ string literal text for a path (quotes and backslashes escaped).
function(cxx_quoted text out_var)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out_var} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(files "")
if(UI_DIST)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${UI_DIST}" "${UI_DIST}/*")
  list(SORT files)
endif()

set(work_dir "${OUTPUT}.d")
file(REMOVE_RECURSE "${work_dir}")
file(MAKE_DIRECTORY "${work_dir}")

set(arrays "")
set(rows "")
set(index 0)
foreach(rel IN LISTS files)
  set(source "${UI_DIST}/${rel}")
  set(gz "${work_dir}/${index}.gz")
  file(ARCHIVE_CREATE OUTPUT "${gz}" PATHS "${source}" FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)

  file(READ "${gz}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  if(hex_length LESS 20 OR NOT hex MATCHES "^1f8b08")
    message(FATAL_ERROR "embed_ui.cmake: '${rel}' did not compress to a gzip member")
  endif()
  # Bytes 4..7 of the header hold MTIME.
  string(SUBSTRING "${hex}" 0 8 head)
  string(SUBSTRING "${hex}" 16 -1 tail)
  set(hex "${head}00000000${tail}")
  math(EXPR gz_size "${hex_length} / 2")
  file(SIZE "${source}" raw_size)
  # Sixteen hex digits of the content's SHA-256 tell two versions apart for any cache.
  file(SHA256 "${source}" sha)
  string(SUBSTRING "${sha}" 0 16 short_hash)

  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "constexpr unsigned char kAsset${index}[] = {${bytes}};\n")

  mime_type_for("${rel}" mime)
  cxx_quoted("/${rel}" path_literal)
  cxx_quoted("${mime}" mime_literal)
  string(APPEND rows "    {${path_literal}, kAsset${index}, ${gz_size}, ${raw_size}, ${mime_literal}, \"${short_hash}\"},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(REMOVE_RECURSE "${work_dir}")

if(index EQUAL 0)
  set(table_body "AssetTable embedded_assets() { return {}; }")
  set(arrays_block "")
else()
  set(table_body "AssetTable embedded_assets() { return AssetTable(kAssets); }")
  set(arrays_block "namespace {

${arrays}
constexpr tavrello::embedded_ui::EmbeddedAsset kAssets[] = {
${rows}};

}  // namespace
")
endif()

file(WRITE "${OUTPUT}" "// Generated at build time by embedded_ui/embed_ui.cmake from the built UI. Do not edit.
#include \"embedded_ui/assets.h\"

${arrays_block}
namespace tavrello::embedded_ui {

${table_body}

}  // namespace tavrello::embedded_ui
")
