# The browser variant's libraries: SDL2, Bullet, Recast/Detour and SQLite built from Debian's
# sources by scripts/web-deps (one prefix each under build/web-deps/), the header-only ones
# from the host, GL from Emscripten's WebGL2 library. Each gets the name the desktop build's
# finders give it, so that the targets are declared once for both.

# scripts/setup.sh's build_web names them; a configure by hand reads the list web-deps keeps.
if(NOT RICKSHAW_WEB_DEPS AND EXISTS ${CMAKE_SOURCE_DIR}/build/web-deps/prefixes)
  file(STRINGS ${CMAKE_SOURCE_DIR}/build/web-deps/prefixes RICKSHAW_WEB_DEPS)
endif()

function(rickshaw_web_dep var header)
  foreach(prefix ${RICKSHAW_WEB_DEPS})
    if(EXISTS ${prefix}/include/${header})
      set(${var} ${prefix} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "web build: no ${header} among the libraries of scripts/web-deps (${RICKSHAW_WEB_DEPS}); run scripts/web-deps first")
endfunction()

rickshaw_web_dep(SDL2_PREFIX SDL2/SDL.h)
rickshaw_web_dep(BULLET_PREFIX bullet/btBulletDynamicsCommon.h)
rickshaw_web_dep(RECAST_PREFIX recastnavigation/Recast.h)
rickshaw_web_dep(SQLITE_PREFIX sqlite3.h)

# What Emscripten 3.1.6's libc++ lacks of C++20 (<coroutine>, atomic shared pointers), ahead
# of its own headers.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/platform/engine/web/compat)

# Threads are browser workers sharing the wasm memory; C++ exceptions are caught as on the
# desktop (Emscripten leaves them off by default).
add_compile_options(-pthread -fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)

add_library(Threads::Threads INTERFACE IMPORTED)
add_library(PkgConfig::CURL INTERFACE IMPORTED)  # downloads go through the browser's fetch
add_library(PkgConfig::PNG INTERFACE IMPORTED)   # pictures are decoded by stb_image
add_library(PkgConfig::JPEG INTERFACE IMPORTED)
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE3 INTERFACE ${SQLITE_PREFIX}/include)
target_link_libraries(PkgConfig::SQLITE3 INTERFACE ${SQLITE_PREFIX}/lib/libsqlite3.a)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${BULLET_PREFIX}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${BULLET_PREFIX}/lib/libBulletDynamics.a
                      ${BULLET_PREFIX}/lib/libBulletCollision.a ${BULLET_PREFIX}/lib/libLinearMath.a)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${SDL2_PREFIX}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${SDL2_PREFIX}/lib/libSDL2.a)
set(RECAST_LIB ${RECAST_PREFIX}/lib/libRecast.a)
set(DETOUR_LIB ${RECAST_PREFIX}/lib/libDetour.a)
set(RECAST_INCLUDE ${RECAST_PREFIX}/include/recastnavigation)

# Header-only libraries from the host's packages, seen through a folder of their own so that
# no other host header reaches the Emscripten compiler.
set(WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${WEB_HOST_INCLUDE})
foreach(dir nlohmann stb)
  if(NOT EXISTS ${WEB_HOST_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${WEB_HOST_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${WEB_HOST_INCLUDE})
set(STB_INCLUDE ${WEB_HOST_INCLUDE}/stb)

# WebGL2 through Emscripten's GL library. The renderer loads its entry points by name as on
# the desktop, typed by the Khronos core-profile header of the host's GL package (types and
# names only; Emscripten brings the KHR platform header it includes).
add_library(OpenGL::GL INTERFACE IMPORTED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/gl-include/GL)
if(NOT EXISTS ${CMAKE_BINARY_DIR}/gl-include/GL/glcorearb.h)
  file(CREATE_LINK /usr/include/GL/glcorearb.h ${CMAKE_BINARY_DIR}/gl-include/GL/glcorearb.h SYMBOLIC)
endif()
target_include_directories(OpenGL::GL INTERFACE ${CMAKE_BINARY_DIR}/gl-include)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# Files of the desktop that the browser variant replaces with its own (in web/ folders).
set(RICKSHAW_VARIANT_EXCLUDE
    "^platform/engine/WebRequest\\.cpp$"
    "^platform/engine/ApplicationHost\\.cpp$"
    "^platform/engine/ImageDecoder\\.cpp$"
    "^platform/app_services/ConfigDownloadHttp\\.cpp$"
    "^platform/render/Window\\.cpp$"
    "^platform/render/Gl\\.cpp$"
    "^platform/android/HostMemory\\.cpp$")

option(RICKSHAW_WEB_PROFILING "Keep the wasm's function names for profiles" OFF)

# The page: the game's module (.js + .wasm + the packed data) and the page's own files. The
# game's read-only data and its fonts are packed at the paths the desktop reads them from.
function(rickshaw_web_page target)
  set(fonts)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf DejaVuSans-BoldOblique.ttf)
    list(APPEND fonts "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/${font}@/usr/share/fonts/truetype/dejavu/${font}")
  endforeach()
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web,worker -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456
    -sPTHREAD_POOL_SIZE=8 -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXIT_RUNTIME=0 -sINVOKE_RUN=0 -sEXPORTED_RUNTIME_METHODS=FS,callMain,UTF8ToString
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library/page-bridge.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/config@/rickshaw/share/rickshaw/config"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/data@/rickshaw/share/rickshaw/content/data"
    ${fonts})
  # Function names kept in the wasm, so that a browser's profile names the game's functions
  # (bench/web_bench.mjs --profile); off for the page a player downloads.
  if(RICKSHAW_WEB_PROFILING)
    target_link_options(${target} PRIVATE --profiling-funcs)
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library/page-bridge.js)
  file(GLOB page_files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  foreach(file ${page_files})
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${CMAKE_BINARY_DIR}/${name} COPYONLY)
  endforeach()
endfunction()

# wasm-ld keeps whole archives as GNU ld does; CMake's Emscripten platform does not say so.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
