# Copies the manual another build wrote, with the figures and texts it was made from, beside this
# build's program, where Help and the manual's test look for it.
#
# Usage: cmake -DFROM=<build folder that wrote the manual> -DTO=<this build folder> -P CopyBuiltManual.cmake
if(NOT EXISTS "${FROM}/OSF manual.pdf" OR NOT EXISTS "${FROM}/manual-figures/values.txt")
    message(FATAL_ERROR "No manual in ${FROM}: write it there first (cmake --build ${FROM} --target manual).")
endif()
file(REMOVE_RECURSE "${TO}/manual-figures")
file(COPY "${FROM}/OSF manual.pdf" "${FROM}/manual-figures" DESTINATION "${TO}")
