# The library in_process_programs: the five programs in one executable, each
# run in the calling process by RunInProcess (console/hosted/in_process.h).
# Only a native build has it: its seam is the hosted one.
#
# A program's main is the same object its executable is linked from,
# copied with every global symbol of its own made local, so that the
# programs' globals (two have an X) stay apart, and with main renamed
# labs_main_<program>. The two report forms are copied the same way, each
# with RunError (of C linkage, so that its symbol is its name) renamed
# labs_report_<form>: the runner's RunError calls the running program's
# form. The programs' sources are not compiled again.
#
# Under link-time optimization an object holds the optimizer's form of the
# code, which no objcopy renames in: the compiler's own link-time optimizer
# first turns it into machine code, by a relocatable link of that object
# alone (-r), with the flags the programs are linked with. That works the
# same with GCC's LTO and Clang's.
if(CMAKE_CROSSCOMPILING)
  return()
endif()

set(in_process_dir ${CMAKE_BINARY_DIR}/in_process)

set(in_process_machine_code)
if(CMAKE_INTERPROCEDURAL_OPTIMIZATION)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  separate_arguments(in_process_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
  set(in_process_machine_code ${CMAKE_CXX_COMPILER} ${in_process_flags}
      ${CMAKE_CXX_COMPILE_OPTIONS_IPO} ${CMAKE_CXX_LINK_OPTIONS_IPO} -r -nostdlib)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's relocatable link would write the optimizer's form again.
    list(APPEND in_process_machine_code -flinker-output=nolto-rel)
  endif()
endif()

# The object of the single-source object library `target`, its one global
# `symbol` kept and renamed `renamed`, into the list `out`.
function(labs_renamed_object target symbol renamed out)
  set(object ${in_process_dir}/${renamed}.o)
  set(input $<TARGET_OBJECTS:${target}>)
  set(to_machine_code)
  if(in_process_machine_code)
    set(input ${in_process_dir}/${renamed}.machine.o)
    set(to_machine_code COMMAND ${in_process_machine_code} -o ${input} $<TARGET_OBJECTS:${target}>)
  endif()
  add_custom_command(OUTPUT ${object}
    ${to_machine_code}
    COMMAND ${CMAKE_COMMAND} -DOBJCOPY=${CMAKE_OBJCOPY} -DNM=${CMAKE_NM} -DINPUT=${input}
            -DOUTPUT=${object} -DSYMBOL=${symbol} -DRENAMED=${renamed}
            -P ${PROJECT_SOURCE_DIR}/cmake/take_in_object.cmake
    DEPENDS ${target} $<TARGET_OBJECTS:${target}> ${PROJECT_SOURCE_DIR}/cmake/take_in_object.cmake
    COMMENT "Taking ${target} in under the name ${renamed}"
    VERBATIM)
  set(${out} ${${out}} ${object} PARENT_SCOPE)
endfunction()

# Made in a function of its own, so that its variables stay in it.
function(labs_in_process_programs)
  set(objects)
  set(libraries)
  set(declarations)
  set(entries)
  foreach(form exception_report runtime_error_line)
    labs_renamed_object(${form} RunError labs_report_${form} objects)
    get_target_property(form_libraries ${form} LINK_LIBRARIES)
    list(APPEND libraries ${form_libraries})
    string(APPEND declarations
      "extern \"C\" [[noreturn]] void labs_report_${form}(Failure failure, int ioCode, const void* site);\n")
  endforeach()
  foreach(program IN LISTS LABS_PROGRAMS)
    labs_renamed_object(${program}_main main labs_main_${program} objects)
    get_target_property(program_libraries ${program}_main LINK_LIBRARIES)
    get_target_property(report ${program}_main LABS_REPORT)
    list(APPEND libraries ${program_libraries})
    string(APPEND declarations "extern \"C\" int labs_main_${program}();\n")
    string(APPEND entries "    {\"${program}\", labs_main_${program}, labs_report_${report}},\n")
  endforeach()
  # The report forms are in the objects above: no other copy.
  list(REMOVE_ITEM libraries exception_report runtime_error_line)
  list(REMOVE_DUPLICATES libraries)

  configure_file(${PROJECT_SOURCE_DIR}/cmake/in_process_programs.cpp.in ${in_process_dir}/in_process_programs.cpp @ONLY)
  add_library(in_process_programs STATIC ${in_process_dir}/in_process_programs.cpp ${objects})
  target_link_libraries(in_process_programs PUBLIC console_hosted PRIVATE ${libraries})
endfunction()
labs_in_process_programs()
