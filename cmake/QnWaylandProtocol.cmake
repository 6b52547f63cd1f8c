# Client code of Wayland protocols, made by wayland-scanner from their XML.
#
# qn_wayland_protocols(TARGET name XML file...) makes a static library
# `name` holding each protocol's interface tables; its users include
# "<xml basename>-client-protocol.h" (for example
# "xdg-shell-client-protocol.h"). QN_WAYLAND_PROTOCOLS_DIR is the folder of
# the protocols Debian's wayland-protocols ships (stable/, staging/,
# unstable/). Included by the platform layer and by the tests: once.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(QN_WAYLAND_CLIENT REQUIRED IMPORTED_TARGET GLOBAL wayland-client)
pkg_get_variable(protocols_dir wayland-protocols pkgdatadir)
if(NOT protocols_dir)
    message(FATAL_ERROR "wayland-protocols not found (its pkg-config file names the XML folder)")
endif()
# A cache entry, so that every folder sees it after the one include.
set(QN_WAYLAND_PROTOCOLS_DIR ${protocols_dir} CACHE INTERNAL "wayland-protocols' XML folder")
find_program(QN_WAYLAND_SCANNER wayland-scanner REQUIRED)

function(qn_wayland_protocols)
    cmake_parse_arguments(P "" "TARGET" "XML" ${ARGN})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${P_TARGET})
    set(sources)
    foreach(xml ${P_XML})
        get_filename_component(base ${xml} NAME_WE)
        add_custom_command(
            OUTPUT ${out}/${base}-client-protocol.h ${out}/${base}-protocol.c
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
            COMMAND ${QN_WAYLAND_SCANNER} client-header ${xml} ${out}/${base}-client-protocol.h
            COMMAND ${QN_WAYLAND_SCANNER} private-code ${xml} ${out}/${base}-protocol.c
            DEPENDS ${xml}
            VERBATIM)
        list(APPEND sources ${out}/${base}-client-protocol.h ${out}/${base}-protocol.c)
    endforeach()
    add_library(${P_TARGET} STATIC ${sources})
    target_include_directories(${P_TARGET} PUBLIC ${out})
    target_link_libraries(${P_TARGET} PUBLIC PkgConfig::QN_WAYLAND_CLIENT)
endfunction()
