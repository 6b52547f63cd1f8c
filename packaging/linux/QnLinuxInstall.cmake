# The desktop's files: the entry that puts the toy in the menu, its icons in
# the hicolor theme (drawn by tools/icon_gen from the same figure as the
# window icon), the AppStream data and the manual pages (gzipped, as Debian
# keeps them).
set(linux_dir ${CMAKE_CURRENT_SOURCE_DIR}/linux)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor)
set(icon_files)
foreach(size 16 32 48 256)
    list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/quorblenimbol.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
    COMMAND icon_gen --hicolor ${icon_dir}
    DEPENDS icon_gen
    COMMENT "Drawing the desktop's icons"
    VERBATIM)

set(manual_pages)
foreach(page quorblenimbol.6 quorblenimbol-settings.6)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz
        COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${linux_dir}/${page}
                ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz
        DEPENDS ${linux_dir}/${page}
        VERBATIM)
    list(APPEND manual_pages ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
endforeach()
add_custom_target(quorblenimbol-desktop-files ALL DEPENDS ${icon_files} ${manual_pages})

# A menu starts Exec from its own PATH, on which a prefix's games folder
# (~/.local/games, /opt/...) need not be: the entry names the launcher by the
# path it is installed to, which is known only when the install runs (the
# Debian package installs to /usr, `cmake --install --prefix` anywhere).
set(desktop_entry ${CMAKE_CURRENT_BINARY_DIR}/quorblenimbol.desktop)
install(CODE "set(QN_LAUNCHER_PATH \"\${CMAKE_INSTALL_PREFIX}/${QN_INSTALL_GAMESDIR}/quorblenimbol\")
    configure_file(\"${linux_dir}/quorblenimbol.desktop.in\" \"${desktop_entry}\" @ONLY)")
install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(QN_APPSTREAM_HOMEPAGE "")
if(QN_HOMEPAGE)
    set(QN_APPSTREAM_HOMEPAGE "  <url type=\"homepage\">${QN_HOMEPAGE}</url>\n")
endif()
set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${QN_APPSTREAM_ID}.metainfo.xml)
configure_file(${linux_dir}/quorblenimbol.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
