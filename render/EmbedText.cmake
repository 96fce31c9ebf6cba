# Writes OUT: a C++ source defining `const char SYMBOL[]` in namespace vesk with the bytes of IN,
# exactly (no newline added or dropped), followed by a terminating zero.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT} "// Generated from ${IN}; do not edit.\n"
  "namespace vesk {\n"
  "extern const char ${SYMBOL}[];\n"
  "const char ${SYMBOL}[${size} + 1] = {\n${bytes}0};\n"
  "}  // namespace vesk\n")
