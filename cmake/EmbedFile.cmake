# Writes OUT: a C++ source holding the bytes of IN as the resource (ID, TYPE).
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT} "// Generated from ${IN}; do not edit.\n"
  "#include \"platform/embedded_resources.h\"\n"
  "namespace {\n"
  "alignas(16) const unsigned char bytes[${size} + 1] = {\n${bytes}0};\n"
  "const bool registered = vesk::platform::registerResource(${ID}, \"${TYPE}\", bytes, ${size});\n"
  "}\n")
