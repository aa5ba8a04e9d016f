# The browser build (configured with emcmake): the SDL2 family, FreeType and Box2D come from
# .deps/web (scripts/build-web-deps.sh builds them from Debian's source packages); nlohmann's
# header is copied there too. They are linked by path, under the names the desktop build uses.
set(STALLORA_WEB_DEPS ${CMAKE_SOURCE_DIR}/.deps/web CACHE PATH "Libraries built for the browser")
set(WEB_LIB ${STALLORA_WEB_DEPS}/lib)
set(WEB_INCLUDE ${STALLORA_WEB_DEPS}/include)

function(stallora_web_library name file)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(${name} INTERFACE ${WEB_LIB}/${file} ${ARGN})
  target_include_directories(${name} INTERFACE ${WEB_INCLUDE} ${WEB_INCLUDE}/SDL2)
endfunction()

stallora_web_library(SDL2::SDL2 libSDL2.a)
stallora_web_library(web_freetype libfreetype.a)
stallora_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
stallora_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a web_freetype SDL2::SDL2)
stallora_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
stallora_web_library(box2d::box2d libbox2d.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${WEB_INCLUDE})
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The browser has no libcurl, secret service or TCP sockets: its own forms stand in.
set(STALLORA_PLATFORM_EXCLUDE "/net/curl_http_client\\.cpp$|/net/tcp_probe\\.cpp$|/storage/secret_service_store\\.cpp$")

# The game's code throws and catches (JSON parsing among others).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# A phone downloads the .wasm before it draws anything: the browser build is made for size
# (scripts/build-web.sh configures MinSizeRel), at compile time and in the link's own passes.
set(CMAKE_C_FLAGS_MINSIZEREL "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG")
