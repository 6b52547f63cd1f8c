# The settings record from its one table, app/settings_table.txt: writes the
# record (app/settings_record.h), its checks, defaults and field list
# (app/settings_fields.cpp) and the tables of the documents, or checks that
# they are current.
#   cmake -DQN_SOURCE_DIR=<tree> -DQN_MODE=write|check -P cmake/QnSettingsTable.cmake
# "check" changes nothing and fails, naming the stale files, when any
# differs from what "write" would make.
cmake_minimum_required(VERSION 3.20)

set(record_size 1348)
set(table ${QN_SOURCE_DIR}/app/settings_table.txt)
set(generated_by "// Generated from app/settings_table.txt by cmake/QnSettingsTable.cmake (target
// settings-table): change the table, not this file.")

# ===== The table =====
# Fills the lists names, types, sizes, kinds, defaults, uses, offsets.
function(read_settings_table)
    file(STRINGS ${table} lines ENCODING UTF-8)
    set(offset 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "^#" OR line STREQUAL "")
            continue()
        endif()
        if(NOT line MATCHES "^([A-Za-z][A-Za-z0-9]*) *\\| *([a-z0-9]+)(\\[([0-9]+)\\])? *\\| *([^|]*[^ |])? *\\| *(.+)$")
            message(FATAL_ERROR "settings table: cannot read the line '${line}'")
        endif()
        set(name ${CMAKE_MATCH_1})
        set(type ${CMAKE_MATCH_2})
        set(count "${CMAKE_MATCH_4}")
        set(default "${CMAKE_MATCH_5}")
        set(use "${CMAKE_MATCH_6}")
        if(type MATCHES "^(bytes|text)$" AND count)
            set(size ${count})
        elseif(type MATCHES "^(int32|uint32|float32)$" AND NOT count)
            set(size 4)
        else()
            message(FATAL_ERROR "settings table: '${name}' has the unknown type '${type}'")
        endif()
        if(type STREQUAL "bytes" AND NOT default STREQUAL "")
            message(FATAL_ERROR "settings table: '${name}' (bytes) can only default to zero")
        endif()
        string(LENGTH "${default}" default_length)
        if(type STREQUAL "text" AND NOT default_length LESS size)
            message(FATAL_ERROR "settings table: the default of '${name}' does not fit with its NUL")
        endif()
        # A list cannot hold a ';': the uses keep theirs as a stand-in.
        string(REPLACE ";" "<semicolon>" use "${use}")
        list(APPEND names ${name})
        list(APPEND types ${type})
        list(APPEND sizes ${size})
        list(APPEND defaults "<${default}>")
        list(APPEND uses "${use}")
        list(APPEND offsets ${offset})
        math(EXPR offset "${offset} + ${size}")
    endforeach()
    if(NOT offset EQUAL record_size)
        message(FATAL_ERROR "settings table: the fields make ${offset} bytes; the record is "
                            "${record_size} (see \"Adding a setting\" in the table)")
    endif()
    foreach(list names types sizes defaults uses offsets)
        set(${list} "${${list}}" PARENT_SCOPE)
    endforeach()
endfunction()

# The default of field i without its <> guard.
macro(default_of i out)
    list(GET defaults ${i} ${out})
    string(REGEX REPLACE "^<(.*)>$" "\\1" ${out} "${${out}}")
endmacro()

# What field i does, its ';' back.
macro(use_of i out)
    list(GET uses ${i} ${out})
    string(REPLACE "<semicolon>" ";" ${out} "${${out}}")
endmacro()

# ===== The code =====
function(make_record_header out)
    set(fields "")
    set(last 0)
    list(LENGTH names count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        list(GET names ${i} name)
        list(GET types ${i} type)
        list(GET sizes ${i} size)
        use_of(${i} use)
        if(type MATCHES "^(bytes|text)$")
            set(declaration "char ${name}[${size}]")
        elseif(type STREQUAL "int32")
            set(declaration "int32_t ${name}")
        elseif(type STREQUAL "uint32")
            set(declaration "uint32_t ${name}")
        else()
            set(declaration "float ${name}")
        endif()
        string(APPEND fields "    // ${use}\n    ${declaration};\n")
    endforeach()
    set(${out} "// The settings record: the raw image of the settings file, every field's
// offset checked in app/settings_fields.cpp.
${generated_by}
#pragma once
#include <stddef.h>
#include <stdint.h>

struct Settings
{
${fields}};

enum
{
    SETTINGS_SIZE = ${record_size}
};

// How a field's bytes are read.
enum SettingsFieldKind
{
    SETTINGS_BYTES,  // bytes, shown as text up to the first NUL
    SETTINGS_TEXT,   // characters ended by a NUL within the field
    SETTINGS_INT32,  // signed 32-bit integer
    SETTINGS_UINT32, // a 32-bit value, shown unsigned
    SETTINGS_FLOAT32 // IEEE single precision
};

struct SettingsFieldInfo
{
    const char *name;
    size_t offset;
    size_t size;
    SettingsFieldKind kind;
};

// Every field of the record, in file order.
extern const SettingsFieldInfo SETTINGS_FIELDS[];
extern const size_t SETTINGS_FIELD_COUNT;
" PARENT_SCOPE)
endfunction()

function(make_fields_source out)
    set(checks "")
    set(entries "")
    set(assignments "")
    list(LENGTH names count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        list(GET names ${i} name)
        list(GET types ${i} type)
        list(GET sizes ${i} size)
        list(GET offsets ${i} offset)
        default_of(${i} default)
        string(TOUPPER ${type} kind)
        string(APPEND checks "static_assert(offsetof(Settings, ${name}) == ${offset}, \"${name}\");\n")
        string(APPEND entries "    {\"${name}\", ${offset}, ${size}, SETTINGS_${kind}},\n")
        if(default STREQUAL "" OR default MATCHES "^[-+]?0*(\\.0*)?$")
            continue()
        endif()
        if(type STREQUAL "text")
            string(LENGTH "${default}" length)
            math(EXPR length "${length} + 1")
            string(REPLACE "\\" "\\\\" literal "${default}")
            string(REPLACE "\"" "\\\"" literal "${literal}")
            string(APPEND assignments "    memcpy(g_settings.${name}, \"${literal}\", ${length});\n")
        elseif(type STREQUAL "float32")
            set(literal "${default}")
            if(NOT literal MATCHES "[.eE]")
                string(APPEND literal ".0")
            endif()
            string(APPEND assignments "    g_settings.${name} = ${literal}f;\n")
        else()
            string(APPEND assignments "    g_settings.${name} = ${default};\n")
        endif()
    endforeach()
    set(${out} "// The record's checks, its defaults and its fields by name.
${generated_by}
#include \"app/settings.h\"

#include <string.h>

static_assert(sizeof(Settings) == SETTINGS_SIZE, \"the settings file is ${record_size} bytes\");
${checks}
// One line a field, as in the table.
// clang-format off
const SettingsFieldInfo SETTINGS_FIELDS[] = {
${entries}};
// clang-format on

const size_t SETTINGS_FIELD_COUNT = sizeof SETTINGS_FIELDS / sizeof SETTINGS_FIELDS[0];

// The record is all zero when this runs, so a field whose default is zero is
// left as it is.
void ApplyDefaultSettings(void)
{
${assignments}}
" PARENT_SCOPE)
endfunction()

# ===== The documents' tables =====
# Each field's type and default as the documents say them.
macro(describe_field i)
    list(GET names ${i} name)
    list(GET types ${i} type)
    list(GET sizes ${i} size)
    list(GET offsets ${i} offset)
    use_of(${i} use)
    default_of(${i} default)
    if(type STREQUAL "bytes")
        set(type_text "${size} bytes")
    elseif(type STREQUAL "text")
        set(type_text "text, ${size} bytes")
    else()
        set(type_text "${type}")
    endif()
    if(default STREQUAL "" AND type MATCHES "^(bytes|text)$")
        set(default_text "all zero")
    elseif(default STREQUAL "")
        set(default_text "0")
    else()
        set(default_text "${default}")
    endif()
endmacro()

function(make_markdown_table out)
    set(text "| offset | name | type | default | what it does |\n|---|---|---|---|---|\n")
    list(LENGTH names count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        describe_field(${i})
        string(APPEND text "| ${offset} | `${name}` | ${type_text} | ${default_text} | ${use} |\n")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(make_manual_table out)
    set(text "")
    list(LENGTH names count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        describe_field(${i})
        string(APPEND text ".TP\n.BR ${name} \" (offset ${offset}, ${type_text}, default ${default_text})\"\n${use}\n")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(pad value width out)
    string(LENGTH "${value}" length)
    set(padded "${value}")
    while(length LESS width)
        string(APPEND padded " ")
        math(EXPR length "${length} + 1")
    endwhile()
    set(${out} "${padded}" PARENT_SCOPE)
endfunction()

function(make_text_table out)
    set(text "  offset  name             type             default    what it does\n")
    list(LENGTH names count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        describe_field(${i})
        pad("${offset}" 8 c1)
        pad("${name}" 17 c2)
        pad("${type_text}" 17 c3)
        pad("${default_text}" 11 c4)
        string(APPEND text "  ${c1}${c2}${c3}${c4}${use}\n")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# ===== Writing or checking =====
set(stale "")

# The whole file `path` is `content`.
function(put_file path content)
    set(old "")
    if(EXISTS ${path})
        file(READ ${path} old)
    endif()
    if(old STREQUAL content)
        return()
    endif()
    if(QN_MODE STREQUAL "write")
        file(WRITE ${path} "${content}")
    endif()
    set(stale "${stale} ${path}" PARENT_SCOPE)
endfunction()

# The lines after the line `begin` of `path` are `content`, up to the line
# `end`, or with `end` empty up to the first empty line.
function(put_region path begin end content)
    file(READ ${path} old)
    string(FIND "${old}" "${begin}\n" start)
    string(LENGTH "${begin}\n" begin_length)
    math(EXPR head_length "${start} + ${begin_length}")
    set(stop -1)
    if(start GREATER -1)
        string(SUBSTRING "${old}" ${head_length} -1 rest)
        if(end STREQUAL "" AND rest MATCHES "^\n")
            set(stop 0)
        elseif(end STREQUAL "")
            string(FIND "${rest}" "\n\n" stop)
            if(stop GREATER -1)
                math(EXPR stop "${stop} + 1")
            endif()
        else()
            string(FIND "${rest}" "${end}\n" stop)
        endif()
    endif()
    if(start EQUAL -1 OR stop EQUAL -1)
        message(FATAL_ERROR "${path}: no line '${begin}' before the settings table, or no end")
    endif()
    string(SUBSTRING "${old}" 0 ${head_length} head)
    string(SUBSTRING "${rest}" ${stop} -1 tail)
    put_file(${path} "${head}${content}${tail}")
    set(stale "${stale}" PARENT_SCOPE)
endfunction()

read_settings_table()
make_record_header(record_header)
make_fields_source(fields_source)
make_markdown_table(markdown_table)
make_manual_table(manual_table)
make_text_table(text_table)
put_file(${QN_SOURCE_DIR}/app/settings_record.h "${record_header}")
put_file(${QN_SOURCE_DIR}/app/settings_fields.cpp "${fields_source}")
put_region(${QN_SOURCE_DIR}/docs/settings.md "<!-- settings table: begin -->"
           "<!-- settings table: end -->" "${markdown_table}")
put_region(${QN_SOURCE_DIR}/packaging/linux/quorblenimbol-settings.6 ".\\\" settings table: begin"
           ".\\\" settings table: end" "${manual_table}")
put_region(${QN_SOURCE_DIR}/packaging/windows/README.txt "The fields of quorblenimbol.cfg:" ""
           "${text_table}")

if(stale AND QN_MODE STREQUAL "check")
    message(FATAL_ERROR "stale, made from app/settings_table.txt:${stale}\n"
                        "run: cmake --build <build-dir> --target settings-table")
elseif(stale)
    message(STATUS "written:${stale}")
endif()
