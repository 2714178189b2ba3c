# The help file: help/*.htm and the project help/velmora.hhp compiled with
# chmcmd (Debian's fp-utils) into velmora.chm beside velmora.exe, as part of
# the default build. cmake/build-chm explains why it compiles in a staging
# folder of its own.
file(GLOB VELMORA_HELP_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/help/*.htm ${CMAKE_SOURCE_DIR}/help/*.css
     ${CMAKE_SOURCE_DIR}/help/*.hhp ${CMAKE_SOURCE_DIR}/help/*.hhc
     ${CMAKE_SOURCE_DIR}/help/*.hhk)
set(VELMORA_CHM ${CMAKE_BINARY_DIR}/velmora.chm)
add_custom_command(
  OUTPUT ${VELMORA_CHM}
  COMMAND ${CMAKE_SOURCE_DIR}/cmake/build-chm ${CMAKE_SOURCE_DIR}/help
          ${CMAKE_BINARY_DIR}/help-stage ${VELMORA_CHM}
  DEPENDS ${VELMORA_HELP_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/build-chm
  COMMENT "Compiling the help file velmora.chm"
  VERBATIM)
add_custom_target(velmora_help ALL DEPENDS ${VELMORA_CHM})
