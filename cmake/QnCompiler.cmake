# Compiler flags shared by every target of the project.

function(qn_set_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
        if(QN_WERROR)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra)
        if(QN_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
endfunction()

if(QN_SANITIZE AND NOT MSVC)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# The program reads "nimbol.3ds" from its working directory: put the shipped
# model next to every binary that runs from the build folder.
function(qn_copy_model_beside target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different
                ${CMAKE_SOURCE_DIR}/resources/nimbol.3ds $<TARGET_FILE_DIR:${target}>/nimbol.3ds
        VERBATIM)
endfunction()
