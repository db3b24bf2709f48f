# Writes OUTPUT, a C++ source that holds the pegboard pictures of BOARD_DIR
# (every *.png, by file name) as bytes, so that the program can install them
# wherever it runs from. Run with -DBOARD_DIR=... -DOUTPUT=...

file(GLOB boards "${BOARD_DIR}/*.png")
list(SORT boards)
set(arrays "")
set(entries "")
set(index 0)
foreach(board IN LISTS boards)
  get_filename_component(name "${board}" NAME)
  file(READ "${board}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "constexpr unsigned char kBoard${index}[] = {${bytes}};\n")
  string(APPEND entries "      {\"${name}\", {reinterpret_cast<const char*>(kBoard${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from resources/pegboards by cmake/EmbedPegboards.cmake; do not edit.\n"
  "#include \"layout/ShippedPegboards.h\"\n\n"
  "namespace tessellora {\n\n"
  "namespace {\n${arrays}}  // namespace\n\n"
  "std::span<const ShippedPegboard> ShippedPegboards() {\n"
  "  static const ShippedPegboard boards[] = {\n${entries}  };\n"
  "  return boards;\n"
  "}\n\n"
  "}  // namespace tessellora\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
