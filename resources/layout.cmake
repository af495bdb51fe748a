# Copies what the program ships into its folder without ever replacing a file that is there:
# draw files and settings there are the user's.
file(MAKE_DIRECTORY ${TO}/database ${TO}/save ${TO}/pic)
foreach(root ${FROM} ${GEN})
  foreach(sub database pic save)
    file(GLOB_RECURSE files RELATIVE ${root} ${root}/${sub}/*)
    foreach(f ${files})
      if(NOT EXISTS ${TO}/${f})
        get_filename_component(d ${TO}/${f} DIRECTORY)
        file(MAKE_DIRECTORY ${d})
        file(COPY_FILE ${root}/${f} ${TO}/${f})
      endif()
    endforeach()
  endforeach()
endforeach()

# The help page is the program's own text, not the user's: it follows the build.
file(COPY_FILE ${FROM}/help/help.htm ${TO}/help.htm ONLY_IF_DIFFERENT)

# So are the pictures the build paints: a program folder laid out earlier gets the new ones.
file(GLOB pictures RELATIVE ${GEN} ${GEN}/pic/*)
foreach(f ${pictures})
  file(COPY_FILE ${GEN}/${f} ${TO}/${f} ONLY_IF_DIFFERENT)
endforeach()
