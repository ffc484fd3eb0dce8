# Lays out the page in DEST: the page's own files from SOURCE_DIR, the few
# files of its npm packages it loads from NODE_MODULES, and the programs.
#   cmake -DSOURCE_DIR=web -DNODE_MODULES=web/node_modules
#         -DPAGE_FILES="index.html;..." -DWORKER=worker.js
#         -DPROGRAMS="a.wasm;..." -DFRONT=front.wasm -DDEST=out
#         [-DSTRIP=llvm-strip] [-DWASM_OPT=wasm-opt] [-DNODE=node]
#         -P web/assemble.cmake
# FRONT is the front's core, which the page itself runs, laid out as
# front.wasm. With STRIP, the modules lose their debugging sections on the
# way: a tenth of the bytes to download; with WASM_OPT (binaryen's), they
# are optimized for size besides, another eighth. The program's worker goes out as
# one module, the parts of the WASI shim it uses bundled in. The service worker (sw.js) is
# written last with the list of the page's files and a version made of
# their contents, so that each build that changes a file is a new version;
# progress.js gets the size of each file. With NODE, every file gets its
# brotli and gzip twins (compress.mjs), which the service worker's list
# leaves out: a browser asks for the file, and the server picks the twin.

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

# A script of the page's build (SOURCE_DIR/script) run by NODE on DEST,
# when NODE is given; `what` names it when it fails.
function(node_step script what)
  if(NODE)
    execute_process(COMMAND ${NODE} ${SOURCE_DIR}/${script} ${DEST} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${what} in ${DEST} failed")
    endif()
  endif()
endfunction()

# The app's icons, drawn: a phone puts the page on its home screen with
# them (manifest.webmanifest names them).
node_step(icons.mjs "drawing the icons")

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
  if(WASM_OPT)
    execute_process(COMMAND ${WASM_OPT} -Oz --strip-debug --strip-producers ${to} -o ${to}
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${WASM_OPT} ${to} failed")
    endif()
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
set(sizes "")
foreach(f ${laid_out})
  if(f MATCHES "LICENSE")
    continue()
  endif()
  file(SIZE ${DEST}/${f} size)
  string(APPEND sizes "\n  '${f}': ${size},")
endforeach()
file(READ ${DEST}/progress.js progress)
string(REPLACE "/* sizes of the build */" "${sizes}\n" progress "${progress}")
file(WRITE ${DEST}/progress.js "${progress}")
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

node_step(compress.mjs "compressing the page")
