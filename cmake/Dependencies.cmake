# Every outside library comes from Debian packages (see the Makefile's package list).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GTest REQUIRED)
find_package(ZXing REQUIRED)
if(MULAN_BENCH)
  find_package(benchmark REQUIRED)
endif()
# cpp-httplib ships no CMake package; its compiled library needs the same defines as the header.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The desktop's keyring (Secret Service) for the secret store's key.
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
