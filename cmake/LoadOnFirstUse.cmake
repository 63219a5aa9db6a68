# terravue_load_on_first_use(<target> <NAME> <library> <version>)
#
# For a library the program loads with dlopen the first time it needs it (PROJ, GDAL, netCDF:
# geodesy/projlibrary.h says why), so that it is not linked and start-up does not wait for it:
# only its headers are compiled against. <library> is its imported target (PROJ::proj) or its
# file (a find_library result); <version> the version built against.
#
# - Finds the library's soname (libproj.so.25): an imported target's IMPORTED_SONAME property
#   (for the release configuration, none, or any), a file's dynamic section (objdump -p:
#   "SONAME libnetcdf.so.19"); the configuration fails when there is none.
# - Defines TERRAVUE_<NAME>_LIBRARY as the soname, in quotes, for <target>'s own sources, and
#   links <target> with the dynamic loader.
# - Sets <NAME>_SONAME and <NAME>_VERSION where the package's dependencies read them
#   (packaging/package.cmake): dpkg-shlibdeps cannot find a library that is not linked.
#
# The caller adds the library's include directories, with the visibility its headers need.
function(terravue_load_on_first_use target name library version)
    set(soname "")
    if(TARGET ${library})
        foreach(property IMPORTED_SONAME_RELEASE IMPORTED_SONAME_NONE IMPORTED_SONAME)
            get_target_property(soname ${library} ${property})
            if(soname)
                break()
            endif()
        endforeach()
    else()
        execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE headers)
        if(headers MATCHES "SONAME +([^\n ]+)")
            set(soname ${CMAKE_MATCH_1})
        endif()
    endif()
    if(NOT soname)
        message(FATAL_ERROR "No soname found for ${name}'s library ${library}")
    endif()
    target_compile_definitions(${target} PRIVATE TERRAVUE_${name}_LIBRARY="${soname}")
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
    set(${name}_SONAME ${soname} CACHE INTERNAL "The soname of ${name}'s library")
    set(${name}_VERSION ${version} CACHE INTERNAL "The version of ${name} built against")
endfunction()
