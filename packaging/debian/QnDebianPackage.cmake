# The Debian package (cpack -G DEB, run by scripts/package.sh). Its
# dependencies come from the binaries through dpkg-shlibdeps; the copyright
# and changelog are Debian's own files in /usr/share/doc/quorblenimbol.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
if(QN_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QN_HOMEPAGE})
endif()
# CPack takes the summary as the synopsis and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorble Nimbol is a desktop toy: a small 3D figure stands directly on the
desktop, in a window cut exactly to its silhouette, swings its arms and
slowly tumbles. Drag it with the mouse, quit with Esc.

The launcher quorblenimbol runs it from a folder of each user's own, where
any 3DS model may take the figure's place; quorblenimbol-settings shows and
changes its settings.")

set(doc_dir ${CMAKE_CURRENT_BINARY_DIR}/debian-doc)
add_custom_command(OUTPUT ${doc_dir}/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${doc_dir}
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog
            ${doc_dir}/changelog.Debian.gz
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog
    VERBATIM)
add_custom_target(quorblenimbol-debian-doc ALL DEPENDS ${doc_dir}/changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright ${doc_dir}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
