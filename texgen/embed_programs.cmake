# Writes OUT: a C++ source with the bytes of the texture program files IN1..IN4 as the arrays
# vesk::texturePrograms1..4 and their lengths.
set(text "// Generated from data/texture_programs/; do not edit.\n#include <cstdint>\nnamespace vesk {\n")
foreach(n 1 2 3 4)
  file(READ ${IN${n}} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND text "extern const uint8_t texturePrograms${n}[] = {${bytes}};\n"
                     "extern const uint32_t texturePrograms${n}Length = ${size};\n")
endforeach()
string(APPEND text "}  // namespace vesk\n")
file(WRITE ${OUT} "${text}")
