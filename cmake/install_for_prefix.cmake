# Run by `cmake --install` (and so by dh_auto_install): writes the files that name the prefix
# being installed to, which may not be the configured one (`cmake --install --prefix`). The
# manual page names where TELVA.DOC is; it is compressed where gzip is (as Debian keeps manual
# pages). The desktop entry starts the program by its full path: a menu's PATH may lack the
# folder (root's often lacks /usr/games). The build passes TELVA_MANUAL_IN, TELVA_MANUAL_OUT,
# TELVA_DESKTOP_IN, TELVA_DESKTOP_OUT, PROJECT_VERSION, TELVA_BINDIR, TELVA_DOCDIR, TELVA_MANDIR,
# TELVA_DATADIR and TELVA_GZIP.
foreach(dir BINDIR DOCDIR MANDIR DATADIR)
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

set(TELVA_FULL_BINDIR "${full_BINDIR}")
configure_file("${TELVA_DESKTOP_IN}" "${TELVA_DESKTOP_OUT}" @ONLY)
file(INSTALL "${TELVA_DESKTOP_OUT}" DESTINATION "${full_DATADIR}/applications")
