# The battle server. It links no window, audio, font or HTTP-client library.
add_library(app_server STATIC server.cpp)
target_link_libraries(app_server PUBLIC battle_server PRIVATE battle_rules fighter_presentation)

add_library(app_real_time STATIC real_time.cpp)
target_link_libraries(app_real_time PUBLIC engine net)

add_executable(craterwind-server server_main.cpp)
target_link_libraries(craterwind-server PRIVATE app_server app_real_time)
install(TARGETS craterwind-server)
