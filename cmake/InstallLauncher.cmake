# Writes the launcher (share/applications/vexilon.desktop) at install time, when the prefix is
# known. Its Exec key names the link bin/vexilon by its full path, quoted and escaped as the
# Desktop Entry specification asks: quoted when the path holds a reserved character, with
# " ` $ and \ escaped inside the quotes, % doubled, and then every \ doubled once more (the
# general escape of a string value). Expects VEXILON_LAUNCHER_TEMPLATE.

set(program "${CMAKE_INSTALL_PREFIX}/bin/vexilon")
if(program MATCHES "[\n\r\t]")
  message(FATAL_ERROR "The install prefix holds a control character, which a launcher cannot start: ${CMAKE_INSTALL_PREFIX}")
endif()
string(REPLACE "%" "%%" exec "${program}")
if(program MATCHES "[ \"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")

file(READ "${VEXILON_LAUNCHER_TEMPLATE}" text)
string(REPLACE "@VEXILON_LAUNCHER_EXEC@" "${exec}" text "${text}")
set(dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${dir}/vexilon.desktop" "${text}")
message(STATUS "Launcher: ${dir}/vexilon.desktop")
