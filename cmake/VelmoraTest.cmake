# velmora_add_test(<name> SOURCES <file>... [LIBRARIES <library>...]
#                  [DEFINITIONS <definition>...] [DEPENDS <target>...]
#                  [PREFIX <prefix>] [DISCOVERY_TIMEOUT <seconds>] [WEBVIEW])
# One GoogleTest program and its tests. A WEBVIEW test starts its own X
# server, window manager and web view (three processes busy at once): it
# counts as two processors, with a generous limit.
function(velmora_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WEBVIEW" "PREFIX;DISCOVERY_TIMEOUT"
                        "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  if(arg_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
  endif()
  if(arg_DEPENDS)
    add_dependencies(${name} ${arg_DEPENDS})
  endif()
  set(discovery)
  if(arg_PREFIX)
    list(APPEND discovery TEST_PREFIX ${arg_PREFIX})
  endif()
  if(arg_DISCOVERY_TIMEOUT)
    list(APPEND discovery DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT})
  endif()
  if(arg_WEBVIEW)
    list(APPEND discovery PROPERTIES TIMEOUT 300 PROCESSORS 2)
  endif()
  gtest_discover_tests(${name} ${discovery})
endfunction()
