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

# The entries of a list file (resources/models.txt, network-ids.txt): one a
# line, '#' starts a comment, blank lines skipped, spaces around trimmed.
function(lumetor_read_list file outvar)
  file(STRINGS "${file}" lines)
  set(entries "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(NOT line STREQUAL "")
      list(APPEND entries "${line}")
    endif()
  endforeach()
  set(${outvar} "${entries}" PARENT_SCOPE)
endfunction()
