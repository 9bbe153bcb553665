# `cmake --install`: the three libraries, the engine plug-in beside them, the headers and the CMake package.

include(CMakePackageConfigHelpers)

set(header_dir ${CMAKE_INSTALL_INCLUDEDIR}/orvand)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/OrvandOcr)

set(libraries orvandocr pictrix orvandpal)
set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${libraries} EXPORT OrvandOcr INCLUDES DESTINATION ${header_dir})
if(TARGET ocr_orvand)
    set_target_properties(ocr_orvand PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ocr_orvand LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# The public headers are the umbrella header and whatever it reaches.
get_target_property(include_dirs orvandocr_objects INCLUDE_DIRECTORIES)
set(pending orvandocr.h)
while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST installed)
        continue()
    endif()
    list(APPEND installed ${header})

    unset(path)
    find_file(path ${header} PATHS ${include_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH NO_CACHE REQUIRED)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    cmake_path(GET header PARENT_PATH folder)
    install(FILES ${path} DESTINATION ${header_dir}/${folder})

    file(STRINGS ${path} includes REGEX "^#include \"")
    list(TRANSFORM includes REPLACE "^#include \"([^\"]+)\".*" "\\1")
    list(APPEND pending ${includes})
endwhile()

install(EXPORT OrvandOcr NAMESPACE Orvand:: DESTINATION ${package_dir} FILE OrvandOcrConfig.cmake)
write_basic_package_version_file(OrvandOcrConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/OrvandOcrConfigVersion.cmake DESTINATION ${package_dir})
