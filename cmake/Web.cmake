# The browser build (Emscripten, configured by tools/web.sh): the same targets as the desktop, with
# WebGL 2 in place of the OpenGL libraries, the content packaged into the page's file system, and
# spellkeep emitted as .js + .wasm for our own page (tools/web/index.html).
set(web_dir ${CMAKE_SOURCE_DIR}/tools/web)

add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# libc++ 13 has the coroutine library under <experimental/coroutine> only.
include_directories(BEFORE SYSTEM ${web_dir}/include)

add_library(OpenGL::OpenGL INTERFACE IMPORTED)
target_link_options(OpenGL::OpenGL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(OpenGL::EGL INTERFACE IMPORTED)

function(spellkeep_web_executable)
  set_target_properties(spellkeep PROPERTIES SUFFIX .js)
  target_link_options(spellkeep PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    # The interface font the renderer loads (engine/render/RenderSystem.cpp), from fonts-dejavu-core.
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--pre-js ${web_dir}/pre.js"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0
    "SHELL:--js-library ${web_dir}/library.js"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=spellkeep_sdl_audio_deps
    -sEXPORTED_FUNCTIONS=_main,_free,_spellkeep_state_json,_spellkeep_object_json,_spellkeep_page_hidden
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS)
  set_property(TARGET spellkeep APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js ${web_dir}/library.js)
endfunction()
cmake_language(DEFER CALL spellkeep_web_executable)
