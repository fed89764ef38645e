# Project-wide compiler settings and small helpers shared by every folder.

set(LUMETOR_WARNINGS -Wall -Wextra)
if(LUMETOR_WERROR)
  list(APPEND LUMETOR_WARNINGS -Werror)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${LUMETOR_WARNINGS}>")

if(LUMETOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
