# Turns the coastline polylines (IN, one polyline a line, '#' lines are
# comments) into a C++ source (OUT) that holds them as an array of string
# literals, one a line, so the program needs no file at run time.  One
# literal a line keeps each under the length every compiler must accept.
file(STRINGS "${IN}" lines)
set(body "")
set(count 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^#" AND NOT line STREQUAL "")
    string(APPEND body "    \"${line}\",\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
file(WRITE "${OUT}.tmp"
"// Generated from src/map/data/land_110m.txt by src/map/embed_coastline.cmake.
#include \"map/coastline_data.h\"

namespace hfpath {

const char* const kCoastlineLines[] = {
${body}};
const int kCoastlineLineCount = ${count};

}  // namespace hfpath
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
