# SPDX-License-Identifier: MIT
# A Debian package of the installed tree: `cpack -G DEB` in the build folder.
# The run-time dependencies come from the programs' shared libraries
# (dpkg-shlibdeps), so they follow whatever Qt and libjpeg-turbo were linked.
set(CPACK_PACKAGE_NAME zenvale2)
set(CPACK_PACKAGE_VENDOR "The Zenvale2 developers")
set(ZV_MAINTAINER "The Zenvale2 developers <maintainers@zenvale2.org>"
    CACHE STRING "The package's Maintainer field: a name and an address")
set(CPACK_PACKAGE_CONTACT "${ZV_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "canopy openness and sun penetration from hemispherical photographs")
set(CPACK_PACKAGE_DESCRIPTION
    "Zenvale2 analyses hemispherical (fisheye) photographs taken upward
beneath a forest canopy: it classifies every pixel as sky or canopy,
lays a 360-cell polar web over the image circle and computes the mean
canopy openness and the diffuse site factors under the standard and the
uniform overcast sky. For a latitude and a date it counts the day length
and the minutes of direct-beam penetration through gaps. The package
holds the window (zenvale2) and the command-line tool for whole folders
(zenvale2-batch).")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# Stripped as Debian strips, by the script below rather than by CPack.
set(CPACK_STRIP_FILES OFF)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")

# Run on the staged tree before it is packed: strips the programs of their
# symbols and of the .comment and .note sections as dh_strip does, and adds
# the lintian overrides, which only the package needs.
set(ZV_STRIP "${CMAKE_STRIP}")
set(ZV_LINTIAN_OVERRIDES "${PROJECT_SOURCE_DIR}/data/lintian-overrides")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ZvPackageStage.cmake.in
               ${CMAKE_BINARY_DIR}/ZvPackageStage.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/ZvPackageStage.cmake)

include(CPack)
