# Lays out the page in DEST: the page's own files from SOURCE_DIR, the few
# files of its npm packages it loads from NODE_MODULES, and the programs.
#   cmake -DSOURCE_DIR=web -DNODE_MODULES=web/node_modules
#         -DPAGE_FILES="index.html;..." -DWORKER=worker.js
#         -DPROGRAMS="a.wasm;..." -DFRONT=front.wasm -DDEST=out
#         [-DSTRIP=llvm-strip]
#         -P web/assemble.cmake
# FRONT is the front's core, which the page itself runs, laid out as
# front.wasm. With STRIP, the modules lose their debugging sections on the
# way: a tenth of the bytes to download. The program's worker goes out as
# one module, the parts of the WASI shim it uses bundled in. The service worker (sw.js) is
# written last with the list of the page's files and a version made of
# their contents, so that each build that changes a file is a new version.

foreach(var SOURCE_DIR NODE_MODULES PAGE_FILES WORKER PROGRAMS FRONT DEST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "assemble.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${DEST})
file(MAKE_DIRECTORY ${DEST}/programs ${DEST}/vendor/xterm ${DEST}/vendor/browser_wasi_shim)
set(esbuild ${NODE_MODULES}/.bin/esbuild)

foreach(f ${PAGE_FILES})
  file(COPY ${SOURCE_DIR}/${f} DESTINATION ${DEST})
endforeach()

set(xterm ${NODE_MODULES}/@xterm/xterm)
set(fit ${NODE_MODULES}/@xterm/addon-fit)
set(shim ${NODE_MODULES}/@bjorn3/browser_wasi_shim)
file(COPY ${xterm}/lib/xterm.mjs ${xterm}/css/xterm.css ${fit}/lib/addon-fit.mjs
  DESTINATION ${DEST}/vendor/xterm)
file(COPY ${xterm}/LICENSE DESTINATION ${DEST}/vendor/xterm)
file(COPY ${shim}/LICENSE-MIT ${shim}/LICENSE-APACHE DESTINATION ${DEST}/vendor/browser_wasi_shim)
execute_process(
  COMMAND ${esbuild} ${WORKER} --bundle --format=esm --minify --legal-comments=none
    --log-level=warning --outfile=${DEST}/${WORKER}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "bundling ${WORKER} failed")
endif()

# A module copied to `to`, stripped when STRIP is given.
function(lay_out_module from to)
  if(STRIP)
    execute_process(COMMAND ${STRIP} -o ${to} ${from} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${STRIP} ${from} failed")
    endif()
  else()
    file(COPY_FILE ${from} ${to})
  endif()
endfunction()

# Each program as programs/NAME.wasm, whatever suffix the build gave it.
foreach(p ${PROGRAMS})
  get_filename_component(name ${p} NAME_WE)
  lay_out_module(${p} ${DEST}/programs/${name}.wasm)
endforeach()
lay_out_module(${FRONT} ${DEST}/front.wasm)

# The files the page may load: everything laid out but the licences and the
# service worker itself.
file(GLOB_RECURSE laid_out RELATIVE ${DEST} ${DEST}/*)
list(SORT laid_out)
set(files "")
set(hashes "")
foreach(f ${laid_out})
  if(f MATCHES "LICENSE")
    continue()
  endif()
  file(SHA256 ${DEST}/${f} hash)
  string(APPEND hashes "${f} ${hash}\n")
  string(APPEND files "\n  '${f}',")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${SOURCE_DIR}/sw.js sw)
string(REPLACE "(version of the build)" ${version} sw "${sw}")
string(REPLACE "/* files of the build */" "${files}\n" sw "${sw}")
file(WRITE ${DEST}/sw.js "${sw}")
