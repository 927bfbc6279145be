# The web build's libraries, from tools/web's cache (MERRYLARKS_WEB_PREFIX), as the same
# targets the native build finds with pkg-config and CMake's own modules, so that src/ links
# them by one set of names.
if(NOT MERRYLARKS_WEB_PREFIX)
    message(FATAL_ERROR "The web build needs -DMERRYLARKS_WEB_PREFIX=<the libraries' folder>; "
                        "tools/web passes it")
endif()
set(web_lib "${MERRYLARKS_WEB_PREFIX}/lib")
set(web_include "${MERRYLARKS_WEB_PREFIX}/include")

function(merrylarks_web_library target)
    cmake_parse_arguments(arg "" "" "LIBS;INCLUDES" ${ARGN})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set(files)
    foreach(lib ${arg_LIBS})
        list(APPEND files "${web_lib}/${lib}")
    endforeach()
    set_target_properties(${target} PROPERTIES
        INTERFACE_LINK_LIBRARIES "${files}"
        INTERFACE_INCLUDE_DIRECTORIES "${web_include};${arg_INCLUDES}")
endfunction()

merrylarks_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
merrylarks_web_library(PkgConfig::VORBISFILE LIBS libvorbisfile.a libvorbis.a libogg.a)
merrylarks_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES "${web_include}/SDL2")
merrylarks_web_library(PkgConfig::PUGIXML LIBS libpugixml.a)
merrylarks_web_library(Freetype::Freetype LIBS libfreetype.a INCLUDES "${web_include}/freetype2")
merrylarks_web_library(nlohmann_json::nlohmann_json)
# The browser has one thread here: no pthreads, and so no separate library for them.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# SDL_image is not part of the page (pictures are decoded by the browser); only its header's
# folder is asked for.
set(SDL2_IMAGE_INCLUDE_DIRS "")
set(CURL_INCLUDE_DIRS "")

add_compile_options(-fexceptions
                    # The compatibility header takes the coroutine types from where this
                    # standard library keeps them; the compiler's note about that is known.
                    -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The app as a page: html, js and wasm. Its files (font, atlas, texts) are packed beside it by
# tools/web into merrylarks.data, which the shell loads first; the tracks stay separate files.
function(merrylarks_web_page target)
    set_target_properties(${target} PROPERTIES SUFFIX ".html")
    set(shell "${CMAKE_SOURCE_DIR}/Assets/Web/shell.html")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${shell}")
    set(funcs "${CMAKE_BINARY_DIR}/web-library-functions.json")
    file(WRITE "${funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
    target_link_options(${target} PRIVATE
        "--shell-file=${shell}"
        # An optimised link to .html would minify the shell with tools the package lacks.
        -sMINIFY_HTML=0
        -sENVIRONMENT=web
        -sALLOW_MEMORY_GROWTH=1
        -sFORCE_FILESYSTEM=1
        -sFETCH=1
        # Requests are the network's only; no copy of a reply is kept in IndexedDB.
        -sFETCH_SUPPORT_INDEXEDDB=0
        -lidbfs.js
        # The screen report's text, read by the browser test.
        "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']"
        # SDL's sound output calls these from JavaScript; outside the ports nothing else
        # pulls them in, and opening the sound would throw. (From a file: their "$" does not
        # survive the build tool's quoting.)
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}")
endfunction()
