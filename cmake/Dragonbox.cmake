# Dragonbox, the shortest digits of a float or a double (fields/shortest_decimal.cpp): a
# single header, Debian's libdragonbox-dev, kept in a folder named with its version
# (/usr/include/dragonbox-1.1.3/dragonbox/dragonbox.h). The folder holds nothing else, so the
# Windows program takes the very same file: the header is the same for every target.
# Sets ORIFICE_DRAGONBOX_INCLUDE_DIR; the fuzz build includes this file too.
file(GLOB orifice_dragonbox_folders /usr/include/dragonbox-*)
find_path(ORIFICE_DRAGONBOX_INCLUDE_DIR dragonbox/dragonbox.h
          HINTS ${orifice_dragonbox_folders} NO_CMAKE_FIND_ROOT_PATH)
if(NOT ORIFICE_DRAGONBOX_INCLUDE_DIR)
  message(FATAL_ERROR "dragonbox/dragonbox.h is missing: run tools/install-deps.sh")
endif()
