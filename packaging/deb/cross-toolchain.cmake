# Cross-building for another Debian architecture on a Debian machine (scripts/deb): the
# compilers of the release's crossbuild-essential-ARCH, and the ARCH libraries installed beside
# the machine's own (multiarch); Qt's tools (moc, rcc) are the machine's, of the same version.
#   -DCMAKE_TOOLCHAIN_FILE=cross-toolchain.cmake -DESERCIZIARIO_TRIPLET=aarch64-linux-gnu
#   (or arm-linux-gnueabihf) -DQT_HOST_PATH=/usr
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ESERCIZIARIO_TRIPLET)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${ESERCIZIARIO_TRIPLET}")
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE "${ESERCIZIARIO_TRIPLET}")
set(CMAKE_C_COMPILER "${ESERCIZIARIO_TRIPLET}-gcc")
set(CMAKE_CXX_COMPILER "${ESERCIZIARIO_TRIPLET}-g++")
