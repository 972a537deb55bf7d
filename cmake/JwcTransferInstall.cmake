# Installs the transfer library for other projects:
#   lib/libjwc_transfer.a, include/JwcTransfer/{transfer,util,platform}/*.h and
#   lib/cmake/JwcTransfer/, so that another project can write
#     find_package(JwcTransfer REQUIRED)
#     target_link_libraries(mytool PRIVATE JwcTransfer::jwc_transfer)
# Only the headers a transformation includes are installed; the reader's and
# writer's internal headers and the window toolkit stay behind.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(JWC_TRANSFER_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/JwcTransfer)
set(JWC_TRANSFER_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/JwcTransfer)

install(TARGETS jwc_transfer EXPORT JwcTransferTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT JwcTransfer)
install(FILES transfer/JwwGaibu.h transfer/CommandLines.h transfer/CommandBatch.h
  DESTINATION ${JWC_TRANSFER_INCLUDE_DIR}/transfer COMPONENT JwcTransfer)
install(FILES util/MyFunc.h
  DESTINATION ${JWC_TRANSFER_INCLUDE_DIR}/util COMPONENT JwcTransfer)
install(FILES platform/TextCodec.h platform/TextScan.h platform/FileSystem.h platform/Keyboard.h platform/ExePath.h
  DESTINATION ${JWC_TRANSFER_INCLUDE_DIR}/platform COMPONENT JwcTransfer)

install(EXPORT JwcTransferTargets NAMESPACE JwcTransfer::
  DESTINATION ${JWC_TRANSFER_CMAKE_DIR} COMPONENT JwcTransfer)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/JwcTransferConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/JwcTransferConfig.cmake
  INSTALL_DESTINATION ${JWC_TRANSFER_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/JwcTransferConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/JwcTransferConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/JwcTransferConfigVersion.cmake
  DESTINATION ${JWC_TRANSFER_CMAKE_DIR} COMPONENT JwcTransfer)
