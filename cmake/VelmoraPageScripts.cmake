# velmora_page_scripts(<target> HEADER <include path> NAMESPACE <namespace>
#                      SCRIPTS <name> <file.js> [<name> <file.js>]...)
# The page scripts of a library, each a .js file in the tree, made at build
# time into one generated header of string constants,
#   inline constexpr std::string_view <name> = "<the file's text>";
# in <namespace>, which the library's sources include as <include path>.
# No script text is copied by hand, and an edit of a script rebuilds what
# includes it.
set(VELMORA_PAGE_SCRIPT_WRITER ${CMAKE_CURRENT_LIST_DIR}/write_page_scripts.cmake)

function(velmora_page_scripts target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADER;NAMESPACE" "SCRIPTS")
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(header ${folder}/${arg_HEADER})
  set(files)
  set(pairs)
  list(LENGTH arg_SCRIPTS count)
  math(EXPR last "${count} - 1")
  foreach(at RANGE 0 ${last} 2)
    math(EXPR file_at "${at} + 1")
    list(GET arg_SCRIPTS ${at} name)
    list(GET arg_SCRIPTS ${file_at} file)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND files ${file})
    list(APPEND pairs "${name}=${file}")
  endforeach()
  string(REPLACE ";" "|" pairs "${pairs}")
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DHEADER=${header} -DNAMESPACE=${arg_NAMESPACE} "-DSCRIPTS=${pairs}"
            -P ${VELMORA_PAGE_SCRIPT_WRITER}
    DEPENDS ${files} ${VELMORA_PAGE_SCRIPT_WRITER}
    COMMENT "Writing the page scripts of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PRIVATE ${folder})
endfunction()
