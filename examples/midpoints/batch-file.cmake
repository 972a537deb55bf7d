# Writes the batch file as Jw_cad and cmd read it: CR LF line ends, CP932.
#   cmake -DIN=midpoints.bat -DOUT=<folder>/midpoints.bat -P batch-file.cmake
find_program(ICONV iconv REQUIRED)
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT}.utf8 "${text}")
execute_process(COMMAND ${ICONV} -f UTF-8 -t CP932 ${OUT}.utf8 OUTPUT_FILE ${OUT}
                RESULT_VARIABLE failed)
file(REMOVE ${OUT}.utf8)
if(failed)
  message(FATAL_ERROR "${IN}: not convertible to CP932")
endif()
