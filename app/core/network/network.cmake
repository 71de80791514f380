# zlib decodes a download the server sent compressed although it was asked for the stored body.
find_package(ZLIB REQUIRED)
target_link_libraries(App PRIVATE ZLIB::ZLIB)
