# The Debian package of the installed program (`cpack -G DEB` in the build folder, or the `package`
# target): everything `cmake --install` lays out, under /usr, stripped. Its dependencies on shared
# libraries come from dpkg-shlibdeps; the QML modules the screens import and xdg-utils (addresses and
# update packages are handed to the desktop) are named here, since no library links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quillane)
set(CPACK_PACKAGE_CONTACT "Quillane <packages@quillane.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Back up your photos and videos to your own server")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillane is the desktop client of a self-hosted photo and video backup service: the server's gallery as a timeline, albums, families, and resumable uploads from the folders of this computer.")
# Installed into the staging folder as into /usr, so the desktop entry names /usr/bin/quillane.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE quillane_deb_arch
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE quillane_deb_arch_result)
if(NOT quillane_deb_arch_result EQUAL 0 OR quillane_deb_arch STREQUAL "")
  set(quillane_deb_arch amd64)
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${quillane_deb_arch})
set(CPACK_DEBIAN_FILE_NAME "quillane_${PROJECT_VERSION}_${quillane_deb_arch}.deb")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillane.app")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libApp is private to the program (its run path finds it); dpkg-shlibdeps looks for it there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/app)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-dialogs, qml6-module-qtquick-shapes, qml6-module-qtqml-workerscript, qml6-module-qt5compat-graphicaleffects, qml6-module-qt-labs-qmlmodels, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

# Where the test of the package and the update suites find it.
set(QUILLANE_DEB_PACKAGE ${CPACK_PACKAGE_DIRECTORY}/${CPACK_DEBIAN_FILE_NAME})

include(CPack)
