# Writes OUTPUT, a C++ source that holds our copy of the BrickLink catalogue
# (the four Bricklink_*.xml files of CATALOGUE_DIR) as text, so that the
# program can install it on its first start wherever it runs from.
# Run with -DCATALOGUE_DIR=... -DOUTPUT=...
set(files Bricklink_Catalogue.xml Bricklink_Parts.xml Bricklink_Colours.xml Bricklink_Prices.xml)
set(body "")
foreach(name IN LISTS files)
  set(file "${CATALOGUE_DIR}/${name}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} is missing; run resources/catalogue/make_catalogue.py")
  endif()
  file(READ "${file}" text)
  if(text MATCHES "\\)catalogue\"")
    message(FATAL_ERROR "${file} holds the text )catalogue\" and cannot be embedded")
  endif()
  string(APPEND body "  if (fileName == \"${name}\") return R\"catalogue(${text})catalogue\";\n")
endforeach()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from resources/catalogue by cmake/EmbedCatalogue.cmake; do not edit.\n"
  "#include <string_view>\n\n"
  "namespace tessellora {\n\n"
  "// The text of a shipped catalogue file by its name, empty for any other name.\n"
  "// Declared again in src/bricklink/ShippedCatalogue.cpp, its only caller.\n"
  "std::string_view ShippedCatalogueText(std::string_view fileName);\n\n"
  "std::string_view ShippedCatalogueText(std::string_view fileName) {\n"
  "${body}"
  "  return {};\n"
  "}\n\n"
  "}  // namespace tessellora\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
