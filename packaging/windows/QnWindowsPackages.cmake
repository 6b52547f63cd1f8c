# The Windows packages (`cpack` in the windows-i686 build): a portable zip
# and a per-user installer made with Debian's makensis from our own script,
# NSIS.template.in. Both hold the program, the settings tool, the model, a
# read-me and the licence in one folder, which is also the program's working
# folder.
set(windows_dir ${CMAKE_CURRENT_SOURCE_DIR}/windows)
configure_file(${windows_dir}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY
               NEWLINE_STYLE WIN32)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt @ONLY
               NEWLINE_STYLE WIN32)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
        DESTINATION .)

# Each program's version information and manifest, from one template.
set(QN_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
string(REPLACE "." "," QN_VERSION_COMMAS "${QN_VERSION_QUAD}")
foreach(program quorblenimbol quorblenimbol-settings)
    set(QN_PROGRAM_NAME ${program})
    set(QN_MANIFEST_NAME "QuorbleNimbol.${program}")
    set(QN_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/${program}.manifest)
    if(program STREQUAL "quorblenimbol")
        set(QN_FILE_DESCRIPTION "Quorble Nimbol, a figure that stands on the desktop")
    else()
        set(QN_FILE_DESCRIPTION "Quorble Nimbol settings tool")
    endif()
    configure_file(${windows_dir}/quorblenimbol.manifest ${QN_MANIFEST_FILE} @ONLY)
    configure_file(${windows_dir}/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${program}-version.rc @ONLY)
    target_sources(${program} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${program}-version.rc)
endforeach()

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME quorblenimbol-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Quorble Nimbol")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
# For the installer's script: its version information and its icon, the
# figure's.
set(CPACK_QN_VERSION_QUAD ${QN_VERSION_QUAD})
set(CPACK_QN_ICON ${CMAKE_SOURCE_DIR}/resources/quorblenimbol.ico)
# CPack looks for NSIS.template.in on the module path first.
list(PREPEND CMAKE_MODULE_PATH ${windows_dir})
