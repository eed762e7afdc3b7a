# Builds of one source in different folders give the same bytes: the paths the compiler writes
# into objects (debug information, __FILE__) name the source tree as "." and the build folder
# as ".", and nothing else of either folder is compiled in (a game run from its build folder
# finds the source tree through the file written below). A later, more specific map wins.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
