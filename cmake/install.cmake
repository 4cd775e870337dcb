# Installation and the two ways a user's build finds the library:
#
#   include/zrv.h, include/zrvxx.h          public C and C++ headers (internal
#                                           headers stay in the source tree)
#   lib/libzrv.a, lib/libevalexpr.a         static libraries
#   lib/libzrvfloat.so.MAJOR                the float family as a shared library
#                                           (soname libzrvfloat.so.MAJOR)
#   bin/evalnum, bin/evalcheck              the programs
#   lib/pkgconfig/zrv.pc                    pkg-config: cflags and libs of libzrv
#   lib/cmake/Zorvan/                       find_package(Zorvan): imported targets
#                                           Zorvan::zrv, Zorvan::evalexpr and
#                                           Zorvan::zrvfloat
#
# Both the pkg-config file and the CMake package locate the prefix relative
# to their own place, so an installed tree may be moved, and a staged
# install (DESTDIR) can be used before it reaches its final place.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The version has one source, project(VERSION) in the top CMakeLists.txt.
# zrv.h carries it as ZRV_VERSION_* for the compiler (and version.cpp builds
# zrv_version from those), so a disagreement stops the configuration here.
file(STRINGS ${CMAKE_SOURCE_DIR}/zrv.h zrv_version_defines
     REGEX "^#define ZRV_VERSION_(MAJOR|MINOR|PATCHLEVEL) +[0-9]+")
set(zrv_header_version "")
foreach(part MAJOR MINOR PATCHLEVEL)
  string(REGEX MATCH "ZRV_VERSION_${part} +([0-9]+)" unused "${zrv_version_defines}")
  list(APPEND zrv_header_version "${CMAKE_MATCH_1}")
endforeach()
list(JOIN zrv_header_version "." zrv_header_version)
if(NOT zrv_header_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "zrv.h declares version ${zrv_header_version}, the project is ${PROJECT_VERSION}: "
                      "update ZRV_VERSION_MAJOR/MINOR/PATCHLEVEL in zrv.h")
endif()

set(ZRV_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zorvan)

# Headers: the public ones only.
install(FILES ${CMAKE_SOURCE_DIR}/zrv.h ${CMAKE_SOURCE_DIR}/zrvxx.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# Libraries, exported for the CMake package.  libzrvfloat carries its major
# version in its soname (VERSION and SOVERSION are set where it is defined).
install(TARGETS zrv evalexpr zrvfloat EXPORT ZorvanTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# Programs.
install(TARGETS evalnum evalcheck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# CMake package.
install(EXPORT ZorvanTargets NAMESPACE Zorvan:: DESTINATION ${ZRV_CMAKE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/ZorvanConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/ZorvanConfig.cmake
                              INSTALL_DESTINATION ${ZRV_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ZorvanConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/ZorvanConfig.cmake ${CMAKE_BINARY_DIR}/ZorvanConfigVersion.cmake
        DESTINATION ${ZRV_CMAKE_PACKAGE_DIR})

# pkg-config file.  The prefix is found from the file's own directory
# (${pcfiledir}), two levels up for the usual lib/pkgconfig.
set(zrv_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${zrv_pc_dir}")
  set(ZRV_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH zrv_pc_up "/root/${zrv_pc_dir}" "/root")
  string(REGEX REPLACE "/$" "" zrv_pc_up "${zrv_pc_up}")
  set(ZRV_PC_PREFIX "\${pcfiledir}/${zrv_pc_up}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(ZRV_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(ZRV_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/zrv.pc.in ${CMAKE_BINARY_DIR}/zrv.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/zrv.pc DESTINATION ${zrv_pc_dir})
