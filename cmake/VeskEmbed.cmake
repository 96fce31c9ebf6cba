# vesk_embed_bytes(TARGET SYMBOL FILE): compiles FILE into TARGET byte for byte as
# `const char vesk::SYMBOL[]` and `const size_t vesk::SYMBOL_size`.
function(vesk_embed_bytes target symbol file)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DSYMBOL=${symbol}
            -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${out})
endfunction()

# vesk_embed_resource(TARGET ID TYPE FILE): carries FILE inside TARGET as the resource (ID, TYPE).
# On Linux the bytes become a generated source that registers itself at start-up; it is added to
# the executable's own sources so the linker cannot drop it. Windows uses the .rc script instead.
function(vesk_embed_resource target id type file)
  if(WIN32)
    return()
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${target}_${id}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DSYMBOL=resource${id}${type}
            -DID=${id} -DTYPE=${type} -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${type} resource ${id}")
  target_sources(${target} PRIVATE ${out})
endfunction()
