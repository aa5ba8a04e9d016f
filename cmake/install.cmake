# The installed layout under a prefix and the Debian package made from it. The game finds its files
# beside its executable: <prefix>/bin/stallora reads <prefix>/share/stallora/{assets,fonts,stallora.json}.
include(GNUInstallDirs)
set(STALLORA_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/stallora)

install(TARGETS stallora stallora-zarvik stallora-cloud RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The baker's whole output; it is made by the build of the game binaries.
install(DIRECTORY ${STALLORA_ASSET_DIR}/ DESTINATION ${STALLORA_SHARE_DIR}/assets)
install(FILES ${STALLORA_FONT_DIR}/JotiOne-Regular.ttf ${STALLORA_FONT_DIR}/PermanentMarker.ttf
        DESTINATION ${STALLORA_SHARE_DIR}/fonts)
# The defaults a player's own configuration is first copied from; the service reads it too.
install(FILES ${CMAKE_SOURCE_DIR}/config/stallora.json DESTINATION ${STALLORA_SHARE_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/package/stallora.desktop ${CMAKE_SOURCE_DIR}/cmake/package/stallora-zarvik.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${STALLORA_ASSET_DIR}/images/icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps RENAME stallora.png)
# Under /lib whatever the prefix, where systemd looks for a packaged unit.
install(FILES ${CMAKE_SOURCE_DIR}/cmake/package/stallora-cloud.service DESTINATION lib/systemd/system)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stallora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Stallora <games@stallora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stallora, a street-food stall game, both editions and its local cloud service")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries from the binaries themselves; the Chinese text font is read by path, so named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
include(CPack)
