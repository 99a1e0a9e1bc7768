# cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=identifier -P embed_file.cmake
# Writes a C++ source that holds the bytes of INPUT and gives them as
# `extern const std::span<const unsigned char> NAME` in namespace toly.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# A line break every 16 bytes keeps the file readable by editors and compilers alike.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.part"
  "// Made by cmake/embed_file.cmake from ${NAME}'s library; do not edit.\n"
  "#include <span>\n\nnamespace toly {\nnamespace {\n\n"
  "const unsigned char BYTES[${size}] = {\n${bytes}\n};\n\n}  // namespace\n\n"
  "extern const std::span<const unsigned char> ${NAME};\n"
  "const std::span<const unsigned char> ${NAME}(BYTES);\n\n}  // namespace toly\n")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
