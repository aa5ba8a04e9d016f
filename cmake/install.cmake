# The installed layout under a prefix and the Debian package made from it (cmake/package/README.md).
# The games find their files beside their executable: <prefix>/games/stallora reads
# <prefix>/share/stallora/{assets,fonts,stallora.json}.
include(GNUInstallDirs)
set(STALLORA_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/stallora)
set(STALLORA_GAMES_DIR games CACHE STRING "Where the two games go under the prefix (Debian's games)")
set(PKG ${CMAKE_SOURCE_DIR}/cmake/package)
set(PKG_OUT ${CMAKE_BINARY_DIR}/package-files)
file(MAKE_DIRECTORY ${PKG_OUT})

install(TARGETS stallora stallora-zarvik RUNTIME DESTINATION ${STALLORA_GAMES_DIR})
# The service is an administrator's program (its commands work on the service's database).
install(TARGETS stallora-cloud RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR})
# The baker's output in the densities a desktop draws: the plain pictures and the @2x ones (the
# default window is twice the phone's screen; a larger one scales the @2x pictures up). The @4x
# pictures, two thirds of the bytes, are for the dense screens of phones.
install(DIRECTORY ${STALLORA_ASSET_DIR}/ DESTINATION ${STALLORA_SHARE_DIR}/assets
        PATTERN "*@4x.*" EXCLUDE)
install(FILES ${STALLORA_FONT_DIR}/JotiOne-Regular.ttf ${STALLORA_FONT_DIR}/PermanentMarker.ttf
        DESTINATION ${STALLORA_SHARE_DIR}/fonts)
# The defaults a player's own configuration is first copied from.
install(FILES ${CMAKE_SOURCE_DIR}/config/stallora.json DESTINATION ${STALLORA_SHARE_DIR})

# What the installed service's configuration is made from on install: the game's address, keys
# and leaderboard, so that the installed game and service speak to each other, the database in
# the service's state folder, and a mark where the install puts a key of its own (cmake/package/postinst).
file(READ ${CMAKE_SOURCE_DIR}/config/stallora.json game_config)
string(JSON cloud_section GET "${game_config}" cloud)
string(JSON leaderboard GET "${game_config}" leaderboardId)
set(service_config "{}")
string(JSON service_config SET "${service_config}" cloud "${cloud_section}")
string(JSON service_config SET "${service_config}" leaderboardId "\"${leaderboard}\"")
string(JSON service_config SET "${service_config}" facebook "{\"tokenKey\": \"@SERVICE_TOKEN_KEY@\"}")
string(JSON service_config SET "${service_config}" server "{\"database\": \"/var/lib/stallora-cloud/cloud.db\"}")
file(WRITE ${PKG_OUT}/stallora-cloud.json.in "${service_config}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/config/stallora.json)
install(FILES ${PKG_OUT}/stallora-cloud.json.in DESTINATION ${STALLORA_SHARE_DIR})

# Desktop entries, the icon, and what software centres read.
install(FILES ${PKG}/stallora.desktop ${PKG}/stallora-zarvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${STALLORA_ASSET_DIR}/images/icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps RENAME stallora.png)
install(FILES ${STALLORA_ASSET_DIR}/images/icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps
        RENAME stallora.png)
install(FILES ${PKG}/stallora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME invalid.stallora.Stallora.metainfo.xml)
# Under /lib whatever the prefix, where systemd looks for a packaged unit.
install(FILES ${PKG}/stallora-cloud.service DESTINATION lib/systemd/system)

# Manual pages from the programs' own --help texts, so that the two never differ.
set(manpages)
foreach(entry "stallora;6;a game about a street-food stall"
              "stallora-zarvik;6;the Zarvik edition of Stallora, a game about a street-food stall"
              "stallora-cloud;8;the local cloud service of Stallora")
  list(GET entry 0 program)
  list(GET entry 1 section)
  list(GET entry 2 what)
  set(page ${PKG_OUT}/${program}.${section}.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${PKG}/make-man.sh $<TARGET_FILE:${program}> ${section} "${what}" ${PROJECT_VERSION} ${page}
    DEPENDS ${program} ${PKG}/make-man.sh VERBATIM)
  list(APPEND manpages ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
# The Debian changelog, compressed as Debian keeps it (no name, no time stamp in the gzip header).
set(changelog ${PKG_OUT}/changelog.gz)
add_custom_command(OUTPUT ${changelog} COMMAND gzip -9n -c ${PKG}/changelog > ${changelog}
  DEPENDS ${PKG}/changelog)
add_custom_target(package_files ALL DEPENDS ${manpages} ${changelog})
install(FILES ${PKG}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/stallora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stallora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Stallora <games@stallora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "street-food stall game for the desktop, with its local cloud service")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Stallora is a game about a street-food stall: customers come to the counter
with their orders, each dish is cooked at the stations, dragged to the plate
and served before the customer's patience runs out, level after level.
Credits earned in the kitchen buy better tools and unlock levels.
.
The package holds both editions (stallora and stallora-zarvik, the latter with
the signing levels) and stallora-cloud, the local cloud service that keeps
accounts, progress backups, the leaderboard and discounts, installed as a
systemd service (not enabled) with a configuration of its own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_THREADS 4)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Stripped binaries; their debug information goes into the stallora-dbgsym package beside it.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# The libraries from the binaries themselves; the Chinese text font is read by path, so named
# here; adduser makes the service's user.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, adduser")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PKG}/postinst ${PKG}/prerm ${PKG}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
