# Where `cmake --install` puts things.
#
# Linux, as a Debian game: the launcher and the settings tool on the PATH in
# games/, the program itself and the launcher's model checker in
# libexec/quorblenimbol/ (only the launcher starts the program, from the
# user's own folder), the shipped model in share/games/quorblenimbol/, the
# place Debian's policy gives a game's static data. Not share/quorblenimbol/:
# installed with the prefix ~/.local, that is the per-user folder
# (~/.local/share/quorblenimbol) the launcher runs the toy in, where the
# shipped model would be the user's own model, written over by --model and
# by the next install, and gone with the folder.
# Windows: one folder that is also the program's working folder: the
# program, the model, the read-me and the licence side by side.
include(GNUInstallDirs)

if(WIN32)
    set(QN_INSTALL_GAMESDIR .)
    set(QN_INSTALL_PROGRAMDIR .)
    set(QN_INSTALL_MODELDIR .)
else()
    set(QN_INSTALL_GAMESDIR games CACHE PATH "Launcher and settings tool (relative to the prefix)")
    set(QN_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBEXECDIR}/quorblenimbol)
    set(QN_INSTALL_MODELDIR ${CMAKE_INSTALL_DATADIR}/games/quorblenimbol)
endif()

# The path of an install folder relative to the launcher's folder, so that
# the installed tree works wherever it is unpacked.
function(qn_path_from_launcher folder out)
    foreach(name folder QN_INSTALL_GAMESDIR)
        if(IS_ABSOLUTE ${${name}})
            set(${name}_full ${${name}})
        else()
            set(${name}_full ${CMAKE_INSTALL_PREFIX}/${${name}})
        endif()
    endforeach()
    file(RELATIVE_PATH relative ${QN_INSTALL_GAMESDIR_full} ${folder_full})
    set(${out} ${relative} PARENT_SCOPE)
endfunction()
