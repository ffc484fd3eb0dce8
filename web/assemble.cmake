# Lays out the page in DEST: the page's own files from SOURCE_DIR, the few
# files of its npm packages it loads from NODE_MODULES, and the programs.
#   cmake -DSOURCE_DIR=web -DNODE_MODULES=web/node_modules
#         -DPAGE_FILES="index.html;..." -DPROGRAMS="a.wasm;..." -DDEST=out
#         [-DSTRIP=llvm-strip] -P web/assemble.cmake
# With STRIP, the programs lose their debugging sections on the way: a tenth
# of the bytes to download.

foreach(var SOURCE_DIR NODE_MODULES PAGE_FILES PROGRAMS DEST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "assemble.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${DEST})
file(MAKE_DIRECTORY ${DEST}/programs ${DEST}/vendor/xterm ${DEST}/vendor/browser_wasi_shim)

foreach(f ${PAGE_FILES})
  file(COPY ${SOURCE_DIR}/${f} DESTINATION ${DEST})
endforeach()

set(xterm ${NODE_MODULES}/@xterm/xterm)
set(fit ${NODE_MODULES}/@xterm/addon-fit)
set(shim ${NODE_MODULES}/@bjorn3/browser_wasi_shim)
file(COPY ${xterm}/lib/xterm.mjs ${xterm}/css/xterm.css ${fit}/lib/addon-fit.mjs
  DESTINATION ${DEST}/vendor/xterm)
file(COPY ${xterm}/LICENSE DESTINATION ${DEST}/vendor/xterm)
file(GLOB shim_modules ${shim}/dist/*.js)
file(COPY ${shim_modules} ${shim}/LICENSE-MIT ${shim}/LICENSE-APACHE
  DESTINATION ${DEST}/vendor/browser_wasi_shim)

# Each program as programs/NAME.wasm, whatever suffix the build gave it.
foreach(p ${PROGRAMS})
  get_filename_component(name ${p} NAME_WE)
  if(STRIP)
    execute_process(COMMAND ${STRIP} -o ${DEST}/programs/${name}.wasm ${p}
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${STRIP} ${p} failed")
    endif()
  else()
    file(COPY_FILE ${p} ${DEST}/programs/${name}.wasm)
  endif()
endforeach()
