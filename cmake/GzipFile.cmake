# Compresses one file the way Debian wants it: best compression, no name
# and no time stamp in the header, so the same text makes the same bytes.
# -DIN=<file> -DOUT=<file.gz>
execute_process(COMMAND gzip -9 -n -c "${IN}" OUTPUT_FILE "${OUT}.tmp" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on ${IN}")
endif()
file(RENAME "${OUT}.tmp" "${OUT}")
