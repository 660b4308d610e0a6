# Our own code compiles with every warning as an error.
# GCC 12's flow-based warnings (-Wrestrict, -Wmaybe-uninitialized) report false positives inside
# libstdc++ once the optimiser inlines it (GCC bugs 105329, 107919); they stay warnings there.
set(VZ_WARNINGS -Wall -Wextra -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VZ_WARNINGS -Wno-error=restrict -Wno-error=maybe-uninitialized)
endif()

# vz_library(<folder> DEPS <targets...>)
# One static library per folder, named vz_<folder>, made of every .cpp below the folder
# except main.cpp. A folder with no sources yet is an interface library, so that
# dependents can already name it.
function(vz_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(target vz_${folder})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${VZ_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
