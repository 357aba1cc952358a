add_compile_options(-Wall -Wextra -Wpedantic)
if(TIDEWICK_WERROR)
  add_compile_options(-Werror)
endif()
# Bounds-checked standard containers in every build but release ones.
add_compile_definitions($<$<NOT:$<CONFIG:Release>>:_GLIBCXX_ASSERTIONS>)
