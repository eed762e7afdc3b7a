# The label font: the CJK font cut down to the characters the game's texts use, written to
# ${CMAKE_BINARY_DIR}/fonts/labels.ttf by the target label_font, remade when a text changes.
# Sets LABEL_FONT to its path, or to "" (with a warning) when the cutter cannot run; the game
# then draws its labels with the whole system font.
# Debian's interpreter, which sees python3-fonttools; a user's own python may not.
set(Python3_EXECUTABLE /usr/bin/python3)
find_package(Python3 COMPONENTS Interpreter)
set(LABEL_FONT "")
if(Python3_Interpreter_FOUND)
  execute_process(COMMAND ${Python3_EXECUTABLE} -c "import fontTools" RESULT_VARIABLE no_fonttools
                  OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT Python3_Interpreter_FOUND OR no_fonttools)
  message(WARNING "python3-fonttools is missing: the label font is not cut, labels use the whole system font")
  return()
endif()

set(LABEL_FONT ${CMAKE_BINARY_DIR}/fonts/labels.ttf)
set(TEXT_SOURCES)
foreach(dir start app cli ui run profile actors world engine)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(APPEND TEXT_SOURCES ${found})
endforeach()
file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.xml ${CMAKE_SOURCE_DIR}/assets/*.json
     ${CMAKE_SOURCE_DIR}/assets/*.plist ${CMAKE_SOURCE_DIR}/assets/*.txt)
list(APPEND TEXT_SOURCES ${found})
add_custom_command(
  OUTPUT ${LABEL_FONT}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/assets/font_subset.py --root ${CMAKE_SOURCE_DIR}
          --out ${LABEL_FONT}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/assets/font_subset.py ${TEXT_SOURCES}
  COMMENT "Cutting the label font down to the game's characters")
add_custom_target(label_font DEPENDS ${LABEL_FONT})
