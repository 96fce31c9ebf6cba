# Writes OUT: a C++ source holding the bytes of IN, exactly, as `const char vesk::SYMBOL[]` (with a
# terminating zero that SYMBOL_size does not count). With ID and TYPE it also registers the bytes
# as the executable's resource (ID, TYPE).
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('.....',){16})" "\\1\n" bytes "${bytes}")
set(text "// Generated from ${IN}; do not edit.\n#include <cstddef>\n")
if(DEFINED ID)
  string(APPEND text "#include <cstdint>\n#include \"platform/embedded_resources.h\"\n")
endif()
string(APPEND text "namespace vesk {\n"
  "extern const char ${SYMBOL}[];\n"
  "extern const size_t ${SYMBOL}_size;\n"
  "alignas(16) const char ${SYMBOL}[${size} + 1] = {\n${bytes}0};\n"
  "const size_t ${SYMBOL}_size = ${size};\n")
if(DEFINED ID)
  string(APPEND text "namespace {\n"
    "const bool registered = platform::registerResource(${ID}, \"${TYPE}\",\n"
    "    reinterpret_cast<const uint8_t*>(${SYMBOL}), ${SYMBOL}_size);\n"
    "}  // namespace\n")
endif()
string(APPEND text "}  // namespace vesk\n")
file(WRITE ${OUT} "${text}")
