# Compiles src/windows/velmora.rc with windres, then decompiles the result and
# checks the version block, the six-picture icon group and the manifest.

if(NOT WINDRES)
  message(FATAL_ERROR "x86_64-w64-mingw32-windres not found (binutils-mingw-w64-x86-64)")
endif()

set(preprocess --preprocessor=${PREPROCESSOR} --preprocessor-arg=-E
               --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED)
set(object ${OUTPUT_DIR}/velmora_resources.o)
execute_process(
  COMMAND ${WINDRES} ${preprocess} -I ${SOURCE_DIR} ${SOURCE_DIR}/src/windows/velmora.rc -O coff -o ${object}
  RESULT_VARIABLE compiled ERROR_VARIABLE errors)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "velmora.rc does not compile:\n${errors}")
endif()

execute_process(COMMAND ${WINDRES} -i ${object} -J coff -O rc
  RESULT_VARIABLE decompiled OUTPUT_VARIABLE script ERROR_VARIABLE errors)
if(NOT decompiled EQUAL 0)
  message(FATAL_ERROR "the compiled resources do not read back:\n${errors}")
endif()

foreach(expected
    "FILEVERSION 1, 0, 0, 0"
    "PRODUCTVERSION 1, 0, 0, 0"
    "VALUE \"CompanyName\", \"velmora\""
    "VALUE \"FileDescription\", \"Velmora\""
    "VALUE \"FileVersion\", \"1.0.0\""
    "VALUE \"ProductName\", \"Velmora\""
    "VALUE \"ProductVersion\", \"1.0.0\""
    "name=\"\"Microsoft.Windows.Common-Controls\"\""
    "version=\"\"6.0.0.0\"\"")
  string(FIND "${script}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the resources lack: ${expected}\n${script}")
  endif()
endforeach()

# One group entry per picture: 16, 24, 32, 48, 64 and 256 (written as 0).
foreach(size 020 030 040 060 100 000)
  string(FIND "${script}" "\"\\${size}\\${size}\\000\\000\", 1, 32," at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the icon group lacks the picture with size byte \\${size}\n${script}")
  endif()
endforeach()
