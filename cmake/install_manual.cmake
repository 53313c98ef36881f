# Run by `cmake --install` (and by CPack): writes the manual page for the prefix being installed
# to, since it names where TELVA.DOC is, compresses it where gzip is (as Debian keeps manual
# pages) and installs it. The build passes TELVA_MANUAL_IN, TELVA_MANUAL_OUT, PROJECT_VERSION,
# TELVA_DOCDIR, TELVA_MANDIR and TELVA_GZIP.
foreach(dir DOCDIR MANDIR)
  if(IS_ABSOLUTE "${TELVA_${dir}}")
    set(full_${dir} "${TELVA_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${TELVA_${dir}}")
  endif()
endforeach()
set(CMAKE_INSTALL_FULL_DOCDIR "${full_DOCDIR}")
configure_file("${TELVA_MANUAL_IN}" "${TELVA_MANUAL_OUT}" @ONLY)
set(page "${TELVA_MANUAL_OUT}")
if(TELVA_GZIP)
  execute_process(COMMAND "${TELVA_GZIP}" -9nfk "${TELVA_MANUAL_OUT}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "telva: gzip could not compress ${TELVA_MANUAL_OUT}")
  endif()
  set(page "${TELVA_MANUAL_OUT}.gz")
endif()
file(INSTALL "${page}" DESTINATION "${full_MANDIR}/man6")
