# cmake -DOBJCOPY=... -DNM=... -DINPUT=obj -DOUTPUT=obj -DSYMBOL=name -DRENAMED=name -P take_in_object.cmake
#
# Copies an object with each of its own strong global symbols but SYMBOL
# made local, and SYMBOL renamed RENAMED: what cmake/in_process.cmake takes
# a program's main or a report form in with. Weak symbols (the inline
# functions and templates of the headers) stay as they are, since the
# linker keeps one copy of each for all objects.
#
# The object is machine code: cmake/in_process.cmake has turned one of
# link-time optimization into that first.
execute_process(COMMAND ${NM} --defined-only --extern-only ${INPUT}
                OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" lines "${table}")
set(localize)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* [BCDGRST] (.+)$" AND NOT CMAKE_MATCH_1 STREQUAL SYMBOL)
    list(APPEND localize --localize-symbol=${CMAKE_MATCH_1})
  endif()
endforeach()
# Two steps: the two objcopy programs differ in which name a rename and a
# localize given together go by.
execute_process(COMMAND ${OBJCOPY} ${localize} ${INPUT} ${OUTPUT}.local COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${OBJCOPY} --redefine-sym ${SYMBOL}=${RENAMED} ${OUTPUT}.local ${OUTPUT}
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUTPUT}.local)
