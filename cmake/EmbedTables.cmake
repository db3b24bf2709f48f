# Writes OUTPUT, a C++ source that holds the colour tables of TABLE_DIR
# (every *.xml, by name) and the palettes beside it (../palettes/*.dat) as
# text, so that the program can install them wherever it runs from. Run with
# -DTABLE_DIR=... -DOUTPUT=...

# The files matching `pattern`, sorted, as initialisers {"name", R"table(text)table"}.
function(embed_files pattern out)
  file(GLOB files "${pattern}")
  list(SORT files)
  set(body "")
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME_WE)
    file(READ "${file}" text)
    if(text MATCHES "\\)table\"")
      message(FATAL_ERROR "${file} holds the text )table\" and cannot be embedded")
    endif()
    string(APPEND body "    {\"${name}\", R\"table(${text})table\"},\n")
  endforeach()
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

embed_files("${TABLE_DIR}/*.xml" body)
embed_files("${TABLE_DIR}/../palettes/*.dat" palettes)
file(WRITE "${OUTPUT}.tmp"
  "// Generated from resources/tables and resources/palettes by cmake/EmbedTables.cmake; do not edit.\n"
  "#include \"tables/ShippedTables.h\"\n\n"
  "namespace tessellora {\n\n"
  "std::span<const ShippedTable> ShippedColourTables() {\n"
  "  static const ShippedTable tables[] = {\n${body}  };\n"
  "  return tables;\n"
  "}\n\n"
  "std::span<const ShippedTable> ShippedPalettes() {\n"
  "  static const ShippedTable palettes[] = {\n${palettes}  };\n"
  "  return palettes;\n"
  "}\n\n"
  "}  // namespace tessellora\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
