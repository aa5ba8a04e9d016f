# The browser build's pages: each edition links into NAME.html with its .js, .wasm and the packed
# .data file (pictures and sounds from the native baker, fonts, configuration), on the page shell
# web/shell.html. STALLORA_WEB_PACK is the folder scripts/build-web.sh stages those files in, one
# folder an edition.
set(STALLORA_WEB_PACK ${CMAKE_BINARY_DIR}/pack CACHE PATH "Files packed into the page")
# CMake would mangle the "$" of these names on a command line, so they go through a response file.
file(WRITE ${CMAKE_BINARY_DIR}/web_link.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")
foreach(edition stallora stallora-zarvik)
  if(TARGET ${edition})
    set_target_properties(${edition} PROPERTIES SUFFIX ".html")
    target_link_options(${edition} PRIVATE
      "@${CMAKE_BINARY_DIR}/web_link.rsp"
      -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sFORCE_FILESYSTEM=1 -lidbfs.js
      -sMINIFY_HTML=0 -sEXIT_RUNTIME=0
      "-sEXPORTED_FUNCTIONS=['_main','_stallora_dump','_stallora_tilt','_stallora_script','_stallora_frame_stats','_stallora_whole_font_arrived','_stallora_pack_arrived','_stallora_keyboard_edit','_stallora_keyboard_key','_stallora_keyboard_closed','_stallora_back','_stallora_visible','_stallora_touch_size']"
      "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS','IDBFS','ENV','addRunDependency','removeRunDependency']"
      --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
      --preload-file ${STALLORA_WEB_PACK}/${edition}@/)
    set_property(TARGET ${edition} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html
                                                         ${STALLORA_WEB_PACK}/${edition}.stamp)
    # The page's own scripts (web/page/) are written into the page by scripts/build-web.sh.
  endif()
endforeach()
