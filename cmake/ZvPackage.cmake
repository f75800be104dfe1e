# SPDX-License-Identifier: MIT
# A Debian package of the installed tree: `cpack -G DEB` in the build folder.
# The run-time dependencies come from the programs' shared libraries
# (dpkg-shlibdeps), so they follow whatever Qt and libjpeg-turbo were linked.
set(CPACK_PACKAGE_NAME zenvale2)
set(CPACK_PACKAGE_VENDOR "The Zenvale2 developers")
set(CPACK_PACKAGE_CONTACT "The Zenvale2 developers")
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
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
