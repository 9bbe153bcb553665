# Language, warnings and output folders, the same for every target of the project.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(ORVAND_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()
# Designated initialisers leave out the fields whose defaults will do.
add_compile_options(-Wno-missing-field-initializers)
# Pixel loops join their tests with & and | on purpose: without branches they vectorise.
add_compile_options($<$<CXX_COMPILER_ID:Clang>:-Wno-bitwise-instead-of-logical>)
# Thresholds are compared exactly, so a page must give the same numbers on every machine.
add_compile_options(-ffp-contract=off)
add_compile_options(-fno-semantic-interposition)

if(ORVAND_SANITIZERS)
    add_compile_options(-fsanitize=${ORVAND_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ORVAND_SANITIZERS})
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    # Instrumented code makes GCC see uninitialised values inside the standard library.
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endif()

find_package(Threads REQUIRED)
